// Small pictures written by the engine tests, and the comparisons they make.
#pragma once

#include "imaging/Engine.h"
#include "tests/support/ImageDiff.h"

#include <QImage>
#include <QRect>

#include <cstdint>
#include <cstdlib>

namespace test {

// Every pixel a different colour, so any misplaced pixel shows.
inline QImage Pattern(int w, int h)
{
    QImage im(w, h, QImage::Format_ARGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            im.setPixel(x, y, qRgb(x & 0xFF, y & 0xFF, (x * 7 + y * 13) & 0xFF));
    return im;
}

// Grain in each colour and a varying alpha: what a photograph with transparency gives a filter.
inline QImage Grainy(int w, int h, uint32_t seed = 1, bool alpha = false)
{
    QImage im(w, h, QImage::Format_ARGB32);
    uint32_t s = seed * 2654435761u + 1;
    for (int y = 0; y < h; ++y) {
        QRgb* row = reinterpret_cast<QRgb*>(im.scanLine(y));
        for (int x = 0; x < w; ++x) {
            s = s * 1103515245u + 12345u;
            const int a = alpha ? static_cast<int>((s >> 24) | 1) : 255;
            row[x] = qRgba((x * 3 + static_cast<int>(s >> 26)) & 0xFF,
                (y * 5 + static_cast<int>((s >> 18) & 63)) & 0xFF, static_cast<int>((s >> 8) & 0xFF), a);
        }
    }
    return im;
}

// Red and green give the pixel's own x and y (up to 255): a distortion's result then reads
// back where each pixel was sampled.
inline QImage Coordinates(int w, int h)
{
    QImage im(w, h, QImage::Format_ARGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            im.setPixel(x, y, qRgb(x & 0xFF, y & 0xFF, 100));
    return im;
}

inline img::Engine EngineWith(const QImage& im)
{
    img::Engine e;
    e.setImage(im, 24, false);
    return e;
}

using zt::Differences;

// Pixels whose alpha differs.
inline int AlphaDifferences(const QImage& a, const QImage& b)
{
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (qAlpha(a.pixel(x, y)) != qAlpha(b.pixel(x, y)))
                ++n;
    return n;
}

// The largest difference of one colour between a and b.
inline int LargestColourGap(const QImage& a, const QImage& b)
{
    int most = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            most = std::max({most, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                             std::abs(qBlue(p) - qBlue(q))});
        }
    return most;
}

inline QImage Flat(int w, int h, QRgb c)
{
    QImage im(w, h, QImage::Format_ARGB32);
    im.fill(c);
    return im;
}

} // namespace test
