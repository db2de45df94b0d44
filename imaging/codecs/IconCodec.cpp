// Windows icons and cursors, through Qt's reader; the first image of the file.

#include "imaging/codecs/CodecRegistry.h"
#include "imaging/codecs/CodecSupport.h"

namespace img::codec {

namespace {

// Reserved 0, type 1 (icon) or 2 (cursor), at least one image: the whole signature the format has.
bool Sniff(const QByteArray& head)
{
    ByteReader r(head);
    const int reserved = r.u16le(), type = r.u16le(), count = r.u16le();
    const int width = r.u8(), height = r.u8();
    (void)width; (void)height;
    r.skip(1);
    const int zero = r.u8();
    r.skip(4);
    const quint32 bytes = r.u32le(), offset = r.u32le();
    // The first image lies after the directory: this rules out Targa headers that begin alike.
    return r.ok() && reserved == 0 && (type == 1 || type == 2) && count > 0 && count < 256 && zero == 0
        && bytes > 0 && offset >= quint32(6 + 16 * count);
}

int FirstDepth(const QByteArray& data)
{
    ByteReader r(data);
    r.skip(6 + 8 + 4);
    const quint32 offset = r.u32le();
    ByteReader img(data);
    img.seek(qsizetype(offset));
    if (!r.ok() || !img.ok())
        return 32;
    if (img.remaining() >= 4 && std::memcmp(data.constData() + offset, "\x89PNG", 4) == 0)
        return 32;
    img.skip(14);
    const int bits = img.u16le();
    return img.ok() && bits > 0 && bits <= 32 ? bits : 32;
}

// Icons and cursors below 32 bits keep their transparency in the AND mask that follows the
// colour rows: 1 = transparent. Applies it to the first image as loaded; a mask cut short
// leaves the rest opaque.
void ApplyAndMask(const QByteArray& data, QImage& image)
{
    ByteReader dir(data);
    dir.skip(6 + 12);
    const quint32 offset = dir.u32le();
    ByteReader r(data);
    r.seek(qsizetype(offset));
    if (!dir.ok() || !r.ok() || r.remaining() < 40)
        return;
    if (std::memcmp(data.constData() + offset, "\x89PNG", 4) == 0)
        return;
    const quint32 headerSize = r.u32le();
    const qint32 w = qint32(r.u32le()), h2 = qint32(r.u32le());
    r.skip(2);
    const int bits = r.u16le();
    r.skip(16);
    quint32 colours = r.u32le();
    if (!r.ok() || bits >= 32 || bits <= 0 || w != image.width() || h2 / 2 != image.height() || headerSize < 12)
        return;
    if (colours == 0 && bits <= 8)
        colours = 1u << bits;
    const qint64 xorStride = ((qint64(w) * bits + 31) / 32) * 4;
    const qint64 andStride = ((qint64(w) + 31) / 32) * 4;
    const qint64 h = h2 / 2;
    const qint64 maskStart = qint64(offset) + headerSize + (bits <= 8 ? qint64(colours) * 4 : 0) + xorStride * h;
    if (image.format() != QImage::Format_ARGB32)
        image = image.convertToFormat(QImage::Format_ARGB32);
    const uchar* bytes = reinterpret_cast<const uchar*>(data.constData());
    for (qint64 row = 0; row < h; ++row) {          // bottom-up, as the colour rows
        const qint64 start = maskStart + row * andStride;
        if (start < 0 || start + andStride > data.size())
            return;
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(int(h - 1 - row)));
        for (int x = 0; x < w; ++x)
            if (PackedIndex(bytes + start, x, 1))
                line[x] = line[x] & 0x00FFFFFFu;
    }
}

// The first image's bytes when it is a PNG (as large icons are stored), bounded by the data.
std::optional<QByteArray> FirstPng(const QByteArray& data)
{
    ByteReader dir(data);
    dir.skip(6 + 8);
    const quint32 bytes = dir.u32le(), offset = dir.u32le();
    if (!dir.ok() || offset > quint64(data.size()) || data.size() - offset < 8
        || std::memcmp(data.constData() + offset, "\x89PNG", 4) != 0)
        return std::nullopt;
    return QByteArray::fromRawData(data.constData() + offset, std::min<qsizetype>(bytes, data.size() - offset));
}

LoadResult Load(const QByteArray& data, QSize fit)
{
    // Our own PNG reader decodes straight into the picture; Qt's icon reader would hold a second copy.
    if (const std::optional<QByteArray> png = FirstPng(data)) {
        LoadResult res = PngCodec().load(*png, fit);
        if (res.ok())
            res.loaded.bitsPerPixel = 32;
        return res;
    }
    ByteReader r(data);
    r.skip(2);
    const char* format = r.u16le() == 2 ? "cur" : "ico";
    LoadResult res = LoadWithQt(data, format);
    if (res.ok()) {
        res.loaded.bitsPerPixel = FirstDepth(data);
        if (res.loaded.bitsPerPixel < 32 && !res.loaded.hasAlpha) {
            ApplyAndMask(data, res.loaded.image);
            res.loaded.hasAlpha = !IsOpaque(res.loaded.image);
        }
    }
    return res;
}

std::optional<QSize> ReadSize(const QByteArray& head)
{
    ByteReader r(head);
    r.skip(6);
    const int w = r.u8(), h = r.u8();
    if (!r.ok())
        return std::nullopt;
    return QSize(w == 0 ? 256 : w, h == 0 ? 256 : h);
}

} // namespace

const Codec& IconCodec()
{
    static const Codec c = [] {
        Codec i{"ico", {"ico", "cur"}, Sniff, Load, ReadSize, nullptr, {}};
        i.pictureBoxExtensions = {"ico", "cur"};
        return i;
    }();
    return c;
}

} // namespace img::codec
