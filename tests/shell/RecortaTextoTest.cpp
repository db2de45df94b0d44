#include "shell/RecortaTexto.h"

#include <gtest/gtest.h>

namespace {

// Letters 10 wide, dots 2 wide.
float medida(const QString &s)
{
    float w = 0;
    for (QChar c : s)
        w += c == QLatin1Char('.') ? 2.0f : 10.0f;
    return w;
}

struct TableCase {
    const char *texto;
    float ancho;
    const char *esperado;
};

class RecortaTextoTable : public ::testing::TestWithParam<TableCase> {};

TEST_P(RecortaTextoTable, Shortens)
{
    const TableCase &c = GetParam();
    EXPECT_EQ(RecortaTexto(medida, QString::fromUtf8(c.texto), c.ancho), QString::fromUtf8(c.esperado))
        << c.texto << " in " << c.ancho;
}

INSTANTIATE_TEST_SUITE_P(
    Casos, RecortaTextoTable,
    ::testing::Values(TableCase{"abc", 30, "abc"},           // fits exactly: less-or-equal
                      TableCase{"abcdef", 60, "abcdef"},
                      TableCase{"abcdef", 59.5f, "abcde..."}, // 56
                      TableCase{"abcdef", 45, "abc..."},      // abcd... is 46
                      TableCase{"abcdef", 26, "ab..."},       // the shortest head with "..."
                      TableCase{"abcdef", 25.9f, "ab."},      // falls back to a single "."
                      TableCase{"abcdef", 15, "a."},
                      TableCase{"abcdef", 11.9f, ""},
                      TableCase{"ab", 15, "a."},              // too short for "...": straight to "."
                      TableCase{"ab", 20, "ab"},
                      TableCase{"a", 5, ""},
                      TableCase{"a", 12, "a"},
                      TableCase{"a", 9, ""},
                      TableCase{"", 0, ""}));

TEST(RecortaTexto, ALongTextIsShortenedWithFewMeasurements)
{
    // A settings line of thousands of characters reaches the status bar: shortening it
    // must not measure every prefix.
    const QString s(5000, QLatin1Char('x'));
    int calls = 0;
    auto counting = [&](const QString &t) {
        ++calls;
        return medida(t);
    };
    EXPECT_EQ(RecortaTexto(counting, s, 10 * 40 + 6), QString(40, QLatin1Char('x')) + QStringLiteral("..."));
    EXPECT_LE(calls, 20);
}

TEST(RecortaTexto, NeverSplitsASurrogatePair)
{
    // "ab", one character outside the basic plane, "cd". The measure counts characters,
    // and a lone half of a pair as nothing (as a font would not draw it), so a cut inside
    // the pair would look like a fit.
    const QString s = QStringLiteral("ab") + QString::fromUcs4(U"\U0001F600") + QStringLiteral("cd");
    auto perChar = [](const QString &t) {
        float w = 0;
        for (qsizetype i = 0; i < t.size(); ++i) {
            if (t.at(i).isHighSurrogate() && i + 1 < t.size() && t.at(i + 1).isLowSurrogate()) {
                w += 10;
                ++i;
            } else if (!t.at(i).isSurrogate()) {
                w += t.at(i) == QLatin1Char('.') ? 2 : 10;
            }
        }
        return w;
    };
    EXPECT_EQ(RecortaTexto(perChar, s, 36), QStringLiteral("ab") + QString::fromUcs4(U"\U0001F600") + QStringLiteral("..."));
    EXPECT_EQ(RecortaTexto(perChar, s, 35), QStringLiteral("ab..."));
}

struct Meter {
    float TextWidth(const QString &s) const { return medida(s); }
};

TEST(RecortaTexto, AcceptsAnyObjectWithTextWidth)
{
    Meter m;
    EXPECT_EQ(RecortaTexto(m, QStringLiteral("abcdef"), 45), QStringLiteral("abc..."));
    EXPECT_EQ(RecortaTexto(&m, QStringLiteral("abcdef"), 45), QStringLiteral("abc..."));
    Meter *none = nullptr;
    EXPECT_EQ(RecortaTexto(none, QStringLiteral("abc"), 45), QString());
}

} // namespace
