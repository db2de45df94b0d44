#pragma once
// Files that declare a huge picture in a few bytes: a run-length bitmap that ends at once
// (the rest of it shows palette index 0) and a GIF whose logical screen is huge around a
// one-pixel frame.
#include "tests/support/GifBytes.h"

#include <QByteArray>
#include <QtEndian>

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

} // namespace zt
