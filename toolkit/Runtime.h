#pragma once
// Runtime helpers the forms rely on: number rounding and parsing as the program reads
// numbers, locale conversion and digit grouping, text trimming and case, hexadecimal.
// None of them throws or has undefined behaviour for any input: out-of-range values are
// clamped by the plain conversions and refused by the Try... ones.
#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QStringView>
#include <cstdint>
#include <optional>

namespace tk {

// ---- Rounding to whole numbers

// x rounded to the nearest whole number, halves to even (2.5 -> 2, 3.5 -> 4, -2.5 -> -2).
// NaN and infinities come back unchanged.
double RoundHalfEven(double x);

// x rounded halves to even, then clamped to the 32-bit range; NaN gives 0.
int32_t CLng(double x);
// x rounded halves to even, then clamped to the 16-bit range; NaN gives 0.
int16_t CInt(double x);

// x rounded halves to even when the result fits; empty for NaN, infinities and values
// that round outside the range (the conversions that must fail rather than clamp).
std::optional<int32_t> TryCLng(double x);
std::optional<int16_t> TryCInt(double x);

// The whole part: Fix cuts toward zero, Int toward minus infinity. NaN and infinities
// come back unchanged.
double Fix(double x);
double Int(double x);

// a \ b: both operands rounded to whole numbers (halves to even), the quotient truncated
// toward zero. Empty when the divisor rounds to 0, an operand rounds outside the 32-bit
// range, or the quotient does not fit (-2147483648 \ -1).
std::optional<int32_t> IntDiv(double a, double b);

// ---- Single-precision arithmetic
// The layout arithmetic works in Singles: a product or quotient is rounded to float before
// it is compared or stored. Arguments are taken as floats first, as a Single variable
// would hold them.

// x rounded to float precision; values beyond the float range clamp to +-FLT_MAX
// (a finite double too large for a float would be undefined to convert), NaN stays NaN.
float CSng(double x);
float SngMul(float a, float b);
float SngDiv(float a, float b); // IEEE result: x / 0 is +-inf, 0 / 0 is NaN
float SngAdd(float a, float b);
float SngSub(float a, float b);

// ---- Reading numbers from text

enum class Exponent { No, Yes };

// The leading number of a text: leading blanks skipped, an optional sign, digits, an
// optional "." with decimals and, when asked, an exponent ("e" or "E", optional sign,
// digits). Reading stops at the first character that does not fit. "." is the decimal
// separator whatever the locale. 0 when there is no number, and for one too large to
// hold in a double.
double Val(QStringView text, Exponent exponent = Exponent::No);

// ---- Locale conversions (typed values, shown numbers)

// The text converted by the locale (its decimal and group separators) to a real. Blanks
// around the number are allowed; empty text, text that is not a number, infinities and
// NaN fail.
std::optional<double> LocaleToDouble(QStringView text, const QLocale &locale = QLocale());
// As LocaleToDouble, then rounded halves to even; a value outside the 32-bit range fails.
std::optional<int32_t> LocaleToLong(QStringView text, const QLocale &locale = QLocale());
// The locale's decimal separator, as a text box's key filter lets it through.
QString LocaleDecimalSeparator(const QLocale &locale = QLocale());
// A real as text with the locale's decimal separator: up to 15 significant digits, no
// grouping, no trailing zeros ("2.5", "-0.125"; "1e+20" for large values).
QString LocaleFromDouble(double x, const QLocale &locale = QLocale());
// A Single as text the same way, in its own precision: up to 7 significant digits, so
// that 0.7f reads "0.7" and not the double it widens to.
QString LocaleFromSingle(float x, const QLocale &locale = QLocale());

// A real as the program writes numbers into its own files, whatever the locale: "." as the
// separator, at most significantDigits significant digits, no trailing zeros, no leading
// zero between -1 and 1 (".5", "-.5"), whole values without a point, an exponent where one
// is needed ("1E+20", which Val reads back with Exponent::Yes), and "0" for zero, NaN and
// the infinities.
QString InvariantNumberText(double x, int significantDigits = 15);

// Format(n, "#,##0"): the whole number grouped in thousands with the locale's group
// separator, ASCII digits. A locale that gives no separator (or asks to omit it, as the
// C locale does) still gets "," so that 1234 always reads 1,234 there.
QString FormatGrouped(int64_t n, const QLocale &locale = QLocale());

// Format(t, "General Date"): the locale's short date and its long time without the time
// zone; the date alone when the time is exactly midnight. Empty for an invalid time.
QString FormatGeneralDate(const QDateTime &t, const QLocale &locale = QLocale());

// ---- Hexadecimal

// The upper-case hexadecimal digits of the value, without leading zeros; negative values
// as their 32-bit (or 16-bit) two's complement: Hex(-1) is "FFFFFFFF", Hex16(-1) "FFFF".
QString Hex(int32_t n);
QString Hex16(int16_t n);
// A real must be rounded on purpose (CLng) before it is written in hexadecimal.
QString Hex(double) = delete;
QString Hex(float) = delete;

// 1 to 8 hexadecimal digits (either case, nothing else) read as a 32-bit value, 8 digits
// wrapping to negative as Hex writes them. Empty for anything else.
std::optional<int32_t> HexValue(QStringView digits);

// ---- Text

// Blanks are the space character only: tabs and line ends are kept.
QString Trim(const QString &s);
QString LTrim(const QString &s);
QString RTrim(const QString &s);
// Case as the platform's text functions give it, letters outside A to Z included.
QString UCase(const QString &s);
QString LCase(const QString &s);

} // namespace tk
