/*
 * Turns the texts and options of a parameter dialog into an operation with its arguments in the
 * order the call expects. CommandCallOf compares the class name with the known ones in turn,
 * converts the boxes through the small helpers above it and puts in the command's own defaults
 * where conversion fails. ResizeTargetOf stands apart because Resize yields a size, not a call.
 * The functions keep no state between calls and run no operation themselves.
 */
#include "edit/CommandCall.h"

#include "toolkit/Runtime.h"

#include <array>

namespace {

// Boxes 1 to count as whole numbers; nullopt when any of them fails.
std::optional<std::array<int64_t, 3>> WholeValues(const PreviewValues &v, size_t count)
{
    // Entries past count stay 0, and count may be at most 3, the size of the array.
    std::array<int64_t, 3> out{};
    for (size_t i = 0; i < count; ++i) {
        // A box with no text at all fails in the same way as a text that does not convert.
        const std::optional<int32_t> n = v.texts[i] ? tk::LocaleToLong(*v.texts[i]) : std::nullopt;
        if (!n)
            return std::nullopt;
        out[i] = *n;
    }
    return out;
}

int64_t WholeValue(const PreviewValues &v, int64_t fallback)
{
    const auto n = WholeValues(v, 1);
    return n ? (*n)[0] : fallback;
}

double RealValue(const PreviewValues &v, double fallback)
{
    const std::optional<QString> &t = v.texts[0];
    const std::optional<double> d = t ? tk::LocaleToDouble(*t) : std::nullopt;
    return d.value_or(fallback);
}

// An option without a value counts as not selected.
bool Selected(const PreviewValues &v, size_t option) { return v.options[option].value_or(false); }

} // namespace

std::optional<PreviewCall> CommandCallOf(const QString &clase, const PreviewValues &values)
{
    auto is = [&](const char *name) { return clase == QLatin1String(name); };
    if (is("Brightness"))
        return WholeCall(PreviewOp::Brightness, {WholeValue(values, 0)});
    if (is("Contrast"))
        return WholeCall(PreviewOp::Contrast, {WholeValue(values, 0)});
    if (is("Blend"))
        return WholeCall(PreviewOp::Blend, {WholeValue(values, 0)});
    if (is("Pinch"))
        return WholeCall(PreviewOp::Pinch, {WholeValue(values, 0)});
    if (is("Mosaic"))
        return WholeCall(PreviewOp::Mosaic, {WholeValue(values, 1)});
    if (is("Sharpen"))
        return WholeCall(PreviewOp::Sharpen, {WholeValue(values, 1)});
    if (is("Soften"))
        return WholeCall(PreviewOp::Soften, {WholeValue(values, 1)});
    if (is("Gamma")) {
        // The box holds a percentage: 150 becomes the factor 1.5. Text that does not convert gives
        // 0, not 1.
        const std::optional<double> g = values.texts[0] ? tk::LocaleToDouble(*values.texts[0]) : std::nullopt;
        return RealCall(PreviewOp::Gamma, double(tk::CSng(g ? *g / 100.0 : 0.0)));
    }
    if (is("Hsl")) {
        // All or nothing: one box that fails to convert sets all three values to 0, even if the
        // other two were good.
        const auto n = WholeValues(values, 3).value_or(std::array<int64_t, 3>{0, 0, 0});
        return WholeCall(PreviewOp::AdjustHSL, {n[0], n[1], n[2]});
    }
    if (is("Rgb")) {
        const auto n = WholeValues(values, 3).value_or(std::array<int64_t, 3>{0, 0, 0});
        return WholeCall(PreviewOp::AdjustRGB, {0, n[0], n[1], n[2]});
    }
    if (is("Solarize")) {
        const int64_t v = WholeValue(values, -1);
        if (v < 0)
            return std::nullopt;
        // The scale is reversed: an entry of 0 passes 255, and 200 passes 55.
        return WholeCall(PreviewOp::Solarize, {255 - v});
    }
    if (is("MotionBlur")) {
        const auto n = WholeValues(values, 3).value_or(std::array<int64_t, 3>{0, 0, 1});
        // The third value goes first and the first changes sign: 5, -3, 10 is passed as 10, -5,
        // -3.
        return WholeCall(PreviewOp::MotionBlur, {n[2], -n[0], n[1]});
    }
    if (is("Noise")) {
        // The third default only fills the array; Noise reads two values.
        const auto n = WholeValues(values, 2).value_or(std::array<int64_t, 3>{1, 1, 0});
        return WholeCall(PreviewOp::AddNoise, {n[0], n[1]});
    }
    if (is("Perspective")) {
        // The direction is read only when the value converted; the first selected option decides.
        const auto n = WholeValues(values, 1);
        int64_t d = 0;
        for (size_t i = 0; n && i < 4; ++i)
            if (Selected(values, i)) {
                d = int64_t(i);
                break;
            }
        // The value is passed as its distance from 100: 30 with the second option selected gives
        // 1, 70. Without a number the call is 0, 100, whatever option is selected.
        return WholeCall(PreviewOp::Perspective, {d, 100 - (n ? (*n)[0] : 0)});
    }
    if (is("Ripple")) {
        const auto n = WholeValues(values, 2);
        // When either number fails, both fall back to 1 and the selected direction is ignored as
        // well.
        if (!n)
            return WholeCall(PreviewOp::Ripple, {1, 1, 0});
        const int64_t d = Selected(values, 0) ? 0 : Selected(values, 1) ? 1 : 0;
        return WholeCall(PreviewOp::Ripple, {(*n)[0], (*n)[1], d});
    }
    if (is("Swirl"))
        return RealCall(PreviewOp::Swirl, RealValue(values, 0.0));
    // The sign is turned round: an entry of 90 is passed as -90.
    if (is("Rotate"))
        return RealCall(PreviewOp::Rotate, -RealValue(values, 0.0));
    return std::nullopt;
}

ResizeTarget ResizeTargetOf(const std::optional<QString> &newWidth, const std::optional<QString> &newHeight,
                            int32_t shownWidth, int32_t shownHeight)
{
    // The axes are independent: "abc" and "200" with 640 x 480 shown give 640 x 200.
    const std::optional<int32_t> w = newWidth ? tk::LocaleToLong(*newWidth) : std::nullopt;
    const std::optional<int32_t> h = newHeight ? tk::LocaleToLong(*newHeight) : std::nullopt;
    return {w.value_or(shownWidth), h.value_or(shownHeight)};
}
