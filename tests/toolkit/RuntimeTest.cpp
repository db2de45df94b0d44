/*
 * Checks the toolkit's number and text conversions against tables of inputs and expected results,
 * with traces that name the failing row. Two ways of failing run through the tables: CLng, CInt
 * and CSng clamp and Val gives 0, while the Try conversions, IntDiv and the locale and hexadecimal
 * readers return an empty optional. Functions called without a locale use the program-wide
 * default, so tests that change it run on the DefaultLocale fixture, which puts the old one back.
 */
#include "toolkit/Runtime.h"

#include <QLocale>
#include <cfloat>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <optional>

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
// A Long is 32 bits wide here and an Integer 16, whatever the platform's own long is.
constexpr int32_t kLongMin = std::numeric_limits<int32_t>::min();
constexpr int32_t kLongMax = std::numeric_limits<int32_t>::max();

// Decimal point, and commas between thousands.
QLocale enUS() { return QLocale(QLocale::English, QLocale::UnitedStates); }
// The reverse of enUS: decimal comma, and points between thousands. A function that ignores its
// locale argument fails on one of the two.
QLocale deDE() { return QLocale(QLocale::German, QLocale::Germany); }

// Restores the program-wide default locale that a test changes.
class DefaultLocale : public ::testing::Test {
protected:
    void TearDown() override { QLocale::setDefault(saved_); }
    // Default-constructed, so it holds the default locale in force before the test body runs.
    // GoogleTest builds a new fixture for each test and calls TearDown even after a failed ASSERT.
    QLocale saved_;
};

// ---- Rounding

TEST(Rounding, CLngRoundsHalvesToEvenAndClamps)
{
    struct Case { double x; int32_t want; };
    // Halves go to the even neighbour: 2.5 gives 2, 3.5 gives 4, and -0.5 gives 0. At the top,
    // 2147483647.5 would round to 2^31 and is clamped one lower. At the bottom, -2147483648.5
    // rounds to the even -2147483648, which fits by itself. Infinities clamp to the end on their
    // side, and NaN becomes 0.
    const Case cases[] = {
        {0.0, 0}, {0.5, 0}, {1.5, 2}, {2.5, 2}, {3.5, 4}, {-0.5, 0}, {-1.5, -2}, {-2.5, -2},
        {-3.5, -4}, {2.4999999, 2}, {2.5000001, 3}, {-2.6, -3}, {1439.5, 1440}, {1440.5, 1440},
        {2147483647.4, kLongMax}, {2147483647.5, kLongMax}, {1e300, kLongMax},
        {-2147483648.5, kLongMin}, {-2147483649.0, kLongMin}, {-1e300, kLongMin},
        {kInf, kLongMax}, {-kInf, kLongMin}, {kNaN, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.x);
        EXPECT_EQ(tk::CLng(c.x), c.want);
    }
}

TEST(Rounding, CIntRoundsHalvesToEvenAndClampsTo16Bits)
{
    struct Case { double x; int16_t want; };
    // 32766.5 goes to the even 32766, while 32767.5 would become 32768 and is clamped to 32767.
    // 40000 clamps as well; it does not wrap round to a negative number.
    const Case cases[] = {
        {2.5, 2}, {3.5, 4}, {-2.5, -2}, {32766.5, 32766}, {32767.4, 32767}, {32767.5, 32767},
        {40000.0, 32767}, {-32768.5, -32768}, {-32769.0, -32768}, {-1e9, -32768},
        {kInf, 32767}, {-kInf, -32768}, {kNaN, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.x);
        EXPECT_EQ(tk::CInt(c.x), c.want);
    }
}

TEST(Rounding, TryConversionsRefuseWhatDoesNotFit)
{
    struct Case { double x; std::optional<int32_t> lng; std::optional<int16_t> integer; };
    // The range is checked after rounding, so a value slightly outside may still fit:
    // 2147483647.49 rounds down to the largest Long, and 2147483647.5 does not. NaN and the
    // infinities give no value, where CLng gives 0 or an end of the range.
    const Case cases[] = {
        {2.5, 2, 2},
        {-7.5, -8, -8},
        {32766.5, 32766, 32766},
        {32767.5, 32768, std::nullopt},   // rounds to 32768
        {-32768.5, -32768, -32768},        // rounds to -32768, which fits
        {-32769.0, -32769, std::nullopt},
        {2147483647.49, kLongMax, std::nullopt},
        {2147483647.5, std::nullopt, std::nullopt}, // rounds to 2^31
        {-2147483648.5, kLongMin, std::nullopt},
        {-2147483649.0, std::nullopt, std::nullopt},
        {kNaN, std::nullopt, std::nullopt},
        {kInf, std::nullopt, std::nullopt},
        {-kInf, std::nullopt, std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.x);
        EXPECT_EQ(tk::TryCLng(c.x), c.lng);
        EXPECT_EQ(tk::TryCInt(c.x), c.integer);
    }
}

TEST(Rounding, SinglesRoundLikeDoubles)
{
    // A Single's value reaches the rounding unchanged: 2.5f is exactly 2.5.
    EXPECT_EQ(tk::CLng(2.5f), 2);
    // A half at this size is exact in a float, so the even rule sees a true tie: 1439.5 goes up to
    // 1440.
    EXPECT_EQ(tk::CLng(1439.5f), 1440);
    EXPECT_EQ(tk::CInt(-0.5f), 0);
}

TEST(Rounding, FixCutsTowardZeroIntTowardMinusInfinity)
{
    struct Case { double x; double fix; double whole; };
    // The two differ for negative fractions: -2.7 gives -2 with Fix and -3 with Int, and -0.5
    // gives 0 and -1. Results stay doubles, so 1e300 and the infinities pass through with no range
    // check.
    const Case cases[] = {
        {2.7, 2, 2}, {-2.7, -2, -3}, {2.0, 2, 2}, {-0.5, 0, -1}, {1e300, 1e300, 1e300},
        {kInf, kInf, kInf}, {-kInf, -kInf, -kInf},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.x);
        EXPECT_EQ(tk::Fix(c.x), c.fix);
        EXPECT_EQ(tk::Int(c.x), c.whole);
    }
    // NaN compares unequal even to itself, so it cannot sit in the table checked with EXPECT_EQ.
    EXPECT_TRUE(std::isnan(tk::Fix(kNaN)));
    EXPECT_TRUE(std::isnan(tk::Int(kNaN)));
}

// ---- Integer division

TEST(IntegerDivision, RoundsOperandsThenTruncatesTowardZero)
{
    struct Case { double a; double b; std::optional<int32_t> want; };
    const Case cases[] = {
        {7, 2, 3}, {-7, 2, -3}, {7, -2, -3}, {-7, -2, 3}, {0, 5, 0},
        {2.5, 1, 2},          // 2.5 rounds to 2
        {3.5, 1, 4},          // 3.5 rounds to 4
        {1439.5, 15, 96},     // 1440 \ 15
        {1424.6, 15, 95},     // 1425 \ 15
        {100, 14.5, 7},       // divisor rounds to 14
        {100, 15.5, 6},       // divisor rounds to 16
        {29.9, 15, 2},        // 30 \ 15
        {kLongMin, 1, kLongMin},
        {kLongMax, -1, -kLongMax},
        // Checked failures instead of a fault:
        {1, 0, std::nullopt},
        {100, 0.4, std::nullopt},   // divisor rounds to 0
        {100, -0.5, std::nullopt},  // -0.5 rounds to 0
        {kLongMin, -1, std::nullopt},
        {3e9, 1, std::nullopt},
        {1, 3e9, std::nullopt},
        {kNaN, 1, std::nullopt},
        {1, kNaN, std::nullopt},
        {kInf, 1, std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << " \\ " << c.b);
        EXPECT_EQ(tk::IntDiv(c.a, c.b), c.want);
    }
}

// ---- Single precision

TEST(SinglePrecision, ProductsAreHeldAsFloats)
{
    // 0.9 as a Single times 19200 twips: the Single product is exactly 17280, so a bound
    // computed this way compares equal to a Single of 17280; the same operands multiplied
    // in double precision fall short of it.
    const float ninety = 0.9f;
    const float width = 19200.0f;
    // 0.9f is really about 0.899999976, so the full product is about 17279.99954. Floats near
    // 17280 are about 0.002 apart, so rounding to Single lands exactly on 17280; the double
    // product on the next line keeps the shortfall.
    EXPECT_EQ(tk::SngMul(ninety, width), 17280.0f);
    EXPECT_LT(static_cast<double>(ninety) * static_cast<double>(width), 17280.0);

    struct Case { float a; float b; };
    // The expected values are worked out in double and rounded once to float, which for a single
    // operation on two floats gives the same result as float arithmetic.
    const Case cases[] = {{0.1f, 3.0f}, {15.0f, 130.0f}, {1.0f / 3.0f, 7.0f}, {1e20f, 1e20f}};
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << " " << c.b);
        EXPECT_EQ(tk::SngMul(c.a, c.b), static_cast<float>(double(c.a) * double(c.b)));
        EXPECT_EQ(tk::SngAdd(c.a, c.b), static_cast<float>(double(c.a) + double(c.b)));
        EXPECT_EQ(tk::SngSub(c.a, c.b), static_cast<float>(double(c.a) - double(c.b)));
        EXPECT_EQ(tk::SngDiv(c.a, c.b), static_cast<float>(double(c.a) / double(c.b)));
    }
    // 1e40 is beyond the largest float, about 3.4e38. The Single operations let it become
    // infinity, as they do a division by zero, and do not clamp as CSng does.
    EXPECT_TRUE(std::isinf(tk::SngMul(1e20f, 1e20f)));
    EXPECT_TRUE(std::isinf(tk::SngDiv(1.0f, 0.0f)));
}

TEST(SinglePrecision, CSngClampsInsteadOfOverflowing)
{
    struct Case { double x; float want; };
    // A finite value too large for a float stops at FLT_MAX, whereas an infinity that was already
    // there stays one. 0.1 becomes the nearest float, hence 0.1f as the expected value.
    const Case cases[] = {
        {0.1, 0.1f}, {-2.5, -2.5f}, {1e39, FLT_MAX}, {-1e39, -FLT_MAX}, {1e300, FLT_MAX},
        {kInf, std::numeric_limits<float>::infinity()},
        {-kInf, -std::numeric_limits<float>::infinity()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.x);
        EXPECT_EQ(tk::CSng(c.x), c.want);
    }
    // NaN passes through here, unlike CLng and CInt, which turn it into 0.
    EXPECT_TRUE(std::isnan(tk::CSng(kNaN)));
}

// ---- Leading number

struct ValCase { const char16_t *text; double want; };

TEST(Val, ReadsTheLeadingNumber)
{
    // Reading skips leading blanks, takes one sign, digits and one point, and stops at the first
    // character that does not fit: "1.2.3" gives 1.2. With no digit at all the result is 0, so "."
    // and "abc" cannot be told from "0". The twenty-digit number is more than a double holds
    // exactly and must come out as the same double as the C++ literal.
    const ValCase cases[] = {
        {u"", 0}, {u"   ", 0}, {u"abc", 0}, {u"12", 12}, {u"  12abc", 12}, {u"-3.5", -3.5},
        {u"+4", 4}, {u".5", 0.5}, {u"5.", 5}, {u".", 0}, {u"-", 0}, {u"+", 0}, {u"+.", 0},
        {u"- 5", 0},           // no blank between sign and digits
        {u"1,5", 1},           // "," is never a decimal separator here
        {u"1.2.3", 1.2}, {u"007", 7}, {u"1 2", 1}, {u"  -0.25px", -0.25},
        {u"1e3", 1},           // exponent only where asked
        {u"\t7", 0},           // a tab is not a blank
        {u"\u0661\u0662", 0},  // only ASCII digits are digits
        {u"12345678901234567890", 12345678901234567890.0},
        {u"605\r", 605}, {u"-8", -8},
    };
    for (const ValCase &c : cases) {
        const QString text = QString::fromUtf16(c.text);
        SCOPED_TRACE(text.toStdString());
        EXPECT_EQ(tk::Val(text), c.want);
    }
}

TEST(Val, ReadsAnExponentWhenAsked)
{
    // An exponent counts when at least one digit follows it; otherwise reading ends before the
    // "e", so "1e+" gives 1. Upper and lower case E both work, but a "d" does not. A mantissa
    // without digits, as in ".e5", gives 0 whatever follows.
    const ValCase cases[] = {
        {u"1e3", 1000}, {u"1E3", 1000}, {u"2.5e-1", 0.25}, {u"-1.5E+2", -150}, {u" 3e2x", 300},
        {u"1e", 1}, {u"1e+", 1}, {u"1ex", 1}, {u"1e 2", 1}, {u"5d2", 5}, {u"e5", 0}, {u".e5", 0},
        {u"1e999", 0},         // beyond a double: no number
        {u"1e-999", 0},
        {u"0e99999", 0},
    };
    for (const ValCase &c : cases) {
        const QString text = QString::fromUtf16(c.text);
        SCOPED_TRACE(text.toStdString());
        EXPECT_EQ(tk::Val(text, tk::Exponent::Yes), c.want);
    }
}

TEST(Val, NeverGivesNegativeZero)
{
    // -0.0 == 0.0 is true, so a comparison would not notice the sign; signbit does. In the third
    // case the zero comes from a negative number too small for a double.
    EXPECT_FALSE(std::signbit(tk::Val(u"-0")));
    EXPECT_FALSE(std::signbit(tk::Val(u"-0.000")));
    EXPECT_FALSE(std::signbit(tk::Val(u"-1e-999", tk::Exponent::Yes)));
}

TEST_F(DefaultLocale, ValIgnoresTheLocale)
{
    // With German as the default, a reader that followed the locale would take "1,5" as 1.5. Val
    // must stop at the comma and give 1.
    QLocale::setDefault(deDE());
    EXPECT_EQ(tk::Val(u"1,5"), 1);
    EXPECT_EQ(tk::Val(u"1.5"), 1.5);
    EXPECT_EQ(tk::Val(u"2.54e1", tk::Exponent::Yes), 25.4);
}

// ---- Locale conversions

struct LocaleCase { QLocale locale; const char16_t *text; std::optional<double> want; };

TEST(LocaleConversion, TextToReal)
{
    // The whole text must be a number apart from blanks around it, so "1.5x" has no value here,
    // though Val would read 1.5. Thousands separators are accepted, as in "1,234.5". Empty text, a
    // lone sign, the words inf and nan and a number beyond a double give an empty optional, which
    // keeps them apart from a real 0.
    const LocaleCase cases[] = {
        {enUS(), u"1.5", 1.5}, {enUS(), u"  2.25  ", 2.25}, {enUS(), u"-3", -3},
        {enUS(), u"1,234.5", 1234.5}, {enUS(), u"1e3", 1000},
        {deDE(), u"1,5", 1.5}, {deDE(), u" -0,25 ", -0.25},
        {QLocale::c(), u"1.5", 1.5}, {QLocale::c(), u"-7", -7},
        {enUS(), u"", std::nullopt}, {enUS(), u"   ", std::nullopt}, {enUS(), u"-", std::nullopt},
        {enUS(), u"+", std::nullopt}, {enUS(), u"abc", std::nullopt}, {enUS(), u"1.5x", std::nullopt},
        {enUS(), u"inf", std::nullopt}, {enUS(), u"nan", std::nullopt}, {enUS(), u"1e999", std::nullopt},
        {deDE(), u"1,5x", std::nullopt}, {QLocale::c(), u"", std::nullopt},
    };
    for (const LocaleCase &c : cases) {
        const QString text = QString::fromUtf16(c.text);
        // The quotes make blanks in the text visible in a failure message.
        SCOPED_TRACE((c.locale.name() + QStringLiteral(" '") + text + QStringLiteral("'")).toStdString());
        EXPECT_EQ(tk::LocaleToDouble(text, c.locale), c.want);
    }
}

TEST(LocaleConversion, TextToLongRoundsHalvesToEvenAndChecksTheRange)
{
    struct Case { QLocale locale; const char16_t *text; std::optional<int32_t> want; };
    // The text is read as a real number and then rounded like CLng, but a result outside the range
    // is refused, not clamped: "2147483648" has no value though it is a valid number.
    const Case cases[] = {
        {enUS(), u"2.5", 2}, {enUS(), u"3.5", 4}, {enUS(), u"-2.5", -2}, {enUS(), u" 42 ", 42},
        {enUS(), u"2147483647", kLongMax}, {enUS(), u"-2147483648", kLongMin},
        {deDE(), u"2,5", 2}, {deDE(), u"3,5", 4}, {QLocale::c(), u"10.5", 10},
        {enUS(), u"2147483648", std::nullopt}, {enUS(), u"-2147483649", std::nullopt},
        {enUS(), u"1e10", std::nullopt}, {enUS(), u"abc", std::nullopt}, {enUS(), u"", std::nullopt},
        {enUS(), u"-", std::nullopt},
    };
    for (const Case &c : cases) {
        const QString text = QString::fromUtf16(c.text);
        SCOPED_TRACE((c.locale.name() + QStringLiteral(" '") + text + QStringLiteral("'")).toStdString());
        EXPECT_EQ(tk::LocaleToLong(text, c.locale), c.want);
    }
}

TEST(LocaleConversion, DecimalSeparatorAndRealToText)
{
    EXPECT_EQ(tk::LocaleDecimalSeparator(enUS()), QStringLiteral("."));
    EXPECT_EQ(tk::LocaleDecimalSeparator(deDE()), QStringLiteral(","));
    EXPECT_EQ(tk::LocaleDecimalSeparator(QLocale::c()), QStringLiteral("."));

    struct Case { QLocale locale; double x; const char *want; };
    // Writing puts in no thousands separators, so 1234.5 stays "1234.5". One third shows the limit
    // of 15 significant digits, and negative zero loses its sign.
    const Case cases[] = {
        {enUS(), 2.5, "2.5"}, {deDE(), 2.5, "2,5"}, {QLocale::c(), 2.5, "2.5"},
        {enUS(), 1234.5, "1234.5"}, {deDE(), 1234.5, "1234,5"}, {enUS(), 100, "100"},
        {enUS(), -0.125, "-0.125"}, {enUS(), -0.0, "0"}, {enUS(), 1.0 / 3.0, "0.333333333333333"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE((c.locale.name() + QStringLiteral(" ") + QString::number(c.x)).toStdString());
        EXPECT_EQ(tk::LocaleFromDouble(c.x, c.locale), QString::fromLatin1(c.want));
    }
    // What is written reads back the same in the same locale.
    for (const QLocale &l : {enUS(), deDE(), QLocale::c()})
        for (double x : {2.5, -1234.75, 0.001, 1e20})
            EXPECT_EQ(tk::LocaleToDouble(tk::LocaleFromDouble(x, l), l), x) << l.name().toStdString() << " " << x;
}

TEST(LocaleConversion, SingleToTextInItsOwnPrecision)
{
    struct Case { QLocale locale; float x; const char *want; };
    // Widened to a double, 0.7f is about 0.69999999, which 15 digits would reveal. Seven
    // significant digits, as in "0.3333333", give back the short form.
    const Case cases[] = {
        {enUS(), 0.7f, "0.7"}, {deDE(), 0.7f, "0,7"}, {enUS(), 1.234f, "1.234"}, {enUS(), 1.78f, "1.78"},
        {enUS(), 999999.0f, "999999"}, {enUS(), -0.0f, "0"}, {enUS(), 2.0f, "2"}, {enUS(), 1.0f / 3.0f, "0.3333333"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(tk::LocaleFromSingle(c.x, c.locale), QString::fromLatin1(c.want)) << c.want;
}

TEST_F(DefaultLocale, InvariantNumbersForTheProgramsFiles)
{
    // German would write 2.5 with a comma, so the expected points show that the default locale has
    // no influence on this text.
    QLocale::setDefault(QLocale(QLocale::German));
    struct Case {
        double value;
        int digits;
        const char *text;
    } cases[] = {{2.5, 15, "2.5"},        {0.5, 15, ".5"},          {-0.5, 15, "-.5"},   {3, 15, "3"},
                 {0, 15, "0"},            {-0.0, 15, "0"},          {9999.9, 15, "9999.9"},
                 {0.1 + 0.2, 15, ".3"},   {123456789.1, 15, "123456789.1"}, {1e21, 15, "1E+21"},
                 {1.5e-7, 15, "1.5E-07"}, {1.0 / 3, 7, ".3333333"}, {1e7, 7, "1E+07"},
                 {std::numeric_limits<double>::infinity(), 15, "0"}, {std::nan(""), 15, "0"}};
    // A zero before the point is dropped, so 0.5 gives ".5". digits limits the significant digits:
    // 0.1 + 0.2 is slightly above 0.3, and at 15 digits the excess vanishes. 1e7 needs eight
    // digits, so with a limit of 7 it turns to exponent form, whose exponent has at least two
    // digits. Infinity and NaN are written as "0".
    for (const Case &c : cases)
        EXPECT_EQ(tk::InvariantNumberText(c.value, c.digits), QString::fromLatin1(c.text)) << c.value;
}

TEST(LocaleConversion, GroupsThousands)
{
    struct Case { QLocale locale; int64_t n; const char *want; };
    // The sign does not count as a digit, so -999 gets no separator. The smallest 64-bit number
    // has no positive counterpart, which rules out grouping by simply negating first.
    const Case cases[] = {
        {enUS(), 0, "0"}, {enUS(), 1, "1"}, {enUS(), 999, "999"}, {enUS(), 1000, "1,000"},
        {enUS(), 1234, "1,234"}, {enUS(), 100000, "100,000"}, {enUS(), 1234567, "1,234,567"},
        {enUS(), -999, "-999"}, {enUS(), -1234, "-1,234"},
        {enUS(), std::numeric_limits<int64_t>::min(), "-9,223,372,036,854,775,808"},
        {deDE(), 1234, "1.234"}, {deDE(), 14808, "14.808"},
        // The C locale asks to omit grouping; the program's counts keep it.
        {QLocale::c(), 1234, "1,234"}, {QLocale::c(), 1000000, "1,000,000"}, {QLocale::c(), 12, "12"},
        {QLocale(QStringLiteral("POSIX")), 1234, "1,234"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE((c.locale.name() + QStringLiteral(" ") + QString::number(c.n)).toStdString());
        EXPECT_EQ(tk::FormatGrouped(c.n, c.locale), QString::fromLatin1(c.want));
    }
}

TEST(LocaleConversion, GeneralDateIsShortDateAndLongTimeWithoutZone)
{
    const QDate d(2024, 3, 5);
    struct Case { QLocale locale; QTime time; const char *want; };
    // At midnight the time is left out and the date stands alone. Half a second past midnight
    // gives the same, because the fraction is dropped before the time is looked at.
    const Case cases[] = {
        {enUS(), QTime(14, 7, 9), "3/5/24 2:07:09 PM"},
        {enUS(), QTime(0, 0, 1), "3/5/24 12:00:01 AM"},
        {enUS(), QTime(0, 0, 0), "3/5/24"},
        {enUS(), QTime(0, 0, 0, 500), "3/5/24"}, // whole seconds
        {deDE(), QTime(14, 7, 9), "05.03.24 14:07:09"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.want);
        EXPECT_EQ(tk::FormatGeneralDate(QDateTime(d, c.time), c.locale), QString::fromUtf8(c.want));
    }
    // A default-constructed QDateTime is invalid and gives empty text.
    EXPECT_TRUE(tk::FormatGeneralDate(QDateTime()).isEmpty());
}

TEST_F(DefaultLocale, GroupingFollowsTheDefaultLocaleAndNeverVanishes)
{
    // These calls pass no locale, so each result has to follow the setDefault just before it; a
    // locale remembered from the first call would fail at the German step.
    QLocale::setDefault(enUS());
    EXPECT_EQ(tk::FormatGrouped(1234), QStringLiteral("1,234"));
    QLocale::setDefault(QLocale::c());
    EXPECT_EQ(tk::FormatGrouped(1234), QStringLiteral("1,234"));
    EXPECT_EQ(tk::LocaleToLong(u"2.5"), 2);
    QLocale::setDefault(deDE());
    EXPECT_EQ(tk::FormatGrouped(1234), QStringLiteral("1.234"));
    EXPECT_EQ(tk::LocaleToLong(u"3,5"), 4);

    // Whatever the environment's locale is, 1234 keeps a separator after its first digit.
    const QString sys = tk::FormatGrouped(1234, QLocale::system());
    // Four digits and at least one separator character make five. The separator itself is not
    // compared, since it depends on the machine.
    ASSERT_GE(sys.size(), 5);
    EXPECT_TRUE(sys.startsWith(u'1'));
    EXPECT_TRUE(sys.endsWith(QStringLiteral("234")));
}

// ---- Hexadecimal

TEST(Hexadecimal, WritesUpperCaseDigitsAndTwosComplement)
{
    struct Case { int32_t n; const char *want; };
    // Negative numbers appear as their 32-bit two's complement, so -1 is eight Fs. Leading zeros
    // are not written: 0x00FF00 gives "FF00", and a caller needing a fixed width has to pad it.
    const Case cases[] = {
        {0, "0"}, {9, "9"}, {255, "FF"}, {0xABCDEF, "ABCDEF"}, {0x00FF00, "FF00"}, {-1, "FFFFFFFF"},
        {kLongMin, "80000000"}, {kLongMin + 15, "8000000F"}, {kLongMax, "7FFFFFFF"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.n);
        EXPECT_EQ(tk::Hex(c.n), QString::fromLatin1(c.want));
    }
    // The 16-bit form matters for negative numbers: -1 is "FFFF" here and "FFFFFFFF" from Hex.
    EXPECT_EQ(tk::Hex16(-1), QStringLiteral("FFFF"));
    EXPECT_EQ(tk::Hex16(-32768), QStringLiteral("8000"));
    EXPECT_EQ(tk::Hex16(255), QStringLiteral("FF"));
    // 254.5 lies halfway and goes to the even 254, hence FE and not FF.
    EXPECT_EQ(tk::Hex(tk::CLng(254.5)), QStringLiteral("FE"));
}

TEST(Hexadecimal, ReadsOneToEightDigits)
{
    struct Case { const char *text; std::optional<int32_t> want; };
    // Eight digits fill all 32 bits, so the top bit becomes the sign: "FFFFFFFF" is -1, not an
    // overflow. Anything but one to eight hex digits is refused, including a blank, a sign and the
    // &H and 0x prefixes.
    const Case cases[] = {
        {"FF", 255}, {"ff", 255}, {"0", 0}, {"00FF00", 0xFF00}, {"7FFFFFFF", kLongMax},
        {"FFFFFFFF", -1}, {"80000000", kLongMin}, {"00000000", 0},
        {"", std::nullopt}, {"123456789", std::nullopt}, {"G", std::nullopt}, {" F", std::nullopt},
        {"F ", std::nullopt}, {"-1", std::nullopt}, {"&HFF", std::nullopt}, {"0x1", std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(tk::HexValue(QString::fromLatin1(c.text)), c.want);
    }
    // Hex drops leading zeros and writes negatives in two's complement; reading must undo both, so
    // the list includes negative numbers and both ends of the range.
    for (int32_t n : {0, 1, 0xFEDCBA, -1, kLongMin, kLongMax, -123456})
        EXPECT_EQ(tk::HexValue(tk::Hex(n)), n);
}

// ---- Text

TEST(Text, TrimRemovesBlanksOnly)
{
    struct Case { const char *s; const char *trim; const char *ltrim; const char *rtrim; };
    // The one character removed is the ordinary space. Trimming stops at a tab or line end, so "
    // \t x " keeps its tab, and "x\r\n " loses the final space but not the line end before it.
    const Case cases[] = {
        {"", "", "", ""},
        {"   ", "", "", ""},
        {"  a b  ", "a b", "a b  ", "  a b"},
        {"\ta\t", "\ta\t", "\ta\t", "\ta\t"},
        {"\n x \n", "\n x \n", "\n x \n", "\n x \n"},
        {" \t x ", "\t x", "\t x ", " \t x"},
        {"x\r\n ", "x\r\n", "x\r\n ", "x\r\n"},
        {"abc", "abc", "abc", "abc"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.s);
        const QString s = QString::fromLatin1(c.s);
        EXPECT_EQ(tk::Trim(s), QString::fromLatin1(c.trim));
        EXPECT_EQ(tk::LTrim(s), QString::fromLatin1(c.ltrim));
        EXPECT_EQ(tk::RTrim(s), QString::fromLatin1(c.rtrim));
    }
    // A non-breaking space is not a blank either.
    EXPECT_EQ(tk::Trim(QStringLiteral("\u00A0a ")), QStringLiteral("\u00A0a"));
}

TEST(Text, CaseCoversLettersBeyondAToZ)
{
    struct Case { const char16_t *s; const char16_t *upper; const char16_t *lower; };
    // Written as UTF-16 escapes so that the accented letters do not depend on the source file's
    // encoding. Digits, points and underscores have no case and come back unchanged.
    const Case cases[] = {
        {u"abc", u"ABC", u"abc"},
        {u"Img_01.Jpg", u"IMG_01.JPG", u"img_01.jpg"},
        {u"\u00e9t\u00e9", u"\u00c9T\u00c9", u"\u00e9t\u00e9"},
        {u"\u00c4\u00d6\u00dc", u"\u00c4\u00d6\u00dc", u"\u00e4\u00f6\u00fc"},
        {u"2008", u"2008", u"2008"},
        {u"", u"", u""},
    };
    for (const Case &c : cases) {
        const QString s = QString::fromUtf16(c.s);
        SCOPED_TRACE(s.toStdString());
        EXPECT_EQ(tk::UCase(s), QString::fromUtf16(c.upper));
        EXPECT_EQ(tk::LCase(s), QString::fromUtf16(c.lower));
    }
}

} // namespace
