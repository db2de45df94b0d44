#pragma once
// Which imaging operation the parameter dialog's preview runs for each class, with which
// arguments, read from the dialog's values as they stand.
#include <QString>

#include <array>
#include <cstdint>
#include <initializer_list>
#include <optional>

namespace img {
class ImagingControl;
}

enum class PreviewOp {
    Brightness, Contrast, Gamma, AdjustHSL, AdjustRGB, Solarize, Blend, Mosaic, MotionBlur,
    AddNoise, Sharpen, Soften, Perspective, Pinch, Ripple, Rotate, Swirl
};

// One call: the whole-number arguments in the operation's order (`count` of them, each
// passed as a 16-bit integer), or for Gamma, Rotate and Swirl the one real argument.
struct PreviewCall {
    PreviewOp op = PreviewOp::Brightness;
    int count = 0;
    std::array<int64_t, 4> args{};
    double real = 0;
    bool operator==(const PreviewCall &) const = default;
};

// A call with whole-number arguments, and one with its real argument.
PreviewCall WholeCall(PreviewOp op, std::initializer_list<int64_t> args);
PreviewCall RealCall(PreviewOp op, double value);

// The dialog's values the preview reads: the texts of value boxes 1 to 3 and the Value of
// option buttons 1 to 4; nullopt for a control the dialog does not have.
struct PreviewValues {
    std::array<std::optional<QString>, 3> texts;
    std::array<std::optional<bool>, 4> options;
};

// Whether the class has a preview operation (case-sensitive; Resize has none).
bool HasPreviewOperation(const QString &clase);

// The call for the class, or nullopt when it has no operation or one of the values it
// reads is missing or does not convert to a whole number by the locale; then the preview
// shows the image unprocessed.
std::optional<PreviewCall> PreviewCallOf(const QString &clase, const PreviewValues &values);

// Runs the call on the control; false when an argument lies outside the 16-bit range, so
// that nothing was called.
bool RunPreviewCall(img::ImagingControl &ima, const PreviewCall &call);
