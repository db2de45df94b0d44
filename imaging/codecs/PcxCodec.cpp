// ZSoft Paintbrush: PCX, and DCX, a list of PCX pages of which we read the first.

#include "imaging/codecs/CodecRegistry.h"
#include "imaging/codecs/CodecSupport.h"

namespace img::codec {

namespace {

// Reads and writes PCX pictures, bare or as the first page of a DCX container. ParseHeader is the
// common gate: the PCX sniffer, size readers and loader go through it, and it leaves the reader at
// byte 128, where pixels start. Loading then picks a layout, builds a palette, expands one scan
// line at a time and converts it to 32-bit pixels. The DCX functions find the first page and hand
// its bytes to the PCX ones. Saving runs the other way: header, run-length lines, then a trailing
// palette in 8-bit mode.
constexpr quint32 kDcxMagic = 987654321;
constexpr int kDcxPages = 1024;

struct PcxHeader {
    int version = 0, encoding = 0, bits = 0, planes = 0, bytesPerLine = 0;
    qint64 width = 0, height = 0;
    uchar egaPalette[48] = {};
};

// Fields are read strictly in file order, and a short header is caught by the single ok() test
// near the end. Layout and size limits are left to the callers, so a returned header is not yet
// one that LoadPcx can draw.
std::optional<PcxHeader> ParseHeader(ByteReader& r)
{
    PcxHeader h;
    if (r.u8() != 0x0A)
        return std::nullopt;
    h.version = r.u8();
    h.encoding = r.u8();
    h.bits = r.u8();
    const int xmin = r.u16le(), ymin = r.u16le(), xmax = r.u16le(), ymax = r.u16le();
    r.skip(4);
    const uchar* ega = r.take(48);
    if (ega)
        std::memcpy(h.egaPalette, ega, 48);
    r.skip(1);
    h.planes = r.u8();
    h.bytesPerLine = r.u16le();
    // 68 bytes are consumed by now (4 + 8 + 4 + 48 + 1 + 1 + 2), so this skip ends exactly at byte
    // 128, where LoadPcx starts reading pixels.
    r.skip(128 - 68);
    if (!r.ok() || h.encoding > 1 || xmax < xmin || ymax < ymin)
        return std::nullopt;
    // The corners are inclusive: 0 to 639 gives a width of 640. The xmax and ymax tests above keep
    // both sizes at 1 or more.
    h.width = qint64(xmax) - xmin + 1;
    h.height = qint64(ymax) - ymin + 1;
    return h;
}

// The signature is one byte, so the depth and plane ranges are tested too. They are tested
// separately: 2 bits with 3 planes passes here, and LoadPcx then answers Unsupported.
bool SniffPcx(const QByteArray& head)
{
    ByteReader r(head);
    auto h = ParseHeader(r);
    return h && (h->version <= 5) && (h->bits == 1 || h->bits == 2 || h->bits == 4 || h->bits == 8)
        && h->planes >= 1 && h->planes <= 4;
}

bool SniffDcx(const QByteArray& head)
{
    ByteReader r(head);
    return r.u32le() == kDcxMagic && r.ok();
}

LoadResult LoadPcx(const QByteArray& data, QSize)
{
    ByteReader r(data);
    auto hp = ParseHeader(r);
    if (!hp)
        return Fail(LoadError::Corrupt);
    const PcxHeader& h = *hp;
    const int bits = h.bits, planes = h.planes;
    // The layouts in use: mono, CGA 2-bit, EGA 4 planes of 1 bit, 16 colours packed, 256 colours, RGB, RGBA.
    const bool packed = planes == 1 && (bits == 1 || bits == 2 || bits == 4 || bits == 8);
    const bool planar = bits == 1 && (planes == 2 || planes == 3 || planes == 4);
    const bool rgb = bits == 8 && (planes == 3 || planes == 4);
    if (!packed && !planar && !rgb)
        return Fail(LoadError::Unsupported);
    if (!SizeAllowed(h.width, h.height))
        return Fail(LoadError::TooLarge);
    // A plane line must hold a full row of pixels, or the conversion loop would read past it. At 1
    // bit and width 10, one byte (8 bits) is refused and two bytes pass.
    if (qint64(h.bytesPerLine) * 8 < h.width * bits || h.bytesPerLine == 0)
        return Fail(LoadError::Corrupt);

    std::vector<QRgb> pal;
    // Without the marker byte in the right place the picture is shown with a gray ramp instead of
    // being refused. The 128 in the size test keeps the palette from overlapping the header.
    if (packed && bits == 8) {
        // The 256-colour palette follows the pixels: a 0x0C byte and 768 bytes at the end of the file.
        if (data.size() < 128 + 769 || uchar(data[data.size() - 769]) != 0x0C)
            for (int i = 0; i < 256; ++i)
                pal.push_back(qRgb(i, i, i));
        else
            for (int i = 0; i < 256; ++i) {
                const uchar* p = reinterpret_cast<const uchar*>(data.constData()) + data.size() - 768 + 3 * i;
                pal.push_back(qRgb(p[0], p[1], p[2]));
            }
    } else if (packed && bits == 1) {
        // Mono pictures are always black and white here; the palette in the header is not
        // consulted.
        pal = {qRgb(0, 0, 0), qRgb(255, 255, 255)};
    } else if (!rgb) {
        // The 2-bit, packed 4-bit and planar layouts share the header palette. Their largest index
        // is 15, so 16 entries cover them.
        for (int i = 0; i < 16; ++i)
            pal.push_back(qRgb(h.egaPalette[3 * i], h.egaPalette[3 * i + 1], h.egaPalette[3 * i + 2]));
    }

    // Each stored byte gives at most 63 (a run) or exactly 1: fewer bytes than that cannot fill the picture.
    const qint64 lineBytes = qint64(h.bytesPerLine) * planes;
    const qint64 stored = data.size() - 128;
    if (stored * (h.encoding ? 63 : 1) < lineBytes * h.height)
        return Fail(LoadError::Corrupt);
    auto im = NewImage(h.width, h.height);
    if (!im)
        return Fail(LoadError::TooLarge);
    // One line buffer holds all planes of a row, one after another, each bytesPerLine long
    // including its padding.
    std::vector<uchar> line(static_cast<size_t>(lineBytes));
    // The run state is declared outside the row loop so that it survives a line end. With 80-byte
    // lines, two runs of 63 fill the first line and leave 46 bytes for the second.
    int run = 0;
    uchar runValue = 0;
    for (qint64 y = 0; y < h.height; ++y) {
        // Runs may carry over from one line to the next; some writers do that.
        for (qsizetype i = 0; i < lineBytes; ++i) {
            if (h.encoding == 0) {
                line[size_t(i)] = r.u8();
                continue;
            }
            if (run == 0) {
                const uchar b = r.u8();
                // Two high bits set mark a run: 0xC5 0x07 stores 7 five times, while a lone 0x41
                // stores itself once.
                if ((b & 0xC0) == 0xC0) {
                    run = b & 0x3F;
                    runValue = r.u8();
                } else {
                    run = 1;
                    runValue = b;
                }
            }
            if (run > 0) {
                line[size_t(i)] = runValue;
                --run;
            } else {
                // Stepping back retries the same position with the next code. At the first byte
                // this makes i briefly -1, so the index has to stay a signed type.
                --i;                              // a run of zero length stores nothing
            }
            if (!r.ok())
                break;
        }
        // The break above leaves only the byte loop; this test is what ends the load before a
        // half-filled line is converted.
        if (!r.ok())
            return Fail(LoadError::Corrupt);
        QRgb* out = reinterpret_cast<QRgb*>(im->scanLine(int(y)));
        const uchar* p0 = line.data();
        for (qint64 x = 0; x < h.width; ++x) {
            if (rgb) {
                const qsizetype bpl = h.bytesPerLine;
                // The planes lie side by side in the line, so one pixel's bytes are a whole plane
                // line apart. With 6 bytes per line, pixel 2 takes red from 2, green from 8 and
                // blue from 14.
                out[x] = qRgba(p0[x], p0[bpl + x], p0[2 * bpl + x], planes == 4 ? p0[3 * bpl + x] : 255);
            } else if (planar) {
                unsigned idx = 0;
                // Plane p supplies bit p of the index: bits 1, 0, 1, 1 from planes 0 to 3 give 1 +
                // 4 + 8 = 13.
                for (int p = 0; p < planes; ++p)
                    idx |= PackedIndex(p0 + qsizetype(p) * h.bytesPerLine, int(x), 1) << p;
                out[x] = PaletteAt(pal, idx);
            } else {
                out[x] = PaletteAt(pal, PackedIndex(p0, int(x), bits));
            }
        }
    }
    LoadResult res;
    res.loaded.image = std::move(*im);
    res.loaded.bitsPerPixel = rgb ? 8 * planes : bits * planes;
    res.loaded.hasAlpha = rgb && planes == 4;
    return res;
}

std::optional<QByteArray> FirstPage(const QByteArray& data)
{
    ByteReader r(data);
    if (r.u32le() != kDcxMagic)
        return std::nullopt;
    const quint32 first = r.u32le();
    const quint32 second = r.u32le();
    if (!r.ok() || first < 8 || first >= quint32(data.size()))
        return std::nullopt;
    // The second table entry ends the first page if it is plausible; otherwise the page runs to
    // the end of the data, as with the 0 that SaveDcx writes. The cut matters because LoadPcx
    // looks for the 256-colour palette at the end of what it is given.
    const qsizetype end = (second > first && second <= quint32(data.size())) ? qsizetype(second) : data.size();
    return data.mid(qsizetype(first), end - qsizetype(first));
}

LoadResult LoadDcx(const QByteArray& data, QSize fit)
{
    auto page = FirstPage(data);
    if (!page)
        return Fail(LoadError::Corrupt);
    return LoadPcx(*page, fit);
}

std::optional<QSize> ReadSizePcx(const QByteArray& head)
{
    ByteReader r(head);
    auto h = ParseHeader(r);
    if (!h || h->width > 0x7FFFFFFF || h->height > 0x7FFFFFFF)
        return std::nullopt;
    return QSize(int(h->width), int(h->height));
}

// Works on the head alone, so it gives no size when the first page starts beyond the bytes
// supplied.
std::optional<QSize> ReadSizeDcx(const QByteArray& head)
{
    ByteReader r(head);
    r.skip(4);
    const quint32 first = r.u32le();
    if (!r.ok() || first >= quint32(head.size()))
        return std::nullopt;
    return ReadSizePcx(head.mid(qsizetype(first)));
}

// One run-length encoded plane line: runs up to 63; a single byte of 0xC0 or more needs a run of one.
void EncodeLine(const uchar* p, int n, QByteArray& out)
{
    int i = 0;
    while (i < n) {
        int k = 1;
        // The bytes 05 05 05 C1 become C3 05 C1 C1. A stretch of 70 equal bytes is split into runs
        // of 63 and 7.
        while (i + k < n && k < 63 && p[i + k] == p[i])
            ++k;
        if (k > 1 || (p[i] & 0xC0) == 0xC0)
            Put8(out, 0xC0 | k);
        Put8(out, p[i]);
        i += k;
    }
}

bool WritePcx(const QImage& argb, QIODevice& out, int requested)
{
    const int w = argb.width(), h = argb.height();
    if (w > 65535 || h > 65535)
        return false;
    // Requests are rounded up to a mode the writer has: 4 becomes 8, and 16 or 32 becomes 24,
    // which drops alpha.
    const int mode = requested <= 1 ? 1 : requested <= 8 ? 8 : 24;
    QImage indexed;
    if (mode <= 8) {
        indexed = mode == 1 ? ToMono(argb) : ToIndexed(argb, 256);
        if (indexed.isNull())
            return false;
    }
    const int planes = mode == 24 ? 3 : 1;
    const int bits = mode == 1 ? 1 : 8;
    // A width of 5 at 8 bits gives 6 bytes, and a width of 17 at 1 bit gives 4.
    const int bpl = ((w * bits + 7) / 8 + 1) & ~1;           // even, as the format asks
    QByteArray hdr;
    Put8(hdr, 0x0A); Put8(hdr, 5); Put8(hdr, 1); Put8(hdr, bits);
    Put16(hdr, 0); Put16(hdr, 0); Put16(hdr, w - 1); Put16(hdr, h - 1);
    Put16(hdr, 96); Put16(hdr, 96);
    QByteArray ega(48, '\0');
    if (mode == 1) {
        ega[3] = ega[4] = ega[5] = char(0xFF);
    }
    hdr.append(ega);
    Put8(hdr, 0); Put8(hdr, planes); Put16(hdr, bpl);
    Put16(hdr, mode == 8 && indexed.isGrayscale() ? 2 : 1);
    Put16(hdr, 0); Put16(hdr, 0);
    // 74 bytes are written so far; the zeros bring the header to the 128 that readers skip.
    hdr.append(QByteArray(128 - hdr.size(), '\0'));
    if (!WriteAll(out, hdr))
        return false;
    std::vector<uchar> plane(static_cast<size_t>(bpl));
    QByteArray enc;
    for (int y = 0; y < h; ++y) {
        enc.clear();
        for (int p = 0; p < planes; ++p) {
            // Clearing is needed for every plane: the mono branch only sets bits, and the padding
            // byte must not keep old data.
            std::fill(plane.begin(), plane.end(), 0);
            if (mode == 24) {
                const QRgb* s = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
                for (int x = 0; x < w; ++x)
                    plane[size_t(x)] = uchar(p == 0 ? qRed(s[x]) : p == 1 ? qGreen(s[x]) : qBlue(s[x]));
            } else if (mode == 8) {
                std::memcpy(plane.data(), indexed.constScanLine(y), size_t(w));
            } else {
                const uchar* s = indexed.constScanLine(y);
                // The mono image is read as one byte per pixel and packed with the leftmost pixel
                // in the high bit: x = 10 sets 0x20 in byte 1.
                for (int x = 0; x < w; ++x)
                    if (s[x])
                        plane[size_t(x >> 3)] |= uchar(0x80 >> (x & 7));
            }
            EncodeLine(plane.data(), bpl, enc);
        }
        if (!WriteAll(out, enc))
            return false;
    }
    // This has to be the last thing written, since LoadPcx finds the palette by counting 769 bytes
    // back from the end. A shorter colour table is filled up with black to keep that length.
    if (mode == 8) {
        QByteArray pal;
        Put8(pal, 0x0C);
        const QList<QRgb> table = indexed.colorTable();
        for (int i = 0; i < 256; ++i) {
            const QRgb c = i < table.size() ? table[i] : qRgb(0, 0, 0);
            Put8(pal, qRed(c)); Put8(pal, qGreen(c)); Put8(pal, qBlue(c));
        }
        if (!WriteAll(out, pal))
            return false;
    }
    return true;
}

bool SavePcx(const QImage& argb, QIODevice& out, SaveFormat, const SaveOptions& o)
{
    return WritePcx(argb, out, o.bitsPerPixel);
}

// A one-page DCX: the magic, the full page table (first entry set, the rest 0), then the PCX.
bool SaveDcx(const QImage& argb, QIODevice& out, SaveFormat, const SaveOptions& o)
{
    QByteArray hdr;
    Put32(hdr, kDcxMagic);
    // The first page starts after the magic and all 1024 entries, at 4 + 4096 = 4100, which is
    // also the length of the header built here.
    Put32(hdr, 4 + 4 * kDcxPages);
    hdr.append(QByteArray(4 * (kDcxPages - 1), '\0'));
    return WriteAll(out, hdr) && WritePcx(argb, out, o.bitsPerPixel);
}

} // namespace

const Codec& PcxCodec()
{
    static const Codec c{"pcx", {"pcx"}, SniffPcx, LoadPcx, ReadSizePcx, SavePcx, {SaveFormat::Pcx}};
    return c;
}

const Codec& DcxCodec()
{
    static const Codec c{"dcx", {"dcx"}, SniffDcx, LoadDcx, ReadSizeDcx, SaveDcx, {SaveFormat::Dcx}};
    return c;
}

} // namespace img::codec
