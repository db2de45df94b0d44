/*
 * Runs the main window's layout arithmetic on plain numbers, without creating a window. A table of
 * client sizes, bar flags and view modes goes through computeMainLayout, and the pane flags and
 * rectangles that come back are compared with the figures in the same row. The remaining tests
 * call the centring, splitter and whole-pixel functions directly. Lengths are in twips, 15 to a
 * pixel, and a size that would turn negative is expected as 0.
 */
#include "shell/MainLayout.h"
#include "tests/support/CaseNames.h"

#include <gtest/gtest.h>

#include <cctype>
#include <optional>
#include <string>

namespace {

struct LayoutCase {
    const char *name;
    float clientW, clientH;
    bool toolbar, status;
    // In the rows below, view 0 is the image alone, 1 the list beside the image and 2 the
    // thumbnails. View 1 shows the list with fileMode 2, a folder; with 0 or 1 the image takes the
    // full width.
    int32_t view, fileMode;
    float listWidth;
    bool list, image, thumbs;
    // Left, top, width, height. With both bars, a client 6000 high leaves a pane 6000 - 390 - 315
    // = 5295. The splitter starts one 15 twip strip higher and ends one lower, hence 375 and 5325,
    // and the image begins after it at 1950 + 90 = 2040.
    PaneRect listRect, splitterRect, imageRect, thumbsRect;
};

// 15 twips a pixel: toolbar area 390, line strip 15, status bar 315, splitter 90.
const LayoutCase kCases[] = {
    {"image view, both bars", 9000, 6000, true, true, 0, 2, 1950, false, true, false,
     {}, {}, {0, 390, 9000, 5295}, {}},
    {"image view, no toolbar", 9000, 6000, false, true, 0, 1, 1950, false, true, false,
     {}, {}, {0, 15, 9000, 5670}, {}},
    {"image view, no status bar", 9000, 6000, true, false, 0, 1, 1950, false, true, false,
     {}, {}, {0, 390, 9000, 5610}, {}},
    {"image view, no bars", 9000, 6000, false, false, 0, 0, 1950, false, true, false,
     {}, {}, {0, 15, 9000, 5985}, {}},
    {"list and image, folder", 9000, 6000, true, true, 1, 2, 1950, true, true, false,
     {0, 390, 1950, 5295}, {1950, 375, 90, 5325}, {2040, 390, 6960, 5295}, {}},
    {"list and image, folder, no bars", 9000, 6000, false, false, 1, 2, 450, true, true,
     false, {0, 15, 450, 5985}, {450, 0, 90, 6015}, {540, 15, 8460, 5985}, {}},
    {"list and image, single file lays out as image view", 9000, 6000, true, true, 1, 1, 1950,
     false, true, false, {}, {}, {0, 390, 9000, 5295}, {}},
    {"list and image, nothing open", 9000, 6000, true, true, 1, 0, 1950, false, true, false,
     {}, {}, {0, 390, 9000, 5295}, {}},
    {"list and image, client narrower than the list", 1500, 6000, true, true, 1, 2, 1950,
     true, true, false, {0, 390, 1950, 5295}, {1950, 375, 90, 5325}, {2040, 390, 0, 5295}, {}},
    {"thumbnails, both bars", 9000, 6000, true, true, 2, 2, 1950, false, false, true,
     {}, {}, {}, {0, 390, 9000, 5295}},
    {"thumbnails, no bars", 9000, 6000, false, false, 2, 2, 1950, false, false, true,
     {}, {}, {}, {0, 15, 9000, 5985}},
    {"client lower than the bars", 9000, 600, true, true, 0, 1, 1950, false, true, false,
     {}, {}, {0, 390, 9000, 0}, {}},
    {"client lower than the bars, list view", 9000, 300, true, true, 1, 2, 1950, true, true,
     false, {0, 390, 1950, 0}, {1950, 375, 90, 30}, {2040, 390, 6960, 0}, {}},
};

class MainLayoutTable : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(MainLayoutTable, PlacesThePanes)
{
    const LayoutCase &c = GetParam();
    MainLayoutInput in;
    in.clientWidth = c.clientW;
    in.clientHeight = c.clientH;
    in.toolbarVisible = c.toolbar;
    in.statusBarVisible = c.status;
    in.viewMode = c.view;
    in.fileMode = c.fileMode;
    in.listWidth = c.listWidth;
    const MainLayout out = computeMainLayout(in);
    EXPECT_TRUE(out.panesPlaced);
    EXPECT_EQ(out.listVisible, c.list);
    EXPECT_EQ(out.imagePane, c.image);
    EXPECT_EQ(out.thumbnailsPane, c.thumbs);
    // A rectangle is compared if the row expects its pane to show; the {} entries of hidden panes
    // fill the column and check nothing.
    if (c.list) {
        EXPECT_EQ(out.list, c.listRect);
        EXPECT_EQ(out.splitter, c.splitterRect);
    }
    if (c.image) {
        EXPECT_EQ(out.image, c.imageRect);
    }
    if (c.thumbs) {
        EXPECT_EQ(out.thumbnails, c.thumbsRect);
    }
}

INSTANTIATE_TEST_SUITE_P(Views, MainLayoutTable, ::testing::ValuesIn(kCases),
                         zt::CaseName());

TEST(MainLayout, UnknownViewTouchesNoPane)
{
    MainLayoutInput in;
    in.clientWidth = 9000;
    in.clientHeight = 6000;
    // 7 lies outside the modes 0 to 2 used in the table, so the result must report that nothing
    // was placed.
    in.viewMode = 7;
    const MainLayout out = computeMainLayout(in);
    EXPECT_FALSE(out.panesPlaced);
    EXPECT_FALSE(out.imagePane);
    EXPECT_FALSE(out.thumbnailsPane);
    EXPECT_FALSE(out.listVisible);
}

struct CentreCase {
    float aw, ah, iw, ih;
    bool keep, hsc, vsc;
    // Empty means the axis gets no new position, expected where keep is set and that axis has its
    // scroll bar. Otherwise the image is centred, (6000 - 3000) / 2 = 1500, or put at 0 when it is
    // larger than the pane.
    std::optional<float> x, y;
};

const CentreCase kCentre[] = {
    {6000, 4000, 3000, 2000, false, false, false, 1500.0f, 1000.0f},
    {6000, 4000, 9000, 8000, false, true, true, 0.0f, 0.0f},       // larger than the pane
    {6000, 4000, 9000, 8000, true, true, true, std::nullopt, std::nullopt},
    {6000, 4000, 3000, 8000, true, false, true, 1500.0f, std::nullopt}, // vertical bar only
    {6000, 4000, 9000, 2000, true, true, false, std::nullopt, 1000.0f}, // horizontal bar only
    {6000, 4000, 3000, 2000, true, false, false, 1500.0f, 1000.0f},
};

TEST(MainLayout, CentresTheImageOnAxesWithoutAKeptScrollPosition)
{
    for (const CentreCase &c : kCentre) {
        const ImagePlacement p = centreImage(c.aw, c.ah, c.iw, c.ih, c.keep, c.hsc, c.vsc);
        EXPECT_EQ(p.left, c.x);
        EXPECT_EQ(p.top, c.y);
    }
}

TEST(MainLayout, ThumbnailsCanvasIsCentredAndNeverLeftOfZero)
{
    // (9000 - 7000) / 2 = 1000, while (6000 - 7000) / 2 = -500 is raised to 0.
    EXPECT_FLOAT_EQ(centreThumbnailsCanvas(9000, 7000), 1000);
    EXPECT_FLOAT_EQ(centreThumbnailsCanvas(6000, 7000), 0);
}

struct SplitterCase {
    float start, cursorStart, cursorEnd, expected;
};

const SplitterCase kSplitter[] = {
    {1950, 3000, 4500, 3450},    // 100 px further right
    {1950, 3000, 1500, 450},     // down to exactly 30 px
    {1950, 3000, 1200, 450},     // dragged to 10 px: 30 px
    {1950, 3000, 10500, 5400},   // dragged to 500 px: 360 px
    {1950, 3000, 6450, 5400},    // exactly 360 px
    {1950, 3000, 3007, 1957},    // not snapped to whole pixels
};

TEST(MainLayout, SplitterWidthIsTheCursorTravelWithin30To360Pixels)
{
    // The width is start + cursorEnd - cursorStart, held between 30 * 15 = 450 and 360 * 15 =
    // 5400: 1950 + 1200 - 3000 = 150 becomes 450.
    for (const SplitterCase &c : kSplitter)
        EXPECT_FLOAT_EQ(splitterListWidth(c.start, c.cursorStart, c.cursorEnd, 15), c.expected)
            << c.cursorEnd;
}

TEST(MainLayout, SameWholePixelComparesRoundedPixels)
{
    // The fraction is dropped, not rounded to the nearest pixel: 1964 / 15 is 130.9 and still
    // counts as 130.
    EXPECT_TRUE(sameWholePixel(1950, 1957, 15));  // 130 px both
    EXPECT_TRUE(sameWholePixel(1950, 1964, 15));
    EXPECT_FALSE(sameWholePixel(1950, 1965, 15)); // 131 px
    EXPECT_FALSE(sameWholePixel(1950, 1935, 15)); // 129 px
}

} // namespace
