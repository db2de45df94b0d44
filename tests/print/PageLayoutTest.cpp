// The page layout rule by table: fit off and on, centring, unequal margins, inches and
// centimetres, portrait and landscape pages; and the preview sheet's size.
#include "print/PageLayout.h"

#include <gtest/gtest.h>

namespace {

constexpr int32_t kLetterW = 12240; // 8.5 in
constexpr int32_t kLetterH = 15840; // 11 in
constexpr float kIn = 1440;

TipoMargenes Inches(float l, float r, float t, float b) { return {l, r, t, b, UnidadPulgadas}; }

TEST(PageLayout, MarginsConvertFromTheirUnit)
{
    EXPECT_FLOAT_EQ(MarginTwips(0.7f, UnidadPulgadas), 1008.0f);
    EXPECT_FLOAT_EQ(MarginTwips(1, UnidadPulgadas), 1440.0f);
    EXPECT_NEAR(MarginTwips(1, UnidadCentimetros), 1440.0 / 2.54, 1e-3);
    EXPECT_NEAR(MarginTwips(2.54f, UnidadCentimetros), 1440.0, 1e-2);
    EXPECT_FLOAT_EQ(MarginTwips(0, UnidadCentimetros), 0.0f);
}

TEST(PageLayout, PlacesByTable)
{
    struct Case {
        const char *what;
        float w, h;             // natural size, twips
        int32_t pageW, pageH;
        TipoMargenes margins;
        PageOptions options;
        float x, y, width, height;
    };
    const TipoMargenes m07 = Inches(0.7f, 0.7f, 0.7f, 0.7f);
    const Case cases[] = {
        // The worked example: 5 x 4 in on Letter with 0.7 in margins.
        {"fits, natural size at the margins", 5 * kIn, 4 * kIn, kLetterW, kLetterH, m07, {}, 1008, 1008, 5 * kIn,
         4 * kIn},
        {"fit to page grows to the side margins", 5 * kIn, 4 * kIn, kLetterW, kLetterH, m07, {false, false, true},
         1008, 1008, 7.1f * kIn, 5.68f * kIn},
        {"fit and centred on both axes", 5 * kIn, 4 * kIn, kLetterW, kLetterH, m07, {true, true, true}, 0.7f * kIn,
         2.66f * kIn, 7.1f * kIn, 5.68f * kIn},
        {"too large shrinks with fit off", 10 * kIn, 8 * kIn, kLetterW, kLetterH, m07, {}, 1008, 1008, 7.1f * kIn,
         5.68f * kIn},
        {"too large shrinks the same with fit on", 10 * kIn, 8 * kIn, kLetterW, kLetterH, m07, {false, false, true},
         1008, 1008, 7.1f * kIn, 5.68f * kIn},
        {"tall image limited by the height", 2 * kIn, 20 * kIn, kLetterW, kLetterH, m07, {}, 1008, 1008, 0.96f * kIn,
         9.6f * kIn},
        // Centring uses the whole page, not the space between unequal margins.
        {"centred across unequal side margins", 2 * kIn, 1 * kIn, kLetterW, kLetterH, Inches(2, 0, 1, 0),
         {true, false, false}, 3.25f * kIn, 1 * kIn, 2 * kIn, 1 * kIn},
        {"centred down unequal top and bottom", 2 * kIn, 1 * kIn, kLetterW, kLetterH, Inches(0, 0, 3, 0.5f),
         {false, true, false}, 0, 5 * kIn, 2 * kIn, 1 * kIn},
        {"right and bottom margins only limit the size", 8 * kIn, 2 * kIn, kLetterW, kLetterH, Inches(0, 1.5f, 0, 0),
         {}, 0, 0, 7 * kIn, 1.75f * kIn},
        // 2 cm margins: 4 cm = 2267.72 twips off each dimension.
        {"centimetres", 5 * kIn, 4 * kIn, kLetterW, kLetterH, {2, 2, 2, 2, UnidadCentimetros}, {false, false, true},
         float(2 * 1440 / 2.54), float(2 * 1440 / 2.54), float(kLetterW - 4 * 1440 / 2.54),
         float((kLetterW - 4 * 1440 / 2.54) * 0.8)},
        // Landscape Letter: the height limits the 5 x 4 image when fitted.
        {"landscape page", 5 * kIn, 4 * kIn, kLetterH, kLetterW, m07, {false, false, true}, 1008, 1008, 8.875f * kIn,
         7.1f * kIn},
        {"landscape centred", 5 * kIn, 4 * kIn, kLetterH, kLetterW, m07, {true, true, false}, 3 * kIn, 2.25f * kIn,
         5 * kIn, 4 * kIn},
        {"margins wider than the page leave nothing", 5 * kIn, 4 * kIn, kLetterW, kLetterH, Inches(5, 5, 0, 0),
         {false, false, true}, 5 * kIn, 0, 0, 0},
        {"a small image grows with fit on until it meets the margins", 120, 90, kLetterW, kLetterH, m07,
         {false, false, true}, 1008, 1008, 7.1f * kIn, 7.1f * kIn * 0.75f},
        {"a small image stays small with fit off", 120, 90, kLetterW, kLetterH, m07, {}, 1008, 1008, 120, 90},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const Placement p = PlaceOnPage(c.w, c.h, c.pageW, c.pageH, c.margins, c.options);
        EXPECT_NEAR(p.x, c.x, 0.05);
        EXPECT_NEAR(p.y, c.y, 0.05);
        EXPECT_NEAR(p.width, c.width, 0.05);
        EXPECT_NEAR(p.height, c.height, 0.05);
    }
}

TEST(PageLayout, ScaleIsSingleForPositiveSizesOnly)
{
    // Margins exactly the page: scale 0, nothing to draw, never NaN.
    const ImageSize none = ScaleToPage(100, 100, 1440, 1440, Inches(0.5f, 0.5f, 0, 0), true);
    EXPECT_EQ(none.width, 0);
    EXPECT_EQ(none.height, 0);
    const ImageSize zero = ScaleToPage(100, 100, 0, 0, Inches(0, 0, 0, 0), true);
    EXPECT_EQ(zero.width, 0);
    EXPECT_EQ(zero.height, 0);
}

TEST(PageLayout, SheetFitsTheAreaInWholePixels)
{
    struct Case {
        int32_t pageW, pageH;
        float areaW, areaH;
        float sheetW, sheetH;
    };
    const Case cases[] = {
        // The Print dialog's area inside its frame: 2595 twips (173 px) square.
        {kLetterW, kLetterH, 2595, 2595, 133 * 15, 173 * 15},
        {kLetterH, kLetterW, 2595, 2595, 173 * 15, 133 * 15},
        // A4 portrait and landscape.
        {11906, 16838, 2595, 2595, 122 * 15, 173 * 15},
        {16838, 11906, 2595, 2595, 173 * 15, 122 * 15},
        // A square page in a wide area: the height limits it.
        {1440, 1440, 3000, 1500, 100 * 15, 100 * 15},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.pageW << "x" << c.pageH);
        const ImageSize s = SheetSize(c.pageW, c.pageH, c.areaW, c.areaH, 15, 15);
        EXPECT_FLOAT_EQ(s.width, c.sheetW);
        EXPECT_FLOAT_EQ(s.height, c.sheetH);
        EXPECT_LE(s.width, c.areaW);
        EXPECT_LE(s.height, c.areaH);
    }
}

TEST(PageLayout, SheetShowsThePageInProportion)
{
    // A sheet 425 pixels wide for Letter: the 5 x 4 in image is 250 x 200 pixels large,
    // 35 pixels from the left and top edges.
    const float sheetW = 425 * 15;
    const float sheetH = 550 * 15;
    const Placement p = PlaceOnSheet(5 * kIn, 4 * kIn, kLetterW, kLetterH, sheetW, sheetH,
                                     Inches(0.7f, 0.7f, 0.7f, 0.7f), {});
    EXPECT_NEAR(p.x, 35 * 15, 0.01);
    EXPECT_NEAR(p.y, 35 * 15, 0.01);
    EXPECT_NEAR(p.width, 250 * 15, 0.01);
    EXPECT_NEAR(p.height, 200 * 15, 0.01);
    // Centred: on the sheet's own size.
    const Placement c = PlaceOnSheet(5 * kIn, 4 * kIn, kLetterW, kLetterH, sheetW, sheetH,
                                     Inches(0.7f, 0.7f, 0.7f, 0.7f), {true, true, false});
    EXPECT_NEAR(c.x, (sheetW - 250 * 15) / 2, 0.01);
    EXPECT_NEAR(c.y, (sheetH - 200 * 15) / 2, 0.01);
}

} // namespace
