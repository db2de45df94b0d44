#pragma once
// A generated photograph-like picture for the benchmarks: gradients, texture and sharp
// edges, so that it carries a photograph's detail and entropy. Each seed gives another.
#include <QImage>

#include <algorithm>

namespace bench {

inline QImage PhotoLike(int w, int h, unsigned seed = 0)
{
    QImage im(w, h, QImage::Format_ARGB32);
    unsigned s = 7 + seed;
    for (int y = 0; y < h; ++y) {
        QRgb *row = reinterpret_cast<QRgb *>(im.scanLine(y));
        for (int x = 0; x < w; ++x) {
            s = s * 1103515245u + 12345u;
            const int noise = int((s >> 16) & 15) - 8;
            const int band = ((x / (97 + int(seed))) ^ (y / 61)) & 1 ? 40 : 0;
            const int r = std::clamp(x * 200 / w + band + noise, 0, 255);
            const int g = std::clamp(y * 180 / h + 30 + noise + int(seed) * 5, 0, 255);
            const int b = std::clamp(((x + y) % 511 > 255 ? 511 - (x + y) % 511 : (x + y) % 511) / 2 + 60 + noise, 0,
                                     255);
            row[x] = qRgb(r, g, b);
        }
    }
    return im;
}

} // namespace bench
