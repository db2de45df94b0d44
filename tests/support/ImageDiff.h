#pragma once
// Where two pictures of the same size differ.
#include <QImage>
#include <QRect>

namespace zt {

// Pixels of a and b that differ, outside (inside == false) or inside the rectangle.
inline int Differences(const QImage &a, const QImage &b, const QRect &area, bool inside)
{
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (area.contains(x, y) == inside && a.pixel(x, y) != b.pixel(x, y))
                ++n;
    return n;
}

} // namespace zt
