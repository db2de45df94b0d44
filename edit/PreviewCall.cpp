/*
 * Translates a dialog class and its control values into one imaging call, and carries that call
 * out. PreviewCallOf finds the operation in a table, converts the text boxes that operation reads
 * and arranges them in a PreviewCall through WholeCall or RealCall. RunPreviewCall narrows the
 * whole numbers to 16 bits and dispatches on the operation. The argument order chosen in the first
 * step must match the positions the second passes on, since nothing else ties the two together.
 */
#include "edit/PreviewCall.h"

#include "imaging/ImagingControl.h"
#include "toolkit/Runtime.h"

namespace {

struct ClassOp {
    const char *clase;
    PreviewOp op;
};

// Class and enumerator names differ in places, such as Noise and AddNoise, so a new class needs
// its own row; a class without one counts as having no operation.
const ClassOp kOps[] = {
    {"Brightness", PreviewOp::Brightness}, {"Contrast", PreviewOp::Contrast},
    {"Gamma", PreviewOp::Gamma},           {"Hsl", PreviewOp::AdjustHSL},
    {"Rgb", PreviewOp::AdjustRGB},         {"Solarize", PreviewOp::Solarize},
    {"Blend", PreviewOp::Blend},           {"Mosaic", PreviewOp::Mosaic},
    {"MotionBlur", PreviewOp::MotionBlur}, {"Noise", PreviewOp::AddNoise},
    {"Sharpen", PreviewOp::Sharpen},       {"Soften", PreviewOp::Soften},
    {"Perspective", PreviewOp::Perspective}, {"Pinch", PreviewOp::Pinch},
    {"Ripple", PreviewOp::Ripple},         {"Rotate", PreviewOp::Rotate},
    {"Swirl", PreviewOp::Swirl},
};

std::optional<PreviewOp> OpOf(const QString &clase)
{
    for (const ClassOp &c : kOps)
        if (clase == QLatin1String(c.clase))
            return c.op;
    return std::nullopt;
}

// The first selected option, tested from option 1 on; 0 when none is.
int64_t Direction(const PreviewValues &v, int options)
{
    // The result counts from 0, so option 2 selected gives 1; an option the dialog lacks counts as
    // not selected. The limit may be at most 4, the size of the array.
    for (int i = 0; i < options; ++i)
        if (v.options[size_t(i)].value_or(false))
            return i;
    return 0;
}

} // namespace

PreviewCall WholeCall(PreviewOp op, std::initializer_list<int64_t> args)
{
    PreviewCall c;
    c.op = op;
    // Values past the array's four places are dropped.
    for (int64_t a : args)
        if (c.count < int(c.args.size()))
            c.args[size_t(c.count++)] = a;
    return c;
}

PreviewCall RealCall(PreviewOp op, double value)
{
    PreviewCall c;
    c.op = op;
    c.real = value;
    return c;
}

bool HasPreviewOperation(const QString &clase) { return OpOf(clase).has_value(); }

std::optional<PreviewCall> PreviewCallOf(const QString &clase, const PreviewValues &values)
{
    const std::optional<PreviewOp> op = OpOf(clase);
    if (!op)
        return std::nullopt;
    // Every value the class reads must convert; a box the dialog lacks fails too.
    int64_t n[3] = {0, 0, 0};
    // Boxes beyond this number are not looked at, so bad text in them does not stop the preview.
    int reads = 1;
    switch (*op) {
    case PreviewOp::AdjustHSL: case PreviewOp::AdjustRGB: case PreviewOp::MotionBlur: reads = 3; break;
    case PreviewOp::AddNoise: case PreviewOp::Ripple: reads = 2; break;
    default: break;
    }
    for (int i = 0; i < reads; ++i) {
        const std::optional<QString> &t = values.texts[size_t(i)];
        const std::optional<int32_t> v = t ? tk::LocaleToLong(*t) : std::nullopt;
        if (!v)
            return std::nullopt;
        n[i] = *v;
    }
    // The 64-bit type keeps the negations and subtractions below from overflowing on any 32-bit
    // input.
    const int64_t v = n[0];
    switch (*op) {
    // A box value of 150 becomes a gamma of 1.5.
    case PreviewOp::Gamma: return RealCall(*op, double(tk::CSng(double(v) / 100.0)));
    case PreviewOp::AdjustHSL: return WholeCall(*op, {n[0], n[1], n[2]});
    case PreviewOp::AdjustRGB: return WholeCall(*op, {0, n[0], n[1], n[2]});
    case PreviewOp::Solarize: return WholeCall(*op, {255 - v});
    // Boxes holding 10, 20 and 30 give the arguments 30, -10 and 20.
    case PreviewOp::MotionBlur: return WholeCall(*op, {n[2], -n[0], n[1]});
    case PreviewOp::AddNoise: return WholeCall(*op, {n[0], n[1]});
    // With option 3 selected and 30 in the box, the arguments are 2 and 70.
    case PreviewOp::Perspective: return WholeCall(*op, {Direction(values, 4), 100 - v});
    case PreviewOp::Ripple: return WholeCall(*op, {n[0], n[1], Direction(values, 2)});
    case PreviewOp::Rotate: return RealCall(*op, -double(v));
    case PreviewOp::Swirl: return RealCall(*op, double(v));
    default: return WholeCall(*op, {v});
    }
}

bool RunPreviewCall(img::ImagingControl &ima, const PreviewCall &call)
{
    std::array<int16_t, 4> a{};
    for (int i = 0; i < call.count; ++i) {
        // The derived value is what must fit: a Solarize box of -40000 gives 40255, which is
        // refused here.
        const std::optional<int16_t> s = tk::TryCInt(double(call.args[size_t(i)]));
        if (!s)
            return false;
        a[size_t(i)] = *s;
    }
    switch (call.op) {
    case PreviewOp::Brightness: ima.Brightness(a[0]); break;
    case PreviewOp::Contrast: ima.Contrast(a[0]); break;
    case PreviewOp::Gamma: ima.Gamma(float(call.real)); break;
    case PreviewOp::AdjustHSL: ima.AdjustHSL(a[0], a[1], a[2]); break;
    case PreviewOp::AdjustRGB: ima.AdjustRGB(a[0], a[1], a[2], a[3]); break;
    case PreviewOp::Solarize: ima.Solarize(a[0]); break;
    case PreviewOp::Blend: ima.Blend(a[0]); break;
    case PreviewOp::Mosaic: ima.Mosaic(a[0]); break;
    case PreviewOp::MotionBlur: ima.MotionBlur(a[0], a[1], a[2]); break;
    case PreviewOp::AddNoise: ima.AddNoise(a[0], a[1]); break;
    case PreviewOp::Sharpen: ima.Sharpen(a[0]); break;
    case PreviewOp::Soften: ima.Soften(a[0]); break;
    case PreviewOp::Perspective: ima.Perspective(a[0], a[1]); break;
    case PreviewOp::Pinch: ima.Pinch(a[0]); break;
    case PreviewOp::Ripple: ima.Ripple(a[0], a[1], a[2]); break;
    case PreviewOp::Rotate: ima.Rotate(call.real); break;
    case PreviewOp::Swirl: {
        double angle = call.real;
        ima.Swirl(angle);
        break;
    }
    }
    return true;
}
