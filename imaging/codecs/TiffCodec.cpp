// TIFF through libtiff: every compression libtiff knows (none, LZW, PackBits, Deflate, JPEG, CCITT),
// read through its RGBA interface; written with LZW (1-bit images with CCITT group 4).

#include "imaging/codecs/CodecRegistry.h"
#include "imaging/codecs/CodecSupport.h"

#include <QBuffer>

#include <mutex>

#include <tiffio.h>

namespace img::codec {

namespace {

bool Sniff(const QByteArray& head)
{
    return head.startsWith(QByteArrayLiteral("II\x2A\x00")) || head.startsWith(QByteArrayLiteral("MM\x00\x2A"))
        || head.startsWith(QByteArrayLiteral("II\x2B\x00")) || head.startsWith(QByteArrayLiteral("MM\x00\x2B"));
}

int Quiet(TIFF*, void*, const char*, const char*, va_list) { return 1; }

// Messages go nowhere: a bad file is reported by the result, never on the terminal.
void SilenceGlobalHandlers()
{
    static std::once_flag once;
    std::call_once(once, [] {
        TIFFSetErrorHandler(nullptr);
        TIFFSetWarningHandler(nullptr);
    });
}

struct Memory {
    const uchar* data;
    toff_t size;
    toff_t pos;
};

tsize_t MemRead(thandle_t h, tdata_t buf, tsize_t n)
{
    auto* m = static_cast<Memory*>(h);
    if (n <= 0 || m->pos >= m->size)
        return 0;
    const toff_t k = std::min<toff_t>(toff_t(n), m->size - m->pos);
    std::memcpy(buf, m->data + m->pos, size_t(k));
    m->pos += k;
    return tsize_t(k);
}
tsize_t MemWrite(thandle_t, tdata_t, tsize_t) { return 0; }
toff_t MemSeek(thandle_t h, toff_t off, int whence)
{
    auto* m = static_cast<Memory*>(h);
    toff_t base = whence == SEEK_CUR ? m->pos : whence == SEEK_END ? m->size : 0;
    if (off > std::numeric_limits<toff_t>::max() - base)
        return toff_t(-1);
    m->pos = base + off;
    return m->pos;
}
int MemClose(thandle_t) { return 0; }
toff_t MemSize(thandle_t h) { return static_cast<Memory*>(h)->size; }
int NoMap(thandle_t, tdata_t*, toff_t*) { return 0; }
void NoUnmap(thandle_t, tdata_t, toff_t) {}

TIFF* OpenMemory(Memory& m, const char* mode)
{
    SilenceGlobalHandlers();
    TIFFOpenOptions* opts = TIFFOpenOptionsAlloc();
    TIFFOpenOptionsSetErrorHandlerExtR(opts, Quiet, nullptr);
    TIFFOpenOptionsSetWarningHandlerExtR(opts, Quiet, nullptr);
    // No single buffer bigger than the largest image we accept, whatever the strip sizes claim.
    TIFFOpenOptionsSetMaxSingleMemAlloc(opts, tmsize_t(kMaxPixels) * 4 + 1024);
    TIFF* t = TIFFClientOpenExt("memory", mode, &m, MemRead, MemWrite, MemSeek, MemClose, MemSize, NoMap, NoUnmap, opts);
    TIFFOpenOptionsFree(opts);
    return t;
}

// Whether the out-of-line values of the first directory (colour maps, strip tables) lie inside the
// file: libtiff drops an unreadable tag with a warning and carries on with defaults.
bool DirectoryInside(const QByteArray& data)
{
    if (data.size() < 8 || data[2] == 0x2B || data[3] == 0x2B)
        return true;                                // BigTIFF: left to libtiff
    const bool be = data[0] == 'M';
    ByteReader r(data);
    auto u16 = [&] { return be ? r.u16be() : r.u16le(); };
    auto u32 = [&] { return be ? r.u32be() : r.u32le(); };
    r.skip(4);
    r.seek(qsizetype(u32()));
    const int n = u16();
    static const int kTypeSize[] = {0, 1, 1, 2, 4, 8, 1, 1, 2, 4, 8, 4, 8, 4};
    for (int i = 0; i < n && r.ok(); ++i) {
        u16();
        const int type = u16();
        const quint64 count = u32(), value = u32();
        const quint64 bytes = count * quint64(type > 0 && type < 14 ? kTypeSize[type] : 1);
        if (bytes > 4 && (value > quint64(data.size()) || bytes > quint64(data.size()) - value))
            return false;
    }
    return r.ok();
}

LoadResult Load(const QByteArray& data, QSize)
{
    if (!DirectoryInside(data))
        return Fail(LoadError::Corrupt);
    Memory m{reinterpret_cast<const uchar*>(data.constData()), toff_t(data.size()), 0};
    TIFF* t = OpenMemory(m, "rm");
    if (!t)
        return Fail(LoadError::Corrupt);
    uint32_t w = 0, h = 0;
    uint16_t bps = 1, spp = 1, extra = 0;
    uint16_t* extraTypes = nullptr;
    TIFFGetField(t, TIFFTAG_IMAGEWIDTH, &w);
    TIFFGetField(t, TIFFTAG_IMAGELENGTH, &h);
    TIFFGetFieldDefaulted(t, TIFFTAG_BITSPERSAMPLE, &bps);
    TIFFGetFieldDefaulted(t, TIFFTAG_SAMPLESPERPIXEL, &spp);
    TIFFGetFieldDefaulted(t, TIFFTAG_EXTRASAMPLES, &extra, &extraTypes);
    if (!SizeAllowed(w, h)) {
        TIFFClose(t);
        return Fail(w == 0 || h == 0 ? LoadError::Corrupt : LoadError::TooLarge);
    }
    // Strips or tiles reaching past the end mean a truncated file; libtiff would show them blank.
    const uint32_t striles = TIFFIsTiled(t) ? TIFFNumberOfTiles(t) : TIFFNumberOfStrips(t);
    for (uint32_t i = 0; i < striles; ++i) {
        const uint64_t off = TIFFGetStrileOffset(t, i), count = TIFFGetStrileByteCount(t, i);
        if (off > uint64_t(data.size()) || count > uint64_t(data.size()) - off) {
            TIFFClose(t);
            return Fail(LoadError::Corrupt);
        }
    }
    uint16_t photometric = PHOTOMETRIC_RGB, planar = PLANARCONFIG_CONTIG;
    TIFFGetFieldDefaulted(t, TIFFTAG_PLANARCONFIG, &planar);
    const bool hasPhotometric = TIFFGetField(t, TIFFTAG_PHOTOMETRIC, &photometric);
    uint16_t *red = nullptr, *green = nullptr, *blue = nullptr;
    if (hasPhotometric && photometric == PHOTOMETRIC_PALETTE && !TIFFGetField(t, TIFFTAG_COLORMAP, &red, &green, &blue)) {
        TIFFClose(t);
        return Fail(LoadError::Corrupt);
    }
    // 8-bit RGB(A) is read by rows: the RGBA interface would premultiply alpha and lose it in low-alpha pixels.
    if (hasPhotometric && photometric == PHOTOMETRIC_RGB && bps == 8 && (spp == 3 || spp == 4)
        && planar == PLANARCONFIG_CONTIG && !TIFFIsTiled(t)) {
        const bool associated = extra > 0 && extraTypes && extraTypes[0] == EXTRASAMPLE_ASSOCALPHA;
        QImage im(int(w), int(h), associated ? QImage::Format_ARGB32_Premultiplied : QImage::Format_ARGB32);
        std::vector<uint8_t> row(size_t(TIFFScanlineSize(t)));
        if (im.isNull() || row.size() < size_t(w) * spp) {
            TIFFClose(t);
            return Fail(im.isNull() ? LoadError::TooLarge : LoadError::Corrupt);
        }
        for (uint32_t y = 0; y < h; ++y) {
            if (TIFFReadScanline(t, row.data(), y, 0) != 1) {
                TIFFClose(t);
                return Fail(LoadError::Corrupt);
            }
            QRgb* out = reinterpret_cast<QRgb*>(im.scanLine(int(y)));
            const uint8_t* p = row.data();
            for (uint32_t x = 0; x < w; ++x, p += spp)
                out[x] = qRgba(p[0], p[1], p[2], spp == 4 ? p[3] : 255);
        }
        TIFFClose(t);
        LoadResult r;
        r.loaded.image = im.convertToFormat(QImage::Format_ARGB32);
        r.loaded.bitsPerPixel = 8 * spp;
        r.loaded.hasAlpha = spp == 4;
        return r;
    }
    char why[1024];
    if (!TIFFRGBAImageOK(t, why)) {
        TIFFClose(t);
        return Fail(LoadError::Unsupported);
    }
    QImage im(int(w), int(h), QImage::Format_ARGB32);
    if (im.isNull() || im.bytesPerLine() != qsizetype(w) * 4) {
        TIFFClose(t);
        return Fail(LoadError::TooLarge);
    }
    auto* raster = reinterpret_cast<uint32_t*>(im.bits());
    const int ok = TIFFReadRGBAImageOriented(t, w, h, raster, ORIENTATION_TOPLEFT, 1);
    TIFFClose(t);
    if (!ok)
        return Fail(LoadError::Corrupt);
    // libtiff packs A B G R from the high byte down; QImage wants A R G B.
    const qsizetype n = qsizetype(w) * h;
    for (qsizetype i = 0; i < n; ++i) {
        const uint32_t p = raster[i];
        raster[i] = qRgba(int(TIFFGetR(p)), int(TIFFGetG(p)), int(TIFFGetB(p)), int(TIFFGetA(p)));
    }
    LoadResult r;
    r.loaded.image = std::move(im);
    r.loaded.bitsPerPixel = std::clamp(int(bps) * int(spp), 1, 32);
    r.loaded.hasAlpha = extra > 0;
    return r;
}

std::optional<QSize> ReadSize(const QByteArray& head)
{
    Memory m{reinterpret_cast<const uchar*>(head.constData()), toff_t(head.size()), 0};
    TIFF* t = OpenMemory(m, "rm");
    if (!t)
        return std::nullopt;
    uint32_t w = 0, h = 0;
    const bool ok = TIFFGetField(t, TIFFTAG_IMAGEWIDTH, &w) && TIFFGetField(t, TIFFTAG_IMAGELENGTH, &h);
    TIFFClose(t);
    if (!ok || w == 0 || h == 0 || w > 0x7FFFFFFF || h > 0x7FFFFFFF)
        return std::nullopt;
    return QSize(int(w), int(h));
}

// libtiff writes through a growable buffer that can seek back (it rewrites the directory offset);
// the finished bytes then go to the device in one write.
struct Growable {
    QByteArray bytes;
    qint64 pos = 0;
};
tsize_t GrowRead(thandle_t h, tdata_t buf, tsize_t n)
{
    auto* g = static_cast<Growable*>(h);
    const qint64 k = std::max<qint64>(0, std::min<qint64>(n, g->bytes.size() - g->pos));
    std::memcpy(buf, g->bytes.constData() + g->pos, size_t(k));
    g->pos += k;
    return tsize_t(k);
}
tsize_t GrowWrite(thandle_t h, tdata_t buf, tsize_t n)
{
    auto* g = static_cast<Growable*>(h);
    if (n < 0 || g->pos + n > (qint64(1) << 31) - 1)
        return -1;
    if (g->pos + n > g->bytes.size())
        g->bytes.resize(g->pos + n);
    std::memcpy(g->bytes.data() + g->pos, buf, size_t(n));
    g->pos += n;
    return n;
}
toff_t GrowSeek(thandle_t h, toff_t off, int whence)
{
    auto* g = static_cast<Growable*>(h);
    const qint64 base = whence == SEEK_CUR ? g->pos : whence == SEEK_END ? g->bytes.size() : 0;
    const qint64 p = base + qint64(off);
    if (p < 0 || p > (qint64(1) << 31) - 1)
        return toff_t(-1);
    g->pos = p;
    return toff_t(p);
}
toff_t GrowSize(thandle_t h) { return toff_t(static_cast<Growable*>(h)->bytes.size()); }

bool Save(const QImage& argb, QIODevice& out, SaveFormat, const SaveOptions& o)
{
    SilenceGlobalHandlers();
    const int bits = o.bitsPerPixel <= 1 ? 1 : o.bitsPerPixel <= 8 ? 8 : o.bitsPerPixel <= 24 ? 24 : 32;
    const int w = argb.width(), h = argb.height();
    QImage indexed;
    if (bits <= 8) {
        indexed = bits == 1 ? ToMono(argb) : ToIndexed(argb, 256);
        if (indexed.isNull())
            return false;
    }
    Growable g;
    TIFFOpenOptions* opts = TIFFOpenOptionsAlloc();
    TIFFOpenOptionsSetErrorHandlerExtR(opts, Quiet, nullptr);
    TIFFOpenOptionsSetWarningHandlerExtR(opts, Quiet, nullptr);
    TIFF* t = TIFFClientOpenExt("memory", "w", &g, GrowRead, GrowWrite, GrowSeek, MemClose, GrowSize, NoMap, NoUnmap, opts);
    TIFFOpenOptionsFree(opts);
    if (!t)
        return false;
    const int spp = bits == 32 ? 4 : bits == 24 ? 3 : 1;
    TIFFSetField(t, TIFFTAG_IMAGEWIDTH, uint32_t(w));
    TIFFSetField(t, TIFFTAG_IMAGELENGTH, uint32_t(h));
    TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, uint16_t(bits == 1 ? 1 : 8));
    TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, uint16_t(spp));
    TIFFSetField(t, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(t, TIFFTAG_ORIENTATION, ORIENTATION_TOPLEFT);
    TIFFSetField(t, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH);
    TIFFSetField(t, TIFFTAG_XRESOLUTION, 96.0f);
    TIFFSetField(t, TIFFTAG_YRESOLUTION, 96.0f);
    std::vector<uint16_t> r16, g16, b16;
    if (bits == 1) {
        TIFFSetField(t, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISWHITE);
        TIFFSetField(t, TIFFTAG_COMPRESSION, COMPRESSION_CCITTFAX4);
    } else {
        TIFFSetField(t, TIFFTAG_COMPRESSION, COMPRESSION_LZW);
        TIFFSetField(t, TIFFTAG_PREDICTOR, uint16_t(bits == 8 ? 1 : 2));
        if (bits == 8) {
            TIFFSetField(t, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_PALETTE);
            r16.assign(256, 0); g16.assign(256, 0); b16.assign(256, 0);
            const QList<QRgb> table = indexed.colorTable();
            for (int i = 0; i < table.size() && i < 256; ++i) {
                r16[i] = uint16_t(qRed(table[i]) * 257); g16[i] = uint16_t(qGreen(table[i]) * 257); b16[i] = uint16_t(qBlue(table[i]) * 257);
            }
            TIFFSetField(t, TIFFTAG_COLORMAP, r16.data(), g16.data(), b16.data());
        } else {
            TIFFSetField(t, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
            if (bits == 32) {
                const uint16_t unassociated = EXTRASAMPLE_UNASSALPHA;
                TIFFSetField(t, TIFFTAG_EXTRASAMPLES, uint16_t(1), &unassociated);
            }
        }
    }
    TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, TIFFDefaultStripSize(t, 0));
    std::vector<uchar> row(size_t(w) * 4 + 8);
    bool ok = true;
    for (int y = 0; y < h && ok; ++y) {
        std::fill(row.begin(), row.end(), 0);
        uchar* d = row.data();
        if (bits == 1) {
            const uchar* s = indexed.constScanLine(y);
            for (int x = 0; x < w; ++x)
                if (s[x] == 0)                   // black is 1 when 0 is white
                    d[x >> 3] |= uchar(0x80 >> (x & 7));
        } else if (bits == 8) {
            std::memcpy(d, indexed.constScanLine(y), size_t(w));
        } else {
            const QRgb* s = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
            for (int x = 0; x < w; ++x) {
                *d++ = uchar(qRed(s[x])); *d++ = uchar(qGreen(s[x])); *d++ = uchar(qBlue(s[x]));
                if (bits == 32)
                    *d++ = uchar(qAlpha(s[x]));
            }
        }
        ok = TIFFWriteScanline(t, row.data(), uint32_t(y), 0) == 1;
    }
    ok = ok && TIFFWriteDirectory(t);
    TIFFClose(t);
    return ok && WriteAll(out, g.bytes);
}

} // namespace

const Codec& TiffCodec()
{
    static const Codec c{"tiff", {"tif", "tiff"}, Sniff, Load, ReadSize, Save, {SaveFormat::Tif}, 32};
    return c;
}

} // namespace img::codec
