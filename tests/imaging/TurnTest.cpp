/*
 * Checks picture turning, by quarters and by free angles, against results worked out in the tests
 * themselves. The exact quarter turn is compared with a coordinate formula, then serves as the
 * reference for the interpolated turn at 90, -90 and 180 degrees. For free angles TurnedSize gives
 * the output size that TurnImage is asked to fill, and two of the tests trace output pixel centres
 * back into the source, with both pictures sharing one centre. The last test goes through Engine
 * instead, to cover pictures with transparency.
 */
#include "imaging/Engine.h"
#include "imaging/Turn.h"

#include <QImage>
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

// Every pixel a different colour, so any misplaced pixel shows.
QImage Pattern(int w, int h)
{
    QImage im(w, h, QImage::Format_ARGB32);
    // Red and green hold the low bytes of x and y, blue packs the rest: (299, 1099) gives 43, 75
    // and 1 * 16 + 4 = 20. Colours stay unique while both sides are at most 4096.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            im.setPixel(x, y, qRgb(x & 0xFF, y & 0xFF, ((x >> 8) * 16 + (y >> 8)) & 0xFF));
    return im;
}

TEST(Turn, QuarterTurnsAreRecognised)
{
    struct Case {
        double degrees;
        std::optional<int> quarters;
    };
    // The count is taken modulo a full turn, so -450 is the same as 270 and gives 3. An error of
    // 1e-12 still counts as a quarter turn, one of 1e-4 does not, and NaN and infinity give no
    // count.
    const Case cases[] = {{0, 0},         {90, 1},           {-90, 3},       {180, 2},          {270, 3},
                          {360, 0},       {450, 1},          {-450, 3},      {1e-12, 0},        {33, std::nullopt},
                          {89.9999, std::nullopt}, {std::nan(""), std::nullopt}, {INFINITY, std::nullopt}};
    for (const Case& c : cases)
        EXPECT_EQ(img::QuarterTurns(c.degrees), c.quarters) << c.degrees;
}

TEST(Turn, QuarterTurnsMoveEveryPixelExactly)
{
    // Wider than a tile and tall enough for several bands.
    const QImage source = Pattern(300, 1100);
    const int w = source.width(), h = source.height();
    for (int q : {1, 2, 3}) {
        const QImage out = img::TurnQuarters(source, q);
        ASSERT_EQ(out.size(), q == 2 ? source.size() : source.size().transposed());
        for (int y = 0; y < out.height(); ++y)
            for (int x = 0; x < out.width(); ++x) {
                // Maps an output pixel back to its source. For one quarter, output (0, 0) comes
                // from (w - 1, 0): the top right corner lands top left, a counter-clockwise turn.
                // For three quarters it comes from (0, h - 1), the bottom left.
                const QPoint from = q == 1 ? QPoint(w - 1 - y, x) : q == 2 ? QPoint(w - 1 - x, h - 1 - y) : QPoint(y, h - 1 - x);
                ASSERT_EQ(out.pixel(x, y), source.pixel(from)) << q << " at " << x << "," << y;
            }
    }
    QImage back = source;
    for (int i = 0; i < 4; ++i)
        back = img::TurnQuarters(back, 1);
    EXPECT_EQ(back, source);
    // Negative counts are accepted too: -1 has to undo 1.
    EXPECT_EQ(img::TurnQuarters(img::TurnQuarters(source, 1), -1), source);
}

TEST(Turn, TheSizeHoldsTheTurnedPicture)
{
    struct Case {
        QSize source;
        double degrees;
        QSize turned;
    };
    // Each side is the turned bounding box rounded up: 6000 * cos 33 + 4000 * sin 33 is about
    // 7210.6, so 7211. Even 0.001 degrees adds a pixel to both sides, while a half or quarter turn
    // must not grow by one through rounding noise in the sine and cosine.
    const Case cases[] = {
        {QSize(6000, 4000), 33, QSize(7211, 6623)}, {QSize(100, 50), 45, QSize(107, 107)},
        {QSize(100, 50), 90, QSize(50, 100)},       {QSize(100, 50), -180, QSize(100, 50)},
        {QSize(1, 1), 45, QSize(2, 2)},             {QSize(100, 50), 0.001, QSize(101, 51)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(img::TurnedSize(c.source, c.degrees), c.turned) << c.degrees;
}

TEST(Turn, ABilinearQuarterTurnMatchesTheExactOne)
{
    // Odd sides, so the centres fall between pixels on one axis and on pixels on the other.
    const QImage source = Pattern(37, 23);
    for (double degrees : {90.0, -90.0, 180.0}) {
        const QImage exact = img::TurnQuarters(source, *img::QuarterTurns(degrees));
        // The pattern's red stays at 36 or below here, so fill leaking in at an edge breaks the
        // equality.
        EXPECT_EQ(img::TurnImage(source, degrees, qRgb(255, 0, 0), exact.size()), exact) << degrees;
    }
}

TEST(Turn, TheCornersTakeTheFillAndTheMiddleKeepsThePicture)
{
    QImage flat(200, 100, QImage::Format_ARGB32);
    flat.fill(qRgb(0, 0, 255));
    const QRgb fill = qRgb(250, 20, 10);
    for (double degrees : {33.0, -33.0, 135.0}) {
        const QSize size = img::TurnedSize(flat.size(), degrees);
        const QImage out = img::TurnImage(flat, degrees, fill, size);
        ASSERT_EQ(out.size(), size);
        // The inverse turn is used below: for an output offset (dx, dy) it gives the source
        // offset. With y pointing down, 90 degrees maps (1, 0) to (0, 1), so what was below the
        // centre ends up to its right.
        const double rad = degrees * std::numbers::pi / 180, c = std::cos(rad), s = std::sin(rad);
        int inside = 0, outside = 0;
        for (int y = 0; y < size.height(); ++y)
            for (int x = 0; x < size.width(); ++x) {
                // Where the pixel's centre comes from, relative to the picture's centre.
                const double dx = x + 0.5 - size.width() / 2.0, dy = y + 0.5 - size.height() / 2.0;
                const double sx = std::abs(dx * c - dy * s), sy = std::abs(dx * s + dy * c);
                // The half sides are 100 and 50, and abs folds the four quadrants into one. Pixels
                // within one unit of the border may mix picture and fill, so neither branch checks
                // them.
                if (sx > 100 + 1 || sy > 50 + 1) {
                    ASSERT_EQ(out.pixel(x, y), fill) << degrees << " at " << x << "," << y;
                    ++outside;
                } else if (sx < 100 - 1 && sy < 50 - 1) {
                    ASSERT_EQ(out.pixel(x, y), qRgb(0, 0, 255)) << degrees << " at " << x << "," << y;
                    ++inside;
                }
            }
        // Without these counts, a wrong mapping that left one of the branches nearly empty would
        // still pass.
        EXPECT_GT(outside, 1000);
        EXPECT_GT(inside, 15000);
        for (QPoint corner : {QPoint(0, 0), QPoint(size.width() - 1, 0), QPoint(0, size.height() - 1),
                              QPoint(size.width() - 1, size.height() - 1)})
            EXPECT_EQ(out.pixel(corner), fill) << degrees;
    }
}

TEST(Turn, PositiveAnglesTurnCounterClockwiseOnScreen)
{
    // A dot right of the centre goes up.
    QImage im(101, 101, QImage::Format_ARGB32);
    im.fill(qRgb(0, 0, 0));
    im.setPixel(90, 50, qRgb(255, 255, 255));
    const QSize size = img::TurnedSize(im.size(), 30);
    const QImage out = img::TurnImage(im, 30, qRgb(0, 0, 0), size);
    QPoint brightest;
    // Below any red value, so the first pixel is always taken and brightest is set even in a black
    // result.
    int best = -1;
    for (int y = 0; y < out.height(); ++y)
        for (int x = 0; x < out.width(); ++x)
            if (qRed(out.pixel(x, y)) > best) {
                best = qRed(out.pixel(x, y));
                brightest = QPoint(x, y);
            }
    // The dot lies 40 pixels from the centre. The turned picture is 138 wide, so x is 69 + 34.64 -
    // 0.5, about 103.1, and y is 69 - 20 - 0.5 = 48.5. The 0.5 converts a position into a pixel
    // index; interpolation may spread the dot over neighbours, hence the tolerance of one.
    const QPointF expected(size.width() / 2.0 + 40 * std::cos(std::numbers::pi / 6) - 0.5,
                           size.height() / 2.0 - 40 * std::sin(std::numbers::pi / 6) - 0.5);
    EXPECT_NEAR(brightest.x(), expected.x(), 1.0);
    EXPECT_NEAR(brightest.y(), expected.y(), 1.0);
}

TEST(Turn, TurningThereAndBackKeepsASmoothPicture)
{
    QImage im(120, 80, QImage::Format_ARGB32);
    for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 120; ++x)
            im.setPixel(x, y, qRgb(x * 2, y * 3, 128));
    const QImage there = img::TurnImage(im, 33, qRgb(0, 0, 0), img::TurnedSize(im.size(), 33));
    // Asking for the original size rather than TurnedSize crops around the centre, so pixels line
    // up with im again. The loops skip 10 pixels on each side, where the black fill has blended
    // into the border.
    const QImage back = img::TurnImage(there, -33, qRgb(0, 0, 0), im.size());
    for (int y = 10; y < 70; ++y)
        for (int x = 10; x < 110; ++x) {
            ASSERT_NEAR(qRed(back.pixel(x, y)), qRed(im.pixel(x, y)), 2) << x << "," << y;
            ASSERT_NEAR(qGreen(back.pixel(x, y)), qGreen(im.pixel(x, y)), 2) << x << "," << y;
        }
}

TEST(Turn, ALargeTurnMatchesBilinearSamplingInDoublePrecision)
{
    // Large enough for several bands and tiles; smooth, so rounding stays small.
    QImage source(700, 500, QImage::Format_ARGB32);
    // Red and green are ramps, but blue jumps by 160 between diagonal stripes. There an
    // interpolation weight wrong by 1/64 already shifts the result by 2.5 levels.
    for (int y = 0; y < source.height(); ++y)
        for (int x = 0; x < source.width(); ++x)
            source.setPixel(x, y, qRgb(x * 255 / 699, y * 255 / 499, (x + y) % 256 < 128 ? 40 : 200));
    const QRgb fill = qRgb(0, 0, 0);
    const double degrees = 30;
    const QSize size = img::TurnedSize(source.size(), degrees);
    const QImage out = img::TurnImage(source, degrees, fill, size);
    const double rad = degrees * std::numbers::pi / 180, c = std::cos(rad), s = std::sin(rad);
    // Neighbours outside the source read as the fill, so the reference fades into the fill at the
    // border.
    auto at = [&](int x, int y, int ch) {
        const QRgb p = x >= 0 && y >= 0 && x < source.width() && y < source.height() ? source.pixel(x, y) : fill;
        return double(ch == 0 ? qRed(p) : ch == 1 ? qGreen(p) : qBlue(p));
    };
    int worst = 0;
    for (int y = 0; y < size.height(); y += 3)
        for (int x = 0; x < size.width(); x += 3) {
            const double dx = x + 0.5 - size.width() / 2.0, dy = y + 0.5 - size.height() / 2.0;
            const double sx = dx * c - dy * s + source.width() / 2.0 - 0.5;
            const double sy = dx * s + dy * c + source.height() / 2.0 - 0.5;
            // floor, not a plain cast: at sx = -0.3 the left neighbour is -1 with fx = 0.7, while
            // a cast would give 0 and a negative weight.
            const int x0 = int(std::floor(sx)), y0 = int(std::floor(sy));
            const double fx = sx - x0, fy = sy - y0;
            for (int ch = 0; ch < 3; ++ch) {
                const double top = at(x0, y0, ch) * (1 - fx) + at(x0 + 1, y0, ch) * fx;
                const double bottom = at(x0, y0 + 1, ch) * (1 - fx) + at(x0 + 1, y0 + 1, ch) * fx;
                const double want = top * (1 - fy) + bottom * fy;
                const QRgb got = out.pixel(x, y);
                const int g = ch == 0 ? qRed(got) : ch == 1 ? qGreen(got) : qBlue(got);
                worst = std::max(worst, int(std::lround(std::abs(g - want))));
            }
        }
    EXPECT_LE(worst, 2);
}

TEST(Turn, HiddenColoursOfSeeThroughPixelsDoNotBleed)
{
    // Opaque red beside transparent pixels hiding green: turned, no edge turns greenish.
    QImage im(40, 40, QImage::Format_ARGB32);
    // Squares of 4 pixels put many opaque and transparent edges inside the picture.
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x)
            im.setPixel(x, y, (x / 4 + y / 4) % 2 ? qRgba(255, 0, 0, 255) : qRgba(0, 255, 0, 0));
    img::Engine e;
    e.setImage(im, 32, true);
    ASSERT_TRUE(e.rotate(33, qRgb(0, 0, 0)));
    for (int y = 0; y < e.height(); ++y)
        for (int x = 0; x < e.width(); ++x) {
            const QRgb p = e.image().pixel(x, y);
            if (qAlpha(p) == 255)
                continue;  // the black fill, or red
            // Faint pixels are left out because colour is coarse there: at alpha 16, one step of
            // an alpha-weighted 8-bit channel equals about 16 levels of the plain colour.
            if (qAlpha(p) > 16) {
                ASSERT_LE(qGreen(p), 2) << x << "," << y;
            }
        }
}

} // namespace
