// Resampling a 32-bit picture to any size: a Lanczos-3 filter when reducing (after an exact
// block average for very large factors), a Catmull-Rom cubic when enlarging,
// each axis on its own. Colours are treated as stored (no gamma).
#pragma once

#include <QImage>

namespace img {

// source: ARGB32 or ARGB32_Premultiplied; the result has the same format. Null when the size
// is not positive.
QImage ResampleImage(const QImage& source, int width, int height);

} // namespace img
