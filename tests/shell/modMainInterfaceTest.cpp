// The common interface procedures: scroll steps, colour mixing and contrast, the common
// font, selecting a text, and the busy pointer as one program-wide state.
#include "shell/Globals.h"
#include "shell/modMain.h"
#include "toolkit/ComboBox.h"
#include "toolkit/Constants.h"
#include "toolkit/Form.h"
#include "toolkit/Label.h"
#include "toolkit/Line.h"
#include "toolkit/ScrollBar.h"
#include "toolkit/TextBox.h"
#include "toolkit/Timer.h"

#include <gtest/gtest.h>

namespace {

// The large steps fit 24 percent of the number, rounded up: 10 gives 2.4 and so 3, 150 gives 36.
// Neither step falls below 1, even for 0 or a negative number.
TEST(modMainInterface, AjustaScrollStepsFromThePercentage)
{
    struct Case { int32_t n; int32_t small, large; } cases[] = {
        {100, 2, 24}, {10, 1, 3}, {1000, 10, 240}, {150, 2, 36}, {1, 1, 1}, {0, 1, 1}, {-50, 1, 1}};
    tk::Form f;
    tk::HScrollBar bar(&f);
    for (const Case &c : cases) {
        AjustaScroll(bar, c.n);
        EXPECT_EQ(bar.SmallChange(), c.small) << c.n;
        EXPECT_EQ(bar.LargeChange(), c.large) << c.n;
    }
    // A step beyond 16 bits leaves the bar's step as it was.
    AjustaScroll(bar, 100);
    // 24 percent of 2000000 is 480000, far above 32767. The call before it sets a known step of
    // 24, because the loop left the bar at 1.
    AjustaScroll(bar, 2000000);
    EXPECT_EQ(bar.LargeChange(), 24);
}

// The expected values follow (2 * channel + 255 * w) / 3 per channel, with halves rounded up and
// the result held within 0 to 255. Red at 0.5 gives (510 + 127.5) / 3 = 212.5, so 213, and its
// empty channels 42.5, so 43.
TEST(modMainInterface, AclaraColorMixesWithWhite)
{
    struct Case { int32_t color; double w; int32_t want; } cases[] = {
        {tk::RGB(0, 0, 0), 1.0, tk::RGB(85, 85, 85)},
        {tk::RGB(255, 255, 255), 1.0, tk::RGB(255, 255, 255)},
        {tk::RGB(255, 0, 0), 0.5, tk::RGB(213, 43, 43)},
        {tk::RGB(0, 0, 0), 0.5, tk::RGB(43, 43, 43)},
        {int32_t(0x8000000F), 1.0, tk::RGB(95, 85, 85)},   // read by its last six digits
        {tk::RGB(10, 20, 30), 100.0, tk::RGB(255, 255, 255)}, // clamped
        {tk::RGB(10, 20, 30), -100.0, tk::RGB(0, 0, 0)},
    };
    for (const Case &c : cases)
        EXPECT_EQ(AclaraColor(c.color, c.w), c.want) << std::hex << c.color << " " << c.w;
    // NaN passes through no ordinary range comparison, so it needs its own case; the result is
    // black.
    EXPECT_EQ(AclaraColor(tk::RGB(10, 20, 30), std::nan("")), tk::RGB(0, 0, 0));
}

// For greys the change lies between 127, which still gets white, and 128, which gets black.
TEST(modMainInterface, CalculaColorContrastePicksWhiteOrBlack)
{
    struct Case { int32_t color; int32_t want; } cases[] = {
        {tk::RGB(153, 153, 153), tk::vbBlack}, {tk::RGB(51, 51, 51), tk::vbWhite},
        {tk::RGB(0, 0, 0), tk::vbWhite},       {tk::RGB(127, 127, 127), tk::vbWhite},
        {tk::RGB(128, 128, 128), tk::vbBlack}, {tk::RGB(255, 255, 0), tk::vbBlack},
        {tk::RGB(0, 0, 255), tk::vbWhite},
    };
    for (const Case &c : cases)
        EXPECT_EQ(CalculaColorContraste(c.color), c.want) << std::hex << c.color;
}

// Only the family changes: size and bold stay as set. The line, the timer and the form itself are
// passed over.
TEST(modMainInterface, PonFuenteGivesTahomaToControlsWithText)
{
    tk::Form f;
    tk::Label lbl(&f);
    tk::TextBox txt(&f);
    tk::Line lin(&f);
    tk::TimerControl tmr(&f);
    lbl.setFontSize(14);
    lbl.setFontBold(true);
    // Copies taken beforehand, to show afterwards that PonFuente left these two alone.
    const QFont formFont = f.Font();
    const QFont lineFont = lin.Font();
    PonFuente(f);
    EXPECT_EQ(lbl.Font().family(), "Tahoma");
    EXPECT_EQ(txt.Font().family(), "Tahoma");
    EXPECT_FLOAT_EQ(lbl.FontSize(), 14);
    EXPECT_TRUE(lbl.FontBold());
    EXPECT_EQ(lin.Font(), lineFont);
    EXPECT_EQ(f.Font(), formFont);
}

TEST(modMainInterface, SeleccionaTextoSelectsTheWholeText)
{
    tk::Form f;
    tk::TextBox txt(&f);
    tk::ComboBox cbo(&f);
    int changes = 0;
    txt.Change = [&] { ++changes; };
    SeleccionaTexto(txt); // empty: nothing selected, nothing raised
    EXPECT_EQ(txt.SelLength(), 0);
    EXPECT_EQ(changes, 0);
    txt.setText("12.5");
    // Puts the caret in the middle, so the selection has to move its start back to 0 to cover all
    // four characters.
    txt.setSelStart(2);
    SeleccionaTexto(txt);
    EXPECT_EQ(txt.SelStart(), 0);
    EXPECT_EQ(txt.SelLength(), 4);
    // The one change comes from setText; selecting raises none.
    EXPECT_EQ(changes, 1);
    cbo.setText("200");
    SeleccionaTexto(cbo);
    EXPECT_EQ(cbo.SelLength(), 3);
}

// Whoever turns the hourglass on turns it off. An inner operation asks EstaOcupado first, so it
// neither sets the pointer again nor ends the outer wait early.
TEST(modMainInterface, BusyPointerIsOneStateThatNestedOperationsConsult)
{
    PunteroEspera();
    const bool outerBusy = EstaOcupado();
    EXPECT_TRUE(outerBusy);
    // An inner operation that found the hourglass leaves it alone.
    if (!EstaOcupado())
        PunteroEspera();
    EXPECT_TRUE(EstaOcupado());
    PunteroNormal();
    EXPECT_FALSE(EstaOcupado());
    LeeTwipsPorPixel();
    // The globals are filled by the call above: 1440 twips per inch at 96 dots per inch make 15
    // per pixel.
    EXPECT_FLOAT_EQ(TwipsPorPixelX, 15);
    EXPECT_FLOAT_EQ(TwipsPorPixelY, 15);
}

} // namespace
