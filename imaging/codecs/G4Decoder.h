#pragma once
// CCITT group 4 (T.6) two-dimensional decoding of a bilevel image, MSB-first bit order.

#include <QByteArray>
#include <QImage>

#include <optional>

namespace img::codec {

// Decodes width x height pixels (0 = white, 1 = black in the code) into an ARGB32 image,
// white as white. Nothing when the data ends early or breaks the code; the size must be
// checked against the pixel limit by the caller.
std::optional<QImage> DecodeG4(const uchar* data, qsizetype size, int width, int height);

} // namespace img::codec
