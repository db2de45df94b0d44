#include "imaging/ZoomView.h"

#include <QImage>

#include <algorithm>
#include <vector>
#include <gtest/gtest.h>

namespace {

TEST(ZoomView, ThePieceUnderAnExposedRectangle)
{
    struct Case {
        QRect exposed;
        QSize picture;
        double zoom;
        QRect source;
        QRectF target;
    };
    // The source range is rounded outwards and the target follows from it: at zoom 10, x from 25
    // to 35 covers source 2.5 to 3.5, so columns 2 and 3, drawn from 20 to 40. In the last case
    // columns 90 to 129 are exposed and the ten up to 99 remain.
    const Case cases[] = {
        // 100 %: one to one.
        {QRect(10, 20, 30, 40), QSize(100, 100), 1.0, QRect(10, 20, 30, 40), QRectF(10, 20, 30, 40)},
        // 1000 %: whole pixels, reaching past the exposed edges.
        {QRect(25, 5, 10, 10), QSize(100, 100), 10.0, QRect(2, 0, 2, 2), QRectF(20, 0, 20, 20)},
        {QRect(30000, 20000, 1920, 1080), QSize(6000, 4000), 10.0, QRect(3000, 2000, 192, 108),
         QRectF(30000, 20000, 1920, 1080)},
        // 50 %: twice the pixels.
        {QRect(0, 0, 50, 50), QSize(400, 400), 0.5, QRect(0, 0, 100, 100), QRectF(0, 0, 50, 50)},
        // Beyond the picture's right edge only its last column is drawn.
        {QRect(90, 0, 40, 10), QSize(100, 100), 1.0, QRect(90, 0, 10, 10), QRectF(90, 0, 10, 10)},
    };
    for (const Case& c : cases) {
        const auto piece = img::PieceForExposed(c.exposed, c.picture, c.zoom);
        ASSERT_TRUE(piece) << c.zoom;
        EXPECT_EQ(piece->source, c.source) << c.zoom;
        EXPECT_EQ(piece->target, c.target) << c.zoom;
    }
}

TEST(ZoomView, NothingToDrawOutsideThePictureOrAtABadZoom)
{
    EXPECT_FALSE(img::PieceForExposed(QRect(200, 0, 10, 10), QSize(100, 100), 1.0));
    EXPECT_FALSE(img::PieceForExposed(QRect(0, 0, 10, 10), QSize(100, 100), 0.0));
    // NaN fails every ordered comparison, so a check written as zoom <= 0 would let it through.
    EXPECT_FALSE(img::PieceForExposed(QRect(0, 0, 10, 10), QSize(100, 100), std::nan("")));
    // A default QSize is -1 by -1, not 0 by 0.
    EXPECT_FALSE(img::PieceForExposed(QRect(0, 0, 10, 10), QSize(), 1.0));
}

TEST(ZoomView, HalvingAveragesFourPixels)
{
    QImage im(3, 2, QImage::Format_ARGB32);
    im.setPixel(0, 0, qRgb(0, 0, 0));
    im.setPixel(1, 0, qRgb(100, 0, 0));
    im.setPixel(0, 1, qRgb(100, 200, 0));
    im.setPixel(1, 1, qRgb(200, 200, 0));
    // Width 3 halves to 1, so this third column must not enter the mean: red is (0 + 100 + 100 +
    // 200) / 4 = 100.
    im.setPixel(2, 0, qRgb(1, 2, 3));
    im.setPixel(2, 1, qRgb(1, 2, 3));
    const QImage half = img::HalveImage(im);
    ASSERT_EQ(half.size(), QSize(1, 1));
    EXPECT_EQ(half.pixel(0, 0), qRgb(100, 100, 0));
}

TEST(ZoomView, ReducingAveragesEachBlock)
{
    // 9 x 5 by 4: two by one output pixels; the odd column and row are left out.
    QImage im(9, 5, QImage::Format_ARGB32);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 9; ++x)
            im.setPixel(x, y, x < 4 ? qRgb(16 * x, 8 * y, 0) : qRgba(200, 100, 50, 10));
    const QImage out = img::ReduceImage(im, 4);
    ASSERT_EQ(out.size(), QSize(2, 1));
    // Red: mean of 0, 16, 32, 48; green: mean of 0, 8, 16, 24 (rounded).
    EXPECT_EQ(QColor::fromRgba(out.pixel(0, 0)), QColor::fromRgba(qRgba(24, 12, 0, 255)));
    // The faint block must come back unchanged. A detour through 8-bit premultiplied colour would
    // store red 200 at alpha 10 as 8 and return 204.
    EXPECT_EQ(QColor::fromRgba(out.pixel(1, 0)), QColor::fromRgba(qRgba(200, 100, 50, 10)));
    // A side shorter than the factor folds into one pixel; 3 is no power of two.
    QImage row(10, 2, QImage::Format_ARGB32);
    row.fill(qRgb(30, 60, 90));
    const QImage folded = img::ReduceImage(row, 3);
    // 10 / 3 gives 3 columns, and 2 / 3 gives 0 rows, which is raised to 1. Output pixel 2 covers
    // columns 6 to 8; column 9 is dropped.
    ASSERT_EQ(folded.size(), QSize(3, 1));
    EXPECT_EQ(folded.pixel(2, 0), qRgb(30, 60, 90));
    // Factor 2 is the halving.
    const QImage p = img::ReduceImage(im, 2), h = img::HalveImage(im);
    EXPECT_EQ(p, h);
    EXPECT_EQ(img::ReduceImage(im, 1), im);
}

TEST(ZoomView, ASmallFirstZoomBuildsOnlyItsLevel)
{
    QImage im(1000, 800, QImage::Format_ARGB32);
    im.fill(qRgb(90, 120, 150));
    img::ReducedLevels levels;
    // The level chosen is the smallest whose scale is not below the zoom: 1/8 is enough for 0.1,
    // 1/16 is not. The returned reference is read only before the next levelFor call.
    const QImage& eighth = levels.levelFor(im, 0.1);
    EXPECT_EQ(eighth.size(), QSize(125, 100));
    EXPECT_EQ(eighth.pixel(60, 50), qRgb(90, 120, 150));
    EXPECT_EQ(levels.bytes(), eighth.sizeInBytes()) << "the half and the quarter were not made";
    EXPECT_EQ(levels.levelFor(im, 0.37).size(), QSize(500, 400));
    EXPECT_EQ(levels.levelFor(im, 0.2).size(), QSize(250, 200));
    // 1/64 is the last scale not below 0.01, and the sides round down: 1000 / 64 is 15 and 800 /
    // 64 is 12. For the tiny zoom that follows, sides stop at 1 instead of reaching 0.
    EXPECT_EQ(levels.levelFor(im, 0.01).size(), QSize(15, 12));
    EXPECT_EQ(levels.levelFor(im, 0.00001).size(), QSize(1, 1));
}

// Every pixel of a halving is the rounded mean of its 2 x 2 block, channel by channel, with
// alpha; an odd last row or column is folded into the last pixel.
TEST(ZoomView, HalvingIsTheRoundedMeanOfEachBlockAtAnySize)
{
    const QSize sizes[] = {{1, 1}, {1, 7}, {7, 1}, {2, 2}, {5, 3}, {640, 480}, {641, 479}};
    unsigned seed = 3;
    for (const QSize &s : sizes) {
        QImage im(s, QImage::Format_ARGB32);
        for (int y = 0; y < s.height(); ++y)
            for (int x = 0; x < s.width(); ++x) {
                // Unsigned arithmetic wraps by definition, and the fixed start value makes each
                // run use the same pixels. The whole number serves as ARGB, so alpha varies as
                // well.
                seed = seed * 1103515245u + 12345u;
                im.setPixel(x, y, seed);
            }
        const QImage half = img::HalveImage(im);
        ASSERT_EQ(half.size(), QSize(std::max(1, s.width() / 2), std::max(1, s.height() / 2))) << s.width();
        for (int y = 0; y < half.height(); ++y)
            for (int x = 0; x < half.width(); ++x) {
                // The clamp matters only for a side of 1, where both samples hit the same pixel.
                // At width 5, x ends at 1 and reads columns 2 and 3, so column 4 has no part in
                // the result.
                const int x0 = std::min(2 * x, s.width() - 1), x1 = std::min(2 * x + 1, s.width() - 1);
                const int y0 = std::min(2 * y, s.height() - 1), y1 = std::min(2 * y + 1, s.height() - 1);
                const QRgb p[4] = {im.pixel(x0, y0), im.pixel(x1, y0), im.pixel(x0, y1), im.pixel(x1, y1)};
                auto m = [&](int (*channel)(QRgb)) {
                    // Adding 2 before the shift rounds to nearest, halves up: a sum of 6 gives 2,
                    // a sum of 5 gives 1.
                    return (channel(p[0]) + channel(p[1]) + channel(p[2]) + channel(p[3]) + 2) >> 2;
                };
                ASSERT_EQ(half.pixel(x, y), qRgba(m(qRed), m(qGreen), m(qBlue), m(qAlpha)))
                    << s.width() << "x" << s.height() << " at " << x << "," << y;
            }
    }
}

TEST(ZoomView, ReducedViewsDrawFromALevelAtMostTwiceTheirSize)
{
    QImage im(1000, 800, QImage::Format_ARGB32);
    im.fill(Qt::gray);
    img::ReducedLevels levels;
    struct Case {
        double zoom;
        int width;
    };
    // At 0.37 the view is 370 wide: the 250 level would have to be enlarged, so 500 is used. An
    // exact 0.5 or 0.25 takes the level of just that size, and above 0.5 the full picture serves.
    const Case cases[] = {{1.0, 1000}, {0.75, 1000}, {0.5, 500}, {0.37, 500}, {0.25, 250}, {0.1, 125}};
    for (const Case& c : cases)
        EXPECT_EQ(levels.levelFor(im, c.zoom).width(), c.width) << c.zoom;
    EXPECT_GT(levels.bytes(), 0);
    // Dropping the levels must bring the byte count back to zero, not only forget which level was
    // used last.
    levels.reset();
    EXPECT_EQ(levels.bytes(), 0);
}

} // namespace

namespace {

QImage Noise(QSize s, unsigned seed)
{
    QImage im(s, QImage::Format_ARGB32);
    for (int y = 0; y < s.height(); ++y)
        for (int x = 0; x < s.width(); ++x) {
            seed = seed * 1103515245u + 12345u;
            im.setPixel(x, y, seed);
        }
    return im;
}

// Every power-of-two reduction is the rounded mean of its block, channel by channel, with the
// last row repeated below the picture; a row shorter than the factor folds into one pixel.
TEST(ZoomView, ReducingByAPowerOfTwoIsTheRoundedMeanOfEachBlock)
{
    const QSize sizes[] = {{64, 48}, {67, 45}, {3, 20}, {20, 3}, {600, 17}};
    for (const int factor : {4, 8, 16})
        for (const QSize &s : sizes) {
            const QImage im = Noise(s, 7u + unsigned(factor));
            const QImage out = img::ReduceImage(im, factor);
            ASSERT_EQ(out.size(), QSize(std::max(1, s.width() / factor), std::max(1, s.height() / factor)));
            for (int y = 0; y < out.height(); ++y)
                for (int x = 0; x < out.width(); ++x) {
                    int sum[4] = {};
                    for (int k = 0; k < factor; ++k)
                        for (int j = 0; j < factor; ++j) {
                            const QRgb p = im.pixel(std::min(x * factor + j, s.width() - 1),
                                                    std::min(y * factor + k, s.height() - 1));
                            sum[0] += qRed(p);
                            sum[1] += qGreen(p);
                            sum[2] += qBlue(p);
                            sum[3] += qAlpha(p);
                        }
                    const int a = factor * factor;
                    auto m = [&](int i) { return (sum[i] + a / 2) / a; };
                    ASSERT_EQ(out.pixel(x, y), qRgba(m(0), m(1), m(2), m(3)))
                        << factor << " " << s.width() << "x" << s.height() << " at " << x << "," << y;
                }
        }
}

// Levels turned with their picture are the levels built again from the turned picture, when
// the turned side is a multiple of the deepest level's factor; otherwise they are dropped.
TEST(ZoomView, TurnedLevelsAreTheLevelsOfTheTurnedPicture)
{
    struct Case {
        QSize size;
        bool mirror;
        bool kept;
    };
    const Case cases[] = {
        {{640, 480}, true, true},  {{640, 480}, false, true}, {{640, 483}, true, true},
        {{643, 480}, false, true}, {{644, 480}, true, false}, {{640, 484}, false, false},
    };
    for (const Case &c : cases) {
        const QImage picture = Noise(c.size, 11);
        img::ReducedLevels levels;
        // The half, then the eighth from it, then the quarter: levels built from one another.
        levels.levelFor(picture, 0.5);
        levels.levelFor(picture, 0.1);
        levels.levelFor(picture, 0.2);
        const qsizetype built = levels.bytes();
        const QImage turned = picture.mirrored(c.mirror, !c.mirror);
        EXPECT_EQ(levels.turn(picture.size(), c.mirror), c.kept) << c.size.width() << "x" << c.size.height();
        EXPECT_EQ(levels.bytes(), c.kept ? built : 0);
        img::ReducedLevels fresh;
        fresh.levelFor(turned, 0.5);
        fresh.levelFor(turned, 0.1);
        fresh.levelFor(turned, 0.2);
        for (const double zoom : {0.5, 0.1, 0.2})
            EXPECT_EQ(levels.levelFor(turned, zoom), fresh.levelFor(turned, zoom))
                << c.size.width() << "x" << c.size.height() << " mirror " << c.mirror << " at " << zoom;
    }
}

// The level last drawn is handed out only when it was made in one pass from the picture,
// that is when it is what a picture without levels gets first at that zoom.
TEST(ZoomView, OnlyALevelMadeStraightFromThePictureIsHandedOut)
{
    const QImage picture = Noise(QSize(640, 480), 3);
    struct Case {
        std::vector<double> zooms;  // drawn in turn
        int depth;                  // of the level handed out, 0 for none
    };
    const Case cases[] = {
        {{0.5}, 1}, {{0.2}, 2}, {{1.0}, 0}, {{0.5, 0.2}, 0}, {{0.2, 0.5}, 1}, {{0.5, 0.2, 0.5}, 1},
    };
    for (const Case &c : cases) {
        img::ReducedLevels levels;
        for (const double z : c.zooms)
            levels.levelFor(picture, z);
        const img::SavedLevel saved = levels.lastDrawn();
        EXPECT_EQ(saved.depth, c.depth) << c.zooms.size() << " " << c.zooms.back();
        if (!saved)
            continue;
        EXPECT_EQ(saved.pictureKey, picture.cacheKey());
        EXPECT_EQ(saved.image, img::ReduceImage(picture, 1 << c.depth));
    }
}

// An offered level is used only as the first level built, at its own depth and size; any
// other first need builds from the picture as if nothing had been offered, and drops it.
TEST(ZoomView, AnOfferedLevelServesOnlyAsTheFirstLevelOfItsDepth)
{
    const QImage picture = Noise(QSize(640, 480), 9);
    const QImage half = img::ReduceImage(picture, 2);
    struct Case {
        double firstZoom;
        QImage offered;
        bool used;
    };
    const Case cases[] = {
        {0.5, half.copy(), true},
        {0.4, half.copy(), true},
        {0.2, half.copy(), false},            // the quarter from the picture, not from the half
        {0.5, half.copy(0, 0, 319, 240), false},  // not this picture's half
        {1.0, half.copy(), false},            // nothing reduced yet: the offer waits
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.firstZoom);
        img::ReducedLevels levels;
        levels.offer({1, c.offered, 0});
        EXPECT_EQ(levels.bytes(), c.offered.sizeInBytes());
        const QImage &first = levels.levelFor(picture, c.firstZoom);
        EXPECT_EQ(first.constBits() == c.offered.constBits(), c.used);
        img::ReducedLevels fresh;
        for (const double z : {c.firstZoom, 0.5, 0.2, 0.1})
            EXPECT_EQ(levels.levelFor(picture, z), fresh.levelFor(picture, z)) << z;
        EXPECT_EQ(levels.bytes(), fresh.bytes());
    }
}

} // namespace
