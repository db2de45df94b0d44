/*
 * Turns typed text into corrections and refusals without touching any control. Two functions
 * answer each change of a box with the texts to write back, an unset text meaning the box is left
 * alone; the third judges all boxes when the dialog is accepted.
 */
#include "edit/ValueRules.h"

#include "toolkit/Runtime.h"

#include <algorithm>

LinkedValue LinkedValueOf(const QString &typed, int32_t sliderMin, int32_t sliderMax)
{
    // Unreadable text becomes the minimum, which passes both range tests, so no replacement text
    // is returned. With a range of -100 to 100, "abc" gives position -100 and "250" gives 100 with
    // the text "100".
    const int32_t n = tk::LocaleToLong(typed).value_or(sliderMin);
    if (n < sliderMin)
        return {sliderMin, QString::number(sliderMin)};
    if (n > sliderMax)
        return {sliderMax, QString::number(sliderMax)};
    return {n, std::nullopt};
}

ResizeEdit ResizeEditOf(const QString &typed, bool typedIsHeight, bool keep, float width, float height)
{
    ResizeEdit out;
    if (tk::Trim(typed).isEmpty()) {
        if (keep)
            out.other = QString();
        return out;
    }
    const std::optional<int32_t> typedValue = tk::LocaleToLong(typed);
    if (!typedValue) {
        out.own = QString();
        out.other = QString();
        return out;
    }
    int32_t n = *typedValue;
    // Zero is let through while typing; OkRefusalOf turns it down later.
    if (n < 0 || n > kMaxResizePixels) {
        n = std::clamp(n, 0, kMaxResizePixels);
        out.own = QString::number(n);
    }
    if (!keep)
        return out;
    // The other side in the image's proportion, as a Single ratio.
    const float along = typedIsHeight ? height : width;
    const float across = typedIsHeight ? width : height;
    int32_t other = 0;
    if (along != 0) {
        const float ratio = tk::SngDiv(across, along);
        // For an 800 by 600 image a typed width of 400 gives 0.75 * 400 = 300. The clamp can break
        // the proportion: 100 by 400 with width 1000 gives 2048, not 4000.
        other = std::clamp(tk::CLng(double(ratio) * n), 0, kMaxResizePixels);
    }
    out.other = QString::number(other);
    return out;
}

std::optional<OkRefusal> OkRefusalOf(const QString &clase, const std::vector<QString> &texts)
{
    for (size_t i = 0; i < texts.size(); ++i)
        if (tk::Trim(texts[i]).isEmpty())
            return OkRefusal{int(i) + 1, QStringLiteral("Please enter a value")};
    if (clase == QLatin1String("Resize")) {
        for (int box : {3, 4}) {
            if (size_t(box) > texts.size())
                break;
            const std::optional<int32_t> n = tk::LocaleToLong(texts[size_t(box) - 1]);
            if (!n || *n < 1)
                return OkRefusal{box, QStringLiteral("Please enter a value greater than zero")};
            if (*n > kMaxResizePixels)
                return OkRefusal{box, QStringLiteral("Please enter a value smaller than 2049")};
        }
    }
    return std::nullopt;
}
