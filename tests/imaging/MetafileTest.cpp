/*
 * Builds WMF and EMF files in memory with small record writers, reads them through Metafile and
 * checks chosen pixels of the rendered image. Records act in order: an object is created,
 * selected, and then used by the drawing that follows, and mapping or clipping changes affect
 * later records. Many tests render at single and double size with the sample points multiplied by
 * the same factor, so drawing that does not scale shows up. Later tests cover painter state,
 * damaged data, special files and recognition by content, the last also through ImagingControl.
 */
#include "imaging/metafile/Metafile.h"

#include "imaging/ImagingControl.h"
#include "imaging/codecs/Codecs.h"
#include "toolkit/Form.h"

#include "tests/imaging/MetafileWriter.h"
#include "tests/support/CaseNames.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QPainter>
#include <QRandomGenerator>
#include <gtest/gtest.h>

#include <limits>

#include <sys/stat.h>

using img::Metafile;
using namespace zt::mf;

namespace {

// Metafile colours keep red in the low byte, so 0x0000FF is red and 0xFF0000 blue, the reverse of
// QRgb.
constexpr uint32_t kRed = 0x0000FF, kBlue = 0xFF0000, kGreen = 0x008000;

// The tolerance applies to each channel on its own and is inclusive: with 40, qRgb(215, 40, 40)
// still passes as red. Alpha is not compared.
bool Near(QRgb got, QColor want, int tolerance = 40)
{
    return std::abs(qRed(got) - want.red()) <= tolerance && std::abs(qGreen(got) - want.green()) <= tolerance
        && std::abs(qBlue(got) - want.blue()) <= tolerance;
}

// Pixels in rect that are clearly of `want`.
int CountNear(const QImage& image, QRect rect, QColor want, int tolerance = 60)
{
    int n = 0;
    // Keeps pixel() within the image. A rectangle that misses the image becomes empty, the loops
    // do not run, and the count is 0.
    rect = rect.intersected(image.rect());
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x)
            n += Near(image.pixel(x, y), want, tolerance);
    return n;
}

// Row by row from the top left: yellow, cyan, magenta, blue. Four different colours let a test see
// a swapped row, a swapped column or exchanged red and blue.
const QList<QRgb> kQuad = {qRgb(255, 255, 0), qRgb(0, 255, 255), qRgb(255, 0, 255), qRgb(0, 0, 255)};

// A picture 96 x 64 pixels at 100 %: a red quadrant (polygon), a blue line across y = 60,
// green text near (53, 7) and a 2 x 2 bitmap in the bottom-right 32 x 32 square.
QByteArray PlaceableSample()
{
    Wmf w;
    // With 1440 units to the inch and 96 pixels to the inch, 15 units make a pixel, so the 1440 x
    // 960 window is 96 x 64 pixels.
    w.windowOrg(0, 0).windowExt(1440, 960);
    // WMF objects have no numbers of their own: a new one takes the lowest free slot. The brush
    // gets 0, the two pens 1 and 2 and the font 3, so adding an object in between shifts the later
    // select calls.
    w.brush(0, kRed).select(0);
    // Pen style 5 is the null pen, which keeps an outline from widening the polygon.
    w.pen(5, 0, 0).select(1);
    w.polygon({{0, 0}, {720, 0}, {720, 480}, {0, 480}});
    w.pen(0, 30, kBlue).select(2);
    // 900 / 15 = 60, the line's row in pixels. The pen's width of 30 units makes it 2 pixels
    // thick.
    w.moveTo(0, 900).lineTo(1440, 900);
    w.font(-240, "DejaVu Sans").select(3).textColor(kGreen).bkMode(1);
    // 800 / 15 is about 53 and 100 / 15 about 7. The font height of -240 means 16 pixels of
    // character height, the sign excluding the extra space above the letters.
    w.textOut(800, 100, "HH");
    w.stretchDib(960, 480, 480, 480, 2, 2, Dib(24, 2, 2, kQuad));
    return w.placeable(QRect(0, 0, 1440, 960), 1440);
}

QByteArray EmfSample()
{
    Emf e;
    // EMF objects are named by the index given at creation, here 1. An index with the top bit set
    // stands for a stock object and needs no creation.
    e.brush(1, 0, kRed).select(1).select(0x80000008);  // NULL_PEN
    // No mapping is set, so coordinates are already pixels and these numbers are those of the
    // placeable sample divided by 15.
    e.polygon16({{0, 0}, {48, 0}, {48, 32}, {0, 32}});
    e.pen(2, 0, 2, kBlue).select(2);
    e.moveTo(0, 60).lineTo(96, 60);
    e.font(3, -16, "DejaVu Sans").select(3).textColor(kGreen).bkMode(1);
    e.textOutW(53, 7, "HH");
    e.stretchDiBits(64, 32, 32, 32, 2, 2, Dib(24, 2, 2, kQuad));
    // 96 x 64 px on a 96-DPI reference device is 2540 x 1693.3 hundredths of a millimetre.
    return e.finish(QRect(QPoint(0, 0), QPoint(95, 63)), QRect(QPoint(0, 0), QPoint(2540, 1693)));
}

// The same picture with no placeable header: the window gives the frame in pixels.
QByteArray PlainSample()
{
    Wmf w;
    // The origin (-100, -50) is the picture's top-left corner, so coordinates here are the pixel
    // positions less 100 and less 50. The line at y = 10 is on row 60, and the bitmap at (-36,
    // -18) starts at (64, 32).
    w.mapMode(8).windowOrg(-100, -50).windowExt(96, 64);
    w.brush(0, kRed).select(0);
    w.pen(5, 0, 0).select(1);
    w.polygon({{-100, -50}, {-52, -50}, {-52, -18}, {-100, -18}});
    w.pen(0, 2, kBlue).select(2);
    w.moveTo(-100, 10).lineTo(-4, 10);
    w.font(-16, "DejaVu Sans").select(3).textColor(kGreen).bkMode(1);
    w.textOut(-47, -43, "HH");
    w.stretchDib(-36, -18, 32, 32, 2, 2, Dib(24, 2, 2, kQuad));
    return w.plain();
}

struct SampleCase {
    const char* name;
    // A pointer to the builder, so the sample is built inside the test that uses it and a fault in
    // a writer shows up there.
    QByteArray (*make)();
    Metafile::Kind kind;
};

class MetafileSamples : public ::testing::TestWithParam<SampleCase> {};

TEST_P(MetafileSamples, RecordsLandWhereTheySayAtNaturalAndDoubleSize)
{
    auto mf = Metafile::FromData(GetParam().make());
    ASSERT_TRUE(mf.has_value());
    EXPECT_EQ(mf->kind(), GetParam().kind);
    EXPECT_EQ(mf->naturalSizePixels(), QSize(96, 64));
    // Positions grow by s and ink by its square: the text needs more than 20 green pixels at
    // single size and more than 80 at double.
    for (int s : {1, 2}) {
        SCOPED_TRACE(s);
        QImage image = mf->Render(QSize(96 * s, 64 * s));
        ASSERT_EQ(image.size(), QSize(96 * s, 64 * s));
        // Polygon: red inside the quadrant, white just outside it.
        EXPECT_TRUE(Near(image.pixel(10 * s, 10 * s), Qt::red));
        // (44, 28) lies four pixels inside the corner of the 48 x 32 quadrant and the two points
        // after it four pixels outside an edge, so a scale or offset slightly wrong is caught
        // while a smoothed edge is not.
        EXPECT_TRUE(Near(image.pixel(44 * s, 28 * s), Qt::red));
        EXPECT_TRUE(Near(image.pixel(52 * s, 28 * s), Qt::white));
        EXPECT_TRUE(Near(image.pixel(10 * s, 36 * s), Qt::white));
        // Line: blue on y = 60, white four pixels off it.
        EXPECT_TRUE(Near(image.pixel(20 * s, 60 * s), Qt::blue, 80));
        EXPECT_TRUE(Near(image.pixel(20 * s, 55 * s), Qt::white));
        // Text: green ink inside its box, none to the left of it.
        EXPECT_GT(CountNear(image, QRect(53 * s, 7 * s, 30 * s, 16 * s), QColor(0, 128, 0)), 20 * s * s);
        EXPECT_EQ(CountNear(image, QRect(0, 40 * s, 60 * s, 15 * s), QColor(0, 128, 0)), 0);
        // Bitmap: each source pixel covers a 16 x 16 cell at 100 %.
        EXPECT_TRUE(Near(image.pixel(72 * s, 40 * s), kQuad[0], 10));
        // The 2 x 2 bitmap fills a 32 x 32 square from (64, 32). The points are the centres of its
        // 16 x 16 cells, away from any blending between them.
        EXPECT_TRUE(Near(image.pixel(88 * s, 40 * s), kQuad[1], 10));
        EXPECT_TRUE(Near(image.pixel(72 * s, 56 * s), kQuad[2], 10));
        EXPECT_TRUE(Near(image.pixel(88 * s, 56 * s), kQuad[3], 10));
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, MetafileSamples,
                         ::testing::Values(SampleCase{"placeable", PlaceableSample, Metafile::Kind::PlaceableWmf},
                                           SampleCase{"emf", EmfSample, Metafile::Kind::Emf},
                                           SampleCase{"plain", PlainSample, Metafile::Kind::Wmf}),
                         zt::CaseName());

TEST(Metafile, NaturalSizeFollowsTheHeaderOfEachKind)
{
    // The header decides the size. For a placeable file, 2880 units at 1440 to the inch are 2
    // inches, or 192 pixels, wherever the box starts. A plain file uses its window extent without
    // the sign. An EMF frame is in hundredths of a millimetre, so 5080 is 2 inches, again 192
    // pixels.
    struct Case {
        QByteArray data;
        QSize want;
    } cases[] = {
        {Wmf().placeable(QRect(0, 0, 2880, 1440), 1440), QSize(192, 96)},
        {Wmf().placeable(QRect(-100, -100, 576, 288), 576), QSize(96, 48)},
        {Wmf().windowExt(300, 200).plain(), QSize(300, 200)},
        {Wmf().windowExt(-300, 200).plain(), QSize(300, 200)},
        {Emf().finish(QRect(QPoint(0, 0), QPoint(10, 10)), QRect(QPoint(0, 0), QPoint(5080, 2540))), QSize(192, 96)},
        // No frame: the bounds, on a 192-DPI reference device, give half their pixels.
        {Emf().finish(QRect(QPoint(0, 0), QPoint(199, 99)), QRect(), QSize(1920, 1920), QSize(254, 254)), QSize(100, 50)},
    };
    // The last case has no frame. Its device has 1920 pixels over 254 mm, which is 10 inches, so
    // 192 to the inch. Its bounds are inclusive, 0 to 199, or 200 pixels, and become 100 at 96 to
    // the inch.
    for (const Case& c : cases) {
        auto mf = Metafile::FromData(c.data);
        ASSERT_TRUE(mf.has_value());
        EXPECT_EQ(mf->naturalSizePixels(), c.want);
    }
}

TEST(Metafile, WindowAndViewportChangesMoveTheDrawing)
{
    // The frame is 100 x 100 px; a window of 100 x 100 units over a 1000-unit box scales by 10.
    Wmf w;
    w.mapMode(8).windowOrg(0, 0).windowExt(100, 100);
    w.brush(0, kRed).select(0).pen(5, 0, 0).select(1);
    w.rectangle(0, 0, 50, 50);
    // A shifted window origin moves later drawing right by 50 units (half the picture).
    w.windowOrg(-50, 0);
    // The null pen took slot 1, so this second brush is object 2.
    w.brush(0, kBlue).select(2);
    w.rectangle(0, 50, 50, 100);
    // The box of 1000 units at 960 to the inch is 1000 / 960 x 96 = 100 pixels, so one window unit
    // of the 100 x 100 window is one pixel.
    auto mf = Metafile::FromData(w.placeable(QRect(0, 0, 1000, 1000), 960));
    ASSERT_TRUE(mf.has_value());
    for (int s : {1, 2}) {
        QImage image = mf->Render(QSize(100 * s, 100 * s));
        EXPECT_TRUE(Near(image.pixel(25 * s, 25 * s), Qt::red));
        EXPECT_TRUE(Near(image.pixel(75 * s, 25 * s), Qt::white));
        // The blue rectangle was given x from 0 to 50, but with the origin at -50 it lands on 50
        // to 100. The red one, drawn before the change, stays where it was.
        EXPECT_TRUE(Near(image.pixel(75 * s, 75 * s), Qt::blue));
        EXPECT_TRUE(Near(image.pixel(25 * s, 75 * s), Qt::white));
    }
}

TEST(Metafile, EmfMappingModesAndWorldTransform)
{
    Emf e;
    e.brush(1, 0, kRed).select(1).select(0x80000008);
    // The mapping mode comes first because the extents that follow take effect in an anisotropic
    // mode. 500 units are then 48 pixels, half the picture.
    e.ints(17, {8});                    // MM_ANISOTROPIC
    e.ints(9, {1000, 1000});            // window extent
    e.ints(11, {96, 96});               // viewport extent: 1000 units -> 96 px
    e.rectangle(0, 0, 500, 500);        // top-left quarter
    Le xf;
    // The matrix goes in as four scale and shear values, then the two shifts, then the mode. The
    // shift of 500 is in logical units, so it is scaled along with the drawing to 48 pixels.
    xf.f32(1).f32(0).f32(0).f32(1).f32(500).f32(500).u32(4);  // MWT_SET: translate by half
    e.rec(36, xf.b);
    e.brush(2, 0, kBlue).select(2);
    e.rectangle(0, 0, 500, 500);        // now the bottom-right quarter
    e.ints(36, {0, 0, 0, 0, 0, 0, 1});  // MWT_IDENTITY
    e.ints(17, {3});                    // MM_HIMETRIC: y up, .01 mm
    // In this mode y grows upwards and the unit is fixed, whatever the extents set earlier. The
    // origin is moved to row 96 so that the square from 0 to 1270 rises from the bottom edge to
    // row 48 and stays in view.
    e.ints(12, {0, 96});                // viewport origin at the bottom-left
    e.brush(3, 0, kGreen).select(3);
    e.rectangle(0, 0, 1270, 1270);      // 0.5 in = 48 px square, upwards from the bottom-left
    auto mf = Metafile::FromData(e.finish(QRect(QPoint(0, 0), QPoint(95, 95)), QRect(QPoint(0, 0), QPoint(2540, 2540))));
    ASSERT_TRUE(mf.has_value());
    EXPECT_EQ(mf->naturalSizePixels(), QSize(96, 96));
    for (int s : {1, 2}) {
        QImage image = mf->Render(QSize(96 * s, 96 * s));
        EXPECT_TRUE(Near(image.pixel(20 * s, 20 * s), Qt::red));
        EXPECT_TRUE(Near(image.pixel(70 * s, 70 * s), Qt::blue));
        EXPECT_TRUE(Near(image.pixel(70 * s, 20 * s), Qt::white));
        EXPECT_TRUE(Near(image.pixel(20 * s, 70 * s), QColor(0, 128, 0)));
    }
}

// The first rectangle is cut by a clip made after SaveDC, the second drawn after RestoreDC has
// removed it. Both reach across the full width, so the clip alone decides which columns are
// painted.
TEST(Metafile, ClippingSaveAndRestore)
{
    Emf e;
    e.brush(1, 0, kRed).select(1).select(0x80000008);
    e.ints(33, {});                           // SaveDC
    e.ints(30, {0, 0, 48, 96});               // IntersectClipRect: left half
    e.ints(29, {0, 0, 24, 24});               // ExcludeClipRect: a hole at the top-left
    e.rectangle(0, 0, 96, 48);
    // A negative number counts back from the latest save, so -1 returns to the state before the
    // clip.
    e.ints(34, {-1});                         // RestoreDC: no clip any more
    e.brush(2, 0, kBlue).select(2);
    e.rectangle(0, 48, 96, 96);
    auto mf = Metafile::FromData(e.finish(QRect(QPoint(0, 0), QPoint(95, 95)), QRect(QPoint(0, 0), QPoint(2540, 2540))));
    ASSERT_TRUE(mf.has_value());
    QImage image = mf->Render(QSize(96, 96));
    EXPECT_TRUE(Near(image.pixel(36, 36), Qt::red));
    EXPECT_TRUE(Near(image.pixel(12, 12), Qt::white));
    // Column 70 is outside the left-half clip, so red must be missing here, while blue at (70, 70)
    // shows that the clip is gone.
    EXPECT_TRUE(Near(image.pixel(70, 20), Qt::white));
    EXPECT_TRUE(Near(image.pixel(70, 70), Qt::blue));
    EXPECT_TRUE(Near(image.pixel(20, 70), Qt::blue));
}

TEST(Metafile, PathsAreFilledAndStroked)
{
    Emf e;
    e.brush(1, 0, kRed).select(1).select(0x80000008);
    e.ints(59, {});  // BeginPath
    // Between BeginPath and EndPath lines are collected and not drawn. The figure is the triangle
    // where x + y is below 96: (20, 20) is inside, (80, 80) is not.
    e.moveTo(0, 0).lineTo(96, 0).lineTo(0, 96);
    e.ints(61, {});  // CloseFigure
    e.ints(60, {});  // EndPath
    e.ints(62, {0, 0, 96, 96});  // FillPath
    auto mf = Metafile::FromData(e.finish(QRect(QPoint(0, 0), QPoint(95, 95)), QRect(QPoint(0, 0), QPoint(2540, 2540))));
    ASSERT_TRUE(mf.has_value());
    QImage image = mf->Render(QSize(96, 96));
    EXPECT_TRUE(Near(image.pixel(20, 20), Qt::red));
    EXPECT_TRUE(Near(image.pixel(80, 80), Qt::white));
}

// SelectClipPath makes the path's inside the clip by the fill mode: two nested squares leave
// a ring (alternate) or the whole outer square (winding); a figure reaching far past the
// picture clips only by its part inside it.
TEST(Metafile, ClipPathFollowsTheFillMode)
{
    // Both squares run the same way round, so a point in the inner one is enclosed twice: even,
    // hence outside, for alternate, and not zero, hence inside, for winding. In "far" the long
    // side reaches column 48 only at row 400000, so within the picture the triangle is practically
    // the left 48 columns.
    const struct {
        const char* name;
        int fillMode;
        std::vector<QList<QPoint>> figures;
        std::vector<std::pair<QPoint, QColor>> expected;
    } cases[] = {
        {"alternate", 1, {{{8, 8}, {88, 8}, {88, 88}, {8, 88}}, {{32, 32}, {64, 32}, {64, 64}, {32, 64}}},
         {{{16, 16}, Qt::red}, {{48, 48}, Qt::white}, {{4, 4}, Qt::white}, {{92, 50}, Qt::white}}},
        {"winding", 2, {{{8, 8}, {88, 8}, {88, 88}, {8, 88}}, {{32, 32}, {64, 32}, {64, 64}, {32, 64}}},
         {{{16, 16}, Qt::red}, {{48, 48}, Qt::red}, {{4, 4}, Qt::white}, {{92, 50}, Qt::white}}},
        {"far", 1, {{{0, 0}, {48, 0}, {48, 400000}}},
         {{{10, 10}, Qt::red}, {{40, 90}, Qt::red}, {{60, 60}, Qt::white}, {{90, 90}, Qt::white}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Emf e;
        e.brush(1, 0, kRed).select(1).select(0x80000008);
        e.ints(19, {c.fillMode});  // SetPolyFillMode
        e.ints(59, {});            // BeginPath
        // A figure starts with a move, which opens a new part of the path, and ends with
        // CloseFigure, so the squares are not joined by a line.
        for (const QList<QPoint>& figure : c.figures) {
            e.moveTo(figure.first().x(), figure.first().y());
            for (qsizetype i = 1; i < figure.size(); ++i)
                e.lineTo(figure[i].x(), figure[i].y());
            e.ints(61, {});  // CloseFigure
        }
        e.ints(60, {});    // EndPath
        e.ints(67, {5});   // SelectClipPath, RGN_COPY
        // Larger than the picture on all sides, so whatever stays white was held back by the clip.
        e.rectangle(-10, -10, 110, 110);
        auto mf = Metafile::FromData(e.finish(QRect(QPoint(0, 0), QPoint(95, 95)), QRect(QPoint(0, 0), QPoint(2540, 2540))));
        ASSERT_TRUE(mf.has_value());
        const QImage image = mf->Render(QSize(96, 96));
        for (const auto& [at, colour] : c.expected)
            EXPECT_TRUE(Near(image.pixel(at), colour)) << at.x() << "," << at.y();
    }
}

TEST(Metafile, HatchedBrushLeavesGapsAndOpaqueBackground)
{
    for (int bkMode : {1, 2}) {
        Emf e;
        e.brush(1, 2, kBlue, 4).select(1).select(0x80000008);  // HS_CROSS
        // Background colour and mode are set before the rectangle, since the gaps of a hatch are
        // filled at the time of drawing.
        e.ints(25, {int32_t(Rgb(255, 255, 0))});               // background colour yellow
        e.bkMode(bkMode);
        e.rectangle(0, 0, 96, 96);
        auto mf = Metafile::FromData(e.finish(QRect(QPoint(0, 0), QPoint(95, 95)), QRect(QPoint(0, 0), QPoint(2540, 2540))));
        ASSERT_TRUE(mf.has_value());
        QImage image = mf->Render(QSize(96, 96));
        const int blue = CountNear(image, image.rect(), Qt::blue);
        const int yellow = CountNear(image, image.rect(), Qt::yellow);
        // The lines must cover more than a tenth and less than half of the 9216 pixels, which
        // rules out both an empty and a solid fill.
        EXPECT_GT(blue, 96 * 96 / 10);
        EXPECT_LT(blue, 96 * 96 / 2);
        // In opaque mode (2) the gaps take the yellow background; in transparent mode (1) the
        // white page shows through, and no pixel may be yellow.
        if (bkMode == 2)
            EXPECT_GT(yellow, 96 * 96 / 3);
        else
            EXPECT_EQ(yellow, 0);
    }
}

TEST(Metafile, TextAlignmentMovesTextAroundTheReferencePoint)
{
    struct Case {
        int align;
        QRect inked;
        QRect clean;
    } cases[] = {
        {0, QRect(48, 48, 40, 16), QRect(0, 0, 46, 96)},    // TA_LEFT | TA_TOP: right of and below
        {2 | 8, QRect(8, 32, 40, 16), QRect(50, 0, 46, 96)},  // TA_RIGHT | TA_BOTTOM: left of and above
    };
    for (const Case& c : cases) {
        Emf e;
        e.font(1, -16, "DejaVu Sans").select(1).textColor(0).bkMode(1).textAlign(c.align);
        // The same reference point, the middle of the picture, serves both alignments, so the ink
        // moves because of the alignment alone.
        e.textOutW(48, 48, "HHH");
        auto mf = Metafile::FromData(e.finish(QRect(QPoint(0, 0), QPoint(95, 95)), QRect(QPoint(0, 0), QPoint(2540, 2540))));
        ASSERT_TRUE(mf.has_value());
        QImage image = mf->Render(QSize(96, 96));
        EXPECT_GT(CountNear(image, c.inked, Qt::black, 100), 30) << c.align;
        // The clean area stops two pixels short of the reference point, which leaves room for a
        // letter's edge to touch it. No ink may lie beyond that.
        EXPECT_EQ(CountNear(image, c.clean, Qt::black, 100), 0) << c.align;
    }
}

// Each case draws in red on a 96 x 96 EMF; `in` must come out red and `out` stay white.
struct ShapeCase {
    const char* name;
    // Adds its records to an Emf that already has the red brush and the null pen selected, so it
    // need only set up what differs.
    void (*draw)(Emf&);
    QList<QPoint> in;
    QList<QPoint> out;
    QColor inColor = Qt::red;
};

void PolyPolygon16(Emf& e)
{
    Le p;
    // The record holds its bounds, left at zero, the number of polygons, the total number of
    // points, the points of each polygon, and then the points as 16-bit pairs. The total must be
    // the sum of the counts: 8 = 4 + 4.
    p.s32(0).s32(0).s32(0).s32(0).u32(2).u32(8).u32(4).u32(4);
    for (QPoint q : QList<QPoint>{{0, 0}, {40, 0}, {40, 40}, {0, 40}, {56, 56}, {96, 56}, {96, 96}, {56, 96}})
        p.s16(q.x()).s16(q.y());
    e.rec(91, p.b);
}

void PolyBezierClosedByPath(Emf& e)
{
    e.ints(59, {});
    Le p;
    // Four points make one curve: a start, two control points and an end. Halfway along, its
    // height is 96 / 8 + 96 / 8 = 24, so the arch peaks at (48, 24), above the test point (48,
    // 40).
    p.s32(0).s32(0).s32(0).s32(0).u32(4);
    for (QPoint q : QList<QPoint>{{0, 96}, {0, 0}, {96, 0}, {96, 96}})
        p.s16(q.x()).s16(q.y());
    e.rec(85, p.b);  // PolyBezier16: an arch
    e.ints(61, {}).ints(60, {}).ints(62, {0, 0, 96, 96});
}

// The box comes first, then a point on the starting ray and one on the ending ray. From the
// right-hand middle to the top, counter-clockwise as by default, is the top-right quarter.
void PieTopRight(Emf& e) { e.ints(47, {0, 0, 96, 96, 96, 48, 48, 0}); }
// The same points with the direction set to clockwise take the other way round and give the
// remaining three quarters.
void PieClockwise(Emf& e) { e.ints(57, {2}).ints(47, {0, 0, 96, 96, 96, 48, 48, 0}); }
// The arc runs from the left middle to the right middle, counter-clockwise and so by way of the
// bottom. The chord closes it along row 48, which leaves the top half empty.
void ChordBottom(Emf& e) { e.ints(46, {0, 0, 96, 96, 0, 48, 96, 48}); }
// The corner ellipse is 60 across, a radius of 30. That cuts away (2, 2), while (48, 3) on the
// straight part of the top edge stays filled.
void RoundRect(Emf& e) { e.ints(44, {0, 0, 96, 96, 60, 60}); }
// Two nested squares drawn the same way round: a hole under ALTERNATE, filled under WINDING.
void NestedSquares(Emf& e)
{
    Le p;
    p.s32(0).s32(0).s32(0).s32(0).u32(2).u32(8).u32(4).u32(4);
    for (QPoint q : QList<QPoint>{{0, 0}, {96, 0}, {96, 96}, {0, 96}, {30, 30}, {66, 30}, {66, 66}, {30, 66}})
        p.s16(q.x()).s16(q.y());
    e.rec(91, p.b);
}
void WindingFill(Emf& e) { e.ints(19, {2}); NestedSquares(e); }
void ScaledViewport(Emf& e)
{
    // Ten units span 96 pixels until the viewport is scaled by 1/2 in both directions. The 10 x 10
    // rectangle then covers 48 x 48.
    e.ints(17, {8}).ints(9, {10, 10}).ints(11, {96, 96});
    e.ints(31, {1, 2, 1, 2});  // ScaleViewportExt by a half
    e.rectangle(0, 0, 10, 10);
}
// A bit-block record without a source bitmap. The raster operation 0x00F00021, PATCOPY, fills the
// 48 x 96 target with the selected brush.
void PatBltWithBrush(Emf& e) { e.ints(76, {0, 0, 0, 0, 0, 0, 48, 96, 0x00F00021, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0}); }
void XorTwice(Emf& e)
{
    e.ints(20, {7});  // R2_XORPEN: a second fill takes the first away
    // Red combined with the white page gives cyan, which is why this case has a colour of its own.
    // The top-left quarter lies in both rectangles and is white again after the second.
    e.rectangle(0, 0, 96, 48).rectangle(0, 0, 48, 96);
}

const ShapeCase kShapes[] = {
    {"polypolygon", PolyPolygon16, {{20, 20}, {76, 76}}, {{76, 20}, {20, 76}, {48, 48}}},
    {"bezier_path", PolyBezierClosedByPath, {{48, 40}, {20, 80}}, {{3, 3}, {93, 3}}},
    {"pie_ccw", PieTopRight, {{70, 25}}, {{25, 25}, {25, 70}, {70, 70}}},
    {"pie_cw", PieClockwise, {{25, 25}, {25, 70}, {70, 70}}, {{70, 25}}},
    {"chord", ChordBottom, {{48, 70}}, {{48, 25}}},
    {"roundrect", RoundRect, {{48, 48}, {48, 3}}, {{2, 2}, {94, 94}}},
    {"alternate", NestedSquares, {{10, 10}}, {{48, 48}}},
    {"winding", WindingFill, {{10, 10}, {48, 48}}, {}},
    {"scaled_viewport", ScaledViewport, {{20, 20}}, {{70, 70}, {70, 20}}},
    {"patblt", PatBltWithBrush, {{20, 48}}, {{70, 48}}},
    {"xor", XorTwice, {{70, 20}, {20, 70}}, {{20, 20}, {70, 70}}, Qt::cyan},
};

class MetafileShapes : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(MetafileShapes, FillWhereTheRecordsSay)
{
    Emf e;
    // Selected before the case draws, so a shape has no outline and its edge is the edge of the
    // fill.
    e.brush(1, 0, kRed).select(1).select(0x80000008);
    GetParam().draw(e);
    auto mf = Metafile::FromData(e.finish(QRect(QPoint(0, 0), QPoint(95, 95)), QRect(QPoint(0, 0), QPoint(2540, 2540))));
    ASSERT_TRUE(mf.has_value());
    for (int s : {1, 2}) {
        QImage image = mf->Render(QSize(96 * s, 96 * s));
        for (QPoint p : GetParam().in)
            EXPECT_TRUE(Near(image.pixel(p * s), GetParam().inColor)) << p.x() << "," << p.y() << " x" << s;
        for (QPoint p : GetParam().out)
            EXPECT_TRUE(Near(image.pixel(p * s), Qt::white)) << p.x() << "," << p.y() << " x" << s;
    }
}

INSTANTIATE_TEST_SUITE_P(Records, MetafileShapes, ::testing::ValuesIn(kShapes),
                         zt::CaseName());

TEST(Metafile, DibsOfEveryDepthDecode)
{
    // Up to 8 bits a pixel is an index into the palette; from 16 bits on it is a colour. The
    // colours use 0 and 255 alone, which also survive the fewer bits per channel of a 16-bit
    // pixel.
    const QList<QRgb> palette = {qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255), qRgb(255, 255, 255)};
    struct Case {
        int bpp;
        QList<QRgb> pixels;
        QList<QRgb> palette;
        QList<QRgb> want;
    } cases[] = {
        {1, {0, 1, 1, 0}, {qRgb(0, 0, 0), qRgb(255, 255, 255)}, {qRgb(0, 0, 0), qRgb(255, 255, 255), qRgb(255, 255, 255), qRgb(0, 0, 0)}},
        {4, {0, 1, 2, 3}, palette, palette},
        {8, {3, 2, 1, 0}, palette, {palette[3], palette[2], palette[1], palette[0]}},
        {16, kQuad, {}, kQuad},
        {24, kQuad, {}, kQuad},
        {32, kQuad, {}, kQuad},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bpp);
        Emf e;
        // A source pixel becomes a 32 x 32 block of the 64 x 64 picture, and the points 16 and 48
        // are the blocks' centres. The 8-bit case has its indices reversed, so a reader that
        // ignored them would show the palette in the wrong order.
        e.stretchDiBits(0, 0, 64, 64, 2, 2, Dib(c.bpp, 2, 2, c.pixels, c.palette));
        auto mf = Metafile::FromData(e.finish(QRect(QPoint(0, 0), QPoint(63, 63)), QRect(QPoint(0, 0), QPoint(1693, 1693))));
        ASSERT_TRUE(mf.has_value());
        QImage image = mf->Render(QSize(64, 64));
        EXPECT_TRUE(Near(image.pixel(16, 16), c.want[0], 8));
        EXPECT_TRUE(Near(image.pixel(48, 16), c.want[1], 8));
        EXPECT_TRUE(Near(image.pixel(16, 48), c.want[2], 8));
        EXPECT_TRUE(Near(image.pixel(48, 48), c.want[3], 8));
    }
}

// A negative width or height makes the target extend left or up from its starting point. The start
// is therefore 64 in the mirrored direction, and the bitmap still covers the same 64 x 64 pixels.
TEST(Metafile, NegativeDestinationSizesMirrorTheBitmap)
{
    struct Case {
        int x, y, w, h;
        QRgb topLeft;
    } cases[] = {
        {0, 0, 64, 64, kQuad[0]},
        {0, 64, 64, -64, kQuad[2]},  // upside down: the bottom row comes first
        {64, 0, -64, 64, kQuad[1]},  // left to right reversed
    };
    for (const Case& c : cases) {
        Wmf w;
        w.windowOrg(0, 0).windowExt(64, 64).stretchDib(c.x, c.y, c.w, c.h, 2, 2, Dib(24, 2, 2, kQuad));
        auto mf = Metafile::FromData(w.placeable(QRect(0, 0, 64, 64), 96));
        ASSERT_TRUE(mf.has_value());
        for (int s : {1, 2}) {
            // On a transparent background an unpainted pixel reads as 0, 0, 0, which is far from
            // the three expected colours, so a bitmap drawn outside the picture fails the check.
            QImage image = mf->Render(QSize(64 * s, 64 * s), Qt::transparent);
            EXPECT_TRUE(Near(image.pixel(16 * s, 16 * s), c.topLeft, 10)) << c.w << "x" << c.h << " at " << s;
        }
        // Drawn small over a transparent background: once a fault inside Qt's raster engine.
        EXPECT_FALSE(mf->Render(QSize(37, 23), Qt::transparent).isNull());
    }
}

TEST(Metafile, DrawKeepsInsideTheTargetAndRestoresThePainter)
{
    Wmf w;
    w.windowOrg(0, 0).windowExt(100, 100).brush(0, kRed).select(0);
    // Without a clip to the frame this rectangle would spill over the whole 200 x 200 image.
    w.rectangle(-1000, -1000, 1000, 1000);  // far larger than the frame
    auto mf = Metafile::FromData(w.placeable(QRect(0, 0, 100, 100), 96));
    ASSERT_TRUE(mf.has_value());
    QImage image(200, 200, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    // A mark for later: drawing the metafile changes pen and brush, and finding green again shows
    // that the painter's state was put back.
    painter.setPen(Qt::green);
    mf->Draw(painter, QRectF(50, 50, 100, 100));
    EXPECT_EQ(painter.pen().color(), QColor(Qt::green));
    // The painter had no clip before Draw, so the one that holds the drawing inside the target
    // must be gone afterwards.
    EXPECT_FALSE(painter.hasClipping());
    painter.end();
    EXPECT_TRUE(Near(image.pixel(100, 100), Qt::red));
    EXPECT_TRUE(Near(image.pixel(20, 20), Qt::white));
    EXPECT_TRUE(Near(image.pixel(180, 180), Qt::white));
}

TEST(Metafile, DrawHonoursTheCallersClip)
{
    auto mf = Metafile::FromData(Wmf().windowExt(100, 100).brush(0, kRed).select(0).rectangle(0, 0, 100, 100)
                                     .placeable(QRect(0, 0, 100, 100), 96));
    ASSERT_TRUE(mf.has_value());
    QImage image(100, 100, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    // Draw has to intersect its own clip with the caller's. Replacing it would let red into the
    // right half, although the target there is part of the frame.
    painter.setClipRect(QRect(0, 0, 50, 100));
    mf->Draw(painter, QRectF(0, 0, 100, 100));
    EXPECT_TRUE(painter.hasClipping());
    painter.end();
    EXPECT_TRUE(Near(image.pixel(25, 50), Qt::red));
    EXPECT_TRUE(Near(image.pixel(75, 50), Qt::white));
}

TEST(Metafile, RenderCapsHugeSizesKeepingTheAspectRatio)
{
    auto mf = Metafile::FromData(PlaceableSample());
    ASSERT_TRUE(mf.has_value());
    // The 2:1 shape kept is that of the size asked for, not the picture's own 3:2.
    QImage image = mf->Render(QSize(40000, 20000));
    ASSERT_FALSE(image.isNull());
    // The product is taken in 64 bits, as 40000 x 20000 pixels is already near a third of the
    // 32-bit range and a larger result should fail this check, not wrap.
    EXPECT_LE(qint64(image.width()) * image.height(), Metafile::kMaxRenderPixels);
    EXPECT_NEAR(double(image.width()) / image.height(), 2.0, 0.01);
    // A size with an empty side gives a null image.
    EXPECT_TRUE(mf->Render(QSize(0, 10)).isNull());
}

TEST(Metafile, LoadReadsAFileAndRefusesOthers)
{
    const QString dir = QDir::tempPath();
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const QString good = tmp.filePath("a.wmf"), text = tmp.filePath("b.wmf");
    QFile f(good);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(PlaceableSample());
    // Closing writes out what QFile still buffers, so the reader sees the complete file.
    f.close();
    QFile t(text);
    ASSERT_TRUE(t.open(QIODevice::WriteOnly));
    // The name ends in .wmf and the text is longer than a WMF header, so it must be refused for
    // its content and not for its length.
    t.write("this is not a metafile, only some text of a reasonable length");
    t.close();
    EXPECT_TRUE(Metafile::Load(good).has_value());
    EXPECT_FALSE(Metafile::Load(text).has_value());
    EXPECT_FALSE(Metafile::Load(tmp.filePath("missing.emf")).has_value());
    (void)dir;
}

TEST(Metafile, AFifoNamedLikeAPictureIsRefusedAtOnce)
{
    // Nobody writes to these pipes: a plain open for reading would wait forever.
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    // Two metafile names and a picture name go through the three ways of reading, since the wait
    // could occur in any function that opens the path first and asks what it is later.
    for (const char* name : {"p.wmf", "p.emf", "p.png"}) {
        const QString path = tmp.filePath(QString::fromLatin1(name));
        ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        EXPECT_FALSE(Metafile::Load(path).has_value()) << name;
        EXPECT_FALSE(img::LoadImageFile(path).ok()) << name;
        EXPECT_FALSE(img::ReadImageSize(path).has_value()) << name;
    }
    QFile dev;
    // A device opens at once but gives bytes without end, so it has to be turned away for not
    // being a regular file.
    EXPECT_FALSE(img::OpenRegularFile(dev, QStringLiteral("/dev/zero")));
}

QByteArray Truncated(QByteArray d, int keep) { return d.left(keep); }

TEST(Metafile, ATruncatedFileFailsToLoad)
{
    // Cut inside a record, or at a record's end before the end record: either way the file
    // is damaged and must not load as a blank picture.
    for (const QByteArray& whole : {PlaceableSample(), EmfSample(), PlainSample()}) {
        // The complete data must load first; otherwise the refusals below would say nothing about
        // the cut.
        ASSERT_TRUE(Metafile::FromData(whole).has_value());
        // A WMF end record takes 6 bytes and an EMF one at least 20, so these cuts remove the end
        // record of one kind or the other, or reach into the records before it.
        for (int cut : {6, 20, 40})
            EXPECT_FALSE(Metafile::FromData(whole.left(whole.size() - cut)).has_value()) << whole.size() << " - " << cut;
    }
}

TEST(Metafile, HostileInputNeverCrashes)
{
    QList<QByteArray> inputs;
    // No data, a length one byte short of the 18-byte WMF header, and a run of 0xFF bytes, where
    // lengths and counts read as -1 or as huge numbers.
    inputs << QByteArray() << QByteArray(17, '\0') << QByteArray(100, '\xFF');
    inputs << Truncated(PlaceableSample(), 30) << Truncated(PlaceableSample(), 200) << Truncated(EmfSample(), 120)
           << Truncated(EmfSample(), 300) << Truncated(PlainSample(), 25);
    {   // a record claiming more words than the file holds
        Wmf w;
        w.raw(0x0324, QByteArray(8, '\x7F'));
        QByteArray d = w.plain();
        // The first record follows the 18-byte header and begins with its size, low byte first.
        // The four bytes make 0x7FFFFFFF words, and doubling that to get bytes overflows 32 bits.
        d[18] = '\xFF'; d[19] = '\xFF'; d[20] = '\xFF'; d[21] = '\x7F';
        inputs << d;
    }
    {   // an EMF record of size 0 and one of size 3
        Emf e;
        QByteArray d = e.finish(QRect(0, 0, 10, 10), QRect(QPoint(0, 0), QPoint(100, 100)));
        Le bad;
        // Two type and size pairs. A reader that steps by the stated size would stay in place on
        // 0, and 3 is less than the 8 bytes that type and size take.
        bad.u32(43).u32(0).u32(3).u32(3);
        inputs << d.left(108) + bad.b;
    }
    {   // thousands of saves, objects past the table, deep restores, bad indices
        Emf e;
        for (int i = 0; i < 3000; ++i) e.ints(33, {});
        // The indices created lie far above a usual object table, and the ones selected were not
        // created.
        for (int i = 0; i < 100; ++i) e.brush(uint32_t(70000 + i), 0, kRed).select(uint32_t(0x7FFFFFFF - i));
        // A restore counts back when negative and names a saved level when positive. The first
        // goes beyond the 3000 saves, and INT32_MIN has no positive counterpart, so negating it
        // overflows.
        e.ints(34, {-100000}).ints(34, {INT32_MIN}).ints(34, {5});
        // A window extent of zero would be a divisor in the mapping.
        e.ints(9, {0, 0}).ints(11, {INT32_MIN, INT32_MAX}).ints(17, {8});
        // The width, INT32_MAX less INT32_MIN, does not fit in 32 bits.
        e.rectangle(INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX);
        Le xf;
        // Values near the end of the float range become infinite when multiplied, and NaN spreads
        // into whatever is computed from it.
        xf.f32(1e38f).f32(0).f32(0).f32(std::numeric_limits<float>::quiet_NaN()).f32(1e38f).f32(-1e38f).u32(4);
        e.rec(36, xf.b);
        e.ellipse(0, 0, 100, 100);
        inputs << e.finish(QRect(0, 0, 10, 10), QRect(QPoint(0, 0), QPoint(100, 100)));
    }
    {   // a DIB claiming a huge size with almost no data, and one with a bogus colour count
        Emf e;
        QByteArray dib = Dib(24, 2, 2, kQuad);
        QByteArray huge = dib;
        Le wh;
        wh.s32(1 << 30).s32(-(1 << 30));
        // Width and height are the 8 bytes after the size field of the bitmap header. They now
        // claim 2^30 pixels each way, the negative height meaning rows from the top down, so the
        // product needs 64 bits.
        huge.replace(4, 8, wh.b);
        e.stretchDiBits(0, 0, 10, 10, 2, 2, huge);
        QByteArray colors = Dib(8, 2, 2, {0, 1, 2, 3}, {0, 0, 0, 0});
        // Bytes 32 to 35 of the bitmap header are the number of palette colours, set here to
        // 0x7FFFFFFF while four are stored.
        colors[32] = '\xFF'; colors[33] = '\xFF'; colors[34] = '\xFF'; colors[35] = '\x7F';
        e.stretchDiBits(0, 0, 10, 10, 2, 2, colors);
        inputs << e.finish(QRect(0, 0, 10, 10), QRect(QPoint(0, 0), QPoint(100, 100)));
    }
    {   // PolyDraw whose point types run out in the middle of a Bezier
        Emf e;
        Le p;
        p.s32(0).s32(0).s32(0).s32(0).u32(6);
        for (int i = 0; i < 6; ++i) p.s32(i * 10).s32(i * 5);
        // Six points but four type bytes: three lines, then the first point of a curve that needs
        // three of them.
        p.u8(2).u8(2).u8(2).u8(4);
        e.rec(56, p.b);
        inputs << e.finish(QRect(0, 0, 10, 10), QRect(QPoint(0, 0), QPoint(100, 100)));
    }
    // The seed is fixed, so the same 200 damaged files come up on each run and a failure can be
    // repeated.
    QRandomGenerator rng(1234);
    for (int i = 0; i < 200; ++i) {
        QByteArray d = i % 3 == 0 ? PlaceableSample() : i % 3 == 1 ? EmfSample() : PlainSample();
        // Up to 12 bytes are overwritten at random places, header or records alike; the same place
        // may be hit twice.
        for (int k = 0; k < 12; ++k)
            d[int(rng.bounded(int(d.size())))] = char(rng.bounded(256));
        inputs << d;
    }
    for (const QByteArray& d : inputs) {
        // Either outcome is accepted. When the data does load, the image must have exactly the
        // size asked for and the natural size must not be empty, since callers may use it to set
        // up a picture.
        auto mf = Metafile::FromData(d);
        if (mf) {
            QImage image = mf->Render(QSize(64, 48));
            EXPECT_EQ(image.size(), QSize(64, 48));
            EXPECT_FALSE(mf->naturalSizePixels().isEmpty());
        }
    }
}

TEST(Metafile, KnownByContentWhateverItsName)
{
    // A metafile named like a PNG is drawn; a PNG named like a metafile is decoded.
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    auto write = [&](const char* name, const QByteArray& bytes) {
        const QString path = tmp.filePath(QString::fromLatin1(name));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        // The QFile is closed by its destructor on return, before the path is used.
        return path;
    };
    QImage png(5, 3, QImage::Format_ARGB32);
    png.fill(qRgb(0, 0, 255));
    const QString pngAsWmf = tmp.filePath("picture.wmf");
    ASSERT_TRUE(png.save(pngAsWmf, "PNG"));
    const QString wmfAsPng = write("drawing.png", PlaceableSample());
    const QString emfAsJpg = write("drawing.jpg", EmfSample());

    EXPECT_TRUE(img::IsMetafileData(PlaceableSample()));
    EXPECT_TRUE(img::IsMetafileData(EmfSample()));
    EXPECT_TRUE(img::IsMetafileData(PlainSample()));
    // The eight bytes of the PNG signature. The length is given because the array is meant to hold
    // exactly those bytes.
    EXPECT_FALSE(img::IsMetafileData(QByteArray("\x89PNG\r\n\x1a\n", 8)));

    tk::Form form;
    // Declared after the form, so the control is destroyed first and the form does not delete it
    // as a child.
    img::ImagingControl ima(&form);
    ima.setLoadFileName(pngAsWmf);
    EXPECT_EQ(ima.LastError(), 0);
    EXPECT_EQ(ima.Picture().size(), QSize(5, 3));
    EXPECT_EQ(ima.Picture().pixel(2, 1), qRgb(0, 0, 255));
    for (const QString& path : {wmfAsPng, emfAsJpg}) {
        ima.setLoadFileName(path);
        EXPECT_EQ(ima.LastError(), 0) << path.toStdString();
        // A loaded metafile becomes a picture at its natural size, 96 x 64 for both samples. Pixel
        // (10, 10) is well inside the red quadrant, so it can be compared exactly.
        EXPECT_EQ(ima.Picture().size(), QSize(96, 64)) << path.toStdString();
        EXPECT_EQ(ima.Picture().pixel(10, 10), qRgb(255, 0, 0)) << path.toStdString();
    }
}

} // namespace
