// Turning a 32-bit picture: exact quarter turns, and any other angle by bilinear sampling.
// Angles are degrees counter-clockwise as seen on screen (y points down).
#pragma once

#include <QImage>
#include <QRgb>
#include <QSize>

#include <optional>

namespace img {

// The number of counter-clockwise quarter turns (0 to 3) when degrees is a whole multiple of 90.
std::optional<int> QuarterTurns(double degrees);

// source turned by quarters x 90 degrees, pixel for pixel.
QImage TurnQuarters(const QImage& source, int quarters);

// The size that holds source turned by degrees.
QSize TurnedSize(QSize source, double degrees);

// source turned by degrees about its centre onto a picture of size out with the same centre;
// what the turned picture does not cover is fill, and its edges blend into fill.
QImage TurnImage(const QImage& source, double degrees, QRgb fill, QSize out);

} // namespace img
