/*
 * Checks the engine's pinch, perspective, ripple and swirl in two ways. Lists of labelled calls go
 * through shared helpers that look for no change, for changes kept to the area, for sane results
 * on tiny shapes and for refusals. The remaining tests mostly distort a picture whose colours
 * encode coordinates, so a result pixel tells where it was sampled from, and compare that with the
 * geometry. The expected points are therefore places in the source, not where a source pixel ends
 * up. An engine keeps its result, so a second call distorts the first one's output.
 */
#include "imaging/Engine.h"
#include "tests/imaging/EngineImages.h"
#include "tests/imaging/OperationChecks.h"

#include <QImage>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace {

using test::AlphaDifferences;
using test::Coordinates;
using test::Differences;
using test::EngineWith;
using test::Grainy;

using test::Op;

// Accepted values that leave the picture as it was. 100 percent keeps the far edge at full width,
// and ripple intensity counts from 1: 51 gives half the largest shift, so 1 gives none, whatever
// the frequency or direction.
const std::vector<Op>& StartValues()
{
    static const std::vector<Op> ops = {
        {"Pinch 0", [](img::Engine& e) { return e.pinch(0); }},
        {"Perspective 0 100", [](img::Engine& e) { return e.perspective(0, 100); }},
        {"Perspective 1 100", [](img::Engine& e) { return e.perspective(1, 100); }},
        {"Perspective 2 100", [](img::Engine& e) { return e.perspective(2, 100); }},
        {"Perspective 3 100", [](img::Engine& e) { return e.perspective(3, 100); }},
        {"Ripple 1 1 0", [](img::Engine& e) { return e.ripple(1, 1, 0); }},
        {"Ripple 1 1 1", [](img::Engine& e) { return e.ripple(1, 1, 1); }},
        {"Ripple 100 1 0", [](img::Engine& e) { return e.ripple(100, 1, 0); }},
        {"Swirl 0", [](img::Engine& e) { return e.swirl(0); }},
    };
    return ops;
}

// Accepted values that do distort, the ends of the ranges among them. Three tests share this list,
// so a value added here must be one the engine accepts.
const std::vector<Op>& ChangingValues()
{
    static const std::vector<Op> ops = {
        {"Pinch 50", [](img::Engine& e) { return e.pinch(50); }},
        {"Pinch 100", [](img::Engine& e) { return e.pinch(100); }},
        {"Pinch -1", [](img::Engine& e) { return e.pinch(-1); }},
        {"Pinch -100", [](img::Engine& e) { return e.pinch(-100); }},
        {"Perspective 0 70", [](img::Engine& e) { return e.perspective(0, 70); }},
        {"Perspective 1 30", [](img::Engine& e) { return e.perspective(1, 30); }},
        {"Perspective 2 0", [](img::Engine& e) { return e.perspective(2, 0); }},
        {"Perspective 3 99", [](img::Engine& e) { return e.perspective(3, 99); }},
        {"Perspective 0 0", [](img::Engine& e) { return e.perspective(0, 0); }},
        {"Ripple 3 60 0", [](img::Engine& e) { return e.ripple(3, 60, 0); }},
        {"Ripple 3 60 1", [](img::Engine& e) { return e.ripple(3, 60, 1); }},
        {"Ripple 100 100 0", [](img::Engine& e) { return e.ripple(100, 100, 0); }},
        {"Ripple 1 100 1", [](img::Engine& e) { return e.ripple(1, 100, 1); }},
        {"Swirl 90", [](img::Engine& e) { return e.swirl(90); }},
        {"Swirl -1000", [](img::Engine& e) { return e.swirl(-1000); }},
        {"Swirl 1000", [](img::Engine& e) { return e.swirl(1000); }},
    };
    return ops;
}

TEST(EngineDistort, StartValuesChangeNothing)
{
    test::ExpectNoChange(StartValues(), Grainy(23, 17, 3, true));
}

TEST(EngineDistort, OnlyTheAreaChangesAsIfItWereThePictureAlone)
{
    // The area spans columns 7 to 47 and rows 4 to 36, leaving a border on all four sides. A
    // centre or radius taken from the whole picture instead of the area would show up here.
    test::ExpectAreaAsAlone(ChangingValues(), Grainy(60, 45, 5, true), QRect(7, 4, 41, 33));
}

TEST(EngineDistort, EveryValueIsSaneOnTinyPicturesAndAreas)
{
    test::ExpectSaneOnTinyShapes(test::Joined(StartValues(), ChangingValues()));
}

TEST(EngineDistort, ValuesOutsideTheDialogsRangesAreRefusedAndChangeNothing)
{
    // Comparisons with NaN are false, so a range check that only asks whether the value is too
    // small or too large would let it through.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // The finite values lie just past a limit, one argument at a time, so a bound that is off by
    // one is caught for that argument alone.
    const std::vector<Op> refused = {
        {"Pinch 101", [](img::Engine& e) { return e.pinch(101); }},
        {"Pinch -101", [](img::Engine& e) { return e.pinch(-101); }},
        {"Perspective -1 50", [](img::Engine& e) { return e.perspective(-1, 50); }},
        {"Perspective 4 50", [](img::Engine& e) { return e.perspective(4, 50); }},
        {"Perspective 0 -1", [](img::Engine& e) { return e.perspective(0, -1); }},
        {"Perspective 0 101", [](img::Engine& e) { return e.perspective(0, 101); }},
        {"Ripple 0 5 0", [](img::Engine& e) { return e.ripple(0, 5, 0); }},
        {"Ripple 101 5 0", [](img::Engine& e) { return e.ripple(101, 5, 0); }},
        {"Ripple 5 0 0", [](img::Engine& e) { return e.ripple(5, 0, 0); }},
        {"Ripple 5 101 0", [](img::Engine& e) { return e.ripple(5, 101, 0); }},
        {"Ripple 5 5 2", [](img::Engine& e) { return e.ripple(5, 5, 2); }},
        {"Ripple 5 5 -1", [](img::Engine& e) { return e.ripple(5, 5, -1); }},
        {"Swirl 1000.5", [](img::Engine& e) { return e.swirl(1000.5); }},
        {"Swirl NaN", [nan](img::Engine& e) { return e.swirl(nan); }},
        {"Swirl -inf", [inf](img::Engine& e) { return e.swirl(-inf); }},
    };
    test::ExpectRefusals(refused, ChangingValues());
}

// The place a result pixel was sampled from, read back from a Coordinates picture.
QPointF SampledFrom(const img::Engine& e, int x, int y)
{
    // Red holds the column and green the row. A channel ends at 255, so the pictures read this way
    // must stay within 256 pixels a side.
    const QRgb p = e.image().pixel(x, y);
    return QPointF(qRed(p), qGreen(p));
}

// Channels hold whole numbers while the expected places have fractions, hence the tolerance of one
// pixel on each axis.
void ExpectNear(QPointF got, QPointF want, const char* what)
{
    EXPECT_NEAR(got.x(), want.x(), 1.0) << what;
    EXPECT_NEAR(got.y(), want.y(), 1.0) << what;
}

TEST(EngineDistort, SwirlTurnsMostAtTheCentreAndNotAtTheRim)
{
    // 101 x 101: centre (50, 50), radius 50.5. At r = 25 the turn is 90 (1 - 25 / 50.5)^2 degrees.
    const double turn = 90 * std::pow(1 - 25 / 50.5, 2) * M_PI / 180;
    img::Engine e = EngineWith(Coordinates(101, 101));
    ASSERT_TRUE(e.swirl(90));
    // The turn is about 22.9 degrees here, so pixel (75, 50) shows what lies near (73.0, 59.7).
    ExpectNear(SampledFrom(e, 75, 50), QPointF(50 + 25 * std::cos(turn), 50 + 25 * std::sin(turn)), "r 25");
    ExpectNear(SampledFrom(e, 50, 50), QPointF(50, 50), "centre");
    // At r = 50 the factor is (1 - 50 / 50.5)^2, about 0.0001, so the turn is too small to see.
    // The corner below lies outside the radius altogether.
    ExpectNear(SampledFrom(e, 100, 50), QPointF(100, 50), "rim");
    ExpectNear(SampledFrom(e, 2, 2), QPointF(2, 2), "corner");
    // Turning back undoes it: bilinear sampling of the coordinates' straight ramps is exact.
    ASSERT_TRUE(e.swirl(-90));
    EXPECT_LE(test::LargestColourGap(e.image(), Coordinates(101, 101)), 2);
}

TEST(EngineDistort, PinchDrawsInAndBulgesOut)
{
    // At r = 20 of 50.5 the pinch shows what lies at 20 / sin(pi 20 / 101) = 34.3.
    const double s = std::sin(M_PI * 20 / 101);
    img::Engine in = EngineWith(Coordinates(101, 101));
    ASSERT_TRUE(in.pinch(100));
    // sin(pi 20 / 101) is about 0.583, so the pinch reads from x = 84.3; the bulge below
    // multiplies instead and reads from x = 61.7.
    ExpectNear(SampledFrom(in, 70, 50), QPointF(50 + 20 / s, 50), "pinch");
    ExpectNear(SampledFrom(in, 50, 30), QPointF(50, 50 - 20 / s), "pinch up");
    img::Engine out = EngineWith(Coordinates(101, 101));
    ASSERT_TRUE(out.pinch(-100));
    ExpectNear(SampledFrom(out, 70, 50), QPointF(50 + 20 * s, 50), "bulge");
    ExpectNear(SampledFrom(out, 0, 0), QPointF(0, 0), "corner");
    // An ellipse in a wide area: the same fraction of each half axis.
    img::Engine wide = EngineWith(Coordinates(201, 101));
    ASSERT_TRUE(wide.pinch(100));
    ExpectNear(SampledFrom(wide, 140, 50), QPointF(100 + 40 / std::sin(M_PI * 40 / 201), 50), "wide");
}

TEST(EngineDistort, RippleMovesColumnsOrRowsAlongASine)
{
    // 200 x 150, intensity 51: half of a tenth of the other side, 7.5 or 10 pixels.
    img::Engine h = EngineWith(Coordinates(200, 150));
    ASSERT_TRUE(h.ripple(1, 51, 0));
    // Column 50 is a quarter of the single wave over 200 columns, where the sine is 1; column 150
    // is at three quarters, where it is -1.
    ExpectNear(SampledFrom(h, 50, 70), QPointF(50, 77.5), "crest");
    ExpectNear(SampledFrom(h, 150, 70), QPointF(150, 62.5), "trough");
    ExpectNear(SampledFrom(h, 0, 70), QPointF(0, 70), "node");
    // 148 + 7.5 would be row 155.5, past the last row, so the edge row 149 is shown.
    ExpectNear(SampledFrom(h, 50, 148), QPointF(50, 149), "clamped");
    img::Engine v = EngineWith(Coordinates(200, 150));
    ASSERT_TRUE(v.ripple(2, 51, 1));
    // Two waves over 150 rows: row 25 is at 2 pi 50 / 150 of the sine.
    ExpectNear(SampledFrom(v, 100, 25), QPointF(100 + 10 * std::sin(2 * M_PI * 50 / 150), 25), "row 25");
    ExpectNear(SampledFrom(v, 100, 75), QPointF(100, 75), "row 75");
}

// However many waves the user asks for, on however small an area, the sine is never
// sampled only at its zeros: the area changes.
TEST(EngineDistort, RippleRipplesWhateverTheAreasSize)
{
    const QImage source = Coordinates(130, 130);
    for (int direction : {0, 1})
        for (int frequency : {1, 7, 40, 99, 100})
            for (int along = 2; along <= 130; ++along) {
                // The wave runs along the side being varied. With a plain sine, frequency 40 over
                // 20 columns would make two whole waves per column, so each column would fall on a
                // zero and nothing would move.
                const QRect area = direction == 0 ? QRect(0, 20, along, 40) : QRect(20, 0, 60, along);
                img::Engine e = EngineWith(source);
                e.setProcessArea(area);
                ASSERT_TRUE(e.ripple(frequency, 50, direction));
                EXPECT_NE(e.image().copy(area), source.copy(area))
                        << "frequency " << frequency << " over " << along << " direction " << direction;
            }
    // The case seen: frequency 100 on 60 x 40 of a 120 x 80 picture.
    const QImage seen = Coordinates(120, 80);
    for (int direction : {0, 1}) {
        img::Engine e = EngineWith(seen);
        // Over 40 rows, frequency 100 is 2.5 waves per row, which puts a plain sine at a zero on
        // each row in direction 1.
        e.setProcessArea(QRect(30, 20, 60, 40));
        ASSERT_TRUE(e.ripple(100, 100, direction));
        EXPECT_NE(e.image(), seen) << direction;
    }
}

TEST(EngineDistort, PerspectiveNarrowsTheFarEdgeAndFillsWithWhite)
{
    const QRgb white = qRgb(255, 255, 255);
    QImage source = Coordinates(200, 150);
    source.setPixel(10, 0, qRgba(10, 0, 100, 77));
    img::Engine top = EngineWith(source);
    ASSERT_TRUE(top.perspective(0, 50));
    // Top row half as wide, about the centre 99.5; bottom row as it was.
    ExpectNear(SampledFrom(top, 99, 0), QPointF(98.5, 0), "top middle");
    ExpectNear(SampledFrom(top, 140, 0), QPointF(99.5 + 40.5 * 2, 0), "top right");
    // Doubling the distance from the centre gives 99.5 + 50.5 * 2 = 200.5, beyond the last column
    // 199, so there is nothing to show.
    EXPECT_EQ(top.image().pixel(150, 0), white);
    EXPECT_EQ(top.image().pixel(40, 0), white);
    // The fill replaces the colour only; the pixel keeps its own alpha of 77.
    EXPECT_EQ(top.image().pixel(10, 0), qRgba(255, 255, 255, 77));
    // The width grows evenly from half at row 0 to full at row 149. At row 74 it is about 0.748,
    // so column 60 reads from about 46.7.
    ExpectNear(SampledFrom(top, 60, 74), QPointF(99.5 - 39.5 / (0.5 + 0.5 * 74 / 149.0), 74), "middle row");
    for (int x = 0; x < 200; x += 20)
        EXPECT_EQ(top.image().pixel(x, 149), source.pixel(x, 149)) << x;
    img::Engine right = EngineWith(source);
    ASSERT_TRUE(right.perspective(2, 50));
    EXPECT_EQ(right.image().pixel(199, 0), white);
    ExpectNear(SampledFrom(right, 199, 74), QPointF(199, 74.5 + (74 - 74.5) / 0.5), "right middle");
    for (int y = 0; y < 150; y += 15)
        EXPECT_EQ(right.image().pixel(0, y), source.pixel(0, y)) << y;
    img::Engine bottom = EngineWith(source);
    // At 0 the far edge shrinks to a point, and the division used for the expected places above
    // would be by zero on that edge.
    ASSERT_TRUE(bottom.perspective(1, 0));
    EXPECT_EQ(bottom.image().pixel(90, 149), white);
    img::Engine left = EngineWith(source);
    ASSERT_TRUE(left.perspective(3, 0));
    EXPECT_EQ(left.image().pixel(0, 10), white);
    EXPECT_EQ(left.image().pixel(199, 10), source.pixel(199, 10));
}

} // namespace
