/*
 * Converts numbers and text with free functions that share no state. CLng, CInt and their Try
 * forms round through RoundHalfEven before testing the range, so a value is judged by what it
 * rounds to. IntDiv and LocaleToLong build on TryCLng, and LocaleToLong reads its text through
 * LocaleToDouble. The reading side returns an empty optional on bad input, except Val, which
 * returns 0.
 */
#include "toolkit/Runtime.h"

#include <algorithm>
#include <charconv>
#include <cfloat>
#include <cmath>
#include <limits>
#include <string>

namespace tk {

namespace {
// A double holds these bounds exactly, so range tests can run before the narrowing cast.
constexpr double kLongMax = 2147483647.0;
constexpr double kLongMin = -2147483648.0;
constexpr double kIntMax = 32767.0;
constexpr double kIntMin = -32768.0;

// ASCII only: QChar::isDigit would also accept the digits of other scripts, which from_chars
// cannot read.
bool isAsciiDigit(QChar c) { return c >= u'0' && c <= u'9'; }
} // namespace

// ---- Rounding

double RoundHalfEven(double x)
{
    if (!std::isfinite(x))
        return x;
    // x - floor(x) is exact for every double, so the half test is exact too.
    const double f = std::floor(x);
    const double d = x - f;
    if (d > 0.5)
        return f + 1.0;
    if (d < 0.5)
        return f;
    // A tie keeps f when it is even and takes the next whole number up otherwise. -3.5 has floor
    // -4, which is even, so it gives -4; -2.5 has floor -3, where fmod gives -1, so it gives -2.
    return std::fmod(f, 2.0) == 0.0 ? f : f + 1.0;
}

int32_t CLng(double x)
{
    if (std::isnan(x))
        return 0;
    const double r = RoundHalfEven(x);
    // The comparison must precede the cast, because converting a double outside the int32_t range
    // is undefined. Infinities, which RoundHalfEven passes through, end in these two branches as
    // well.
    if (r >= kLongMax)
        return std::numeric_limits<int32_t>::max();
    if (r <= kLongMin)
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(r);
}

int16_t CInt(double x)
{
    if (std::isnan(x))
        return 0;
    const double r = RoundHalfEven(x);
    if (r >= kIntMax)
        return std::numeric_limits<int16_t>::max();
    if (r <= kIntMin)
        return std::numeric_limits<int16_t>::min();
    return static_cast<int16_t>(r);
}

std::optional<int32_t> TryCLng(double x)
{
    if (!std::isfinite(x))
        return std::nullopt;
    const double r = RoundHalfEven(x);
    // Tested on the rounded value: 2147483647.4 rounds to 2147483647 and fits, while 2147483647.5
    // is a tie that goes to 2147483648 and is refused.
    if (r > kLongMax || r < kLongMin)
        return std::nullopt;
    return static_cast<int32_t>(r);
}

std::optional<int16_t> TryCInt(double x)
{
    if (!std::isfinite(x))
        return std::nullopt;
    const double r = RoundHalfEven(x);
    // Ties behave differently at the two ends: 32767.5 goes to the even 32768 and is refused, but
    // -32768.5 goes to the even -32768 and fits.
    if (r > kIntMax || r < kIntMin)
        return std::nullopt;
    return static_cast<int16_t>(r);
}

double Fix(double x)
{
    return std::isfinite(x) ? std::trunc(x) : x;
}

double Int(double x)
{
    return std::isfinite(x) ? std::floor(x) : x;
}

std::optional<int32_t> IntDiv(double a, double b)
{
    const auto ra = TryCLng(a);
    const auto rb = TryCLng(b);
    if (!ra || !rb || *rb == 0)
        return std::nullopt;
    // The quotient would be 2147483648, and signed overflow is undefined, so this pair has to be
    // caught before dividing.
    if (*ra == std::numeric_limits<int32_t>::min() && *rb == -1)
        return std::nullopt;
    return *ra / *rb; // C++ division truncates toward zero
}

// ---- Single precision

float CSng(double x)
{
    if (std::isnan(x))
        return std::numeric_limits<float>::quiet_NaN();
    if (std::isinf(x))
        return x > 0 ? std::numeric_limits<float>::infinity() : -std::numeric_limits<float>::infinity();
    if (x > static_cast<double>(FLT_MAX))
        return FLT_MAX;
    if (x < -static_cast<double>(FLT_MAX))
        return -FLT_MAX;
    return static_cast<float>(x);
}

// Each result is stored in a float so that no wider intermediate survives.
float SngMul(float a, float b)
{
    const float r = a * b;
    return r;
}

float SngDiv(float a, float b)
{
    const float r = a / b;
    return r;
}

float SngAdd(float a, float b)
{
    const float r = a + b;
    return r;
}

float SngSub(float a, float b)
{
    const float r = a - b;
    return r;
}

// ---- Leading number

double Val(QStringView text, Exponent exponent)
{
    const qsizetype n = text.size();
    qsizetype i = 0;
    // Only the space character is skipped; a leading tab stops the scan before any digit and the
    // result is 0.
    while (i < n && text[i] == u' ')
        ++i;
    bool negative = false;
    if (i < n && (text[i] == u'+' || text[i] == u'-')) {
        negative = text[i] == u'-';
        ++i;
    }
    std::string whole, decimals;
    while (i < n && isAsciiDigit(text[i]))
        whole += static_cast<char>(text[i++].unicode());
    if (i < n && text[i] == u'.') {
        ++i;
        while (i < n && isAsciiDigit(text[i]))
            decimals += static_cast<char>(text[i++].unicode());
    }
    if (whole.empty() && decimals.empty())
        return 0.0;

    // The number is rebuilt in one regular form: ".5" becomes "0.5" and "12." becomes "12". The
    // sign stays apart in negative, since from_chars accepts no leading plus.
    std::string number = whole.empty() ? std::string("0") : whole;
    if (!decimals.empty())
        number += '.' + decimals;
    if (exponent == Exponent::Yes && i < n && (text[i] == u'e' || text[i] == u'E')) {
        // A separate index looks ahead, so number is extended only once digits have been found:
        // "3e+x" gives 3, "3e+2" gives 300.
        qsizetype j = i + 1;
        std::string exp = "e";
        if (j < n && (text[j] == u'+' || text[j] == u'-'))
            exp += static_cast<char>(text[j++].unicode());
        std::string digits;
        while (j < n && isAsciiDigit(text[j]))
            digits += static_cast<char>(text[j++].unicode());
        // An "e" without digits is not part of the number: the mantissa stands alone.
        if (!digits.empty())
            number += exp + digits;
    }

    // from_chars never looks at the C locale, unlike strtod.
    double value = 0.0;
    const auto res = std::from_chars(number.data(), number.data() + number.size(), value,
                                     std::chars_format::general);
    if (res.ec != std::errc() || !std::isfinite(value))
        return 0.0; // too large (or too small) for a double
    if (value == 0.0)
        return 0.0; // never -0
    return negative ? -value : value;
}

// ---- Locale

std::optional<double> LocaleToDouble(QStringView text, const QLocale &locale)
{
    const QString t = Trim(text.toString());
    if (t.isEmpty())
        return std::nullopt;
    bool ok = false;
    const double v = locale.toDouble(t, &ok);
    // The finite test is needed besides ok, because QLocale can read words such as "inf" and "nan"
    // as numbers.
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

std::optional<int32_t> LocaleToLong(QStringView text, const QLocale &locale)
{
    const auto v = LocaleToDouble(text, locale);
    if (!v)
        return std::nullopt;
    return TryCLng(*v);
}

QString LocaleDecimalSeparator(const QLocale &locale)
{
    const QString s = locale.decimalPoint();
    return s.isEmpty() ? QStringLiteral(".") : s;
}

QString LocaleFromDouble(double x, const QLocale &locale)
{
    QLocale l(locale);
    // The option is set on a copy, leaving the caller's locale alone. Without it 1234.5 would read
    // "1,234.5" in a US English locale.
    l.setNumberOptions(l.numberOptions() | QLocale::OmitGroupSeparator);
    // -0.0 compares equal to 0.0, so this assignment drops its sign.
    if (x == 0.0)
        x = 0.0; // never "-0"
    return l.toString(x, 'g', 15);
}

QString LocaleFromSingle(float x, const QLocale &locale)
{
    QLocale l(locale);
    l.setNumberOptions(l.numberOptions() | QLocale::OmitGroupSeparator);
    if (x == 0.0f)
        x = 0.0f; // never "-0"
    return l.toString(double(x), 'g', 7);
}

QString InvariantNumberText(double x, int significantDigits)
{
    if (!std::isfinite(x) || x == 0)
        return QStringLiteral("0");
    // At most 17 digits with a sign, a point, a few zeros and an exponent fit easily in this
    // buffer.
    char buf[48];
    const auto res = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::general,
                                   std::clamp(significantDigits, 1, 17));
    if (res.ec != std::errc())
        return QStringLiteral("0");
    QString s = QString::fromLatin1(buf, res.ptr - buf);
    const qsizetype e = s.indexOf(u'e');
    // to_chars writes the exponent with its sign, as printf does, so the first character after the
    // "e" is that sign: "1e+20" is split into "1", "+" and "20" and joined again as "1E+20".
    if (e >= 0) {
        const QString mantissa = s.left(e);
        QString exp = s.mid(e + 1);
        const QChar sign = exp.at(0);
        exp.remove(0, 1);
        while (exp.size() < 2)
            exp.prepend(u'0');
        s = mantissa + u'E' + sign + exp;
    }
    // Only a zero directly before the point goes: "0.0001" becomes ".0001", while "10.5" does not
    // match either prefix.
    if (s.startsWith(QStringLiteral("0.")))
        s.remove(0, 1);
    else if (s.startsWith(QStringLiteral("-0.")))
        s.remove(1, 1);
    return s;
}

QString FormatGrouped(int64_t n, const QLocale &locale)
{
    QString sep = locale.groupSeparator();
    if (sep.isEmpty())
        sep = QStringLiteral(",");
    // Negated as unsigned, because the magnitude of the lowest int64_t, 9223372036854775808, does
    // not fit in the signed type.
    const uint64_t magnitude = n < 0 ? 0 - static_cast<uint64_t>(n) : static_cast<uint64_t>(n);
    const QString digits = QString::number(magnitude);
    QString out;
    const qsizetype len = digits.size();
    for (qsizetype k = 0; k < len; ++k) {
        // A separator goes in front of a digit when the digits still to come, this one included,
        // are a multiple of three. For 1234567 that is at k = 1 and k = 4, giving 1,234,567; the k
        // > 0 test keeps 123 from starting with one.
        if (k > 0 && (len - k) % 3 == 0)
            out += sep;
        out += digits[k];
    }
    return n < 0 ? QStringLiteral("-") + out : out;
}

namespace {
// A time format without its time-zone fields ("t" outside quotes) and the blanks they
// leave at the ends.
QString withoutTimeZone(const QString &format)
{
    QString out;
    bool quoted = false;
    for (QChar c : format) {
        // The quotes are copied too, since the result is used as a format again. A doubled quote
        // flips the state twice and so leaves it as it was.
        if (c == u'\'')
            quoted = !quoted;
        if (!quoted && c == u't')
            continue;
        out += c;
    }
    return out.trimmed();
}
} // namespace

QString FormatGeneralDate(const QDateTime &t, const QLocale &locale)
{
    if (!t.isValid())
        return QString();
    const QString date = locale.toString(t.date(), QLocale::ShortFormat);
    // Whole seconds, as file times were kept.
    const QTime time = t.time();
    // Milliseconds are not looked at, so 00:00:00.400 also shows the date alone.
    if (time.hour() == 0 && time.minute() == 0 && time.second() == 0)
        return date;
    return date + QLatin1Char(' ') + locale.toString(time, withoutTimeZone(locale.timeFormat(QLocale::LongFormat)));
}

// ---- Hexadecimal

QString Hex(int32_t n)
{
    return QString::number(static_cast<uint32_t>(n), 16).toUpper();
}

QString Hex16(int16_t n)
{
    // The cast to 16 bits fixes the width: widening -1 straight to 32 bits would extend its sign
    // and give FFFFFFFF.
    return QString::number(static_cast<uint16_t>(n), 16).toUpper();
}

std::optional<int32_t> HexValue(QStringView digits)
{
    // Eight digits fill 32 bits exactly, so the shifts below never push a digit out.
    if (digits.isEmpty() || digits.size() > 8)
        return std::nullopt;
    uint32_t v = 0;
    for (QChar c : digits) {
        uint32_t d;
        if (c >= u'0' && c <= u'9')
            d = c.unicode() - u'0';
        else if (c >= u'a' && c <= u'f')
            d = c.unicode() - u'a' + 10;
        else if (c >= u'A' && c <= u'F')
            d = c.unicode() - u'A' + 10;
        else
            return std::nullopt;
        // Earlier digits move up four bits to make room: "1F" gives 1, then 16 + 15 = 31.
        v = (v << 4) | d;
    }
    return static_cast<int32_t>(v); // modular since C++20
}

// ---- Text

QString LTrim(const QString &s)
{
    qsizetype b = 0;
    while (b < s.size() && s[b] == u' ')
        ++b;
    // For text made of blanks alone b equals size() and the result is empty.
    return s.mid(b);
}

QString RTrim(const QString &s)
{
    qsizetype e = s.size();
    while (e > 0 && s[e - 1] == u' ')
        --e;
    return s.left(e);
}

QString Trim(const QString &s)
{
    return LTrim(RTrim(s));
}

QString UCase(const QString &s)
{
    // The result can be longer than the input, as "ß" becomes "SS", so positions in one need not
    // match the other.
    return s.toUpper();
}

QString LCase(const QString &s)
{
    return s.toLower();
}

} // namespace tk
