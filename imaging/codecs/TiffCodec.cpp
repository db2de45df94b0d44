// TIFF through libtiff: every compression libtiff knows (none, LZW, PackBits, Deflate, JPEG, CCITT).
// Grey, palette, RGB, CMYK and CIELab at any depth from 1 to 32 bits and in floating point are read
// sample by sample from libtiff's decoded strips and tiles; the rest through its RGBA interface.
// Written with LZW (1-bit images with CCITT group 4).

#include "imaging/codecs/CodecRegistry.h"
#include "imaging/codecs/CodecSupport.h"
#include "imaging/codecs/TiffMetadata.h"

#include <QBuffer>

#include <algorithm>
#include <cmath>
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
// The file is already in memory, so libtiff may "map" it: reading uncompressed tiles smaller
// than its read block goes wrong in libtiff 4.5 without a mapping.
int MemMap(thandle_t h, tdata_t* base, toff_t* size)
{
    auto* m = static_cast<Memory*>(h);
    *base = const_cast<uchar*>(m->data);
    *size = m->size;
    return 1;
}

TIFF* OpenMemory(Memory& m, const char* mode)
{
    SilenceGlobalHandlers();
    TIFFOpenOptions* opts = TIFFOpenOptionsAlloc();
    TIFFOpenOptionsSetErrorHandlerExtR(opts, Quiet, nullptr);
    TIFFOpenOptionsSetWarningHandlerExtR(opts, Quiet, nullptr);
    // No single buffer bigger than the largest image we accept, whatever the strip sizes claim.
    TIFFOpenOptionsSetMaxSingleMemAlloc(opts, tmsize_t(kMaxPixels) * 4 + 1024);
    TIFF* t = TIFFClientOpenExt("memory", mode, &m, MemRead, MemWrite, MemSeek, MemClose, MemSize, MemMap, NoUnmap, opts);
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

// What the general reader needs to know of the first directory.
struct Layout {
    uint32_t w = 0, h = 0;
    uint16_t bps = 1, spp = 1, extra = 0, format = SAMPLEFORMAT_UINT, photometric = PHOTOMETRIC_MINISBLACK;
    uint16_t planar = PLANARCONFIG_CONTIG, orientation = ORIENTATION_TOPLEFT, compression = COMPRESSION_NONE;
    uint16_t inkset = INKSET_CMYK;
    bool associated = false, alpha = false;
    int colours = 1;              // colour channels before the extra samples
    double maxFloat = 1.0;        // the white of floating-point samples
};

// One sample of a decoded row, from any depth: unsigned integers scaled to 0..255 (the high bits
// kept), signed ones moved up by half their range, floats from 0..maxFloat.
class SampleReader {
public:
    SampleReader(const Layout& l) : l_(l), max_(l.bps >= 32 ? 4294967295.0 : double((uint64_t(1) << l.bps) - 1)) {}
    // Raw value of sample i of row (big-endian bit packing below 8 bits and for odd depths,
    // native order for 8, 16, 32 and 64 bits, as libtiff hands them out).
    double raw(const uint8_t* row, uint64_t i) const
    {
        switch (l_.bps) {
        case 8: return l_.format == SAMPLEFORMAT_INT ? double(int8_t(row[i])) : row[i];
        case 16: {
            uint16_t v;
            std::memcpy(&v, row + 2 * i, 2);
            return l_.format == SAMPLEFORMAT_INT ? double(int16_t(v)) : v;
        }
        case 32: {
            if (l_.format == SAMPLEFORMAT_IEEEFP) {
                float f;
                std::memcpy(&f, row + 4 * i, 4);
                return f;
            }
            uint32_t v;
            std::memcpy(&v, row + 4 * i, 4);
            return l_.format == SAMPLEFORMAT_INT ? double(int32_t(v)) : v;
        }
        case 64: {
            double d;
            std::memcpy(&d, row + 8 * i, 8);
            return d;
        }
        default: {
            uint64_t v = 0;
            const uint64_t bit = i * l_.bps;
            for (int k = 0; k < l_.bps; ++k) {
                const uint64_t b = bit + uint64_t(k);
                v = (v << 1) | ((row[b >> 3] >> (7 - (b & 7))) & 1);
            }
            if (l_.format == SAMPLEFORMAT_INT && (v >> (l_.bps - 1)) & 1)
                return double(int64_t(v) - (int64_t(1) << l_.bps));
            return double(v);
        }
        }
    }
    int scaled(double v) const
    {
        double unit;
        if (l_.format == SAMPLEFORMAT_IEEEFP)
            unit = std::isfinite(v) ? v / l_.maxFloat : 0.0;
        else if (l_.format == SAMPLEFORMAT_INT)
            unit = (v + (max_ + 1) / 2) / max_;
        else
            unit = v / max_;
        return int(std::lround(std::clamp(unit, 0.0, 1.0) * 255.0));
    }
private:
    const Layout& l_;
    double max_;
};

// CIE L*a*b* (D50 white, as TIFF defines it) to sRGB.
QRgb LabToRgb(double L, double a, double b)
{
    const double fy = (L + 16) / 116, fx = fy + a / 500, fz = fy - b / 200;
    auto inv = [](double f) { return f > 6.0 / 29 ? f * f * f : 3 * (6.0 / 29) * (6.0 / 29) * (f - 4.0 / 29); };
    const double X = 0.9642 * inv(fx), Y = inv(fy), Z = 0.8249 * inv(fz);
    // Bradford-adapted D50 XYZ to linear sRGB.
    const double r = 3.1338561 * X - 1.6168667 * Y - 0.4906146 * Z;
    const double g = -0.9787684 * X + 1.9161415 * Y + 0.0334540 * Z;
    const double bl = 0.0719453 * X - 0.2289914 * Y + 1.4052427 * Z;
    auto encode = [](double c) {
        c = std::clamp(c, 0.0, 1.0);
        c = c <= 0.0031308 ? 12.92 * c : 1.055 * std::pow(c, 1 / 2.4) - 0.055;
        return int(std::lround(c * 255));
    };
    return qRgb(encode(r), encode(g), encode(bl));
}

// Whether the general reader takes the picture; the rest (YCbCr without JPEG, LogLuv, old JPEG)
// goes through libtiff's RGBA interface.
bool GeneralReaderTakes(const Layout& l)
{
    const bool depthOk = l.format == SAMPLEFORMAT_IEEEFP ? (l.bps == 32 || l.bps == 64)
                       : (l.format == SAMPLEFORMAT_UINT || l.format == SAMPLEFORMAT_INT) && l.bps >= 1 && l.bps <= 32;
    if (!depthOk || l.spp < l.colours || l.compression == COMPRESSION_OJPEG)
        return false;
    switch (l.photometric) {
    case PHOTOMETRIC_MINISWHITE:
    case PHOTOMETRIC_MINISBLACK:
    case PHOTOMETRIC_RGB:
        return true;
    case PHOTOMETRIC_PALETTE:
        return l.bps <= 16 && l.format == SAMPLEFORMAT_UINT;
    case PHOTOMETRIC_SEPARATED:
        return l.inkset == INKSET_CMYK && l.spp >= 4;
    case PHOTOMETRIC_CIELAB:
        return l.bps == 8 || l.bps == 16;
    case PHOTOMETRIC_YCBCR:
        return l.compression == COMPRESSION_JPEG && l.bps == 8;   // libtiff's JPEG codec gives RGB
    default:
        return false;
    }
}

// The colour of one pixel from its raw samples (rawAt(c): channel c, alpha after the colours).
struct PixelMaker {
    const Layout& l;
    const SampleReader& reader;
    const uint16_t *red, *green, *blue;   // palette
    uint64_t mapSize;

    template <class RawAt>
    QRgb operator()(RawAt rawAt) const
    {
        auto at = [&](int c) { return reader.scaled(rawAt(c)); };
        const int a = l.alpha ? at(l.colours) : 255;
        QRgb c;
        switch (l.photometric) {
        case PHOTOMETRIC_MINISWHITE: { const int g = 255 - at(0); c = qRgb(g, g, g); break; }
        case PHOTOMETRIC_MINISBLACK: { const int g = at(0); c = qRgb(g, g, g); break; }
        case PHOTOMETRIC_PALETTE: {
            const double v = rawAt(0);
            const uint64_t i = v >= 0 ? uint64_t(v) : mapSize;
            c = i < mapSize ? qRgb(red[i] >> 8, green[i] >> 8, blue[i] >> 8) : qRgb(0, 0, 0);
            break;
        }
        case PHOTOMETRIC_SEPARATED: {
            const int k = 255 - at(3);
            c = qRgb((255 - at(0)) * k / 255, (255 - at(1)) * k / 255, (255 - at(2)) * k / 255);
            break;
        }
        case PHOTOMETRIC_CIELAB: {
            // L* unsigned over 0..100; a* and b* signed, one unit per step (8 bits) or per 256 (16 bits).
            const double full = l.bps == 8 ? 255.0 : 65535.0, unit = l.bps == 8 ? 1.0 : 256.0;
            auto sgn = [&](int ch) {
                const double v = rawAt(ch);
                return (l.bps == 8 ? double(int8_t(uint8_t(v))) : double(int16_t(uint16_t(v)))) / unit;
            };
            c = LabToRgb(rawAt(0) * 100.0 / full, sgn(1), sgn(2));
            break;
        }
        default: c = qRgb(at(0), at(1), at(2)); break;
        }
        if (l.associated && a > 0 && a < 255)
            c = qRgb(std::min(255, (qRed(c) * 255 + a / 2) / a), std::min(255, (qGreen(c) * 255 + a / 2) / a),
                     std::min(255, (qBlue(c) * 255 + a / 2) / a));
        return (c & 0x00FFFFFFu) | (uint32_t(a) << 24);
    }
};

// Reads every strip or tile with libtiff's decoders and places its pixels: contiguous or one
// plane per sample, any depth from 1 to 32 bits and floats.
bool ReadGeneral(TIFF* t, const Layout& l, QImage& im)
{
    uint16_t *red = nullptr, *green = nullptr, *blue = nullptr;
    if (l.photometric == PHOTOMETRIC_PALETTE && !TIFFGetField(t, TIFFTAG_COLORMAP, &red, &green, &blue))
        return false;
    if (l.photometric == PHOTOMETRIC_YCBCR)
        TIFFSetField(t, TIFFTAG_JPEGCOLORMODE, JPEGCOLORMODE_RGB);
    const SampleReader reader(l);
    const PixelMaker make{l, reader, red, green, blue, l.bps <= 16 ? (uint64_t(1) << l.bps) : 0};
    const bool tiled = TIFFIsTiled(t);
    uint32_t tw = l.w, th = 0;
    if (tiled) {
        TIFFGetField(t, TIFFTAG_TILEWIDTH, &tw);
        TIFFGetField(t, TIFFTAG_TILELENGTH, &th);
    } else {
        TIFFGetFieldDefaulted(t, TIFFTAG_ROWSPERSTRIP, &th);
        th = std::min(th, l.h);
    }
    if (tw == 0 || th == 0)
        return false;
    const bool separate = l.planar == PLANARCONFIG_SEPARATE && l.spp > 1;
    const int used = l.colours + (l.alpha ? 1 : 0);
    const uint64_t perPixel = separate ? 1 : l.spp;
    const uint64_t rowBytes = (uint64_t(tw) * perPixel * l.bps + 7) / 8;
    // Many extra samples of 64 bits make rows larger than the picture's: a row is at most 16
    // bytes a pixel, and the decoder's buffers fit in the decoding budget beside the picture.
    if (rowBytes > std::max<uint64_t>(uint64_t(tw) * 16, 1u << 20))
        return false;
    const uint64_t pictureBytes = uint64_t(l.w) * l.h * 4;
    auto withinBudget = [&](uint64_t working) {
        return pictureBytes + working <= uint64_t(std::max<qint64>(MaxDecodedBytes(), 0));
    };
    auto place = [&](QRgb* out, uint32_t cols, auto rawAt) {
        for (uint32_t x = 0; x < cols; ++x)
            out[x] = make([&](int c) { return rawAt(x, c); });
    };
    if (!tiled && !separate) {
        // Row by row: libtiff keeps only the compressed strip, never a decoded strip that a
        // hostile header may make larger than the picture.
        const tmsize_t lineSize = TIFFScanlineSize(t);
        if (lineSize <= 0 || uint64_t(lineSize) < rowBytes)
            return false;
        if (!withinBudget(uint64_t(lineSize)))
            return false;
        std::vector<uint8_t> line(static_cast<size_t>(lineSize));
        for (uint32_t y = 0; y < l.h; ++y) {
            if (TIFFReadScanline(t, line.data(), y, 0) != 1)
                return false;
            place(reinterpret_cast<QRgb*>(im.scanLine(int(y))), l.w,
                  [&](uint32_t x, int c) { return reader.raw(line.data(), uint64_t(x) * perPixel + uint64_t(c)); });
        }
        return true;
    }
    const tmsize_t blockSize = tiled ? TIFFTileSize(t) : TIFFStripSize(t);
    // A tile or strip is never more than twice the whole picture's samples (tiles pad the edges).
    const uint64_t samplesBytes = (uint64_t(l.w) * l.h * l.spp * l.bps + 7) / 8;
    if (blockSize <= 0 || uint64_t(blockSize) < rowBytes || uint64_t(blockSize) > 2 * samplesBytes + (1u << 20))
        return false;
    // One decoded block per plane read (one for contiguous samples).
    const int planes = separate ? used : 1;
    if (!withinBudget(uint64_t(blockSize) * uint64_t(planes)))
        return false;
    std::vector<std::vector<uint8_t>> planeRows(static_cast<size_t>(planes));
    for (auto& plane : planeRows)
        plane.resize(static_cast<size_t>(blockSize));
    const uint32_t across = tiled ? (l.w + tw - 1) / tw : 1, down = (l.h + th - 1) / th;
    const uint64_t stride = separate ? (uint64_t(tw) * l.bps + 7) / 8 : rowBytes;
    for (uint32_t by = 0; by < down; ++by)
        for (uint32_t bx = 0; bx < across; ++bx) {
            const uint32_t rows = std::min(th, l.h - by * th), cols = std::min(tw, l.w - bx * tw);
            for (int p = 0; p < planes; ++p) {
                const uint32_t index = tiled ? TIFFComputeTile(t, bx * tw, by * th, 0, uint16_t(p))
                                             : TIFFComputeStrip(t, by * th, uint16_t(p));
                uint8_t* into = planeRows[size_t(p)].data();
                const tmsize_t got = tiled ? TIFFReadEncodedTile(t, index, into, blockSize)
                                           : TIFFReadEncodedStrip(t, index, into, blockSize);
                if (got < 0 || uint64_t(got) < uint64_t(rows) * stride)
                    return false;
            }
            for (uint32_t y = 0; y < rows; ++y) {
                auto* out = reinterpret_cast<QRgb*>(im.scanLine(int(by * th + y))) + bx * tw;
                const uint64_t offset = uint64_t(y) * stride;
                if (!separate)
                    place(out, cols, [&](uint32_t x, int c) {
                        return reader.raw(planeRows[0].data() + offset, uint64_t(x) * perPixel + uint64_t(c));
                    });
                else
                    place(out, cols, [&](uint32_t x, int c) { return reader.raw(planeRows[size_t(c)].data() + offset, x); });
            }
        }
    return true;
}

LoadResult Load(const QByteArray& data, QSize)
{
    if (!DirectoryInside(data))
        return Fail(LoadError::Corrupt);
    Memory m{reinterpret_cast<const uchar*>(data.constData()), toff_t(data.size()), 0};
    TIFF* t = OpenMemory(m, "r");
    if (!t)
        return Fail(LoadError::Corrupt);
    Layout l;
    uint16_t* extraTypes = nullptr;
    TIFFGetField(t, TIFFTAG_IMAGEWIDTH, &l.w);
    TIFFGetField(t, TIFFTAG_IMAGELENGTH, &l.h);
    TIFFGetFieldDefaulted(t, TIFFTAG_BITSPERSAMPLE, &l.bps);
    TIFFGetFieldDefaulted(t, TIFFTAG_SAMPLESPERPIXEL, &l.spp);
    TIFFGetFieldDefaulted(t, TIFFTAG_EXTRASAMPLES, &l.extra, &extraTypes);
    TIFFGetFieldDefaulted(t, TIFFTAG_SAMPLEFORMAT, &l.format);
    TIFFGetFieldDefaulted(t, TIFFTAG_PLANARCONFIG, &l.planar);
    TIFFGetFieldDefaulted(t, TIFFTAG_ORIENTATION, &l.orientation);
    TIFFGetFieldDefaulted(t, TIFFTAG_COMPRESSION, &l.compression);
    TIFFGetFieldDefaulted(t, TIFFTAG_INKSET, &l.inkset);
    if (!SizeAllowed(l.w, l.h)) {
        TIFFClose(t);
        return Fail(l.w == 0 || l.h == 0 ? LoadError::Corrupt : LoadError::TooLarge);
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
    const bool hasPhotometric = TIFFGetField(t, TIFFTAG_PHOTOMETRIC, &l.photometric);
    if (!hasPhotometric)
        l.photometric = l.spp >= 3 ? PHOTOMETRIC_RGB : PHOTOMETRIC_MINISBLACK;
    l.colours = l.photometric == PHOTOMETRIC_RGB || l.photometric == PHOTOMETRIC_CIELAB || l.photometric == PHOTOMETRIC_YCBCR ? 3
              : l.photometric == PHOTOMETRIC_SEPARATED ? 4 : 1;
    // The first extra sample is alpha when it says so; an unspecified one is ignored.
    if (l.extra > 0 && extraTypes && l.spp > l.colours) {
        l.associated = extraTypes[0] == EXTRASAMPLE_ASSOCALPHA;
        l.alpha = l.associated || extraTypes[0] == EXTRASAMPLE_UNASSALPHA;
    }
    double smax = 0;
    if (l.format == SAMPLEFORMAT_IEEEFP && TIFFGetField(t, TIFFTAG_SMAXSAMPLEVALUE, &smax) && std::isfinite(smax) && smax > 0)
        l.maxFloat = smax;
    LoadResult r;
    r.loaded.metadata = MetadataOfTiff(t, data);
    r.loaded.bitsPerPixel = std::clamp(int(std::min<uint16_t>(l.bps, 8)) * int(l.spp), 1, 32);
    if (GeneralReaderTakes(l)) {
        auto im = NewImage(l.w, l.h);
        if (!im) {
            TIFFClose(t);
            return Fail(LoadError::TooLarge);
        }
        const bool ok = ReadGeneral(t, l, *im);
        TIFFClose(t);
        if (!ok)
            return Fail(LoadError::Corrupt);
        r.loaded.image = ApplyOrientation(std::move(*im), l.orientation);
        r.loaded.hasAlpha = l.alpha && !IsOpaque(r.loaded.image);
        return r;
    }
    char why[1024];
    if (!TIFFRGBAImageOK(t, why)) {
        TIFFClose(t);
        return Fail(LoadError::Unsupported);
    }
    QImage im(int(l.w), int(l.h), QImage::Format_ARGB32);
    if (im.isNull() || im.bytesPerLine() != qsizetype(l.w) * 4) {
        TIFFClose(t);
        return Fail(LoadError::TooLarge);
    }
    // Rows as stored, top first: the orientation is applied below, all eight of them.
    TIFFSetField(t, TIFFTAG_ORIENTATION, ORIENTATION_TOPLEFT);
    auto* raster = reinterpret_cast<uint32_t*>(im.bits());
    const int ok = TIFFReadRGBAImageOriented(t, l.w, l.h, raster, ORIENTATION_TOPLEFT, 1);
    TIFFClose(t);
    if (!ok)
        return Fail(LoadError::Corrupt);
    // libtiff packs A B G R from the high byte down, premultiplied; QImage wants straight A R G B.
    const qsizetype n = qsizetype(l.w) * l.h;
    for (qsizetype i = 0; i < n; ++i) {
        const uint32_t p = raster[i];
        const int a = int(TIFFGetA(p));
        int rr = int(TIFFGetR(p)), g = int(TIFFGetG(p)), b = int(TIFFGetB(p));
        if (a > 0 && a < 255) {
            rr = std::min(255, (rr * 255 + a / 2) / a);
            g = std::min(255, (g * 255 + a / 2) / a);
            b = std::min(255, (b * 255 + a / 2) / a);
        }
        raster[i] = qRgba(rr, g, b, a);
    }
    r.loaded.image = ApplyOrientation(std::move(im), l.orientation);
    r.loaded.hasAlpha = l.extra > 0 && !IsOpaque(r.loaded.image);
    return r;
}

std::optional<QSize> ReadSize(const QByteArray& head)
{
    Memory m{reinterpret_cast<const uchar*>(head.constData()), toff_t(head.size()), 0};
    TIFF* t = OpenMemory(m, "r");
    if (!t)
        return std::nullopt;
    uint32_t w = 0, h = 0;
    uint16_t orientation = ORIENTATION_TOPLEFT;
    const bool ok = TIFFGetField(t, TIFFTAG_IMAGEWIDTH, &w) && TIFFGetField(t, TIFFTAG_IMAGELENGTH, &h);
    TIFFGetFieldDefaulted(t, TIFFTAG_ORIENTATION, &orientation);
    TIFFClose(t);
    if (!ok || w == 0 || h == 0 || w > 0x7FFFFFFF || h > 0x7FFFFFFF)
        return std::nullopt;
    return OrientationSwapsSides(orientation) ? QSize(int(h), int(w)) : QSize(int(w), int(h));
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
    const ExifTiffTags exifTags = TiffTagsOfExif(o.metadata.exif);
    SetTiffMetadata(t, o.metadata, exifTags, bits == 1, argb.size());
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
    if (ok && (exifTags.exifDirectory || exifTags.gpsDirectory))
        ok = AppendExifDirectories(g.bytes, o.metadata.exif, argb.size());
    return ok && WriteAll(out, g.bytes);
}

} // namespace

const Codec& TiffCodec()
{
    static const Codec c = [] {
        Codec k{"tiff", {"tif", "tiff"}, Sniff, Load, ReadSize, Save, {SaveFormat::Tif}, 32};
        k.unlistedExtensions = {"tiff"};
        return k;
    }();
    return c;
}

} // namespace img::codec
