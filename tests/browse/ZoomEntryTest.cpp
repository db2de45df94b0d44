/*
 * Checks the text side of the zoom box: parsing typed text into a percentage, writing a percentage
 * back, and filtering keystrokes. The parser has to enforce the range itself, because a key filter
 * that judges one character at a time lets through texts such as "1001%" or "%50".
 */
#include "browse/ZoomEntry.h"

#include <gtest/gtest.h>

namespace {

TEST(ZoomFromText, AcceptedTexts)
{
    // Reading stops at the percent sign, so "15%0" gives 15, and a fraction is cut, so "99.9%"
    // gives 99.
    const std::pair<const char *, int32_t> cases[] = {
        {"1000%", 1000}, {"10%", 10},  {"150%", 150}, {"150", 150}, {"15%0", 15},
        {"37%", 37},     {"200%", 200}, {"99.9%", 99}, {"10.0", 10}, {" 50%", 50},
    };
    for (const auto &[text, zoom] : cases)
        EXPECT_EQ(ZoomFromText(QString::fromLatin1(text)), zoom) << text;
}

TEST(ZoomFromText, RefusedTexts)
{
    // "9.99" is cut to 9, below the minimum of 10. The long run of digits must be refused, not
    // wrapped into an int32_t.
    const char *cases[] = {"1001%", "9%", "%", "%50", "", "9.99", "-50", "abc",
                           "99999999999999999999999999999999999999%"};
    for (const char *text : cases)
        EXPECT_EQ(ZoomFromText(QString::fromLatin1(text)), std::nullopt) << text;
}

TEST(ZoomText, DecimalWithPercent)
{
    EXPECT_EQ(ZoomText(37), QStringLiteral("37%"));
    EXPECT_EQ(ZoomText(1000), QStringLiteral("1000%"));
}

TEST(ZoomKeyAccepted, DigitsAndPercentOnly)
{
    // A QByteArray loop leaves out the terminating zero that a char array would add.
    for (const char c : QByteArray("0123456789%"))
        EXPECT_TRUE(ZoomKeyAccepted(c, 3, 0)) << c;
    for (const char c : QByteArray("aZ -.,+e"))
        EXPECT_FALSE(ZoomKeyAccepted(c, 3, 0)) << c;
    EXPECT_TRUE(ZoomKeyAccepted(8, 6, 0));  // Backspace passes
    EXPECT_TRUE(ZoomKeyAccepted(13, 0, 0)); // control codes pass
}

TEST(ZoomKeyAccepted, SixCharactersFillTheBoxUnlessSelected)
{
    // The third argument counts selected characters. The key replaces them, so a full box still
    // takes a digit.
    EXPECT_TRUE(ZoomKeyAccepted('1', 5, 0));
    EXPECT_FALSE(ZoomKeyAccepted('1', 6, 0));
    EXPECT_TRUE(ZoomKeyAccepted('1', 6, 2));
    EXPECT_FALSE(ZoomKeyAccepted('x', 6, 2));
}

} // namespace
