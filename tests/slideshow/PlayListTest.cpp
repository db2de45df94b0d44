// The play list, its shuffle, the steps, the interval and a slide's display factor.
#include "slideshow/PlayList.h"

#include <gtest/gtest.h>

#include <QLocale>

#include <algorithm>
#include <cmath>
#include <random>
#include <set>

namespace {

std::vector<PlayListItem> Items(const char *checks, int selected)
{
    std::vector<PlayListItem> v;
    for (int i = 0; checks[i]; ++i)
        v.push_back({QString(QChar(u'a' + i)), checks[i] == 'x', i + 1 == selected});
    return v;
}

QString Joined(const std::vector<QString> &l)
{
    QString s;
    for (const QString &n : l)
        s += n;
    return s;
}

UniformSource Seeded(uint64_t seed)
{
    auto rng = std::make_shared<std::mt19937_64>(seed);
    return [rng] { return std::generate_canonical<double, 53>(*rng); };
}

TEST(PlayList, OrderFromTheSelectedCheckedItem)
{
    struct Case {
        const char *checks; // x checked, . not
        int selected;       // 1-based, 0 none
        const char *order;
    } cases[] = {
        {"xxxxx", 3, "cdeab"}, {"xxxxx", 0, "abcde"}, {"xx.xx", 3, "abde"}, // selected not checked: from the top
        {"x.x.x", 5, "eac"},   {".....", 2, ""},      {"", 0, ""},
        {"..x..", 1, "c"},     {"xxxxx", 1, "abcde"}, {"xxxxx", 5, "eabcd"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Joined(BuildPlayList(Items(c.checks, c.selected), false, UniformSource())),
                  QString::fromLatin1(c.order))
            << c.checks << " " << c.selected;
}

TEST(PlayList, RandomIsAPermutationOfTheCheckedItemsWhateverIsSelected)
{
    const auto items = Items("xx.xxxx.xx", 4);
    std::set<QString> orders;
    for (uint64_t seed = 1; seed <= 20; ++seed) {
        std::vector<QString> l = BuildPlayList(items, true, Seeded(seed));
        orders.insert(Joined(l));
        std::sort(l.begin(), l.end());
        EXPECT_EQ(Joined(l), QStringLiteral("abdefgij")) << seed;
    }
    // Twenty seeds give more than a handful of orders, and the same seed the same one.
    EXPECT_GT(orders.size(), 15u);
    EXPECT_EQ(Joined(BuildPlayList(items, true, Seeded(7))), Joined(BuildPlayList(items, true, Seeded(7))));
}

TEST(PlayList, ShuffleDrawsTwiceTwentyOneTimesPerEntry)
{
    for (size_t n : {0u, 1u, 2u, 5u}) {
        std::vector<QString> l;
        for (size_t i = 0; i < n; ++i)
            l.push_back(QString::number(i));
        int draws = 0;
        ShufflePlayList(l, [&draws] {
            ++draws;
            return 0.5;
        });
        EXPECT_EQ(draws, int(n * 21 * 2)) << n;
    }
}

TEST(PlayList, SwapAttemptsOutOfRangeOrOnOnePlaceDoNothing)
{
    std::vector<QString> l = {"a", "b", "c"};
    // 1.0 would draw index 3, past the end; equal draws swap nothing.
    ShufflePlayList(l, [] { return 1.0; });
    EXPECT_EQ(Joined(l), QStringLiteral("abc"));
    ShufflePlayList(l, [] { return 0.4; });
    EXPECT_EQ(Joined(l), QStringLiteral("abc"));
    // 0 and then 0.9: entries 0 and 2 change places, 63 times.
    bool primero = true;
    ShufflePlayList(l, [&primero] {
        const double r = primero ? 0.0 : 0.9;
        primero = !primero;
        return r;
    });
    EXPECT_EQ(Joined(l), QStringLiteral("cba"));
    std::vector<QString> uno = {"a"};
    ShufflePlayList(uno, Seeded(3));
    EXPECT_EQ(Joined(uno), QStringLiteral("a"));
}

TEST(PlayList, ShowRandomReseedsBeforeEveryShuffle)
{
    uint64_t next = 40;
    ShowRandom::setSeedSource([&next] { return next++; });
    ShowRandom r;
    const double a = r.Reseeded()();
    const double b = r.Reseeded()();
    next = 40;
    EXPECT_EQ(r.Reseeded()(), a);
    EXPECT_NE(a, b);
    ShowRandom::setSeedSource(nullptr);
    const UniformSource u = r.Reseeded();
    for (int i = 0; i < 100; ++i) {
        const double x = u();
        EXPECT_GE(x, 0.0);
        EXPECT_LE(x, 1.0);
    }
}

TEST(PlayList, EachIntervalTakesExactlyItsTenthsOfTicks)
{
    for (const char *typed : {"0.1", "0.3", "0.7", "1", "1.1", "2.7", "10", "59.9", "600", "9999.9"}) {
        const double intervalo = PlayerInterval(QString::fromLatin1(typed));
        double tiempo = 0;
        int64_t ticks = 0;
        while (!CountTick(tiempo, intervalo) && ticks < 200000)
            ++ticks;
        EXPECT_EQ(ticks + 1, std::llround(intervalo * 10)) << typed;
        EXPECT_DOUBLE_EQ(tiempo, intervalo) << typed;
    }
}

TEST(PlayList, Steps)
{
    using K = ShowStep;
    struct Case {
        int32_t current, count;
        bool back, random, repeat;
        ShowStep::Kind kind;
        int32_t index;
    } cases[] = {
        {0, 5, true, false, false, K::Nothing, 0}, // first entry, back: nothing without Repeat
        {0, 5, true, true, true, K::Nothing, 0},   // ... and with Random
        {0, 5, true, false, true, K::Show, 4},     // Repeat without Random: the last one
        {3, 5, true, true, false, K::Show, 2},
        {0, 5, false, false, false, K::Show, 1},
        {4, 5, false, false, false, K::End, 0},   // past the last without Repeat
        {4, 5, false, true, true, K::NewPass, 0}, // with Repeat: a new pass from the first
        {4, 5, false, false, true, K::NewPass, 0},
        {0, 1, false, false, true, K::NewPass, 0},
        {0, 0, false, false, false, K::End, 0},   // an empty list ends at the first step
        {0, 0, true, false, true, K::Show, -1},   // ... and back shows nothing there
    };
    for (const Case &c : cases) {
        const ShowStep s = StepFrom(c.current, c.count, c.back, c.random, c.repeat);
        EXPECT_EQ(s.kind, c.kind) << c.current << "/" << c.count << " back " << c.back;
        if (s.kind == K::Show) {
            EXPECT_EQ(s.index, c.index) << c.current << "/" << c.count << " back " << c.back;
        }
    }
}

TEST(PlayList, Intervals)
{
    const QLocale antes;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    struct Case {
        const char *text;
        std::optional<double> accepted;
        double player;
    } cases[] = {
        {"2.25", 2.3, 2.3},   {"2.24", 2.2, 2.2},         {"0.05", 0.1, 0.1},  {"0.04", std::nullopt, 0.1},
        {"", std::nullopt, 0.1}, {"abc", std::nullopt, 0.1}, {"10000", std::nullopt, 9999.9},
        {"9999.94", 9999.9, 9999.9}, {"9999.95", std::nullopt, 9999.9}, {"3", 3, 3}, {"-1", std::nullopt, 0.1},
    };
    for (const Case &c : cases) {
        const auto a = AcceptedInterval(QString::fromLatin1(c.text));
        EXPECT_EQ(a.has_value(), c.accepted.has_value()) << c.text;
        if (a && c.accepted) {
            EXPECT_DOUBLE_EQ(*a, *c.accepted) << c.text;
        }
        EXPECT_DOUBLE_EQ(PlayerInterval(QString::fromLatin1(c.text)), c.player) << c.text;
    }
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_DOUBLE_EQ(AcceptedInterval(QStringLiteral("2,25")).value_or(0), 2.3);
    QLocale::setDefault(antes);
    EXPECT_DOUBLE_EQ(RoundToTenths(2.75), 2.8);
    EXPECT_DOUBLE_EQ(RoundToTenths(-0.05), 0);
    EXPECT_DOUBLE_EQ(RoundToTenths(-0.06), -0.1);
}

TEST(PlayList, SlideZoom)
{
    const float W = 12000, H = 9000; // an 800 x 600 box
    struct Case {
        float w0, h0;
        bool fit;
        float z;
    } cases[] = {
        {1500, 750, false, 1},        // smaller: natural size
        {12000, 6000, false, 1},      // exactly as wide and not taller
        {24000, 9000, false, 0.5f},   // wider: the smaller ratio
        {12000, 18000, false, 0.5f},  // taller
        {1500, 750, true, 8},         // fit on: enlarged until one side touches
        {600, 600, true, 10},         // at most ten times
        {300000, 750, false, 0.1f},   // more than ten times too wide: 10 %
        {0, 750, true, 1},            // a size of 0 in the Tag
        {1500, 0, false, 1},
        {24000, 18000, true, 0.5f},
    };
    for (const Case &c : cases)
        EXPECT_FLOAT_EQ(SlideZoom(c.w0, c.h0, W, H, c.fit), c.z) << c.w0 << "x" << c.h0 << " fit " << c.fit;
    EXPECT_FLOAT_EQ(SlideZoom(1500, 750, 0, 0, false), 0.1f); // a box of nothing
}

TEST(PlayList, CentredStart)
{
    EXPECT_FLOAT_EQ(CentredStart(12000, 1500), 5250);
    EXPECT_FLOAT_EQ(CentredStart(12000, 12000), 0);
    EXPECT_FLOAT_EQ(CentredStart(12000, 30000), 0); // larger: from the edge, cut on the far side
    EXPECT_FLOAT_EQ(CentredStart(9000, 8999), 0.5f);
}

} // namespace
