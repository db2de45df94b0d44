// A copy of a rectangle of a picture, for operations that read far from the pixel they write.
#pragma once

#include "imaging/RowBands.h"
#include "imaging/codecs/CodecSupport.h"

#include <QImage>
#include <QRect>

#include <cstring>

namespace img {

// The area's pixels in a new ARGB32 image of its size, rows copied on all cores; a null image
// when memory is short.
inline QImage CopyOfArea(const QImage& image, const QRect& area)
{
    QImage copy = codec::AllocateArgb32(area.width(), area.height());
    if (copy.isNull())
        return copy;
    const uchar* const from = image.constBits();
    uchar* const to = copy.bits();
    const qsizetype fromStride = image.bytesPerLine(), toStride = copy.bytesPerLine();
    const size_t bytes = static_cast<size_t>(area.width()) * 4;
    ForEachRowBand(area, [&](int first, int end) {
        for (int y = first; y < end; ++y)
            std::memcpy(to + toStride * (y - area.top()),
                from + fromStride * y + static_cast<qsizetype>(area.left()) * 4, bytes);
    });
    return copy;
}

} // namespace img
