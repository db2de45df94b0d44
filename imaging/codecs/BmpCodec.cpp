// Windows bitmaps (bmp, dib, packed DIBs and the RLE4/RLE8 kind named rle): our own reader and writer.

#include "imaging/codecs/CodecRegistry.h"
#include "imaging/codecs/CodecSupport.h"

#include <cstdlib>
#include <vector>

namespace img::codec {

namespace {

// Parses Windows bitmap headers and pixels into a 32-bit picture and writes such pictures back
// out. Load and ReadSize both start from ParseInfo, which reduces the header variants to one
// BmpInfo; Load then checks the size and hands that record to Decode, which picks one of four
// pixel paths: run-length, palette, 24-bit or channel masks. Save runs the other way: it settles
// the depth, builds the header in memory, then writes the rows from the bottom up. BmpCodec
// bundles these functions into the one object that callers get.
bool Sniff(const QByteArray& head) { return head.startsWith("BM"); }

enum Compression : quint32 { kRgb = 0, kRle8 = 1, kRle4 = 2, kBitFields = 3, kAlphaBitFields = 6 };

struct BmpInfo {
    qint64 infoStart = 0;            // 14 after a file header, 0 for a packed DIB
    quint32 offBits = 0;             // 0: the pixels follow the palette (packed DIB)
    quint32 headerSize = 0, compression = kRgb, colorsUsed = 0;
    qint64 width = 0, height = 0;    // height < 0: rows top-down
    int bits = 0;
    quint32 masks[4] = {0, 0, 0, 0}; // red, green, blue, alpha
    // True only when the compression field announces masks. An alpha mask picked up from a larger
    // header alone leaves it false, and Decode then supplies the colour masks itself.
    bool haveMasks = false;
};

// Every info header in use: OS/2 1.x (12 bytes), OS/2 2.x (16 to 64), Windows 3 (40), the
// Adobe extensions with colour masks (52, 56), V4 (108) and V5 (124). A file without the
// "BM" file header is a packed DIB, as the clipboard holds it.
std::optional<BmpInfo> ParseInfo(const QByteArray& data)
{
    ByteReader r(data);
    BmpInfo i;
    if (data.startsWith("BM")) {
        // Skips the signature, file size and reserved fields, so offBits is read at byte 10 and
        // the info header begins at 14.
        r.skip(10);
        i.offBits = r.u32le();
        i.infoStart = 14;
    }
    i.headerSize = r.u32le();
    // This oldest header has 16-bit sizes and no compression or colour count, so those two keep
    // their defaults: plain RGB and a full palette.
    if (i.headerSize == 12) {
        i.width = r.u16le();
        i.height = qint16(r.u16le());
        r.skip(2);
        i.bits = r.u16le();
    } else if (i.headerSize >= 16 && i.headerSize <= 124) {
        i.width = qint32(r.u32le());
        i.height = qint32(r.u32le());
        r.skip(2);
        i.bits = r.u16le();
        if (i.headerSize >= 20)
            i.compression = r.u32le();
        // The colour count occupies bytes 32 to 35 of the header, so a header shorter than 36
        // bytes doesn't hold it.
        if (i.headerSize >= 36) {
            r.skip(12);
            i.colorsUsed = r.u32le();
        }
        // OS/2 2.x reuses 3 and 4 for Huffman and RLE24, which nobody reads.
        if (i.headerSize != 40 && i.headerSize < 52 && (i.compression == 3 || i.compression == 4))
            return std::nullopt;
        if (i.compression == kBitFields || i.compression == kAlphaBitFields) {
            // Masks sit in the header from 52 bytes on, or straight after a 40-byte one.
            ByteReader m(data);
            // One offset serves both layouts: larger headers keep their masks at byte 40, which is
            // also where the data after a 40-byte header begins.
            m.seek(i.infoStart + 40);
            const int count = i.headerSize >= 56 || i.compression == kAlphaBitFields ? 4 : 3;
            for (int k = 0; k < count; ++k)
                i.masks[k] = m.u32le();
            if (!m.ok())
                return std::nullopt;
            i.haveMasks = true;
        } else if (i.headerSize >= 56 && i.headerSize != 64) {
            // V4/V5 and the 56-byte header name an alpha mask even for plain RGB.
            ByteReader m(data);
            // Alpha is the fourth mask, 40 + 3 * 4 = 52. The 64-byte header is left out because it
            // is the OS/2 one, whose bytes there mean something else.
            m.seek(i.infoStart + 52);
            i.masks[3] = m.u32le();
        }
    } else {
        return std::nullopt;
    }
    // The reads above are not checked one by one; a header that ends early is turned away here.
    if (!r.ok())
        return std::nullopt;
    return i;
}

int PaletteEntryBytes(const BmpInfo& i) { return i.headerSize == 12 ? 3 : 4; }

qint64 PaletteCount(const BmpInfo& i)
{
    if (i.bits > 8)
        return i.colorsUsed > 256 ? 0 : qint64(i.colorsUsed);
    // Zero means a full palette, and a count too large for the depth is treated the same way: at 4
    // bits, 0 and 200 both give 16, while 10 stays 10.
    return i.colorsUsed == 0 || i.colorsUsed > (1u << i.bits) ? qint64(1) << i.bits : qint64(i.colorsUsed);
}

// Where the palette starts: after the header, and after the masks a 40-byte header keeps outside.
qint64 PaletteStart(const BmpInfo& i)
{
    // With a file header, a 40-byte info header and three outside masks, the palette starts at 14
    // + 40 + 12 = 66.
    qint64 p = i.infoStart + i.headerSize;
    if (i.headerSize == 40 && i.haveMasks)
        p += i.compression == kAlphaBitFields ? 16 : 12;
    return p;
}

std::vector<QRgb> ReadPalette(const QByteArray& data, const BmpInfo& i)
{
    std::vector<QRgb> pal;
    ByteReader r(data);
    r.seek(PaletteStart(i));
    const qint64 n = PaletteCount(i);
    const int entry = PaletteEntryBytes(i);
    // Data that ends inside the palette gives a shorter table instead of an error, so the result
    // may hold fewer than PaletteCount entries.
    for (qint64 k = 0; k < n && r.remaining() >= entry; ++k) {
        const int b = r.u8(), g = r.u8(), red = r.u8();
        if (entry == 4)
            r.skip(1);
        pal.push_back(qRgb(red, g, b));
    }
    return pal;
}

// A colour channel of a bit-field pixel widened to 8 bits by repeating its high bits, so
// that the channel's full value is 255 (white stays white in 5-5-5 and 5-6-5).
struct Channel {
    quint32 mask = 0;
    int shift = 0, width = 0;
    explicit Channel(quint32 m) : mask(m)
    {
        if (!m)
            return;
        // Ends because the mask has at least one bit set; the zero mask has already returned with
        // width 0, which makes the channel read as 0.
        while (!((m >> shift) & 1))
            ++shift;
        // Counts adjacent set bits up to the first gap. The bound keeps the shift below 32, past
        // which it would be undefined.
        while (width < 32 - shift && ((m >> (shift + width)) & 1))
            ++width;
    }
    int operator()(quint32 v) const
    {
        if (!width)
            return 0;
        quint32 c = (v & mask) >> shift;
        if (width >= 8)
            return int(c >> (width - 8));
        quint32 out = 0;
        // Copies of the value are appended until at least 8 bits are filled, then the surplus is
        // shifted off. A 5-bit 16 becomes 16 * 32 + 16 = 528 in 10 bits, and 528 >> 2 = 132; 31
        // becomes 1023 >> 2 = 255.
        for (int filled = 0; filled < 8; filled += width)
            out = (out << width) | c;
        return int(out >> ((8 + width - 1) / width * width - 8));
    }
};

// Run-length rows (RLE8, RLE4): each code writes into the bottom-up row it is at; rows or pixels
// the codes never reach keep palette index 0, as in most readers.
void DecodeRle(ByteReader& r, const BmpInfo& i, std::vector<uchar>& indexes)
{
    const qint64 w = i.width, h = std::abs(i.height);
    qint64 x = 0, y = 0;
    auto put = [&](unsigned v) {
        // Pixels past the right edge are dropped, not wrapped, yet x still advances. Only an
        // end-of-line code brings it back to 0.
        if (x < w && y < h)
            indexes[size_t(y * w + x)] = uchar(v);
        ++x;
    };
    const bool four = i.compression == kRle4;
    while (y < h && r.remaining() >= 2) {
        const int count = r.u8(), code = r.u8();
        if (count > 0) {
            // In RLE4 the two halves of the code byte alternate, high first: count 5 with code
            // 0x3A gives 3, A, 3, A, 3.
            for (int k = 0; k < count; ++k)
                put(four ? (k & 1 ? code & 15 : code >> 4) : code);
        } else if (code == 0) {
            x = 0;
            ++y;
        } else if (code == 1) {
            return;
        } else if (code == 2) {
            // A jump to the right and on to later rows; what it passes over keeps index 0.
            x += r.u8();
            y += r.u8();
        } else {
            // Literal runs are padded to an even byte count. An RLE4 run of 5 pixels needs 3 bytes
            // and takes 4; without the pad byte the following codes would be read out of step.
            const int bytes = four ? (code + 1) / 2 : code;
            const uchar* run = r.take(bytes + (bytes & 1));
            if (!run)
                return;
            for (int k = 0; k < code; ++k)
                put(four ? (k & 1 ? run[k / 2] & 15 : run[k / 2] >> 4) : run[k]);
        }
    }
}

LoadResult Decode(const QByteArray& data, const BmpInfo& i)
{
    const qint64 w = i.width, h = std::abs(i.height);
    const bool rle = i.compression == kRle8 || i.compression == kRle4;
    const bool paletted = i.bits <= 8;
    const bool bitFields = i.compression == kBitFields || i.compression == kAlphaBitFields;
    // Run-length data must match its depth, 8 bits for RLE8 and 4 for RLE4, and masks are accepted
    // only for 16 and 32 bits.
    if (!(i.compression == kRgb || (rle && i.bits == (i.compression == kRle8 ? 8 : 4))
          || (bitFields && (i.bits == 16 || i.bits == 32))))
        return Fail(LoadError::Unsupported);
    if (i.bits != 1 && i.bits != 2 && i.bits != 4 && i.bits != 8 && i.bits != 16 && i.bits != 24 && i.bits != 32)
        return Fail(LoadError::Unsupported);
    const std::vector<QRgb> pal = paletted ? ReadPalette(data, i) : std::vector<QRgb>{};
    // An explicit offset wins. Otherwise the position is worked out: a packed 8-bit DIB with a
    // 40-byte header and a full palette has its pixels at 40 + 256 * 4 = 1064.
    const qint64 pixelsAt = i.offBits ? qint64(i.offBits)
                                      : PaletteStart(i) + (paletted ? PaletteCount(i) * PaletteEntryBytes(i) : 0);
    ByteReader r(data);
    r.seek(pixelsAt);
    if (!r.ok())
        return Fail(LoadError::Corrupt);
    // Rows are padded to 4 bytes: 5 pixels at 24 bits are 120 bits, and (120 + 31) / 32 * 4 = 16
    // bytes. Taking a whole stride per row below also steps over the padding.
    const qint64 stride = ((w * i.bits + 31) / 32) * 4;
    // An uncompressed bitmap shorter than its rows is damaged, not a smaller picture.
    if (!rle && r.remaining() < stride * h)
        return Fail(LoadError::Corrupt);
    auto image = NewImage(w, h);
    if (!image)
        return Fail(LoadError::TooLarge);
    // Maps a row in file order to a picture row. With a height of 10, file row 0 lands on row 9; a
    // negative height keeps the file's order.
    auto rowOf = [&](qint64 fileRow) { return int(i.height < 0 ? fileRow : h - 1 - fileRow); };

    LoadResult res;
    res.loaded.bitsPerPixel = i.bits;
    if (rle) {
        // Decoded in file order first, because run codes can jump about; the rows are flipped only
        // when colours are looked up.
        std::vector<uchar> indexes(size_t(w * h), 0);
        DecodeRle(r, i, indexes);
        for (qint64 y = 0; y < h; ++y) {
            auto* line = reinterpret_cast<QRgb*>(image->scanLine(rowOf(y)));
            for (qint64 x = 0; x < w; ++x)
                line[x] = PaletteAt(pal, indexes[size_t(y * w + x)]);
        }
    } else if (paletted) {
        for (qint64 y = 0; y < h; ++y) {
            const uchar* src = r.take(stride);
            auto* line = reinterpret_cast<QRgb*>(image->scanLine(rowOf(y)));
            for (int x = 0; x < int(w); ++x)
                line[x] = PaletteAt(pal, PackedIndex(src, x, i.bits));
        }
    } else if (i.bits == 24) {
        for (qint64 y = 0; y < h; ++y) {
            const uchar* src = r.take(stride);
            auto* line = reinterpret_cast<QRgb*>(image->scanLine(rowOf(y)));
            for (qint64 x = 0; x < w; ++x)
                line[x] = qRgb(src[3 * x + 2], src[3 * x + 1], src[3 * x]);
        }
    } else {
        quint32 m[4] = {i.masks[0], i.masks[1], i.masks[2], i.masks[3]};
        // Without announced masks, 16 bits means 5-5-5 with no alpha, while 32 bits keeps any
        // alpha mask the header named.
        if (!bitFields) {
            if (i.bits == 16) { m[0] = 0x7C00; m[1] = 0x03E0; m[2] = 0x001F; m[3] = 0; }
            else { m[0] = 0x00FF0000; m[1] = 0x0000FF00; m[2] = 0x000000FF; }
        }
        const Channel red(m[0]), green(m[1]), blue(m[2]), alpha(m[3]);
        const bool useAlpha = m[3] != 0;
        bool anyAlpha = false;
        for (qint64 y = 0; y < h; ++y) {
            const uchar* src = r.take(stride);
            auto* line = reinterpret_cast<QRgb*>(image->scanLine(rowOf(y)));
            for (qint64 x = 0; x < w; ++x) {
                const quint32 v = i.bits == 16 ? quint32(src[2 * x] | (src[2 * x + 1] << 8))
                                               : quint32(src[4 * x] | (src[4 * x + 1] << 8) | (src[4 * x + 2] << 16)
                                                         | (quint32(src[4 * x + 3]) << 24));
                const int a = useAlpha ? alpha(v) : 255;
                anyAlpha |= a != 255;
                line[x] = qRgba(red(v), green(v), blue(v), a);
            }
        }
        // A writer that fills the alpha bytes with zero means an opaque picture.
        if (useAlpha && anyAlpha) {
            // Runs only if some pixel was not opaque. The scan stops at the first nonzero alpha,
            // and only then is the picture reported as having alpha; if all are zero, they are
            // raised to 255.
            bool allZero = true;
            for (qint64 y = 0; y < h && allZero; ++y) {
                const auto* line = reinterpret_cast<const QRgb*>(image->constScanLine(int(y)));
                for (qint64 x = 0; x < w && allZero; ++x)
                    allZero = qAlpha(line[x]) == 0;
            }
            if (allZero)
                for (qint64 y = 0; y < h; ++y) {
                    auto* line = reinterpret_cast<QRgb*>(image->scanLine(int(y)));
                    for (qint64 x = 0; x < w; ++x)
                        line[x] |= 0xFF000000u;
                }
            else
                res.loaded.hasAlpha = true;
        }
    }
    res.loaded.image = std::move(*image);
    return res;
}

LoadResult Load(const QByteArray& data, QSize)
{
    const auto info = ParseInfo(data);
    if (!info)
        return Fail(LoadError::Corrupt);
    // Checked before Decode, which sizes its buffers from these numbers. Empty or negative widths
    // and zero heights count as corrupt, other refusals as too large.
    if (!SizeAllowed(info->width, std::abs(info->height)))
        return Fail(info->width <= 0 || info->height == 0 ? LoadError::Corrupt : LoadError::TooLarge);
    return Decode(data, *info);
}

std::optional<QSize> ReadSize(const QByteArray& head)
{
    const auto info = ParseInfo(head);
    // The range test comes before the casts to int: a stored height of -2147483648 has an absolute
    // value one above the limit and is refused.
    if (!info || info->width <= 0 || info->height == 0 || info->width > 0x7FFFFFFF || std::abs(info->height) > 0x7FFFFFFF)
        return std::nullopt;
    return QSize(int(info->width), int(std::abs(info->height)));
}

int WriteDepth(int requested)
{
    // Rounds up to the next depth Save can write, so 2 becomes 4 and 16 becomes 24; zero or less
    // gives 1.
    if (requested <= 1) return 1;
    if (requested <= 4) return 4;
    if (requested <= 8) return 8;
    if (requested <= 24) return 24;
    return 32;
}

bool Save(const QImage& argb, QIODevice& out, SaveFormat, const SaveOptions& o)
{
    const int bits = WriteDepth(o.bitsPerPixel);
    const int w = argb.width(), h = argb.height();
    QImage indexed;
    if (bits <= 8) {
        indexed = bits == 1 ? ToMono(argb) : ToIndexed(argb, bits == 4 ? 16 : 256);
        if (indexed.isNull())
            return false;
    }
    const int colors = bits <= 8 ? (1 << bits) : 0;
    const bool v4 = bits == 32;                  // the alpha mask lives in the V4 header
    const quint32 infoSize = v4 ? 108 : 40;
    const quint32 stride = quint32(((qint64(w) * bits + 31) / 32) * 4);
    // Must equal the bytes put into hdr below: 54 for 24 bits, 14 + 40 + 1024 = 1078 for 8 bits,
    // 122 for 32 bits.
    const quint32 offBits = 14 + infoSize + colors * 4;
    const quint64 fileSize = quint64(offBits) + quint64(stride) * quint64(h);
    // The size field in the header has only 32 bits, so the sum is made in 64 and a larger file is
    // refused before anything is written.
    if (fileSize > 0xFFFFFFFFu)
        return false;

    QByteArray hdr;
    hdr.append("BM");
    Put32(hdr, quint32(fileSize));
    Put32(hdr, 0);
    Put32(hdr, offBits);
    Put32(hdr, infoSize);
    Put32(hdr, quint32(w));
    // A positive height declares bottom-up rows, which the row loop at the end must follow.
    Put32(hdr, quint32(h));
    Put16(hdr, 1);
    Put16(hdr, bits);
    Put32(hdr, v4 ? 3 : 0);                      // BI_BITFIELDS : BI_RGB
    Put32(hdr, stride * quint32(h));
    Put32(hdr, 3780);                            // 96 dpi in pixels per metre
    Put32(hdr, 3780);
    Put32(hdr, quint32(colors));
    Put32(hdr, 0);
    if (v4) {
        Put32(hdr, 0x00FF0000u);
        Put32(hdr, 0x0000FF00u);
        Put32(hdr, 0x000000FFu);
        Put32(hdr, 0xFF000000u);
        hdr.append("BGRs");                      // LCS_WINDOWS_COLOR_SPACE, stored little-endian
        // Fills the header to its declared length: 40 + 16 for the masks + 4 for the tag + 48 =
        // 108.
        hdr.append(QByteArray(36 + 12, '\0'));   // endpoints and gamma, unused
    }
    if (colors) {
        const QList<QRgb> table = indexed.colorTable();
        // The header promises the full palette, so a shorter table is filled up with black;
        // otherwise the pixels would not start at offBits.
        for (int i = 0; i < colors; ++i) {
            const QRgb c = i < table.size() ? table[i] : qRgb(0, 0, 0);
            Put8(hdr, qBlue(c)); Put8(hdr, qGreen(c)); Put8(hdr, qRed(c)); Put8(hdr, 0);
        }
    }
    if (!WriteAll(out, hdr))
        return false;

    QByteArray row(int(stride), '\0');
    for (int y = h - 1; y >= 0; --y) {
        // The 1-bit and 4-bit cases OR their pixels into the row, so bits of the previous row
        // would show through if it were not cleared. It also keeps the padding zero.
        row.fill('\0');
        uchar* d = reinterpret_cast<uchar*>(row.data());
        if (bits <= 8) {
            const uchar* s = indexed.constScanLine(y);
            for (int x = 0; x < w; ++x) {
                // The leftmost pixel takes the highest bits: at 4 bits, x = 0 shifts by 4 and x =
                // 1 by 0; at 1 bit, x = 0 shifts by 7.
                if (bits == 8) d[x] = s[x];
                else if (bits == 4) d[x >> 1] |= uchar((s[x] & 15) << (4 - 4 * (x & 1)));
                else d[x >> 3] |= uchar((s[x] & 1) << (7 - (x & 7)));
            }
        } else {
            const QRgb* s = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
            for (int x = 0; x < w; ++x) {
                uchar* p = d + x * (bits / 8);
                p[0] = uchar(qBlue(s[x])); p[1] = uchar(qGreen(s[x])); p[2] = uchar(qRed(s[x]));
                if (bits == 32) p[3] = uchar(qAlpha(s[x]));
            }
        }
        if (!WriteAll(out, row))
            return false;
    }
    return true;
}

} // namespace

const Codec& BmpCodec()
{
    // Built once, on the first call, and kept until the program ends, so the returned reference
    // stays valid. The lambda allows a field to be set before the object becomes const.
    static const Codec c = [] {
        Codec b{"bmp", {"bmp", "dib", "rle"}, Sniff, Load, ReadSize, Save, {SaveFormat::Bmp, SaveFormat::Dib}, 32};
        b.pictureBoxExtensions = {"rle"};
        return b;
    }();
    return c;
}

} // namespace img::codec
