// Truevision Targa: colour-mapped, true-colour and grey, uncompressed and run-length, 8/15/16/24/32 bits,
// either origin. The format has no signature; it is chosen by extension (or by the TGA 2 footer).

#include "imaging/codecs/CodecRegistry.h"
#include "imaging/codecs/CodecSupport.h"

namespace img::codec {

namespace {

// The file's 8-bit and 16-bit unsigned fields widened to int, so none is negative. In descriptor
// the low four bits give the alpha depth, 0x10 means right to left and 0x20 top to bottom.
struct TgaHeader {
    int idLength = 0, mapType = 0, imageType = 0;
    int mapFirst = 0, mapLength = 0, mapEntryBits = 0;
    int width = 0, height = 0, bits = 0, descriptor = 0;
};

// Consumes exactly 18 bytes and leaves the reader at the image ID, where Load goes on. What passes
// here is a combination of type and depth that the pixel code can decode.
std::optional<TgaHeader> ParseHeader(ByteReader& r)
{
    TgaHeader h;
    h.idLength = r.u8();
    h.mapType = r.u8();
    h.imageType = r.u8();
    h.mapFirst = r.u16le();
    h.mapLength = r.u16le();
    h.mapEntryBits = r.u8();
    // The x and y origin, which do not affect decoding.
    r.skip(4);
    h.width = r.u16le();
    h.height = r.u16le();
    h.bits = r.u8();
    h.descriptor = r.u8();
    if (!r.ok() || h.mapType > 1)
        return std::nullopt;
    // Bit 8 marks run-length coding, and the rest is the kind: 1 mapped, 2 true colour, 3 grey.
    // Type 10 is therefore run-length true colour, while type 8 leaves 0 and is refused.
    const int base = h.imageType & ~8;
    if ((h.imageType & ~(8 | 3)) != 0 || base < 1 || base > 3)
        return std::nullopt;
    if (base == 1 && (h.mapType != 1 || h.bits != 8))
        return std::nullopt;
    if (base == 2 && h.bits != 15 && h.bits != 16 && h.bits != 24 && h.bits != 32)
        return std::nullopt;
    if (base == 3 && h.bits != 8 && h.bits != 16)
        return std::nullopt;
    // Checked for every picture with a map, even a true-colour one, because Load must read through
    // the map to reach the pixels.
    if (h.mapType == 1 && h.mapEntryBits != 15 && h.mapEntryBits != 16 && h.mapEntryBits != 24 && h.mapEntryBits != 32)
        return std::nullopt;
    return h;
}

// The size limit ensures that head is the whole file, so its end is the file's end. The literal's
// explicit NUL counts, which makes 18 bytes to compare.
bool Sniff(const QByteArray& head)
{
    // Only the footer of a TGA 2 file identifies it; head is the start of the file, so a short file
    // is the one case we can check here.
    return head.size() >= 26 && head.size() < kHeadBytes && head.endsWith(QByteArrayLiteral("TRUEVISION-XFILE.\0"));
}

// Widens 5 bits to 8 by repeating the top bits below, so 0 stays 0, 16 becomes 132 and 31 becomes
// 255.
QRgb Color16(unsigned v, bool alphaBit)
{
    const int r = (v >> 10) & 31, g = (v >> 5) & 31, b = v & 31;
    return qRgba((r << 3) | (r >> 2), (g << 3) | (g >> 2), (b << 3) | (b >> 2), alphaBit ? ((v & 0x8000) ? 255 : 0) : 255);
}

// Colours are stored blue first. Each byte is read in its own declarator because the evaluation
// order of function arguments is unspecified. The fourth byte is consumed even when alpha is
// ignored, or the next pixel would start in the wrong place.
QRgb ReadColor(ByteReader& r, int bits, bool alpha)
{
    switch (bits) {
    case 15:
    case 16: return Color16(r.u16le(), alpha && bits == 16);
    case 24: { const int b = r.u8(), g = r.u8(), rr = r.u8(); return qRgb(rr, g, b); }
    default: { const int b = r.u8(), g = r.u8(), rr = r.u8(), a = r.u8(); return qRgba(rr, g, b, alpha ? a : 255); }
    }
}

LoadResult Load(const QByteArray& data, QSize)
{
    ByteReader r(data);
    auto hp = ParseHeader(r);
    if (!hp)
        return Fail(LoadError::Corrupt);
    const TgaHeader& h = *hp;
    if (!SizeAllowed(h.width, h.height))
        return Fail(h.width == 0 || h.height == 0 ? LoadError::Corrupt : LoadError::TooLarge);
    // The ID, the map and the pixels follow one another, so each must be passed in full before the
    // next.
    r.skip(h.idLength);
    const int alphaBits = h.descriptor & 15;
    const int base = h.imageType & ~8;
    const bool rle = h.imageType & 8;
    std::vector<QRgb> map;
    if (h.mapType == 1) {
        for (int i = 0; i < h.mapLength && r.ok(); ++i)
            map.push_back(ReadColor(r, h.mapEntryBits, alphaBits > 0));
        if (!r.ok())
            return Fail(LoadError::Corrupt);
    }
    // A packet holds at most 128 pixels in one header byte and one pixel; fewer bytes cannot fill the picture.
    {
        const qint64 pixelBytes = (h.bits + 7) / 8;
        const qint64 total = qint64(h.width) * h.height;
        // For 100 x 100 pixels of 24 bits, raw data needs 30000 bytes, while run-length data needs
        // at least 79 packets of 4 bytes, 316 in all.
        const qint64 needed = rle ? (total + 127) / 128 * (1 + pixelBytes) : total * pixelBytes;
        if (r.remaining() < needed)
            return Fail(LoadError::Corrupt);
    }
    // Governs pixels that hold their colour directly; 16-bit grey keeps its alpha in a byte of its
    // own and is handled in the lambda below.
    const bool alpha = (h.bits == 32 || (h.bits == 16 && base == 2) || (base == 1 && h.mapEntryBits == 32)) && alphaBits > 0;
    auto im = NewImage(h.width, h.height);
    if (!im)
        return Fail(LoadError::TooLarge);

    auto pixel = [&](ByteReader& in) -> QRgb {
        if (base == 1) {
            const unsigned i = in.u8();
            // The stored map begins at index mapFirst: with mapFirst 16, index 20 takes entry 4,
            // and index 10 lies before the map and gives black.
            return i >= unsigned(h.mapFirst) ? PaletteAt(map, i - unsigned(h.mapFirst)) : qRgb(0, 0, 0);
        }
        if (base == 3) {
            const int g = in.u8();
            const int a = h.bits == 16 ? in.u8() : 255;
            return qRgba(g, g, g, h.bits == 16 && alphaBits > 0 ? a : 255);
        }
        return ReadColor(in, h.bits, alpha);
    };

    const bool topDown = h.descriptor & 0x20, rightToLeft = h.descriptor & 0x10;
    const qint64 total = qint64(h.width) * h.height;
    // Rows of 32-bit pixels have no padding, so the picture can be filled as one array and packets
    // may run across row ends.
    QRgb* bits = reinterpret_cast<QRgb*>(im->bits());
    qint64 done = 0;
    bool anyAlpha = false;
    // Pixels are written in file order, then put in place by the origin bits below.
    while (done < total) {
        int count = 1;
        bool repeat = false;
        if (rle) {
            // The high bit selects a repeat and the low seven hold the count less one: 0x83
            // repeats one pixel 4 times, 0x03 is followed by 4 separate pixels.
            const int c = r.u8();
            repeat = c & 0x80;
            count = (c & 0x7F) + 1;
        }
        // Clamps the last packet so that it cannot write past the picture.
        const qint64 n = std::min<qint64>(count, total - done);
        if (repeat) {
            const QRgb v = pixel(r);
            for (qint64 i = 0; i < n; ++i)
                bits[done + i] = v;
        } else {
            for (qint64 i = 0; i < n; ++i)
                bits[done + i] = pixel(r);
            // A raw packet that runs past the image still carries its pixels; skip them.
            for (qint64 i = n; i < count; ++i)
                pixel(r);
        }
        if (!r.ok())
            return Fail(LoadError::Corrupt);
        done += n;
    }
    for (qint64 i = 0; i < total; ++i)
        if (qAlpha(bits[i]) != 255) { anyAlpha = true; break; }
    // Writers that leave the alpha channel at zero mean an opaque picture.
    if (anyAlpha) {
        bool allZero = true;
        for (qint64 i = 0; i < total && allZero; ++i)
            allZero = qAlpha(bits[i]) == 0;
        if (allZero) {
            for (qint64 i = 0; i < total; ++i)
                bits[i] |= 0xFF000000u;
            anyAlpha = false;
        }
    }
    QImage out = std::move(*im);
    // The arguments are horizontal, then vertical. Rows are stored bottom up unless bit 0x20 is
    // set, so a clear bit calls for the vertical flip.
    if (!topDown || rightToLeft)
        out = out.mirrored(rightToLeft, !topDown);
    if (out.isNull())
        return Fail(LoadError::TooLarge);
    LoadResult res;
    res.loaded.image = std::move(out);
    res.loaded.bitsPerPixel = h.bits == 15 ? 16 : h.bits;
    res.loaded.hasAlpha = anyAlpha;
    return res;
}

// Needs only the 18 header bytes, so the start of a file is enough.
std::optional<QSize> ReadSize(const QByteArray& head)
{
    ByteReader r(head);
    auto h = ParseHeader(r);
    if (!h || h->width == 0 || h->height == 0)
        return std::nullopt;
    return QSize(h->width, h->height);
}

// Writes run-length packets: runs of 2 or more equal pixels as repeats, the rest as raw packets.
void EncodePixels(const std::vector<quint32>& px, int bytes, QByteArray& out)
{
    // 128 is the most a packet's seven-bit count can express. Values go out low byte first, so
    // 0xAARRGGBB becomes B, G, R, A, and 3 bytes leave the alpha out.
    EncodePixelRuns(px, 128, out, [&](quint32 v) {
        for (int b = 0; b < bytes; ++b)
            Put8(out, int(v >> (8 * b)));
    });
}

bool Save(const QImage& argb, QIODevice& out, SaveFormat, const SaveOptions& o)
{
    const int w = argb.width(), h = argb.height();
    // The header's width and height fields have 16 bits.
    if (w > 65535 || h > 65535)
        return false;
    // Rounds up to a depth written here: 1 becomes 8, 12 becomes 16, 20 becomes 24, and anything
    // above 24 becomes 32.
    const int bits = o.bitsPerPixel <= 8 ? 8 : o.bitsPerPixel <= 16 ? 16 : o.bitsPerPixel <= 24 ? 24 : 32;
    QImage indexed;
    if (bits == 8) {
        indexed = ToIndexed(argb, 256);
        if (indexed.isNull())
            return false;
    }
    const QList<QRgb> table = indexed.colorTable();
    QByteArray hdr;
    Put8(hdr, 0);
    Put8(hdr, bits == 8 ? 1 : 0);
    // Run-length mapped (8 + 1) or run-length true colour (8 + 2), matching the split in
    // ParseHeader.
    Put8(hdr, bits == 8 ? 9 : 10);
    Put16(hdr, 0);
    Put16(hdr, bits == 8 ? int(table.size()) : 0);
    Put8(hdr, bits == 8 ? 24 : 0);
    Put16(hdr, 0); Put16(hdr, 0);
    Put16(hdr, w); Put16(hdr, h);
    Put8(hdr, bits);
    // The low bits state the alpha depth; Load ignores stored alpha when they are zero.
    Put8(hdr, 0x20 | (bits == 32 ? 8 : bits == 16 ? 1 : 0));  // top-left origin
    for (QRgb c : table) {
        Put8(hdr, qBlue(c)); Put8(hdr, qGreen(c)); Put8(hdr, qRed(c));
    }
    if (!WriteAll(out, hdr))
        return false;
    std::vector<quint32> px(static_cast<size_t>(w));
    QByteArray enc;
    // Each row is encoded on its own, so no packet crosses a row end.
    for (int y = 0; y < h; ++y) {
        const QRgb* s = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        const uchar* si = bits == 8 ? indexed.constScanLine(y) : nullptr;
        for (int x = 0; x < w; ++x) {
            const QRgb c = s[x];
            switch (bits) {
            case 8: px[size_t(x)] = si[x]; break;
            // Keeps the top 5 bits of each colour; alpha of 128 or more sets the single alpha bit.
            case 16: px[size_t(x)] = quint32(((qRed(c) >> 3) << 10) | ((qGreen(c) >> 3) << 5) | (qBlue(c) >> 3) | (qAlpha(c) >= 128 ? 0x8000 : 0)); break;
            // Clearing the alpha lets pixels that differ only in alpha join one run.
            case 24: px[size_t(x)] = c & 0xFFFFFFu; break;
            default: px[size_t(x)] = c; break;
            }
        }
        enc.clear();
        EncodePixels(px, bits / 8, enc);
        if (!WriteAll(out, enc))
            return false;
    }
    QByteArray footer;
    // Zero offsets say that there is no extension or developer area. With the 18 signature bytes
    // the footer is 26 bytes long.
    Put32(footer, 0); Put32(footer, 0);
    footer.append("TRUEVISION-XFILE.", 17);
    footer.append('\0');
    return WriteAll(out, footer);
}

} // namespace

const Codec& TgaCodec()
{
    static const Codec c = [] {
        Codec k{"tga", {"tga", "vda", "icb", "vst"}, Sniff, Load, ReadSize, Save, {SaveFormat::Tga}, 32};
        k.unlistedExtensions = {"vda", "icb", "vst"};
        return k;
    }();
    return c;
}

} // namespace img::codec
