// What the parameterised commands run after OK: operation, arguments and defaults.
#include "edit/CommandCall.h"
#include "tests/edit/CallValues.h"
#include "tests/support/LocaleScope.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using CommandCalls = zt::UnitedStatesTest;

using zt::Values;

// Turns class names and sets of dialog values into calls with CommandCallOf, and checks the
// operation and its arguments. The first test compares the result with PreviewCallOf, and the
// later ones pin exact arguments, the defaults after a failed conversion and the names that run
// nothing. Resizing goes through ResizeTargetOf instead, which yields a size and not a call. The
// fixture fixes the locale, since the values start as text.
TEST_F(CommandCalls, WhereEveryValueIsAWholeNumberTheCommandRunsWhatThePreviewShowed)
{
    struct Case {
        const char *clase;
        PreviewValues values;
    };
    // Only whole numbers appear here, because the preview rounds fractions and the command keeps
    // them. The last Perspective row has no option chosen, and both sides must still agree.
    const Case cases[] = {
        {"Brightness", Values({"50"})},         {"Contrast", Values({"-20"})},
        {"Gamma", Values({"1"})},               {"Hsl", Values({"10", "-20", "30"})},
        {"Rgb", Values({"1", "2", "3"})},       {"Solarize", Values({"7"})},
        {"Blend", Values({"40"})},              {"Mosaic", Values({"8"})},
        {"MotionBlur", Values({"5", "-3", "10"})}, {"Noise", Values({"4", "64"})},
        {"Sharpen", Values({"3"})},             {"Soften", Values({"9"})},
        {"Pinch", Values({"-100"})},            {"Swirl", Values({"-300"})},
        {"Rotate", Values({"33"})},             {"Ripple", Values({"10", "20"}, {false, true})},
        {"Perspective", Values({"10"}, {false, false, false, true})},
        {"Perspective", Values({"10"}, {false, false, false, false})},
    };
    for (const Case &c : cases) {
        const std::optional<PreviewCall> call = CommandCallOf(QString::fromLatin1(c.clase), c.values);
        // Two empty results would compare equal, so the call must exist before the comparison
        // means anything.
        ASSERT_TRUE(call.has_value()) << c.clase;
        EXPECT_EQ(call, PreviewCallOf(QString::fromLatin1(c.clase), c.values)) << c.clase;
    }
}

TEST_F(CommandCalls, TheArgumentsOfTheOperations)
{
    struct Case {
        const char *clase;
        PreviewValues values;
        PreviewCall call;
    };
    // Several values change on the way. Solarize passes 255 minus the value, and Gamma divides by
    // 100, so 250 becomes 2.5. MotionBlur puts the intensity first and negates the horizontal
    // speed: 5, -3, 10 becomes 10, -5, -3. Perspective passes the chosen option counted from 0 and
    // 100 minus the value: the third option with 30 gives 2, 70. Rotate changes the sign, Swirl
    // does not.
    const Case cases[] = {
        {"Solarize", Values({"0"}), WholeCall(PreviewOp::Solarize, {255})},
        {"Solarize", Values({"255"}), WholeCall(PreviewOp::Solarize, {0})},
        {"Gamma", Values({"250"}), RealCall(PreviewOp::Gamma, 2.5)},
        {"MotionBlur", Values({"5", "-3", "10"}), WholeCall(PreviewOp::MotionBlur, {10, -5, -3})},
        {"Perspective", Values({"30"}, {false, false, true, false}), WholeCall(PreviewOp::Perspective, {2, 70})},
        {"Rgb", Values({"1", "2", "3"}), WholeCall(PreviewOp::AdjustRGB, {0, 1, 2, 3})},
        {"Rotate", Values({"90"}), RealCall(PreviewOp::Rotate, -90)},
        {"Rotate", Values({"-45"}), RealCall(PreviewOp::Rotate, 45)},
        // Pasted decimals keep their fraction (the preview rounds them).
        {"Rotate", Values({"12.5"}), RealCall(PreviewOp::Rotate, -12.5)},
        {"Gamma", Values({"12.5"}), RealCall(PreviewOp::Gamma, double(0.125f))},
        {"Swirl", Values({"2.75"}), RealCall(PreviewOp::Swirl, 2.75)},
        {"Rotate", Values({" 7 "}), RealCall(PreviewOp::Rotate, -7)},
    };
    for (const Case &c : cases)
        EXPECT_EQ(CommandCallOf(QString::fromLatin1(c.clase), c.values), c.call)
            << c.clase << " " << c.values.texts[0].value_or(QString()).toStdString();
}

TEST_F(CommandCalls, AValueThatDoesNotConvertGivesEveryValueItsDefault)
{
    struct Case {
        const char *clase;
        PreviewValues values;
        std::optional<PreviewCall> call;
    };
    // One bad text discards the good ones, and the chosen option too: Perspective with its third
    // option gives 0, 100 and not 2, 100. The defaults then pass through the usual arithmetic, so
    // Rotate turns 0 into -0.0. Solarize has no call for a negative value, whether it is the
    // default -1 or a typed -5.
    const Case cases[] = {
        {"Brightness", Values({"-"}), WholeCall(PreviewOp::Brightness, {0})},
        {"Contrast", Values({""}), WholeCall(PreviewOp::Contrast, {0})},
        {"Gamma", Values({"+"}), RealCall(PreviewOp::Gamma, 0)},
        {"Hsl", Values({"-", "40", "50"}), WholeCall(PreviewOp::AdjustHSL, {0, 0, 0})},  // the others reset too
        {"Hsl", Values({"10", "40", "x"}), WholeCall(PreviewOp::AdjustHSL, {0, 0, 0})},
        {"Rgb", Values({"5", "+", "7"}), WholeCall(PreviewOp::AdjustRGB, {0, 0, 0, 0})},
        {"Solarize", Values({"-"}), std::nullopt},  // -1: no operation
        {"Solarize", Values({"-5"}), std::nullopt},
        {"Blend", Values({"-"}), WholeCall(PreviewOp::Blend, {0})},
        {"Mosaic", Values({"+"}), WholeCall(PreviewOp::Mosaic, {1})},
        {"MotionBlur", Values({"5", "-", "10"}), WholeCall(PreviewOp::MotionBlur, {1, 0, 0})},
        {"Noise", Values({"-", "64"}), WholeCall(PreviewOp::AddNoise, {1, 1})},  // whatever the intensity holds
        {"Sharpen", Values({"-"}), WholeCall(PreviewOp::Sharpen, {1})},
        {"Soften", Values({"-"}), WholeCall(PreviewOp::Soften, {1})},
        {"Pinch", Values({"-"}), WholeCall(PreviewOp::Pinch, {0})},
        {"Perspective", Values({"-"}, {false, false, true, false}), WholeCall(PreviewOp::Perspective, {0, 100})},
        {"Ripple", Values({"10", "-"}, {false, true}), WholeCall(PreviewOp::Ripple, {1, 1, 0})},
        {"Swirl", Values({"-"}), RealCall(PreviewOp::Swirl, 0)},
        {"Rotate", Values({"+"}), RealCall(PreviewOp::Rotate, -0.0)},
        {"Rotate", Values({}), RealCall(PreviewOp::Rotate, -0.0)},  // no box at all
    };
    for (const Case &c : cases)
        EXPECT_EQ(CommandCallOf(QString::fromLatin1(c.clase), c.values), c.call) << c.clase;
}

TEST_F(CommandCalls, ClassesWithoutAnOperationOfTheirOwnRunNone)
{
    // The boxes hold valid numbers, so the missing call is due to the name alone. Names match by
    // exact case, which rules out "brightness".
    for (const char *clase : {"Resize", "brightness", "", "Unknown"})
        EXPECT_EQ(CommandCallOf(QString::fromLatin1(clase), Values({"10", "10", "10"})), std::nullopt) << clase;
}

TEST_F(CommandCalls, ResizeFallsBackOnTheShownSizeAxisByAxis)
{
    struct Case {
        // An empty optional means that the dialog has no such box, while a null string is a box
        // without text. Both fall back on the shown size.
        std::optional<QString> w, h;
        ResizeTarget target;
    };
    // The shown size is 800 by 600. A width of "-" gives 800 but leaves the typed height of 480
    // alone, unlike the commands above, where one bad value resets all.
    const Case cases[] = {
        {QStringLiteral("640"), QStringLiteral("480"), {640, 480}},
        {QStringLiteral("-"), QStringLiteral("480"), {800, 480}},
        {QStringLiteral("640"), QString(), {640, 600}},
        {std::nullopt, std::nullopt, {800, 600}},
        {QStringLiteral("12.5"), QStringLiteral("13.5"), {12, 14}},  // halves to even
    };
    for (const Case &c : cases)
        EXPECT_EQ(ResizeTargetOf(c.w, c.h, 800, 600), c.target) << c.w.value_or("none").toStdString();
}

} // namespace
