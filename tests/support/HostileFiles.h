#pragma once
// Files that declare a huge picture in a few bytes: a run-length bitmap that ends at once
// (the rest of it shows palette index 0), a GIF whose logical screen is huge around a
// one-pixel frame, a PNG of one colour that deflate packs a thousand to one, and an icon that
// holds any PNG. The programs that include this link zlib.
#include "tests/support/GifBytes.h"

#include <QByteArray>
#include <QtEndian>

#include <vector>

#include <zlib.h>

namespace zt {

inline QByteArray RleBombBytes(qint32 w, qint32 h)
{
    auto le32 = [](QByteArray &b, quint32 v) {
        const quint32 x = qToLittleEndian(v);
        b.append(reinterpret_cast<const char *>(&x), 4);
    };
    auto le16 = [](QByteArray &b, quint16 v) {
        const quint16 x = qToLittleEndian(v);
        b.append(reinterpret_cast<const char *>(&x), 2);
    };
    const QByteArray data("\x00\x01", 2); // end of bitmap
    const quint32 offset = 14 + 40 + 256 * 4;
    QByteArray b("BM");
    le32(b, offset + quint32(data.size()));
    le32(b, 0);
    le32(b, offset);
    le32(b, 40);
    le32(b, quint32(w));
    le32(b, quint32(h));
    le16(b, 1);
    le16(b, 8);
    le32(b, 1); // RLE8
    le32(b, quint32(data.size()));
    le32(b, 2835);
    le32(b, 2835);
    le32(b, 256);
    le32(b, 0);
    for (int i = 0; i < 256; ++i) {
        b.append(char(0)); // blue, green, red, reserved: index 0 is red
        b.append(char(0));
        b.append(char(255 - i));
        b.append(char(0));
    }
    return b + data;
}

inline QByteArray GifScreenBombBytes(int side)
{
    return GifBytes(QSize(side, side), QRect(0, 0, 1, 1), {{255, 0, 0}, {0, 0, 255}}, [](int, int) { return 1; });
}

// A w x h PNG, 8-bit grey, every pixel black, its rows deflated as they are made.
inline QByteArray PngBombBytes(quint32 w, quint32 h)
{
    auto be32 = [](QByteArray &b, quint32 v) {
        const quint32 x = qToBigEndian(v);
        b.append(reinterpret_cast<const char *>(&x), 4);
    };
    auto chunk = [&](QByteArray &out, const char *type, const QByteArray &body) {
        be32(out, quint32(body.size()));
        const QByteArray typed = QByteArray(type, 4) + body;
        out += typed;
        be32(out, quint32(crc32(0, reinterpret_cast<const Bytef *>(typed.constData()), uInt(typed.size()))));
    };
    QByteArray out("\x89PNG\r\n\x1a\n", 8);
    QByteArray ihdr;
    be32(ihdr, w);
    be32(ihdr, h);
    ihdr.append("\x08\x00\x00\x00\x00", 5);
    chunk(out, "IHDR", ihdr);
    z_stream z{};
    deflateInit(&z, 9);
    const std::vector<Bytef> row(size_t(w) + 1, 0); // filter byte 0, then the samples
    std::vector<Bytef> buf(1 << 16);
    QByteArray idat;
    for (quint32 y = 0; y <= h; ++y) {
        z.next_in = const_cast<Bytef *>(row.data());
        z.avail_in = y < h ? uInt(row.size()) : 0;
        const int flush = y < h ? Z_NO_FLUSH : Z_FINISH;
        do {
            z.next_out = buf.data();
            z.avail_out = uInt(buf.size());
            deflate(&z, flush);
            idat.append(reinterpret_cast<const char *>(buf.data()), qsizetype(buf.size() - z.avail_out));
        } while (z.avail_out == 0);
    }
    deflateEnd(&z);
    chunk(out, "IDAT", idat);
    chunk(out, "IEND", {});
    return out;
}

// An icon whose one image is the given PNG, as large icons are stored.
inline QByteArray IconHoldingPng(const QByteArray &png)
{
    QByteArray b;
    auto le16 = [&](quint16 v) { b.append(char(v & 0xFF)).append(char(v >> 8)); };
    auto le32 = [&](quint32 v) { le16(quint16(v & 0xFFFF)); le16(quint16(v >> 16)); };
    le16(0);
    le16(1);
    le16(1);
    b.append(char(0)).append(char(0)).append(char(0)).append(char(0)); // 256 x 256 or more, no palette
    le16(1);
    le16(32);
    le32(quint32(png.size()));
    le32(6 + 16);
    return b + png;
}

} // namespace zt
