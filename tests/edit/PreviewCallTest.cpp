// The preview's call per class: which operation, with which arguments, from which values.
#include "edit/PreviewCall.h"

#include "imaging/ImagingControl.h"
#include "tests/edit/CallValues.h"
#include "tests/support/LocaleScope.h"
#include "toolkit/Form.h"

#include <gtest/gtest.h>

namespace {

using PreviewCalls = zt::UnitedStatesTest;

using zt::Values;

// Runs PreviewCallOf on typed texts and option states and compares the whole call: operation,
// whole-number arguments and real argument.
TEST_F(PreviewCalls, EachClassCallsItsOperationWithTheTablesArguments)
{
    struct Case {
        const char *clase;
        PreviewValues values;
        PreviewCall call;
    };
    // Four options with none chosen. Perspective must then take direction 0, just as it does when
    // there are no options at all.
    const std::vector<bool> none = {false, false, false, false};
    // Gamma divides by 100 in single precision, so "1" must equal 0.01f widened to double, which
    // is not the double 0.01. Perspective passes 100 minus the box, so 30 gives 70, after the
    // index of the chosen option. Rotate turns the sign round. Rounding comes before these steps:
    // "13.5" goes to the even 14 and then to -14, "12.5" to 12, and "250.4" to 250 and then 2.5.
    const Case cases[] = {
        {"Brightness", Values({"50"}), WholeCall(PreviewOp::Brightness, {50})},
        {"Contrast", Values({"-20"}), WholeCall(PreviewOp::Contrast, {-20})},
        {"Gamma", Values({"250"}), RealCall(PreviewOp::Gamma, 2.5)},
        {"Gamma", Values({"1"}), RealCall(PreviewOp::Gamma, double(0.01f))},
        {"Hsl", Values({"10", "-20", "30"}), WholeCall(PreviewOp::AdjustHSL, {10, -20, 30})},
        {"Rgb", Values({"1", "2", "3"}), WholeCall(PreviewOp::AdjustRGB, {0, 1, 2, 3})},
        {"Solarize", Values({"0"}), WholeCall(PreviewOp::Solarize, {255})},
        {"Solarize", Values({"255"}), WholeCall(PreviewOp::Solarize, {0})},
        {"Blend", Values({"40"}), WholeCall(PreviewOp::Blend, {40})},
        {"Mosaic", Values({"8"}), WholeCall(PreviewOp::Mosaic, {8})},
        {"MotionBlur", Values({"5", "-3", "10"}), WholeCall(PreviewOp::MotionBlur, {10, -5, -3})},
        {"Noise", Values({"4", "64"}), WholeCall(PreviewOp::AddNoise, {4, 64})},
        {"Sharpen", Values({"3"}), WholeCall(PreviewOp::Sharpen, {3})},
        {"Soften", Values({"9"}), WholeCall(PreviewOp::Soften, {9})},
        {"Perspective", Values({"30"}, {false, false, true, false}), WholeCall(PreviewOp::Perspective, {2, 70})},
        {"Perspective", Values({"0"}, {true, false, false, false}), WholeCall(PreviewOp::Perspective, {0, 100})},
        {"Perspective", Values({"100"}, {false, true, false, false}), WholeCall(PreviewOp::Perspective, {1, 0})},
        {"Perspective", Values({"10"}, {false, false, false, true}), WholeCall(PreviewOp::Perspective, {3, 90})},
        {"Perspective", Values({"10"}, none), WholeCall(PreviewOp::Perspective, {0, 90})},
        {"Perspective", Values({"10"}), WholeCall(PreviewOp::Perspective, {0, 90})}, // no options at all
        {"Pinch", Values({"-100"}), WholeCall(PreviewOp::Pinch, {-100})},
        {"Ripple", Values({"10", "20"}, {true, false}), WholeCall(PreviewOp::Ripple, {10, 20, 0})},
        {"Ripple", Values({"10", "20"}, {false, true}), WholeCall(PreviewOp::Ripple, {10, 20, 1})},
        {"Ripple", Values({"10", "20"}, {false, false}), WholeCall(PreviewOp::Ripple, {10, 20, 0})},
        {"Rotate", Values({"90"}), RealCall(PreviewOp::Rotate, -90)},
        {"Rotate", Values({"-45"}), RealCall(PreviewOp::Rotate, 45)},
        {"Swirl", Values({"-1000"}), RealCall(PreviewOp::Swirl, -1000)},
        // Values read as whole numbers by the locale: blanks, signs, fractions halves to even.
        {"Brightness", Values({" +7 "}), WholeCall(PreviewOp::Brightness, {7})},
        {"Gamma", Values({"250.4"}), RealCall(PreviewOp::Gamma, 2.5)},
        {"Swirl", Values({"12.5"}), RealCall(PreviewOp::Swirl, 12)},
        {"Rotate", Values({"13.5"}), RealCall(PreviewOp::Rotate, -14)},
    };
    for (const Case &c : cases) {
        const std::optional<PreviewCall> got = PreviewCallOf(QString::fromUtf8(c.clase), c.values);
        // Stops here when there is no call, because the next line reads through got.
        ASSERT_TRUE(got.has_value()) << c.clase;
        // The message spells out operation and arguments, so a failing row shows which part
        // differs.
        EXPECT_TRUE(*got == c.call) << c.clase << " op " << int(got->op) << " args " << got->args[0] << ","
                                    << got->args[1] << "," << got->args[2] << "," << got->args[3] << " real "
                                    << got->real;
    }
}

// One unreadable or missing box drops the whole call, even when the others are fine: Hsl with 10,
// blank, 30 does not run with two values.
TEST_F(PreviewCalls, AValueThatDoesNotConvertMeansNoOperation)
{
    struct Case {
        const char *clase;
        PreviewValues values;
    };
    // Blank text, a lone sign, letters and a box that does not exist all count as unreadable. So
    // does 99999999999, since a 32-bit number ends at 2147483647.
    const Case cases[] = {
        {"Brightness", Values({""})},
        {"Brightness", Values({"-"})},
        {"Brightness", Values({"+"})},
        {"Brightness", Values({})},                    // no box 1
        {"Hsl", Values({"10", "", "30"})},             // the saturation box emptied
        {"Hsl", Values({"10", "20"})},                 // no box 3
        {"MotionBlur", Values({"1", "2", "x"})},
        {"Noise", Values({"-", "5"})},
        {"Ripple", Values({"5", "abc"}, {true, false})},
        {"Brightness", Values({"99999999999"})},       // beyond 32 bits
    };
    for (const Case &c : cases)
        EXPECT_FALSE(PreviewCallOf(QString::fromUtf8(c.clase), c.values).has_value()) << c.clase;
}

TEST_F(PreviewCalls, ResizeAndUnknownClassesHaveNoPreview)
{
    // Names must match exactly, in case and without trailing blanks. The three readable values
    // given to each leave the name as the only reason for refusal.
    for (const char *clase : {"Resize", "brightness", "", "Rotate ", "HSL"}) {
        EXPECT_FALSE(HasPreviewOperation(QString::fromUtf8(clase))) << clase;
        EXPECT_FALSE(PreviewCallOf(QString::fromUtf8(clase), Values({"1", "1", "1"})).has_value()) << clase;
    }
    for (const char *clase : {"Brightness", "Swirl", "Ripple", "MotionBlur"})
        EXPECT_TRUE(HasPreviewOperation(QString::fromUtf8(clase))) << clase;
}

TEST_F(PreviewCalls, ADecimalCommaLocaleReadsTheComma)
{
    // With the comma as decimal sign, "250,4" reads as 250.4, rounds to 250 and gives 2.5.
    locale_.set(zt::Germany());
    const std::optional<PreviewCall> c = PreviewCallOf(QStringLiteral("Gamma"), Values({"250,4"}));
    ASSERT_TRUE(c.has_value());
    EXPECT_DOUBLE_EQ(c->real, 2.5);
}

// Gives the control a form to live on. As a member it is destroyed before the form part it was
// built with.
class PreviewForm : public tk::Form {
public:
    img::ImagingControl ima{this};
};

// Two steps with different limits: PreviewCallOf accepts what fits 32 bits, while RunPreviewCall
// returns false for a whole-number argument that does not fit 16.
TEST_F(PreviewCalls, ArgumentsBeyondSixteenBitsSkipTheCall)
{
    PreviewForm f;
    QImage picture(4, 4, QImage::Format_ARGB32);
    picture.fill(qRgb(10, 20, 30));
    f.ima.setPicture(picture);
    // Solarize 255 - v with v far below the slider's range, as a pasted value could give.
    const std::optional<PreviewCall> call = PreviewCallOf(QStringLiteral("Solarize"), Values({"-40000"}));
    // 255 - (-40000) is 40255, which is still a valid call but lies above 32767.
    ASSERT_TRUE(call.has_value());
    EXPECT_FALSE(RunPreviewCall(f.ima, *call));
    // The two sides of the limit: 32767 is the largest signed 16-bit value and runs, 32768 is
    // skipped.
    EXPECT_TRUE(RunPreviewCall(f.ima, WholeCall(PreviewOp::Brightness, {32767})));
    EXPECT_FALSE(RunPreviewCall(f.ima, WholeCall(PreviewOp::Brightness, {32768})));
    // The limit concerns whole-number arguments; a real one may be far larger.
    EXPECT_TRUE(RunPreviewCall(f.ima, RealCall(PreviewOp::Swirl, 1e6)));
    EXPECT_EQ(f.ima.Picture().size(), QSize(4, 4));
}

// True from RunPreviewCall means the call was made, not that the picture changed, so the test asks
// only for that and for a picture that is still there.
TEST_F(PreviewCalls, EveryOperationRunsOnTheControl)
{
    PreviewForm f;
    QImage picture(16, 12, QImage::Format_ARGB32);
    picture.fill(qRgb(100, 150, 200));
    // One call for each operation the table at the top names. A new operation needs a row here
    // too, or nothing shows that it reaches the control.
    const PreviewCall calls[] = {
        WholeCall(PreviewOp::Brightness, {10}),      WholeCall(PreviewOp::Contrast, {10}),
        RealCall(PreviewOp::Gamma, 1.5),             WholeCall(PreviewOp::AdjustHSL, {1, 2, 3}),
        WholeCall(PreviewOp::AdjustRGB, {0, 1, 2, 3}), WholeCall(PreviewOp::Solarize, {128}),
        WholeCall(PreviewOp::Blend, {50}),           WholeCall(PreviewOp::Mosaic, {4}),
        WholeCall(PreviewOp::MotionBlur, {2, 1, 1}), WholeCall(PreviewOp::AddNoise, {2, 10}),
        WholeCall(PreviewOp::Sharpen, {2}),          WholeCall(PreviewOp::Soften, {2}),
        WholeCall(PreviewOp::Perspective, {1, 50}),  WholeCall(PreviewOp::Pinch, {20}),
        WholeCall(PreviewOp::Ripple, {2, 2, 1}),     RealCall(PreviewOp::Rotate, -90),
        RealCall(PreviewOp::Swirl, 45),
    };
    // Each call reaches the control (whether the operation is built yet is the control's
    // to say through LastError).
    for (const PreviewCall &c : calls) {
        // Set again each time, so that no operation works on the result of another.
        f.ima.setPicture(picture);
        EXPECT_TRUE(RunPreviewCall(f.ima, c)) << int(c.op);
        EXPECT_FALSE(f.ima.Picture().isNull()) << int(c.op);
    }
}

} // namespace
