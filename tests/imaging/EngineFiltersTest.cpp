/*
 * Checks the picture filters of img::Engine in three ways. Lists of named operations go to shared
 * checks for no change, refusal, areas and tiny pictures. Small hand-made pictures, mostly one dot
 * on a plain background, have results that can be worked out on paper and are compared pixel by
 * pixel. Last, filters run on a picture large enough for several bands and are compared with slow
 * references that compute one colour of one pixel at a time. Engines are made afresh from a source
 * picture, so no result feeds the next run.
 */
#include "imaging/Engine.h"
#include "tests/imaging/EngineImages.h"
#include "tests/imaging/OperationChecks.h"

#include <QImage>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {

using test::AlphaDifferences;
using test::Differences;
using test::EngineWith;
using test::Flat;
using test::Grainy;

using test::Op;

// The dialogs' start values, and values that also mean "no change".
const std::vector<Op>& StartValues()
{
    // Each value leaves a filter nothing to do: a weight of 0, blocks of one pixel, a speed of 0
    // in both directions, or a noise intensity whose largest step, intensity - 1, is 0.
    static const std::vector<Op> ops = {
        {"Blend 0", [](img::Engine& e) { return e.blend(0); }},
        {"Mosaic 1", [](img::Engine& e) { return e.mosaic(1); }},
        {"MotionBlur 1 0 0", [](img::Engine& e) { return e.motionBlur(1, 0, 0); }},
        {"MotionBlur 25 0 0", [](img::Engine& e) { return e.motionBlur(25, 0, 0); }},
        {"AddNoise 1 1", [](img::Engine& e) { return e.addNoise(1, 1); }},
        {"AddNoise 20 1", [](img::Engine& e) { return e.addNoise(20, 1); }},
        {"Sharpen 1", [](img::Engine& e) { return e.sharpen(1); }},
        {"Soften 1", [](img::Engine& e) { return e.soften(1); }},
    };
    return ops;
}

// Values inside the dialogs' ranges that change a grainy picture, the ends of the ranges among them.
const std::vector<Op>& ChangingValues()
{
    // The names matter beyond messages: the flat colour test leaves out entries by the prefix
    // "AddNoise", so a new noise entry has to start with it too.
    static const std::vector<Op> ops = {
        {"Blend 50", [](img::Engine& e) { return e.blend(50); }},
        {"Blend 100", [](img::Engine& e) { return e.blend(100); }},
        {"Blur", [](img::Engine& e) { return e.blur(); }},
        {"Diffuse", [](img::Engine& e) { return e.diffuse(); }},
        {"Dilate", [](img::Engine& e) { return e.dilate(); }},
        {"Erode", [](img::Engine& e) { return e.erode(); }},
        {"Median", [](img::Engine& e) { return e.median(); }},
        {"Mosaic 2", [](img::Engine& e) { return e.mosaic(2); }},
        {"Mosaic 63", [](img::Engine& e) { return e.mosaic(63); }},
        {"MotionBlur 1 1 0", [](img::Engine& e) { return e.motionBlur(1, 1, 0); }},
        {"MotionBlur 3 -2 0", [](img::Engine& e) { return e.motionBlur(3, -2, 0); }},
        {"MotionBlur 3 0 2", [](img::Engine& e) { return e.motionBlur(3, 0, 2); }},
        {"MotionBlur 3 2 -1", [](img::Engine& e) { return e.motionBlur(3, 2, -1); }},
        {"MotionBlur 25 10 10", [](img::Engine& e) { return e.motionBlur(25, 10, 10); }},
        {"MotionBlur 25 -10 0", [](img::Engine& e) { return e.motionBlur(25, -10, 0); }},
        {"MotionBlur 25 0 -10", [](img::Engine& e) { return e.motionBlur(25, 0, -10); }},
        {"AddNoise 10 40", [](img::Engine& e) { return e.addNoise(10, 40); }},
        {"AddNoise 1 128", [](img::Engine& e) { return e.addNoise(1, 128); }},
        {"AddNoise 20 128", [](img::Engine& e) { return e.addNoise(20, 128); }},
        {"AddNoise 20 2", [](img::Engine& e) { return e.addNoise(20, 2); }},
        {"Sharpen 2", [](img::Engine& e) { return e.sharpen(2); }},
        {"Sharpen 9", [](img::Engine& e) { return e.sharpen(9); }},
        {"Soften 2", [](img::Engine& e) { return e.soften(2); }},
        {"Soften 9", [](img::Engine& e) { return e.soften(9); }},
    };
    return ops;
}

// Values just past the ends of the ranges, with a few further out. Where a filter takes several
// arguments only one of them is out of range, so a refusal can be put down to that one. Mosaic has
// no entry for too large a block, since mosaic(1000) is accepted further down.
const std::vector<Op>& RefusedValues()
{
    static const std::vector<Op> ops = {
        {"Blend -1", [](img::Engine& e) { return e.blend(-1); }},
        {"Blend 101", [](img::Engine& e) { return e.blend(101); }},
        {"Mosaic 0", [](img::Engine& e) { return e.mosaic(0); }},
        {"Mosaic -5", [](img::Engine& e) { return e.mosaic(-5); }},
        {"MotionBlur 0 1 1", [](img::Engine& e) { return e.motionBlur(0, 1, 1); }},
        {"MotionBlur 26 1 1", [](img::Engine& e) { return e.motionBlur(26, 1, 1); }},
        {"MotionBlur 1 11 0", [](img::Engine& e) { return e.motionBlur(1, 11, 0); }},
        {"MotionBlur 1 0 -11", [](img::Engine& e) { return e.motionBlur(1, 0, -11); }},
        {"AddNoise 0 5", [](img::Engine& e) { return e.addNoise(0, 5); }},
        {"AddNoise 21 5", [](img::Engine& e) { return e.addNoise(21, 5); }},
        {"AddNoise 5 0", [](img::Engine& e) { return e.addNoise(5, 0); }},
        {"AddNoise 5 129", [](img::Engine& e) { return e.addNoise(5, 129); }},
        {"Sharpen 0", [](img::Engine& e) { return e.sharpen(0); }},
        {"Sharpen 10", [](img::Engine& e) { return e.sharpen(10); }},
        {"Soften 0", [](img::Engine& e) { return e.soften(0); }},
        {"Soften -32768", [](img::Engine& e) { return e.soften(-32768); }},
        {"Soften 10", [](img::Engine& e) { return e.soften(10); }},
    };
    return ops;
}

TEST(EngineFilters, StartValuesChangeNothing)
{
    // Grain and varying alpha make even a slight change show; a flat picture would hide most of
    // them.
    test::ExpectNoChange(StartValues(), Grainy(23, 17, 3, true));
}

// Neighbours are read clamped to the area: filtering an area is filtering that part alone.
TEST(EngineFilters, OnlyTheAreaChangesAsIfItWereThePictureAlone)
{
    // The area covers columns 5 to 25 of 40 and rows 4 to 18 of 31, so there is grain beyond each
    // of its edges. A filter that read past an edge would pick up that grain instead of repeating
    // the edge pixel.
    test::ExpectAreaAsAlone(ChangingValues(), Grainy(40, 31, 5, true), QRect(5, 4, 21, 15));
}

TEST(EngineFilters, EveryValueIsSaneOnTinyPicturesAndAreas)
{
    // Here the reach of a filter can exceed the picture: the blur reads two pixels to each side,
    // and a motion blur of 25 10 10 trails over 250.
    test::ExpectSaneOnTinyShapes(test::Joined(StartValues(), ChangingValues()));
}

TEST(EngineFilters, ValuesOutsideTheDialogsRangesAreRefusedAndChangeNothing)
{
    test::ExpectRefusals(RefusedValues(), ChangingValues());
}

// A mean with weights that add up to one, a minimum, a maximum and a median of equal values all
// give that value back, so a wrong weight sum or a rounding drift shows at once.
TEST(EngineFilters, AFlatColourStaysFlatUnderEveryFilterButNoise)
{
    const QImage flat = Flat(17, 11, qRgba(90, 140, 210, 200));
    for (const Op& op : ChangingValues()) {
        // rfind with position 0 can match only at the start, which makes this a test for the
        // prefix.
        if (op.name.rfind("AddNoise", 0) == 0)
            continue;
        img::Engine e = EngineWith(flat);
        ASSERT_TRUE(op.run(e)) << op.name;
        // Comparing whole pictures also covers the alpha of 200, which has to survive.
        EXPECT_EQ(e.image(), flat) << op.name;
    }
}

// A picture of black with one pixel of colour at (4, 4).
QImage Dot(QRgb dot, QRgb background = qRgb(0, 0, 0))
{
    // Four pixels lie on each side of the dot, so filters that reach one or two pixels give
    // results around it that clamping at the edges does not affect.
    QImage im = Flat(9, 9, background);
    im.setPixel(4, 4, dot);
    return im;
}

// The 5 x 5 weights are products of 1 4 6 4 1 along the row and down the column, 256 in total. The
// centre gets 6 x 6 = 36, the pixel beside it 4 x 6 = 24, the diagonal one 4 x 4 = 16 and the
// outer corner 1 x 1.
TEST(EngineFilters, BlurSpreadsADotAsTheBinomialKernel)
{
    img::Engine e = EngineWith(Dot(qRgb(255, 255, 255)));
    ASSERT_TRUE(e.blur());
    // 255 times 36/256, 24/256, 16/256 and 1/256, rounded.
    EXPECT_EQ(e.image().pixel(4, 4), qRgb(36, 36, 36));
    EXPECT_EQ(e.image().pixel(5, 4), qRgb(24, 24, 24));
    EXPECT_EQ(e.image().pixel(5, 5), qRgb(16, 16, 16));
    EXPECT_EQ(e.image().pixel(6, 6), qRgb(1, 1, 1));
    // Three pixels from the dot is beyond the kernel's reach of two.
    EXPECT_EQ(e.image().pixel(7, 4), qRgb(0, 0, 0));
}

// Compares values 3 and 9 with the continuous Gaussian, whose centre weight is 1 / (2 pi sigma^2).
// The tolerance of 1 leaves room for rounding and for a kernel sampled at whole pixels.
TEST(EngineFilters, SoftenIsAGaussianThatWidensWithTheValue)
{
    img::Engine e3 = EngineWith(Dot(qRgb(255, 0, 0)));
    ASSERT_TRUE(e3.soften(3));
    // sigma 1: the continuous Gaussian gives 255 / (2 pi) = 40.6 at the centre.
    EXPECT_NEAR(qRed(e3.image().pixel(4, 4)), 40.6, 1.0);
    // One pixel off at sigma 1 the weight falls by exp(-1/2), which gives about 24.6.
    EXPECT_NEAR(qRed(e3.image().pixel(5, 4)), 40.6 * std::exp(-0.5), 1.0);
    // The dot has no green, so any green here would have leaked in from another colour.
    EXPECT_EQ(qGreen(e3.image().pixel(4, 4)), 0);
    img::Engine e9 = EngineWith(Dot(qRgb(255, 0, 0)));
    ASSERT_TRUE(e9.soften(9));
    // sigma 4
    EXPECT_NEAR(qRed(e9.image().pixel(4, 4)), 255 / (2 * M_PI * 16), 1.0);
}

TEST(EngineFilters, SharpenPushesADotAwayFromItsBlur)
{
    // Grey 100 with 120 in the middle; value 5 moves each pixel once its gap from the blur.
    img::Engine e = EngineWith(Dot(qRgb(120, 120, 120), qRgb(100, 100, 100)));
    // The blur at the centre is 100 + 20 x 36/256 = 102.8, and beside it 100 + 20 x 24/256 =
    // 101.9. The dot therefore gets lighter and its neighbour darker than the background.
    ASSERT_TRUE(e.sharpen(5));
    EXPECT_EQ(qRed(e.image().pixel(4, 4)), 137);  // 120 + (120 - 102.8)
    EXPECT_EQ(qRed(e.image().pixel(5, 4)), 98);   // 100 - 1.9
    // The corner is four pixels away, where the blur equals the background and the gap is 0.
    EXPECT_EQ(qRed(e.image().pixel(0, 0)), 100);
    img::Engine strong = EngineWith(Dot(qRgb(255, 255, 255)));
    ASSERT_TRUE(strong.sharpen(9));
    // White is pushed above 255 and the black beside it below 0. Both must stop at the ends of the
    // range, as a wrapped byte would turn light into dark.
    EXPECT_EQ(strong.image().pixel(4, 4), qRgb(255, 255, 255));
    EXPECT_EQ(strong.image().pixel(5, 4), qRgb(0, 0, 0));
}

// The value is the percentage of the way from the pixel to the mean of its 3 x 3 block, the pixel
// itself included. At 100 the dot becomes 255 / 9 = 28 and 90 / 9 = 10 in all nine places.
TEST(EngineFilters, BlendMovesTowardsTheMeanOfTheNeighbourhood)
{
    img::Engine full = EngineWith(Dot(qRgb(255, 90, 0)));
    ASSERT_TRUE(full.blend(100));
    EXPECT_EQ(full.image().pixel(4, 4), qRgb(28, 10, 0));
    EXPECT_EQ(full.image().pixel(3, 5), qRgb(28, 10, 0));
    // Two pixels from the dot the block no longer holds it.
    EXPECT_EQ(full.image().pixel(2, 4), qRgb(0, 0, 0));
    img::Engine half = EngineWith(Dot(qRgb(255, 90, 0)));
    ASSERT_TRUE(half.blend(50));
    EXPECT_EQ(half.image().pixel(4, 4), qRgb(142, 50, 0));  // 255 x (1/2 + 1/18)
    // A black neighbour goes half way to the mean: 255 / 18 = 14 and 90 / 18 = 5.
    EXPECT_EQ(half.image().pixel(5, 4), qRgb(14, 5, 0));
}

// Dilate takes the largest value of the 3 x 3 block and erode the smallest, so a light dot on
// black and a dark dot on white both grow to 3 x 3 pixels.
TEST(EngineFilters, DilateAndErodeGrowTheLightAndTheDark)
{
    img::Engine d = EngineWith(Dot(qRgb(200, 10, 0)));
    ASSERT_TRUE(d.dilate());
    img::Engine er = EngineWith(Dot(qRgb(0, 0, 0), qRgb(255, 255, 255)));
    ASSERT_TRUE(er.erode());
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 9; ++x) {
            const bool near = std::abs(x - 4) <= 1 && std::abs(y - 4) <= 1;
            EXPECT_EQ(d.image().pixel(x, y), near ? qRgb(200, 10, 0) : qRgb(0, 0, 0)) << x << "," << y;
            EXPECT_EQ(er.image().pixel(x, y), near ? qRgb(0, 0, 0) : qRgb(255, 255, 255)) << x << "," << y;
        }
}

TEST(EngineFilters, MedianTakesTheMiddleOfNine)
{
    // A single white pixel is at most one of the nine values, so it never reaches the middle place
    // and disappears.
    img::Engine dot = EngineWith(Dot(qRgb(255, 255, 255)));
    ASSERT_TRUE(dot.median());
    EXPECT_EQ(dot.image(), Flat(9, 9, qRgb(0, 0, 0)));
    // 1..9 in a 3 x 3 block, each colour in another order: the centre takes 5 in each.
    QImage nine(3, 3, QImage::Format_ARGB32);
    // Red counts up, green counts down and blue runs 1 5 9 4 8 3 7 2 6. The centre pixel starts as
    // 5, 5, 8, so its blue must come from another pixel, which shows that each colour is sorted by
    // itself.
    for (int i = 0; i < 9; ++i)
        nine.setPixel(i % 3, i / 3, qRgb(i + 1, 9 - i, (i * 4) % 9 + 1));
    img::Engine e = EngineWith(nine);
    ASSERT_TRUE(e.median());
    EXPECT_EQ(e.image().pixel(1, 1), qRgb(5, 5, 5));
    // A corner sees itself four times through the clamping: 1 1 2 1 1 2 4 4 5 gives 2.
    EXPECT_EQ(qRed(e.image().pixel(0, 0)), 2);
}

// Red grows by 10 per column and green by 20 per row, so the means can be read off: the first
// block has red (0 + 10) / 2 = 5 and green (0 + 20) / 2 = 10. Alpha is not averaged; each pixel
// keeps its own 100 + x. Blocks cut off by the edge divide by the pixels they really have.
TEST(EngineFilters, MosaicFillsBlocksFromTheAreasCornerWithTheirMean)
{
    QImage im(5, 3, QImage::Format_ARGB32);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
            im.setPixel(x, y, qRgba(x * 10, y * 20, 7, 100 + x));
    img::Engine e = EngineWith(im);
    ASSERT_TRUE(e.mosaic(2));
    // Blocks 2 x 2, 2 x 2, 1 x 2 on top; 2 x 1, 2 x 1, 1 x 1 below.
    EXPECT_EQ(e.image().pixel(0, 0), qRgba(5, 10, 7, 100));
    EXPECT_EQ(e.image().pixel(3, 1), qRgba(25, 10, 7, 103));
    EXPECT_EQ(e.image().pixel(4, 0), qRgba(40, 10, 7, 104));
    EXPECT_EQ(e.image().pixel(1, 2), qRgba(5, 40, 7, 101));
    EXPECT_EQ(e.image().pixel(4, 2), qRgba(40, 40, 7, 104));
    img::Engine one = EngineWith(im);
    // A block larger than the picture makes it one block: red is the mean of 0 to 40, green the
    // mean of 0, 20 and 40.
    ASSERT_TRUE(one.mosaic(1000));
    EXPECT_EQ(one.image().pixel(4, 2), qRgba(20, 20, 7, 104));
}

// The trail ends at intensity times speed from the dot, and its pixels share the light equally.
// Intensity 1 with speed -3 lights four pixels upwards with 255 / 4 = 64 each, and intensity 2
// with speed -1 three pixels to the left with 85 each.
TEST(EngineFilters, MotionBlurTrailsAlongTheSpeed)
{
    struct Case {
        int intensity, speedX, speedY;
        std::vector<QPoint> lit;  // the pixels that share the dot, 255 / count each
    };
    const Case cases[] = {
        {1, 2, 0, {{4, 4}, {5, 4}, {6, 4}}},
        {2, -1, 0, {{4, 4}, {3, 4}, {2, 4}}},
        {1, 0, 2, {{4, 4}, {4, 5}, {4, 6}}},
        {1, 0, -3, {{4, 4}, {4, 3}, {4, 2}, {4, 1}}},
        {1, 2, 2, {{4, 4}, {5, 5}, {6, 6}}},
        {2, -1, 1, {{4, 4}, {3, 5}, {2, 6}}},
    };
    for (const Case& c : cases) {
        img::Engine e = EngineWith(Dot(qRgb(255, 255, 255)));
        ASSERT_TRUE(e.motionBlur(c.intensity, c.speedX, c.speedY));
        const int share = static_cast<int>(std::lround(255.0 / static_cast<double>(c.lit.size())));
        for (int y = 0; y < 9; ++y)
            for (int x = 0; x < 9; ++x) {
                const bool lit = std::find(c.lit.begin(), c.lit.end(), QPoint(x, y)) != c.lit.end();
                EXPECT_EQ(qRed(e.image().pixel(x, y)), lit ? share : 0)
                    << c.intensity << " " << c.speedX << " " << c.speedY << " at " << x << "," << y;
            }
    }
}

TEST(EngineFilters, DiffuseTakesEachPixelFromNearbyTheSameWayEveryTime)
{
    // No two pixels of this pattern share a colour at this size, so a colour found in the result
    // tells which source pixel it came from.
    const QImage source = test::Pattern(30, 20);
    img::Engine e = EngineWith(source);
    ASSERT_TRUE(e.diffuse());
    int moved = 0;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 30; ++x) {
            const QRgb c = e.image().pixel(x, y);
            bool found = false;
            // Looks through the 5 x 5 block around the pixel, clamped at the edges, and stops at
            // the first match.
            for (int dy = -2; dy <= 2 && !found; ++dy)
                for (int dx = -2; dx <= 2 && !found; ++dx)
                    found = source.pixel(std::clamp(x + dx, 0, 29), std::clamp(y + dy, 0, 19)) == c;
            EXPECT_TRUE(found) << x << "," << y;
            moved += c != source.pixel(x, y);
        }
    // More than 450 of the 600 pixels must differ, so a filter that leaves most of them in place
    // fails.
    EXPECT_GT(moved, 30 * 20 * 3 / 4);
    // A fresh engine must make the same choices, so they may not depend on earlier runs.
    img::Engine again = EngineWith(source);
    ASSERT_TRUE(again.diffuse());
    EXPECT_EQ(again.image(), e.image());
}

TEST(EngineFilters, NoiseTouchesItsShareOfPixelsWithinTheIntensity)
{
    // From 128 the largest step of 127 leads to 1 or 255, so no value is cut off and the gap
    // measured is the step drawn.
    const QImage grey = Flat(100, 100, qRgb(128, 128, 128));
    struct Case {
        int frequency, intensity;
    };
    for (const Case c : {Case{1, 128}, Case{10, 2}, Case{10, 50}, Case{20, 128}}) {
        img::Engine e = EngineWith(grey);
        ASSERT_TRUE(e.addNoise(c.frequency, c.intensity));
        int touched = 0, gap = 0;
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 100; ++x) {
                const QRgb p = e.image().pixel(x, y);
                touched += p != grey.pixel(x, y);
                gap = std::max({gap, std::abs(qRed(p) - 128), std::abs(qGreen(p) - 128), std::abs(qBlue(p) - 128)});
            }
        // A touched pixel may still draw no change in all three colours, rarely.
        const double share = c.frequency / 20.0;
        // Intensity 2 allows the steps -1, 0 and 1, so one touched pixel in 27 draws 0 for all
        // three colours and looks untouched. Frequency 10 then gives 0.5 x 26/27 = 0.48.
        EXPECT_NEAR(touched / 10000.0, c.intensity == 2 ? share * 26 / 27 : share, 0.03) << c.frequency;
        EXPECT_LE(gap, c.intensity - 1) << c.intensity;
        // The steps must also use their range: intensity 50 has to reach at least 44 somewhere and
        // 128 at least 114.
        EXPECT_GE(gap, (c.intensity - 1) * 9 / 10) << c.intensity;
        img::Engine again = EngineWith(grey);
        ASSERT_TRUE(again.addNoise(c.frequency, c.intensity));
        EXPECT_EQ(again.image(), e.image());
    }
}

// ---- Against plain per-pixel references, on a picture large enough to be split into bands

using Reference = std::function<int(const QImage&, int x, int y, int shift)>;

// One colour of a pixel, with positions outside the picture moved to the nearest edge pixel. The
// shift is 0 for blue, 8 for green and 16 for red. The row is read as QRgb values, so the picture
// must have 32 bits per pixel.
int Channel(const QImage& im, int x, int y, int shift)
{
    x = std::clamp(x, 0, im.width() - 1);
    y = std::clamp(y, 0, im.height() - 1);
    return static_cast<int>((reinterpret_cast<const QRgb*>(im.constScanLine(y))[x] >> shift) & 0xFF);
}

// The 3 x 3 block row by row. Index 4 is the pixel itself and index 5 its right neighbour; the
// blend reference relies on this order.
std::array<int, 9> Around(const QImage& im, int x, int y, int shift)
{
    std::array<int, 9> v{};
    for (int i = 0; i < 9; ++i)
        v[static_cast<size_t>(i)] = Channel(im, x + i % 3 - 1, y + i / 3 - 1, shift);
    return v;
}

// The weighted sum is left undivided, 256 times the blur, so that the blur can round it in whole
// numbers and the sharpening can keep its fraction.
int BinomialSum(const QImage& im, int x, int y, int shift)
{
    static constexpr int b[5] = {1, 4, 6, 4, 1};
    int s = 0;
    for (int j = 0; j < 5; ++j)
        for (int i = 0; i < 5; ++i)
            s += b[i] * b[j] * Channel(im, x + i - 2, y + j - 2, shift);
    return s;
}

// The mean along the trail, walked backwards from the pixel because light moves with the speed.
// The longer direction advances one pixel per step and the other is rounded: for 9, -6 there are
// ten samples, the second at x - 1, y + 1. tx and ty must not both be 0, as the step count is a
// divisor.
int LineMean(const QImage& im, int x, int y, int shift, int tx, int ty)
{
    const int steps = std::max(std::abs(tx), std::abs(ty));
    int s = 0;
    for (int k = 0; k <= steps; ++k)
        s += Channel(im, x + static_cast<int>(std::lround(-double(k) * tx / steps)),
                     y + static_cast<int>(std::lround(-double(k) * ty / steps)), shift);
    // Adding half the divisor first rounds to the nearest whole number.
    return (s + (steps + 1) / 2) / (steps + 1);
}

TEST(EngineFilters, LargeAreasMatchAPlainReference)
{
    // The tolerance is the largest gap allowed in one colour: 0 where the result must be exact, 1
    // where rounding may fall either way.
    struct Case {
        Op op;
        Reference ref;
        int tolerance;
    };
    const Case cases[] = {
        {{"Blur", [](img::Engine& e) { return e.blur(); }},
         [](const QImage& im, int x, int y, int s) { return (BinomialSum(im, x, y, s) + 128) / 256; }, 0},
        {{"Sharpen 7", [](img::Engine& e) { return e.sharpen(7); }},
         [](const QImage& im, int x, int y, int s) {
             const double p = Channel(im, x, y, s);
             // Value 7 adds 1.5 times the gap from the blur, between the single gap of value 5 and
             // stronger values.
             return std::clamp(static_cast<int>(std::lround(p + 1.5 * (p - BinomialSum(im, x, y, s) / 256.0))), 0, 255);
         },
         1},
        {{"Median", [](img::Engine& e) { return e.median(); }},
         [](const QImage& im, int x, int y, int s) {
             auto v = Around(im, x, y, s);
             // Puts the fifth smallest of the nine values at index 4 without sorting the rest.
             std::nth_element(v.begin(), v.begin() + 4, v.end());
             return v[4];
         },
         0},
        {{"Dilate", [](img::Engine& e) { return e.dilate(); }},
         [](const QImage& im, int x, int y, int s) {
             const auto v = Around(im, x, y, s);
             return *std::max_element(v.begin(), v.end());
         },
         0},
        {{"Erode", [](img::Engine& e) { return e.erode(); }},
         [](const QImage& im, int x, int y, int s) {
             const auto v = Around(im, x, y, s);
             return *std::min_element(v.begin(), v.end());
         },
         0},
        {{"Blend 37", [](img::Engine& e) { return e.blend(37); }},
         [](const QImage& im, int x, int y, int s) {
             const auto v = Around(im, x, y, s);
             double sum = 0;
             for (int c : v)
                 sum += c;
             return static_cast<int>(std::lround(v[4] + 0.37 * (sum / 9 - v[4])));
         },
         1},
        {{"Mosaic 7", [](img::Engine& e) { return e.mosaic(7); }},
         [](const QImage& im, int x, int y, int s) {
             // Whole-number division finds the block's corner: x = 17 gives 14. Positions count
             // from the area's corner, as the blocks do.
             const int x0 = x / 7 * 7, y0 = y / 7 * 7;
             // 790 x 680 is no multiple of 7, so the last column of blocks is 6 wide and the last
             // row 1 high.
             const int x1 = std::min(x0 + 7, im.width()), y1 = std::min(y0 + 7, im.height());
             int sum = 0;
             for (int j = y0; j < y1; ++j)
                 for (int i = x0; i < x1; ++i)
                     sum += Channel(im, i, j, s);
             const int n = (x1 - x0) * (y1 - y0);
             return (sum + n / 2) / n;
         },
         0},
        {{"MotionBlur 2 3 0", [](img::Engine& e) { return e.motionBlur(2, 3, 0); }},
         [](const QImage& im, int x, int y, int s) { return LineMean(im, x, y, s, 6, 0); }, 1},
        {{"MotionBlur 2 0 -3", [](img::Engine& e) { return e.motionBlur(2, 0, -3); }},
         [](const QImage& im, int x, int y, int s) { return LineMean(im, x, y, s, 0, -6); }, 1},
        {{"MotionBlur 3 3 -2", [](img::Engine& e) { return e.motionBlur(3, 3, -2); }},
         [](const QImage& im, int x, int y, int s) { return LineMean(im, x, y, s, 9, -6); }, 1},
    };
    const QImage source = Grainy(820, 710, 11, true);
    const QRect area(13, 11, 790, 680);
    // With a single band there would be no seams and the test would prove nothing about them.
    ASSERT_GT(img::BandCount(area), 1);
    // The references see only this copy, so their clamping falls on the edges of the area.
    const QImage part = source.copy(area);
    // Every row near the edges of the bands, where the work of two threads meets, and a sample
    // of the others.
    std::vector<int> rows;
    const int bands = img::BandCount(area);
    for (int y = 0; y < part.height(); ++y) {
        bool nearEdge = false;
        // y counts from the top of the area and band starts are picture rows, hence area.top().
        // Six rows is the longest vertical reach among the cases, that of the trails of -6.
        for (int i = 0; i <= bands; ++i)
            nearEdge = nearEdge || std::abs(area.top() + y - img::BandStart(area, bands, i)) <= 6;
        if (nearEdge || y % 29 == 0)
            rows.push_back(y);
    }
    for (const Case& c : cases) {
        img::Engine e = EngineWith(source);
        e.setProcessArea(area);
        ASSERT_TRUE(c.op.run(e)) << c.op.name;
        // Nothing outside the area may change, and alpha nowhere; the loop below then needs to
        // compare only the three colours.
        ASSERT_EQ(Differences(e.image(), source, area, false), 0) << c.op.name;
        ASSERT_EQ(AlphaDifferences(e.image(), source), 0) << c.op.name;
        const QImage got = e.image().copy(area);
        int worst = 0;
        for (int y : rows)
            for (int x = 0; x < part.width(); ++x)
                for (int shift : {0, 8, 16})
                    worst = std::max(worst, std::abs(Channel(got, x, y, shift) - c.ref(part, x, y, shift)));
        EXPECT_LE(worst, c.tolerance) << c.op.name;
    }
}

} // namespace
