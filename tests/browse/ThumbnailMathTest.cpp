// The thumbnails view's arithmetic: geometry per screen height, page counts, colours, the
// fit of a picture in its box, cell hits, the arrow keys' moves and the pane's bars.
#include "browse/ThumbnailMath.h"
#include "shell/Globals.h"
#include "toolkit/Constants.h"
#include "toolkit/Keys.h"

#include <gtest/gtest.h>

namespace {

TEST(ThumbnailMath, GeometryFollowsTheScreenHeight)
{
    struct TableCase {
        float alto;
        int celdaW, celdaH, caja, lienzoW, lienzoH;
    };
    // The expected sizes agree with a factor of (height - 117) / 651, with heights below 600
    // counted as 600, applied to a 230 x 180 cell and a 130 box and then truncated. For 720: 603 /
    // 651 = 0.926, giving 213, 166 and 120.
    const TableCase casos[] = {
            {480, 170, 133, 96, 680, 459},   {600, 170, 133, 96, 680, 459},  {720, 213, 166, 120, 852, 558},
            {768, 230, 180, 130, 920, 600},  {1024, 320, 250, 181, 1280, 810}, {1080, 340, 266, 192, 1360, 858},
            {1200, 382, 299, 216, 1528, 957},
    };
    for (const TableCase &c : casos) {
        const ThumbnailGeometry g = GeometryForFactor(ScreenFactorForHeight(c.alto));
        EXPECT_EQ(g.AnchoCelda, c.celdaW) << c.alto;
        EXPECT_EQ(g.AltoCelda, c.celdaH) << c.alto;
        EXPECT_EQ(g.AnchoThumb, c.caja) << c.alto;
        EXPECT_EQ(g.AltoThumb, c.caja) << c.alto;
        // The canvas is four cells wide and three high below a 60-pixel bar; at 768 that is 4 x
        // 230 = 920 by 60 + 3 x 180 = 600.
        EXPECT_EQ(4 * g.AnchoCelda, c.lienzoW) << c.alto;
        EXPECT_EQ(60 + 3 * g.AltoCelda, c.lienzoH) << c.alto;
    }
    EXPECT_FLOAT_EQ(ScreenFactorForHeight(768), 1.0f);
    EXPECT_FLOAT_EQ(ScreenFactorForHeight(0), 483.0f / 651.0f);
}

TEST(ThumbnailMath, PageCounts)
{
    // A page holds 12 items, and an empty or negative count still gives one page. 14808 is exactly
    // 12 x 1234, so one item more opens page 1235.
    const std::pair<int32_t, int32_t> casos[] = {{0, 1}, {-3, 1}, {1, 1}, {12, 1}, {13, 2}, {24, 2}, {25, 3},
                                                 {14808, 1234}, {14809, 1235}};
    for (const auto &[n, p] : casos)
        EXPECT_EQ(PagesForItems(n), p) << n;
}

TEST(ThumbnailMath, ButtonAndCaptionColours)
{
    // Each channel becomes a third of itself plus 68, rounded: 51 gives 17 + 68 = 85, and 101
    // gives 101.67, so 102. The last case shows that bits above the three colour bytes have no
    // effect.
    const std::pair<int32_t, int32_t> casos[] = {
            {tk::RGB(51, 51, 51), tk::RGB(85, 85, 85)},   {tk::RGB(0, 0, 0), tk::RGB(68, 68, 68)},
            {tk::RGB(255, 255, 255), tk::RGB(153, 153, 153)}, {tk::RGB(100, 101, 0), tk::RGB(101, 102, 68)},
            {int32_t(0x7F000000) | tk::RGB(51, 51, 51), tk::RGB(85, 85, 85)},
    };
    for (const auto &[fondo, boton] : casos)
        EXPECT_EQ(CalculaColorBoton(fondo), boton) << std::hex << fondo;

    // The background is a global that other tests also see, so it is put back at the end; EXPECT
    // failures do not leave the function, so the restoring line still runs.
    const int32_t antes = ColorFondoThumbnails;
    ColorFondoThumbnails = tk::RGB(51, 51, 51);
    EXPECT_EQ(CalculaColorTextoThumbnails(), tk::RGB(255, 255, 255));
    ColorFondoThumbnails = tk::RGB(200, 200, 200);
    EXPECT_EQ(CalculaColorTextoThumbnails(), tk::RGB(0, 0, 0));
    ColorFondoThumbnails = antes;
}

TEST(ThumbnailMath, SnapsToThePixelAtOrBelow)
{
    // 487.5 twips lie between pixel 32 (480) and pixel 33 (495), and the lower one is taken.
    EXPECT_FLOAT_EQ(SnapToPixel(487.5f, 15), 480);
    EXPECT_FLOAT_EQ(SnapToPixel(29.4f, 15), 15);
    EXPECT_FLOAT_EQ(SnapToPixel(29.6f, 15), 30); // rounded to a whole twip first
    EXPECT_FLOAT_EQ(SnapToPixel(30, 15), 30);
    EXPECT_FLOAT_EQ(SnapToPixel(0, 15), 0);
}

TEST(ThumbnailMath, FitsOddShapesInTheBox)
{
    struct TableCase {
        int w0, h0; // pixels
        int w, h;
        bool remuestrea;
    };
    // The longer side fills the box and the other is scaled and truncated to whole pixels: 2000 x
    // 8 gives 130 x 8 / 2000 = 0.52, so height 0. A side of 0 also means no resampling.
    const TableCase casos[] = {
            {260, 130, 130, 65, true},   // wide: reduced
            {40, 30, 130, 97, true},     // small: enlarged, 1462.5 twips round to 1462
            {1600, 1200, 130, 97, true},
            {2000, 8, 130, 0, false},    // very wide: nothing to show
            {10000, 700, 130, 9, false}, // a 9-pixel strip is drawn scaled, not resampled
            {1, 1, 130, 130, true},      // tiny: enlarged to the box
            {3, 1000, 0, 130, false},
            {130, 130, 130, 130, true},
    };
    for (const TableCase &c : casos) {
        // Picture and box go in as twips, 15 to the pixel, while the fitted size comes back in
        // pixels.
        const ThumbnailFit a = FitThumbnail(c.w0 * 15, c.h0 * 15, 130 * 15, 130 * 15, 15, 15);
        EXPECT_EQ(a.w, c.w) << c.w0 << "x" << c.h0;
        EXPECT_EQ(a.h, c.h) << c.w0 << "x" << c.h0;
        EXPECT_EQ(a.remuestrear, c.remuestrea) << c.w0 << "x" << c.h0;
    }
    // A picture without width must give an empty fit, not a division by zero.
    const ThumbnailFit nada = FitThumbnail(0, 450, 1950, 1950, 15, 15);
    EXPECT_EQ(nada.w, 0);
    EXPECT_FALSE(nada.remuestrear);
}

TEST(ThumbnailMath, CellHitsOnBoundaries)
{
    // Cells of 230 x 180 pixels below the 60-pixel paging bar, at 15 twips per pixel.
    struct TableCase {
        float x, y; // pixels
        int fila, columna; // 0: no cell
    };
    // A shared edge belongs to the next cell, so x = 230 is already column 2. The outer edges are
    // excluded: 920 = 4 x 230 and 600 = 60 + 3 x 180 hit nothing, and neither does y = 59, inside
    // the paging bar.
    const TableCase casos[] = {
            {0, 60, 1, 1},     {229.9f, 239.9f, 1, 1}, {230, 60, 1, 2},   {100, 240, 2, 1},
            {919.9f, 599.9f, 3, 4}, {920, 100, 0, 0}, {100, 600, 0, 0}, {100, 59, 0, 0},
            {-1, 100, 0, 0},
    };
    for (const TableCase &c : casos) {
        const auto celda = CellAtPoint(c.x * 15, c.y * 15, 15, 15, 230, 180);
        if (c.fila == 0) {
            // An empty result must not reach the row and column checks below, which dereference
            // it.
            EXPECT_FALSE(celda) << c.x << "," << c.y;
            continue;
        }
        ASSERT_TRUE(celda) << c.x << "," << c.y;
        EXPECT_EQ(celda->row, c.fila) << c.x << "," << c.y;
        EXPECT_EQ(celda->column, c.columna) << c.x << "," << c.y;
    }
    EXPECT_FALSE(CellAtPoint(10, 1000, 15, 15, 0, 0));
}

TEST(ThumbnailMath, ArrowMovesStayOnThePage)
{
    using tk::vbKeyDown;
    using tk::vbKeyLeft;
    using tk::vbKeyRight;
    using tk::vbKeyUp;
    struct TableCase {
        int tecla;
        int32_t indice, pagina, items;
        int32_t destino; // 0: no move
    };
    // Indices start at 1 and run through the whole list, 12 to a page in rows of four, so page 2
    // begins at 13. A move stops at the row's end (4 to the right), at the page's edge (9 down)
    // and at the last item: with 17 items, 14 down would be 18, but 13 down reaches 17. An index
    // that is not on the given page, such as 5 on page 2, does not move.
    const TableCase casos[] = {
            {vbKeyRight, 1, 1, 30, 2},   {vbKeyLeft, 1, 1, 30, 0},   {vbKeyRight, 4, 1, 30, 0},
            {vbKeyLeft, 5, 1, 30, 0},    {vbKeyDown, 1, 1, 30, 5},   {vbKeyDown, 9, 1, 30, 0},
            {vbKeyUp, 3, 1, 30, 0},      {vbKeyUp, 7, 1, 30, 3},     {vbKeyRight, 12, 1, 30, 0},
            {vbKeyRight, 13, 2, 13, 0},  {vbKeyDown, 14, 2, 17, 0},  {vbKeyDown, 13, 2, 17, 17},
            {vbKeyRight, 5, 2, 30, 0},   {vbKeyLeft, 0, 1, 30, 0},   {vbKeyLeft, 26, 3, 30, 25},
            {tk::vbKeyF1, 6, 1, 30, 0},
    };
    for (const TableCase &c : casos) {
        const auto d = ArrowKeyTarget(c.tecla, c.indice, c.pagina, c.items);
        // No item has index 0, so it can stand for an empty result.
        EXPECT_EQ(d.value_or(0), c.destino) << c.tecla << " from " << c.indice;
    }
}

TEST(ThumbnailMath, PaneBars)
{
    // A pane too small for two bar thicknesses shows none.
    ThumbnailBars b = ThumbnailBarsFor(9000, 450, 20000, 20000, 255, 255, 15, 15);
    // The pane is 450 twips high, less than two bars of 255 (510).
    EXPECT_FALSE(b.horizontal);
    EXPECT_FALSE(b.vertical);
    // One pixel wider, exactly as high: the horizontal bar forces the vertical one.
    b = ThumbnailBarsFor(6000, 4500, 6015, 4500, 255, 255, 15, 15);
    EXPECT_TRUE(b.horizontal);
    EXPECT_TRUE(b.vertical);
    // Each range is what the other bar leaves uncovered, in pixels: (6015 - 5745) / 15 = 18 across
    // and (4500 - 4245) / 15 = 17 down.
    EXPECT_EQ(b.maxH.value_or(-1), 18);
    EXPECT_EQ(b.maxV.value_or(-1), 17);
    // Exactly as wide: no horizontal bar; taller: a vertical one, which forces nothing.
    b = ThumbnailBarsFor(6000, 4500, 5745, 9000, 255, 255, 15, 15);
    // The vertical bar leaves 6000 - 255 = 5745 twips, exactly the content's width.
    EXPECT_FALSE(b.horizontal);
    EXPECT_TRUE(b.vertical);
    // With no horizontal bar the full pane height counts: (9000 - 4500) / 15 = 300.
    EXPECT_EQ(b.maxV.value_or(-1), 300);
    b = ThumbnailBarsFor(6000, 4500, 6000, 4500, 255, 255, 15, 15);
    EXPECT_FALSE(b.horizontal);
    EXPECT_FALSE(b.vertical);
    // A range beyond 16 bits is left out.
    b = ThumbnailBarsFor(6000, 4500, 6000.0f + 40000 * 15, 100, 255, 255, 15, 15);
    // The excess is 40000 pixels, above 32767: the bar is still shown, but its maximum comes back
    // empty, so callers must test it before use.
    EXPECT_TRUE(b.horizontal);
    EXPECT_FALSE(b.maxH);
}

} // namespace
