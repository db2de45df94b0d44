/*
 * Turns raw lengths and twip sizes into display strings, with the digit grouping and decimal mark
 * taken from the caller's locale.
 */
#include "files/PropertiesText.h"

#include "toolkit/Runtime.h"

QString FileSizeText(int64_t bytes, const QLocale &locale)
{
    const int64_t n = bytes < 0 ? 0 : bytes;
    // Int(n / 102.4) / 10 in whole numbers, so that no length is rounded up and none
    // overflows: tenths of a kilobyte, truncated.
    const int64_t decimas = n / 1024 * 10 + n % 1024 * 10 / 1024;
    // For 1,536 bytes decimas is 10 + 5 = 15; dividing by 10 gives the 1 before the separator and
    // the remainder gives the 5 after it.
    return tk::FormatGrouped(n, locale) + QStringLiteral(" bytes (") + tk::FormatGrouped(decimas / 10, locale) +
           tk::LocaleDecimalSeparator(locale) + QString::number(decimas % 10) + QStringLiteral(" KB)");
}

std::optional<QString> ImageSizeText(double widthTwips, double heightTwips, double twipsPerPixelX,
                                     double twipsPerPixelY, const QLocale &locale)
{
    const std::optional<int32_t> ancho = tk::IntDiv(widthTwips, twipsPerPixelX);
    const std::optional<int32_t> alto = tk::IntDiv(heightTwips, twipsPerPixelY);
    if (!ancho || !alto)
        return std::nullopt;
    return tk::FormatGrouped(*ancho, locale) + QStringLiteral(" x ") + tk::FormatGrouped(*alto, locale);
}
