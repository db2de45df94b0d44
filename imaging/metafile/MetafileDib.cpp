/*
 * Turns device-independent bitmap headers and pixel data into QImage objects. ReadInfo first
 * reduces the header variants to one Info with checked dimensions and the offset where the pixels
 * begin; DecodeDib builds the colour table and channel masks from it and takes the run-length,
 * embedded-image or row-by-row path. DecodePackedDib uses the same parse to find the border
 * between header and pixels, then hands both pieces to DecodeDib. A refused header gives an empty
 * optional, while short uncompressed pixel data still gives an image.
 */
#include "imaging/metafile/MetafileDib.h"

#include <QBuffer>
#include <QImageReader>

#include <algorithm>
#include <bit>

namespace img::meta {
namespace {

enum : uint32_t { BiRgb = 0, BiRle8 = 1, BiRle4 = 2, BiBitfields = 3, BiJpeg = 4, BiPng = 5, BiAlphaBitfields = 6 };

struct Info {
    int64_t headerSize = 0;
    int width = 0;
    int height = 0;  // positive; topDown tells the row order
    bool topDown = false;
    int bitCount = 0;
    uint32_t compression = BiRgb;
    uint32_t masks[4] = {0, 0, 0, 0};
    int64_t colorTableOffset = 0;
    int colorEntries = 0;
    int colorEntrySize = 4;
    int64_t infoSize = 0;  // header + masks + colour table
};

// Accepts the 12-byte core header, which has unsigned 16-bit sizes and 3-byte colours, and headers
// of 40 to 1024 bytes with signed 32-bit sizes. A returned Info has both sides in 1..kMaxDibSide,
// which the int arithmetic and the image allocation of the callers rely on.
std::optional<Info> ReadInfo(const Bytes& h, const DibOptions& options)
{
    Info info;
    info.headerSize = h.u32(0);
    int64_t clrUsed = 0;
    if (info.headerSize == 12) {
        if (!h.has(0, 12))
            return std::nullopt;
        info.width = h.u16(4);
        info.height = h.u16(6);
        info.bitCount = h.u16(10);
        info.colorEntrySize = 3;
    } else if (info.headerSize >= 40 && info.headerSize <= 1024) {
        if (!h.has(0, 40))
            return std::nullopt;
        int32_t w = h.s32(4);
        int32_t ht = h.s32(8);
        if (w <= 0 || ht == 0 || ht == INT32_MIN)
            return std::nullopt;
        // An oversized side is cut to kMaxDibSide + 1, which still fits an int and is certain to
        // fail the limit check below.
        info.width = w > kMaxDibSide ? kMaxDibSide + 1 : w;
        info.topDown = ht < 0;
        int64_t absH = ht < 0 ? -int64_t(ht) : ht;
        info.height = absH > kMaxDibSide ? kMaxDibSide + 1 : int(absH);
        info.bitCount = h.u16(14);
        info.compression = h.u32(16);
        clrUsed = h.u32(32);
        if (info.headerSize >= 52)
            for (int i = 0; i < 3; ++i)
                info.masks[i] = h.u32(40 + 4 * i);
        if (info.headerSize >= 56)
            info.masks[3] = h.u32(52);
    } else {
        return std::nullopt;
    }
    if (info.width <= 0 || info.height <= 0 || info.width > kMaxDibSide || info.height > kMaxDibSide
        || int64_t(info.width) * info.height > kMaxDibPixels)
        return std::nullopt;

    int64_t pos = info.headerSize;
    // With a 40-byte header the masks follow it and push the colour table back, so after three
    // masks the table starts at 40 + 12 = 52. Longer headers can hold the masks inside themselves,
    // and pos stays at headerSize.
    if (info.headerSize == 40 && (info.compression == BiBitfields || info.compression == BiAlphaBitfields)) {
        int n = info.compression == BiAlphaBitfields ? 4 : 3;
        for (int i = 0; i < n; ++i)
            info.masks[i] = h.u32(pos + 4 * i);
        pos += 4 * n;
    }
    info.colorTableOffset = pos;
    if (options.paletteIndices)
        info.colorEntrySize = 2;
    // A colour count of zero means a full table at 1, 4 or 8 bits, and a count beyond what the
    // depth can address is cut. For 8 bits after a 40-byte header with no count, infoSize is 40 +
    // 256 * 4 = 1064.
    switch (info.bitCount) {
    case 1: case 4: case 8:
        info.colorEntries = clrUsed > 0 ? int(std::min<int64_t>(clrUsed, 1 << info.bitCount)) : 1 << info.bitCount;
        break;
    case 16: case 24: case 32:
        info.colorEntries = int(std::min<int64_t>(clrUsed, 256));  // optional, skipped over
        break;
    case 0:  // JPEG or PNG inside
        if (info.compression != BiJpeg && info.compression != BiPng)
            return std::nullopt;
        break;
    default:
        return std::nullopt;
    }
    info.infoSize = pos + int64_t(info.colorEntries) * info.colorEntrySize;
    return info;
}

// Returns 1 << bitCount entries for indexed depths even when the header declares fewer, so that a
// pixel value can index the table without a check; the missing ones are black. Deeper formats get
// an empty table.
QList<QRgb> ColorTable(const Bytes& h, const Info& info, const DibOptions& options)
{
    QList<QRgb> table;
    int n = info.bitCount <= 8 ? 1 << info.bitCount : 0;
    table.reserve(n);
    for (int i = 0; i < n; ++i) {
        if (i >= info.colorEntries) {
            table.append(qRgb(0, 0, 0));
            continue;
        }
        int64_t o = info.colorTableOffset + int64_t(i) * info.colorEntrySize;
        if (info.colorEntrySize == 2) {
            // The entry is an index into the caller's palette. Without a palette, or past its end,
            // the index itself becomes a grey level: index 5 of a 16-entry table gives 5 * 255 /
            // 15 = 85.
            int index = h.u16(o);
            if (options.palette && index < options.palette->size())
                table.append((*options.palette)[index]);
            else
                table.append(qRgb(index * 255 / std::max(1, n - 1), index * 255 / std::max(1, n - 1),
                                  index * 255 / std::max(1, n - 1)));
        } else {
            table.append(qRgb(h.u8(o + 2), h.u8(o + 1), h.u8(o)));
        }
    }
    return table;
}

struct Mask {
    uint32_t mask = 0;
    int shift = 0;
    int bits = 0;
    int value(uint32_t px) const
    {
        if (!mask)
            return 0;
        uint32_t v = (px & mask) >> shift;
        if (bits >= 8)
            return int(v >> (bits - 8));
        // Spread the few bits over 0..255.
        uint32_t maxv = (1u << bits) - 1;
        // A 5-bit 16 becomes 16 * 255 / 31 = 131, and the top value 31 lands exactly on 255.
        return int(v * 255 / maxv);
    }
};

Mask MakeMask(uint32_t m)
{
    Mask r;
    r.mask = m;
    if (m) {
        r.shift = std::countr_zero(m);
        r.bits = std::popcount(m >> r.shift);
        if (r.bits > 31)
            r.bits = 31;
    }
    return r;
}

// Plays the RLE4 or RLE8 opcodes as a cursor moving over the image. Pixels the cursor skips,
// through a delta or an early end of line, keep the fill colour that DecodeDib has set beforehand.
void DecodeRle(const Bytes& bits, const Info& info, const QList<QRgb>& table, QImage& image)
{
    const bool four = info.compression == BiRle4;
    int x = 0;
    int row = 0;  // counted from the bottom
    int64_t p = 0;
    auto put = [&](int index) {
        if (x < info.width && row < info.height) {
            int y = info.topDown ? row : info.height - 1 - row;
            reinterpret_cast<QRgb*>(image.scanLine(y))[x] = table.value(index, qRgb(0, 0, 0));
        }
        ++x;
    };
    const int64_t maxOps = int64_t(info.width) * info.height + bits.size() + 16;
    int64_t ops = 0;
    while (bits.has(p, 2) && row < info.height && ops++ < maxOps) {
        int count = bits.u8(p);
        int value = bits.u8(p + 1);
        p += 2;
        if (count > 0) {
            // In RLE4 the value byte holds two colours used in turn, high nibble first: count 5
            // with 0x12 draws 1 2 1 2 1.
            for (int i = 0; i < count && x < info.width; ++i)
                put(four ? ((i & 1) ? (value & 0x0F) : (value >> 4)) : value);
            continue;
        }
        if (value == 0) {  // end of line
            x = 0;
            ++row;
        } else if (value == 1) {  // end of bitmap
            break;
        } else if (value == 2) {  // delta
            if (!bits.has(p, 2))
                break;
            x += bits.u8(p);
            row += bits.u8(p + 1);
            p += 2;
        } else {  // absolute run
            int n = value;
            // Absolute data is padded to an even number of bytes. Five RLE4 pixels take (5 + 1) /
            // 2 = 3 bytes and p moves by 4; without the rounding the next opcode would be read
            // from the pad byte.
            int64_t bytes = four ? (n + 1) / 2 : n;
            for (int i = 0; i < n; ++i) {
                int b = bits.u8(p + (four ? i / 2 : i));
                put(four ? ((i & 1) ? (b & 0x0F) : (b >> 4)) : b);
            }
            p += (bytes + 1) & ~int64_t(1);
        }
    }
}

std::optional<QImage> DecodeEmbedded(const Bytes& bits, const Info& info)
{
    // fromRawData wraps the bytes without copying them, which works because the image is read
    // before this function returns.
    QByteArray raw = QByteArray::fromRawData(reinterpret_cast<const char*>(bits.data()), int(std::min<int64_t>(bits.size(), INT32_MAX)));
    QBuffer buffer(&raw);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, info.compression == BiPng ? "png" : "jpeg");
    // The size is asked for before decoding so that an oversized picture is refused without being
    // unpacked.
    QSize s = reader.size();
    if (!s.isValid() || int64_t(s.width()) * s.height() > kMaxDibPixels)
        return std::nullopt;
    QImage image = reader.read();
    if (image.isNull())
        return std::nullopt;
    return image.convertToFormat(QImage::Format_ARGB32);
}

} // namespace

std::optional<QImage> DecodeDib(const Bytes& header, const Bytes& bits, const DibOptions& options)
{
    auto infoOpt = ReadInfo(header, options);
    if (!infoOpt)
        return std::nullopt;
    const Info& info = *infoOpt;
    if (info.compression == BiJpeg || info.compression == BiPng)
        return DecodeEmbedded(bits, info);

    const bool alpha = options.keepAlpha && info.bitCount == 32;
    QImage image(info.width, info.height, alpha ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    if (image.isNull())
        return std::nullopt;
    QList<QRgb> table = ColorTable(header, info, options);
    image.fill(table.isEmpty() ? qRgb(0, 0, 0) : table[0]);

    if (info.compression == BiRle8 || info.compression == BiRle4) {
        if ((info.compression == BiRle8 && info.bitCount != 8) || (info.compression == BiRle4 && info.bitCount != 4))
            return std::nullopt;
        DecodeRle(bits, info, table, image);
        return image;
    }
    if (info.compression != BiRgb && info.compression != BiBitfields && info.compression != BiAlphaBitfields)
        return std::nullopt;

    Mask masks[4];
    bool useMasks = info.compression != BiRgb && (info.bitCount == 16 || info.bitCount == 32);
    if (useMasks) {
        for (int i = 0; i < 4; ++i)
            masks[i] = MakeMask(info.masks[i]);
    } else if (info.bitCount == 16) {
        masks[0] = MakeMask(0x7C00);
        masks[1] = MakeMask(0x03E0);
        masks[2] = MakeMask(0x001F);
        useMasks = true;
    }

    // Rows are padded to 32 bits: 5 pixels of 24 bits are 120 bits, (120 + 31) / 32 = 4 words, 16
    // bytes.
    const int64_t stride = ((int64_t(info.width) * info.bitCount + 31) / 32) * 4;
    for (int row = 0; row < info.height; ++row) {
        const int64_t rowOffset = row * stride;
        if (!bits.has(rowOffset, stride))
            break;  // truncated data: the rows present are kept
        const unsigned char* src = bits.data() + rowOffset;
        int y = info.topDown ? row : info.height - 1 - row;
        QRgb* dst = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < info.width; ++x) {
            switch (info.bitCount) {
            // The leftmost pixel is in the highest bit: x = 10 reads byte 1, shifted right by 5.
            case 1: dst[x] = table[(src[x >> 3] >> (7 - (x & 7))) & 1]; break;
            case 4: dst[x] = table[(x & 1) ? (src[x >> 1] & 0x0F) : (src[x >> 1] >> 4)]; break;
            case 8: dst[x] = table[src[x]]; break;
            case 16: {
                uint32_t px = uint32_t(src[2 * x]) | (uint32_t(src[2 * x + 1]) << 8);
                dst[x] = qRgb(masks[0].value(px), masks[1].value(px), masks[2].value(px));
                break;
            }
            case 24: dst[x] = qRgb(src[3 * x + 2], src[3 * x + 1], src[3 * x]); break;
            case 32: {
                const unsigned char* s = src + 4 * x;
                if (useMasks) {
                    uint32_t px = uint32_t(s[0]) | (uint32_t(s[1]) << 8) | (uint32_t(s[2]) << 16) | (uint32_t(s[3]) << 24);
                    // Without an alpha mask the pixel counts as opaque; taking 0 would make it
                    // vanish.
                    int a = masks[3].mask ? masks[3].value(px) : 255;
                    dst[x] = alpha ? qPremultiply(qRgba(masks[0].value(px), masks[1].value(px), masks[2].value(px), a))
                                   : qRgb(masks[0].value(px), masks[1].value(px), masks[2].value(px));
                } else if (alpha) {
                    // AlphaBlend data is premultiplied already; clamp so it stays valid.
                    int a = s[3];
                    dst[x] = qRgba(std::min<int>(s[2], a), std::min<int>(s[1], a), std::min<int>(s[0], a), a);
                } else {
                    dst[x] = qRgb(s[2], s[1], s[0]);
                }
                break;
            }
            }
        }
    }
    return image;
}

// The header is parsed here just to learn infoSize, and DecodeDib parses its slice again. Masks
// and colour table must be counted in exactly, or the pixels would start at the wrong byte.
std::optional<QImage> DecodePackedDib(const Bytes& packed, const DibOptions& options)
{
    auto info = ReadInfo(packed, options);
    if (!info || !packed.has(0, info->infoSize))
        return std::nullopt;
    return DecodeDib(packed.sub(0, info->infoSize), packed.sub(info->infoSize, -1), options);
}

bool DibIsBottomUp(const Bytes& header)
{
    uint32_t hs = header.u32(0);
    // The core header has no signed height and so can't describe top-down rows.
    if (hs == 12)
        return true;
    return header.s32(8) > 0;
}

} // namespace img::meta
