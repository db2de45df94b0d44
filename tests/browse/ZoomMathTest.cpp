/*
 * Checks the zoom arithmetic as pure functions, without a window: fitting an image or a selection
 * to a pane, stepping the zoom, and scaling a length. Results are whole percentages from 10 to
 * 1000, cut and not rounded. The tables hold pixels and the calls convert them to twips, while
 * some edge cases pass twips directly.
 */
#include "browse/ZoomMath.h"

#include <gtest/gtest.h>

namespace {

constexpr float kT = 15; // twips per pixel at 96 DPI

struct FitCase {
    float paneWpx, paneHpx, imageWpx, imageHpx;
    int32_t zoom;
};

TEST(FitZoom, PaneAgainstNaturalSize)
{
    // First row: 600/200 is 3 and 600/100 is 6, so the width decides and the zoom is 300.
    const FitCase cases[] = {
        {600, 600, 200, 100, 300},   // the smaller ratio wins
        {600, 400, 16, 16, 1000},    // 2500 % capped
        {600, 400, 6000, 4000, 10},  // exactly 10 %
        {600, 400, 9000, 3000, 10},  // 6 % raised to the minimum
        {600, 400, 600, 400, 100},   // exact fit
        {600, 400, 601, 400, 99},    // cut toward minus infinity, never rounded up
        {750, 500, 1000, 1000, 50},
        {1000, 750, 100, 50, 1000},
        {0, 400, 100, 100, 10},      // a collapsed pane gives the minimum
    };
    for (const auto &c : cases)
        EXPECT_EQ(FitZoom(c.paneWpx * kT, c.paneHpx * kT, c.imageWpx * kT, c.imageHpx * kT), c.zoom)
            << c.paneWpx << "x" << c.paneHpx << " " << c.imageWpx << "x" << c.imageHpx;
}

TEST(FitZoom, ImageWithoutSizeFitsAtNaturalSize)
{
    // A zero, negative or NaN size gives 100. NaN needs care because it fails ordered comparisons,
    // so a plain "<= 0" test would let it through to the division.
    EXPECT_EQ(FitZoom(9000, 6000, 0, 1500), 100);
    EXPECT_EQ(FitZoom(9000, 6000, 1500, 0), 100);
    EXPECT_EQ(FitZoom(9000, 6000, -15, 1500), 100);
    EXPECT_EQ(FitZoom(9000, 6000, std::numeric_limits<float>::quiet_NaN(), 1500), 100);
    EXPECT_EQ(FitZoom(std::numeric_limits<float>::quiet_NaN(), 6000, 1500, 1500), 100);
}

TEST(FitZoom, RatiosAreSingles)
{
    // 1/3 as a Single times 100 is 33.333332, cut to 33.
    EXPECT_EQ(FitZoom(100 * kT, 100 * kT, 300 * kT, 300 * kT), 33);
    // 0.29 as a Single times 100 is 28.999998 in double but 29 as a Single.
    EXPECT_EQ(FitPercentage(29, 100, 100, 100), 29);
    // 0.57 as a Single is slightly low: the product is 56.9999993 in double, which would be cut to
    // 56, but it rounds to 57 as a Single.
    EXPECT_EQ(FitPercentage(57, 100, 100, 100), 57);
}

struct SelCase {
    float paneWpx, paneHpx, selWpx, selHpx;
    int32_t zoom;
};

TEST(SelectionZoom, KeepsTwoBarThicknessesFree)
{
    const float bar = 255; // 17 px
    // Each direction loses two bars, 2 x 17 = 34 pixels, so the 634 x 434 pane leaves 600 x 400
    // for the selection.
    const SelCase cases[] = {
        {634, 434, 60, 40, 1000},   // (634-34)/60 = 10 -> 1000 %
        {634, 434, 1, 1, 1000},     // a tiny selection is capped
        {634, 434, 300, 100, 200},  // 600/300 = 2, 400/100 = 4
        {634, 434, 600, 400, 100},
        {634, 434, 6000, 4000, 10},
        {634, 434, 601, 400, 99},
    };
    for (const auto &c : cases)
        EXPECT_EQ(SelectionZoom(c.paneWpx * kT, c.paneHpx * kT, bar, bar, 8000 * kT, 6000 * kT,
                                c.selWpx * kT, c.selHpx * kT),
                  c.zoom)
            << c.selWpx << "x" << c.selHpx;
}

TEST(SelectionZoom, NothingToZoomToGives100)
{
    // An image side of zero, or a selection side that is zero or negative, falls back to 100
    // before any ratio matters.
    EXPECT_EQ(SelectionZoom(9000, 6000, 255, 255, 0, 1500, 150, 150), 100);
    EXPECT_EQ(SelectionZoom(9000, 6000, 255, 255, 1500, 1500, 0, 150), 100);
    EXPECT_EQ(SelectionZoom(9000, 6000, 255, 255, 1500, 1500, 150, -15), 100);
}

TEST(ZoomSteps, TwentyPointsClampedAtBothEnds)
{
    struct Step {
        int32_t from;
        std::optional<int32_t> in, out;
    };
    // A step that would pass a limit lands on it: 985 + 20 becomes 1000 and 25 - 20 becomes 10. An
    // empty result means the zoom is already at that limit.
    const Step steps[] = {
        {990, 1000, 970}, {1000, std::nullopt, 980}, {985, 1000, 965},
        {25, 45, 10},     {10, 30, std::nullopt},    {11, 31, 10},
        {37, 57, 17},     {57, 77, 37},              {33, 53, 13},
        {100, 120, 80},
    };
    for (const auto &s : steps) {
        EXPECT_EQ(ZoomInStep(s.from), s.in) << s.from;
        EXPECT_EQ(ZoomOutStep(s.from), s.out) << s.from;
    }
}

TEST(ZoomSteps, WalkFromFitToTheTopAndBack)
{
    int32_t z = 37;
    int steps = 0;
    // The loop relies on the empty result at 1000 to end; a repeated 1000 would keep it running.
    // From 37, 48 steps reach 997 and the 49th is clamped.
    while (auto next = ZoomInStep(z)) {
        z = *next;
        ++steps;
    }
    EXPECT_EQ(z, 1000);
    EXPECT_EQ(steps, 49); // 37, 57, ... 977, then 1000
    while (auto next = ZoomOutStep(z))
        z = *next;
    EXPECT_EQ(z, 10);
}

TEST(ZoomedLength, NaturalTimesZoom)
{
    // The length is a float, so 15 twips at 10 % stay 1.5 and are not cut to 1.
    EXPECT_FLOAT_EQ(ZoomedLength(1500, 100), 1500);
    EXPECT_FLOAT_EQ(ZoomedLength(1500, 37), 555);
    EXPECT_FLOAT_EQ(ZoomedLength(90000, 1000), 900000);
    EXPECT_FLOAT_EQ(ZoomedLength(15, 10), 1.5f);
}

} // namespace
