#pragma once
// The values of the Properties dialog that need no control.
#include <QLocale>
#include <QString>
#include <cstdint>
#include <optional>

// "1,536 bytes (1.5 KB)": the length grouped, then the kilobytes truncated to one decimal;
// negative lengths (unreadable) count as 0.
QString FileSizeText(int64_t bytes, const QLocale &locale = QLocale());
// "640 x 480": the image's width and height in twips over the twips per pixel, both
// operands rounded to whole numbers first; empty when either division cannot be made.
std::optional<QString> ImageSizeText(double widthTwips, double heightTwips, double twipsPerPixelX,
                                     double twipsPerPixelY, const QLocale &locale = QLocale());
