// Windows bitmaps (bmp, dib and the RLE4/RLE8 kind named rle): Qt's reader, our own writer.

#include "imaging/codecs/CodecRegistry.h"
#include "imaging/codecs/CodecSupport.h"

#include <cstdlib>

namespace img::codec {

namespace {

bool Sniff(const QByteArray& head) { return head.startsWith("BM"); }

struct BmpInfo {
    quint32 offBits = 0, headerSize = 0, compression = 0;
    qint64 width = 0, height = 0;
    int bits = 0;
};

std::optional<BmpInfo> ParseInfo(const QByteArray& data)
{
    ByteReader r(data);
    r.skip(10);
    BmpInfo i;
    i.offBits = r.u32le();
    i.headerSize = r.u32le();
    if (i.headerSize == 12) {
        i.width = r.u16le();
        i.height = r.u16le();
        r.skip(2);
        i.bits = r.u16le();
    } else if (i.headerSize >= 40) {
        i.width = qint32(r.u32le());
        i.height = qint32(r.u32le());
        r.skip(2);
        i.bits = r.u16le();
        i.compression = r.u32le();
    } else {
        return std::nullopt;
    }
    if (!r.ok())
        return std::nullopt;
    return i;
}

// An uncompressed bitmap shorter than its rows is truncated; Qt would show the missing rows black.
bool Truncated(const QByteArray& data, const BmpInfo& i)
{
    if ((i.compression != 0 && i.compression != 3) || i.bits <= 0 || i.bits > 32)
        return false;
    const qint64 stride = ((i.width * i.bits + 31) / 32) * 4;
    return qint64(data.size()) < qint64(i.offBits) + stride * std::abs(i.height);
}

LoadResult Load(const QByteArray& data, QSize)
{
    const auto info = ParseInfo(data);
    if (!info)
        return Fail(LoadError::Corrupt);
    if (!SizeAllowed(info->width, std::abs(info->height)))
        return Fail(info->width <= 0 || info->height == 0 ? LoadError::Corrupt : LoadError::TooLarge);
    if (Truncated(data, *info))
        return Fail(LoadError::Corrupt);
    LoadResult r = LoadWithQt(data, "bmp");
    if (r.ok())
        r.loaded.bitsPerPixel = info->bits > 0 && info->bits <= 32 ? info->bits : 24;
    return r;
}

std::optional<QSize> ReadSize(const QByteArray& head)
{
    const auto info = ParseInfo(head);
    if (!info || info->width <= 0 || info->height == 0 || info->width > 0x7FFFFFFF || std::abs(info->height) > 0x7FFFFFFF)
        return std::nullopt;
    return QSize(int(info->width), int(std::abs(info->height)));
}


int WriteDepth(int requested)
{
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
    const quint32 offBits = 14 + infoSize + colors * 4;
    const quint64 fileSize = quint64(offBits) + quint64(stride) * quint64(h);
    if (fileSize > 0xFFFFFFFFu)
        return false;

    QByteArray hdr;
    hdr.append("BM");
    Put32(hdr, quint32(fileSize));
    Put32(hdr, 0);
    Put32(hdr, offBits);
    Put32(hdr, infoSize);
    Put32(hdr, quint32(w));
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
        hdr.append(QByteArray(36 + 12, '\0'));   // endpoints and gamma, unused
    }
    if (colors) {
        const QList<QRgb> table = indexed.colorTable();
        for (int i = 0; i < colors; ++i) {
            const QRgb c = i < table.size() ? table[i] : qRgb(0, 0, 0);
            Put8(hdr, qBlue(c)); Put8(hdr, qGreen(c)); Put8(hdr, qRed(c)); Put8(hdr, 0);
        }
    }
    if (!WriteAll(out, hdr))
        return false;

    QByteArray row(int(stride), '\0');
    for (int y = h - 1; y >= 0; --y) {
        row.fill('\0');
        uchar* d = reinterpret_cast<uchar*>(row.data());
        if (bits <= 8) {
            const uchar* s = indexed.constScanLine(y);
            for (int x = 0; x < w; ++x) {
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
    static const Codec c{"bmp", {"bmp", "dib", "rle"}, Sniff, Load, ReadSize, Save, {SaveFormat::Bmp, SaveFormat::Dib}, 32};
    return c;
}

} // namespace img::codec
