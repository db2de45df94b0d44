// The parameter dialog's rules for typed values: the slider's range, Resize's proportion
// and OK's checks, as tables.
#include "edit/ValueRules.h"
#include "tests/support/LocaleScope.h"

#include <gtest/gtest.h>

namespace {

using ValueRules = zt::UnitedStatesTest;

// LinkedValueOf gives the slider's position and, only when the number had to be moved into range,
// a new text for the box.
TEST_F(ValueRules, ATypedValueStaysInsideItsSlidersRange)
{
    struct Case {
        const char *typed;
        int32_t min, max;
        int32_t position;
        const char *text; // nullptr: the typed text stays
    };
    // 150 in -100 to 100 moves to 100 and the text is replaced. Unreadable text puts the slider at
    // the minimum but stays in the box, so a number begun with "-" is not overwritten. Halves
    // round to even: "2.5" gives 2 and "3.5" gives 4, with the typed fraction left standing.
    const Case cases[] = {
        {"150", -100, 100, 100, "100"},  {"-150", -100, 100, -100, "-100"}, {"50", -100, 100, 50, nullptr},
        {"100", -100, 100, 100, nullptr}, {"0", 1, 1000, 1, "1"},            {"", -100, 100, -100, nullptr},
        {"-", -100, 100, -100, nullptr},  {"+", 1, 9, 1, nullptr},           {" 7 ", 1, 9, 7, nullptr},
        {"+5", 1, 9, 5, nullptr},         {"2.5", 1, 9, 2, nullptr},         {"3.5", 1, 9, 4, nullptr},
        {"99999999999", 0, 255, 0, nullptr}, // no 32-bit number: the minimum, text as typed
        {"-0", 0, 255, 0, nullptr},
    };
    for (const Case &c : cases) {
        const LinkedValue v = LinkedValueOf(QString::fromUtf8(c.typed), c.min, c.max);
        EXPECT_EQ(v.position, c.position) << c.typed;
        EXPECT_EQ(v.text.has_value(), c.text != nullptr) << c.typed;
        // Reads the text only when both sides have one; the line above has already reported a
        // mismatch.
        if (c.text && v.text) {
            EXPECT_EQ(*v.text, QString::fromUtf8(c.text)) << c.typed;
        }
    }
}

TEST_F(ValueRules, UnderADecimalCommaLocaleAPastedFractionTakesTheComma)
{
    locale_.set(zt::Germany());
    EXPECT_EQ(LinkedValueOf(QStringLiteral("3,5"), 1, 9).position, 4);
    EXPECT_EQ(LinkedValueOf(QStringLiteral("2,5"), 1, 9).position, 2);
    // 12,5 rounds to 12, which is over 9, so the box gets the maximum.
    EXPECT_EQ(LinkedValueOf(QStringLiteral("12,5"), 1, 9).text, QStringLiteral("9"));
}

TEST_F(ValueRules, ResizeKeepsTheNewSizeInProportion)
{
    // Only the ratio of 4 to 3 matters to the results, as the common factor cancels out: a width
    // of 400 gives 400 * 600 / 800 = 300.
    constexpr float w = 800 * 15, h = 600 * 15;
    // height tells which box was typed in and keep whether the other follows. own and other are
    // the texts to write back, where nullptr means leave alone and "" means empty the box.
    struct Case {
        const char *typed;
        bool height, keep;
        const char *own;   // nullptr: stays as typed
        const char *other; // nullptr: untouched
    };
    // The typed side is limited to 0 to 2048 first and the other is worked out from the result, so
    // 3000 gives 2048 and 2048 * 3 / 4 = 1536, not 2250. A blank box empties the other only when
    // keep is on, while a lone sign is cleared from its own box either way.
    const Case cases[] = {
        {"400", false, true, nullptr, "300"},
        {"300", true, true, nullptr, "400"},
        {"3000", false, true, "2048", "1536"},
        {"2048", true, true, nullptr, "2048"}, // 2731 clamped
        {"-5", false, true, "0", "0"},
        {"0", true, true, nullptr, "0"},
        {"1", false, true, nullptr, "1"},      // 0.75 rounds to 1
        {"2", false, true, nullptr, "2"},      // 1.5 rounds to 2
        {"6", false, true, nullptr, "4"},      // 4.5 rounds to 4
        {"400", false, false, nullptr, nullptr},
        {"3000", false, false, "2048", nullptr},
        {"", false, true, nullptr, ""},
        {"  ", true, true, nullptr, ""},
        {"", false, false, nullptr, nullptr},
        {"+", false, true, "", ""},
        {"-", true, false, "", ""},
        {" 400 ", false, true, nullptr, "300"},
    };
    for (const Case &c : cases) {
        const ResizeEdit e = ResizeEditOf(QString::fromUtf8(c.typed), c.height, c.keep, w, h);
        EXPECT_EQ(e.own.has_value(), c.own != nullptr) << c.typed << " height " << c.height;
        if (c.own && e.own) {
            EXPECT_EQ(*e.own, QString::fromUtf8(c.own)) << c.typed;
        }
        EXPECT_EQ(e.other.has_value(), c.other != nullptr) << c.typed << " height " << c.height;
        if (c.other && e.other) {
            EXPECT_EQ(*e.other, QString::fromUtf8(c.other)) << c.typed << " height " << c.height;
        }
    }
    // An image without a width or height gives 0 for the other side.
    EXPECT_EQ(ResizeEditOf(QStringLiteral("400"), false, true, 0, h).other, QStringLiteral("0"));
    // The side that is zero would be the divisor here, so the rule must answer before dividing.
    EXPECT_EQ(ResizeEditOf(QStringLiteral("400"), true, true, w, 0).other, QStringLiteral("0"));
}

// OkRefusalOf returns the first box that stops OK, with its message, or nothing when the values
// may pass.
TEST_F(ValueRules, OkRefusesBlankBoxesFirstThenResizesOutOfRange)
{
    struct Case {
        const char *clase;
        std::vector<QString> texts;
        int box; // 0: accepted
        const char *message;
    };
    const char *blank = "Please enter a value";
    const char *zero = "Please enter a value greater than zero";
    const char *big = "Please enter a value smaller than 2049";
    // Blanks are looked for in every box before any size is checked, so "-3" in box 3 and a blank
    // box 4 report box 4. For Resize only boxes 3 and 4 have limits, 1 to 2048: 3000 in box 1 is
    // passed over and box 3 is named. A lone "+" there counts as not above zero. With only two
    // boxes there is nothing to limit, and OK passes.
    const Case cases[] = {
        {"Brightness", {"0"}, 0, nullptr},
        {"Brightness", {""}, 1, blank},
        {"Brightness", {"  "}, 1, blank},
        {"Brightness", {"-"}, 0, nullptr}, // a lone sign passes OK
        {"Hsl", {"1", "", ""}, 2, blank},
        {"Resize", {"800", "600", "400", "300"}, 0, nullptr},
        {"Resize", {"3000", "2000", "3000", "2000"}, 3, big},
        {"Resize", {"800", "600", "400", "0"}, 4, zero},
        {"Resize", {"800", "600", "+", "300"}, 3, zero},
        {"Resize", {"800", "600", "2048", "2049"}, 4, big},
        {"Resize", {"800", "600", "1", "2048"}, 0, nullptr},
        {"Resize", {"800", "600", "-3", ""}, 4, blank},
        {"Resize", {"800", "600", "1.5", "2"}, 0, nullptr},
        {"resize", {"800", "600", "0", "0"}, 0, nullptr}, // not the class Resize
        {"Resize", {"800", "600"}, 0, nullptr},
        {"", {}, 0, nullptr},
    };
    for (const Case &c : cases) {
        const std::optional<OkRefusal> r = OkRefusalOf(QString::fromUtf8(c.clase), c.texts);
        EXPECT_EQ(r.has_value(), c.box != 0) << c.clase << " " << c.texts.size();
        // Accepted rows have no message to compare, so both sides must hold a refusal.
        if (r && c.box) {
            EXPECT_EQ(r->box, c.box) << c.clase;
            EXPECT_EQ(r->message, QString::fromUtf8(c.message)) << c.clase;
        }
    }
}

} // namespace
