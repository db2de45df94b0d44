#include "browse/PaneScrollBars.h"

#include <gtest/gtest.h>

namespace {

constexpr float kT = 15;
constexpr float kBar = 255; // 17 px

PaneBarsInput Pane(float paneWpx, float paneHpx, float imageWpx, float imageHpx)
{
    PaneBarsInput in;
    in.paneWidth = paneWpx * kT;
    in.paneHeight = paneHpx * kT;
    in.imageWidth = imageWpx * kT;
    in.imageHeight = imageHpx * kT;
    return in;
}

TEST(PlanImagePaneBars, WhichBarsAreShown)
{
    struct Case {
        float pw, ph, iw, ih;
        bool any, h, v;
    };
    const Case cases[] = {
        {600, 500, 600, 500, false, false, false}, // exactly as large: no bar
        {600, 500, 601, 400, true, true, false},   // one pixel wider
        {600, 500, 601, 484, true, true, true},    // 484 + 17 > 500: forced
        {600, 500, 601, 483, true, true, false},   // 483 + 17 = 500: not forced
        {600, 500, 584, 501, true, true, true},    // 584 + 17 > 600: forced
        {600, 500, 583, 501, true, false, true},
        {800, 700, 800, 700, false, false, false},
        {600, 500, 800, 700, true, true, true},
        {33, 500, 5000, 5000, false, false, false}, // narrower than two bars
        {600, 33, 5000, 5000, false, false, false}, // lower than two bars
        {34, 34, 5000, 5000, true, true, true},
    };
    for (const auto &c : cases) {
        const PaneBars b = PlanImagePaneBars(Pane(c.pw, c.ph, c.iw, c.ih));
        EXPECT_EQ(b.anyBar, c.any) << c.pw << "x" << c.ph << " " << c.iw << "x" << c.ih;
        EXPECT_EQ(b.h.shown, c.h) << c.pw << "x" << c.ph << " " << c.iw << "x" << c.ih;
        EXPECT_EQ(b.v.shown, c.v) << c.pw << "x" << c.ph << " " << c.iw << "x" << c.ih;
        EXPECT_EQ(b.corner, c.h && c.v);
    }
}

TEST(PlanImagePaneBars, NoImageNoBars)
{
    PaneBarsInput in = Pane(600, 500, 5000, 5000);
    in.hasImage = false;
    const PaneBars b = PlanImagePaneBars(in);
    EXPECT_FALSE(b.anyBar);
    EXPECT_FALSE(b.h.shown);
    EXPECT_FALSE(b.v.shown);
    EXPECT_FALSE(b.corner);
}

TEST(PlanImagePaneBars, GeometryAndRanges)
{
    const PaneBars b = PlanImagePaneBars(Pane(600, 500, 800, 700));
    EXPECT_EQ(b.h.max, 217); // 800 - (600 - 17)
    EXPECT_EQ(b.v.max, 217); // 700 - (500 - 17)
    EXPECT_EQ(b.h.rect, (BarRect{0, 500 * kT - kBar, 600 * kT - kBar, kBar}));
    EXPECT_EQ(b.v.rect, (BarRect{600 * kT - kBar, 0, kBar, 500 * kT - kBar}));
    EXPECT_EQ(b.cornerRect, (BarRect{600 * kT - kBar, 500 * kT - kBar, kBar, kBar}));
    EXPECT_EQ(b.h.value, 0);
    EXPECT_EQ(b.v.value, 0);

    const PaneBars one = PlanImagePaneBars(Pane(600, 500, 700, 300));
    EXPECT_EQ(one.h.rect, (BarRect{0, 500 * kT - kBar, 600 * kT, kBar}));
    EXPECT_EQ(one.h.max, 100);
}

TEST(PlanImagePaneBars, RangesBeyondSixteenBits)
{
    // 6000 x 4000 pixels at 1000 %: the far corner stays reachable.
    const PaneBars b = PlanImagePaneBars(Pane(1000, 700, 60000, 40000));
    EXPECT_EQ(b.h.max, 60000 - (1000 - 17));
    EXPECT_EQ(b.v.max, 40000 - (700 - 17));
}

TEST(BarMax, RoundsBothOperandsThenTruncates)
{
    EXPECT_EQ(BarMax(3255, 0, 15), 217);
    EXPECT_EQ(BarMax(9007.5f, 9000, 15), 0);  // 7.5 rounds to 8, 8 \ 15 = 0
    EXPECT_EQ(BarMax(9022.5f, 9000, 15), 1);  // 22.5 rounds to 22... 22 \ 15 = 1
    EXPECT_EQ(BarMax(9029, 9000, 15), 1);     // 29 \ 15 truncates
    EXPECT_EQ(BarMax(9030, 9000, 15), 2);
    EXPECT_EQ(BarMax(9030, 9000, 0.4f), 0);   // no whole twips per pixel: no range
    EXPECT_EQ(BarMax(100, 9000, 15), 0);      // never negative
    EXPECT_EQ(BarMax(std::numeric_limits<float>::quiet_NaN(), 9000, 15), 0);
}

TEST(RelativePosition, ValueOverMax)
{
    EXPECT_DOUBLE_EQ(RelativePosition({true, 50, 200}), 0.25);
    EXPECT_DOUBLE_EQ(RelativePosition({true, 200, 200}), 1.0);
    EXPECT_DOUBLE_EQ(RelativePosition({false, 50, 200}), 0.5); // hidden: the middle
    EXPECT_DOUBLE_EQ(RelativePosition({true, 0, 0}), 0.0);     // no range: the start
    EXPECT_DOUBLE_EQ(RelativePosition({true, 300, 200}), 1.0);
    EXPECT_DOUBLE_EQ(RelativePosition({true, -5, 200}), 0.0);
}

TEST(PlanImagePaneBars, KeepRelativeRoundsHalvesToEven)
{
    struct Case {
        BarBefore before;
        float imageWpx;
        int32_t max, value;
    };
    // The pane is 600 x 500 with both bars: visible width 583 px.
    const Case cases[] = {
        {{true, 1, 2}, 588, 5, 2},    // 5 x 0.5 = 2.5 -> 2
        {{true, 1, 2}, 590, 7, 4},    // 7 x 0.5 = 3.5 -> 4
        {{true, 217, 217}, 1000, 417, 417}, // fully right stays fully right
        {{true, 0, 217}, 1000, 417, 0},
        {{false, 0, 0}, 1000, 417, 208},    // was hidden: the middle, 208.5 -> 208
        {{false, 0, 0}, 1002, 419, 210},    // 209.5 -> 210
        {{true, 7, 0}, 1000, 417, 0},       // Max 0 before: no division, the start
    };
    for (const auto &c : cases) {
        PaneBarsInput in = Pane(600, 500, c.imageWpx, 2000);
        in.position = BarPosition::KeepRelative;
        in.h = c.before;
        const PaneBars b = PlanImagePaneBars(in);
        ASSERT_TRUE(b.h.shown);
        EXPECT_EQ(b.h.max, c.max) << c.imageWpx;
        EXPECT_EQ(b.h.value, c.value) << c.imageWpx;
    }
}

TEST(PlanImagePaneBars, StartPolicyIgnoresEarlierPosition)
{
    PaneBarsInput in = Pane(600, 500, 1000, 1000);
    in.h = {true, 100, 200};
    in.v = {true, 100, 200};
    const PaneBars b = PlanImagePaneBars(in);
    EXPECT_EQ(b.h.value, 0);
    EXPECT_EQ(b.v.value, 0);
}

TEST(PlanImagePaneBars, CentreSelectionBringsCentreToTheMiddle)
{
    // 2000 x 2000 image at 200 %: 4000 px shown in a 600 x 500 pane (583 x 483 visible).
    PaneBarsInput in = Pane(600, 500, 4000, 4000);
    in.zoom = 200;
    in.position = BarPosition::CentreSelection;
    struct Case {
        float selXpx, selWpx;
        int32_t hValue, vValue;
    };
    const Case cases[] = {
        {1000, 100, 1809, 1859},            // centre at screen pixel 2100; halves 291.5, 241.5
        {0, 10, 0, 0},                      // left edge: clamped to Min
        {1990, 10, 4000 - 583, 4000 - 483}, // right edge: clamped to Max
    };
    for (const auto &c : cases) {
        in.selX = c.selXpx * kT;
        in.selW = c.selWpx * kT;
        in.selY = c.selXpx * kT;
        in.selH = c.selWpx * kT;
        const PaneBars b = PlanImagePaneBars(in);
        EXPECT_EQ(b.h.value, c.hValue) << c.selXpx;
        EXPECT_EQ(b.v.value, c.vValue) << c.selXpx;
    }
}

TEST(PlanImagePaneBars, CentredSelectionIsInTheMiddleOfTheView)
{
    PaneBarsInput in = Pane(600, 500, 6000, 6000);
    in.zoom = 1000;
    in.position = BarPosition::CentreSelection;
    in.selX = 300 * kT;
    in.selW = 20 * kT;
    in.selY = 200 * kT;
    in.selH = 20 * kT;
    const PaneBars b = PlanImagePaneBars(in);
    // The selection's centre, in screen pixels, lands within a pixel of the visible middle.
    EXPECT_NEAR(3100 - b.h.value, 583 / 2.0, 1.0);
    EXPECT_NEAR(2100 - b.v.value, 483 / 2.0, 1.0);
}

TEST(PlanFullScreenBars, AlwaysStartAtZero)
{
    PaneBarsInput in = Pane(1000, 750, 12000, 300);
    in.position = BarPosition::KeepRelative;
    in.h = {true, 500, 1000};
    const PaneBars b = PlanFullScreenBars(in);
    ASSERT_TRUE(b.h.shown);
    EXPECT_FALSE(b.v.shown);
    EXPECT_EQ(b.h.max, 11000);
    EXPECT_EQ(b.h.value, 0);
}

TEST(ScrollOffset, MinusValueTimesTwipsPerPixel)
{
    EXPECT_FLOAT_EQ(ScrollOffset(0, 15), 0);
    EXPECT_FLOAT_EQ(ScrollOffset(217, 15), -3255);
    EXPECT_FLOAT_EQ(ScrollOffset(59017, 15), -885255);
}

TEST(AutoScrollValue, OnlyPastAnEdge)
{
    // Horizontal bar 583 px wide (8745 twips), value 100 (first visible column 1500 twips).
    const float len = 583 * kT;
    struct Case {
        float pointer, selStart, selLength;
        int32_t value;
    };
    const Case cases[] = {
        {-30, 900, 3000, 60},            // left of the pane, edge hidden: edge to column 0
        {-30, 1500, 3000, -1},           // left edge already visible
        {100 * kT, 900, 3000, -1},       // pointer inside: nothing
        {582 * kT, 900, 20000, -1},      // on the last visible column: inside
        {583 * kT, 1500, 12000, 317},    // right of the pane: last column (13485) to the right
        {583 * kT, 1500, 8745, -1},      // last column exactly the last visible one
        {600 * kT, 1500, 900000, 500},   // clamped to Max
        {-30, -3000, 3000, 0},           // clamped to Min
    };
    for (const auto &c : cases)
        EXPECT_EQ(AutoScrollValue(c.pointer, 100, 0, 500, len, c.selStart, c.selLength, kT), c.value)
            << c.pointer << " " << c.selStart << " " << c.selLength;
}

} // namespace
