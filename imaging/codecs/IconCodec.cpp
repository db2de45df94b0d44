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

LoadResult Load(const QByteArray& data, QSize)
{
    ByteReader r(data);
    r.skip(2);
    const char* format = r.u16le() == 2 ? "cur" : "ico";
    LoadResult res = LoadWithQt(data, format);
    if (res.ok())
        res.loaded.bitsPerPixel = FirstDepth(data);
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
    static const Codec c{"ico", {"ico", "cur"}, Sniff, Load, ReadSize, nullptr, {}};
    return c;
}

} // namespace img::codec
