// The Options dialog driven through its handlers: what it shows, its change flags,
// Restore, Cancel and the close box, what OK writes, and what the menu command redraws.
#include "browse/frmAbrirCarpeta.h"
#include "files/frmOptions.h"
#include "files/modRegistro.h"
#include "shell/Globals.h"
#include "tests/shell/FrmMainFixture.h"
#include "tests/support/Dialogs.h"
#include "toolkit/Keys.h"


#include <gtest/gtest.h>

namespace zt {
namespace {

// Exercises the Options dialog alone and then through the main form's menu command. Using
// frmOptions loads the dialog from the globals and clears the two change flags; the controls then
// hold the edits until OK writes them back, while Cancel or the close box drops them. The folder
// verb is the exception, as it is read from the registry and not from a global. Both ways out
// unload the form, so the next use of frmOptions loads a fresh one. Globals therefore have to be
// set before the form is first touched.
constexpr int32_t kGrey = tk::RGB(153, 153, 153);
constexpr int32_t kDark = tk::RGB(51, 51, 51);

class FrmOptionsTest : public FrmMainTest {
protected:
    void SetUp() override
    {
        FrmMainTest::SetUp();
        // Records what the program announces about the folder verb: true when it is registered,
        // false when it is removed. The lambda captures this, so TearDown() has to replace it.
        SetDesktopFollower(DesktopFollower{[](const QString &) {}, [this](bool p) { verbos.push_back(p); }, {}});
        // Seven of the nine saved globals start away from what Restore sets, so its effect can be
        // seen; VerBarraEstado and RecientesActivo already match.
        OpcionInicio = InicioUltimo;
        SoloImagenes = false;
        VerBarraHerramientas = false;
        VerBarraEstado = true;
        ColorFondoImagen = tk::RGB(10, 20, 30);
        ColorFondoThumbnails = tk::RGB(40, 50, 60);
        ColorFondoPantallaCompleta = tk::RGB(70, 80, 90);
        RecientesActivo = true;
        ConfirmarBorrado = false;
        for (QString &r : Recientes)
            r.clear();
        Recientes[0] = "/fotos";
        Recientes[1] = "/viaje";
        // Both flags start set, so that finding them clear proves that loading did it.
        CambioVista = true;
        CambioColorThumbnails = true;
    }
    void TearDown() override
    {
        // The follower stays in place while the base class cleans up and is reset before this
        // object is gone.
        FrmMainTest::TearDown();
        SetDesktopFollower(DesktopFollower{});
    }
    // The globals as OK writes them, to compare a state before and after.
    static std::vector<int64_t> globals()
    {
        // Booleans, modes and colours share one integer type so that a single comparison covers
        // them. The order matters: the Restore test spells out its expected list in the same
        // order.
        return {OpcionInicio, SoloImagenes, VerBarraHerramientas, VerBarraEstado, ColorFondoImagen,
                ColorFondoThumbnails, ColorFondoPantallaCompleta, RecientesActivo, ConfirmarBorrado};
    }
    std::vector<bool> verbos;
};

TEST_F(FrmOptionsTest, LoadShowsTheGlobalsAndClearsTheFlags)
{
    // This first use loads the form, which reads the values set in SetUp().
    FrmOptions &d = *frmOptions;
    EXPECT_EQ(d.Caption(), "Options");
    EXPECT_FALSE(CambioVista);
    EXPECT_FALSE(CambioColorThumbnails);
    EXPECT_FALSE(d.optInicio[0].Value());
    EXPECT_TRUE(d.optInicio[1].Value());
    // The pair is reversed against the global: SoloImagenes false selects button 1, and true would
    // select button 0.
    EXPECT_FALSE(d.optArchivosImagen[0].Value());
    EXPECT_TRUE(d.optArchivosImagen[1].Value());
    EXPECT_EQ(d.chkViewToolbar.Value(), tk::vbUnchecked);
    EXPECT_EQ(d.chkViewStatusBar.Value(), tk::vbChecked);
    EXPECT_EQ(d.picColor[0].BackColor(), tk::RGB(10, 20, 30));
    EXPECT_EQ(d.picColor[1].BackColor(), tk::RGB(40, 50, 60));
    EXPECT_EQ(d.picColor[2].BackColor(), tk::RGB(70, 80, 90));
    // These two boxes show the opposite of their globals: RecientesActivo true leaves this one
    // unchecked, and ConfirmarBorrado false checks the next.
    EXPECT_EQ(d.chkReciente.Value(), tk::vbUnchecked);
    EXPECT_EQ(d.chkConfirma.Value(), tk::vbChecked);
    EXPECT_EQ(d.chkExplorer.Value(), tk::vbUnchecked);
    EXPECT_TRUE(d.picPestana[0].Visible());
    for (int i = 1; i < 5; ++i)
        EXPECT_FALSE(d.picPestana[i].Visible()) << i;
    ASSERT_EQ(d.tabPestana.Count(), 5);
    const char *tabs[] = {"Start", "Open Folder", "View", "Background Colors", "General"};
    // Tabs count from 1 and the pages from 0, hence i + 1.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(d.tabPestana.TabCaption(i + 1), QString::fromLatin1(tabs[i]));
    EXPECT_EQ(d.optInicio[2].Caption(), "&Show the Open Folder dialog");
    EXPECT_EQ(d.cmdSelect[2].Caption(), "Select...");
    EXPECT_EQ(d.cmdInicio.Caption(), "Restore");
    EXPECT_TRUE(d.cmdCancelar.Cancel());
    d.cmdCancelar_Click();
}

TEST_F(FrmOptionsTest, AStartOptionOutOfRangeSelectsNothing)
{
    // Set before the form is touched; 7 matches none of the three buttons.
    OpcionInicio = 7;
    FrmOptions &d = *frmOptions;
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(d.optInicio[i].Value()) << i;
    d.cmdAceptar_Click();
    // With no button selected OK falls back to this value, so the 7 is not kept.
    EXPECT_EQ(OpcionInicio, InicioAbrirCarpeta);
}

TEST_F(FrmOptionsTest, TheTabsShowTheirPages)
{
    FrmOptions &d = *frmOptions;
    for (int t = 1; t <= 5; ++t) {
        d.tabPestana.setSelectedItem(t);
        // Tab t shows page t - 1 and hides the other four: tab 3 shows page 2.
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(d.picPestana[i].Visible(), i == t - 1) << t << " " << i;
    }
    d.cmdCancelar_Click();
}

TEST_F(FrmOptionsTest, TheViewFlagIsSetByEveryClick)
{
    FrmOptions &d = *frmOptions;
    // Setting a different value runs the Click handler, just as the user's click would.
    d.chkViewToolbar.setValue(tk::vbChecked);
    d.chkViewToolbar.setValue(tk::vbUnchecked);
    EXPECT_TRUE(CambioVista) << "back to where it was, still a change";
    // Cleared by hand so that the status bar box has to set the flag by itself.
    CambioVista = false;
    d.chkViewStatusBar.Click();
    EXPECT_TRUE(CambioVista);
    d.cmdCancelar_Click();
}

TEST_F(FrmOptionsTest, AcceptedColoursPaintTheSwatchAndOnlyTheThumbnailsOneSetsItsFlag)
{
    FrmOptions &d = *frmOptions;
    for (int i : {0, 2}) {
        // The index goes into the blue part, 3 for swatch 0 and 5 for swatch 2, so that mixed-up
        // swatches would show when OK stores them.
        expectColor(tk::RGB(1, 2, 3 + i));
        d.cmdSelect[i].Click();
        ASSERT_NE(lastAsked(), nullptr);
        EXPECT_EQ(lastAsked()->kind, AskedDialog::Color);
        EXPECT_EQ(lastAsked()->flags, tk::cdlCCRGBInit | tk::cdlCCFullOpen);
        EXPECT_EQ(d.picColor[i].BackColor(), tk::RGB(1, 2, 3 + i));
    }
    EXPECT_FALSE(CambioColorThumbnails);
    expectCancel();
    d.cmdSelect[1].Click();
    EXPECT_EQ(d.picColor[1].BackColor(), tk::RGB(40, 50, 60));
    EXPECT_FALSE(CambioColorThumbnails) << "a cancelled dialog changes nothing";
    // The same colour accepted again still counts as a change.
    expectColor(tk::RGB(40, 50, 60));
    d.cmdSelect[1].Click();
    EXPECT_TRUE(CambioColorThumbnails);
    d.cmdAceptar_Click();
    EXPECT_EQ(ColorFondoImagen, tk::RGB(1, 2, 3));
    EXPECT_EQ(ColorFondoPantallaCompleta, tk::RGB(1, 2, 5));
}

TEST_F(FrmOptionsTest, TheSwatchHasASunkenFrame)
{
    FrmOptions &d = *frmOptions;
    tk::PictureBox &p = d.picColor[0];
    // The system colours are turned into plain RGB values, since that is what Point() returns.
    const int32_t dark = tk::FromQColor(tk::ToQColor(tk::vb3DDKShadow));
    const int32_t light = tk::FromQColor(tk::ToQColor(tk::vb3DHighlight));
    EXPECT_EQ(p.Point(0, 150), dark);
    EXPECT_EQ(p.Point(600, 0), dark);
    // Coordinates are in twips, 15 to a pixel, so Width() - 15 is the last pixel column.
    EXPECT_EQ(p.Point(p.Width() - 15, 150), light);
    EXPECT_EQ(p.Point(600, p.Height() - 15), light);
    // Pixel (40, 10) lies inside the frame and keeps the background colour.
    EXPECT_EQ(p.Point(600, 150), tk::RGB(10, 20, 30));
    d.cmdCancelar_Click();
}

TEST_F(FrmOptionsTest, RestoreThenCancelChangesNothing)
{
    const std::vector<int64_t> before = globals();
    FrmOptions &d = *frmOptions;
    d.cmdInicio_Click();
    // Restore works on the controls and raises both flags at once, but the globals stay as they
    // were until OK.
    EXPECT_TRUE(CambioVista);
    EXPECT_TRUE(CambioColorThumbnails);
    d.cmdCancelar_Click();
    EXPECT_TRUE(Cancelado);
    EXPECT_FALSE(frmOptions.IsLoaded());
    EXPECT_EQ(globals(), before);
    EXPECT_TRUE(verbos.empty());
}

TEST_F(FrmOptionsTest, RestoreThenOkAppliesTheDefaultsAndRemovesTheVerb)
{
    RegistraVerboCarpeta();
    // Registering has already told the follower, so the record is emptied to keep just what the
    // dialog does.
    verbos.clear();
    FrmOptions &d = *frmOptions;
    EXPECT_EQ(d.chkExplorer.Value(), tk::vbChecked);
    d.cmdInicio_Click();
    d.cmdAceptar_Click();
    EXPECT_FALSE(Cancelado);
    // Same order as globals(); the 0 is the full screen background, black.
    EXPECT_EQ(globals(), (std::vector<int64_t>{InicioNada, true, true, true, kGrey, kDark, 0, true, true}));
    EXPECT_FALSE(ExisteVerboCarpeta());
    EXPECT_EQ(verbos, std::vector<bool>{false});
    EXPECT_EQ(Recientes[0], "/fotos") << "the list stays while it is kept";
}

TEST_F(FrmOptionsTest, OkWithoutChangesRewritesEveryGlobalWithItsValue)
{
    const std::vector<int64_t> before = globals();
    FrmOptions &d = *frmOptions;
    d.cmdAceptar_Click();
    EXPECT_EQ(globals(), before);
    EXPECT_FALSE(CambioVista);
    EXPECT_FALSE(CambioColorThumbnails);
    EXPECT_TRUE(verbos.empty()) << "an absent verb stays absent";
    // With the verb checked, every OK registers it again.
    RegistraVerboCarpeta();
    // An outdated command makes the rewrite visible: an OK that skipped a verb already present
    // would leave it there.
    EscribeValor("HKEY_CLASSES_ROOT\\Folder\\shell\\openwithzindora\\command", "", "stale");
    verbos.clear();
    // A new form is loaded here; it finds the verb registered and so comes up with the box
    // checked.
    frmOptions->cmdAceptar_Click();
    EXPECT_EQ(LeeValor("HKEY_CLASSES_ROOT\\Folder\\shell\\openwithzindora\\command", ""), OpenCommandLine());
    EXPECT_EQ(verbos, std::vector<bool>{true});
}

TEST_F(FrmOptionsTest, TheVerbBoxRegistersTheVerb)
{
    FrmOptions &d = *frmOptions;
    d.chkExplorer.setValue(tk::vbChecked);
    d.cmdAceptar_Click();
    EXPECT_TRUE(ExisteVerboCarpeta());
    EXPECT_EQ(frmOptions->chkExplorer.Value(), tk::vbChecked) << "read back at the next load";
    frmOptions->cmdCancelar_Click();
}

TEST_F(FrmOptionsTest, DisablingTheRecentListEmptiesItEveryTime)
{
    FrmOptions &d = *frmOptions;
    // A checked box means the list is off, so OK stores false in RecientesActivo.
    d.chkReciente.setValue(tk::vbChecked);
    d.cmdAceptar_Click();
    EXPECT_FALSE(RecientesActivo);
    for (const QString &r : Recientes)
        EXPECT_TRUE(r.isEmpty());
    // OK also empties the list shown in the Open Folder dialog, which is loaded by then.
    ASSERT_TRUE(frmAbrirCarpeta.IsLoaded());
    EXPECT_EQ(frmAbrirCarpeta->lisRecientes.ListItems().Count(), 0);
    // Put in directly while the list is off, to show that OK empties it each time and not just
    // when the setting changes.
    Recientes[3] = "/again";
    frmOptions->cmdAceptar_Click();
    EXPECT_TRUE(Recientes[3].isEmpty()) << "also when it was already disabled";
    frmOptions->chkReciente.setValue(tk::vbUnchecked);
    frmOptions->cmdAceptar_Click();
    EXPECT_TRUE(RecientesActivo);
    EXPECT_TRUE(Recientes[0].isEmpty()) << "enabling brings nothing back";
}

TEST_F(FrmOptionsTest, KeysAndTheCloseBox)
{
    FrmOptions &d = *frmOptions;
    expectHelp();
    int k = tk::vbKeyF1;
    d.Form_KeyDown(k, 0);
    ASSERT_NE(lastAsked(), nullptr);
    EXPECT_EQ(lastAsked()->helpKey, "Options");
    int enter = 13, esc = 27;
    // The handler takes the key code by reference and sets it to 0, which swallows the key; here
    // 13 and 27 both end as 0.
    d.Form_KeyPress(enter);
    d.Form_KeyPress(esc);
    EXPECT_EQ(enter + esc, 0);
    d.chkConfirma.setValue(tk::vbUnchecked);
    // Reset first so that the true found afterwards can only come from the unload.
    Cancelado = false;
    EXPECT_TRUE(d.UnloadForm(tk::vbFormControlMenu));
    EXPECT_TRUE(Cancelado) << "the close box cancels";
    // The box was unchecked above, which OK would have stored as true; the close box left the
    // global alone.
    EXPECT_FALSE(ConfirmarBorrado);
    frmOptions->chkConfirma.setValue(tk::vbUnchecked);
    k = tk::vbKeyReturn;
    // Enter accepts in Form_KeyDown, not in Form_KeyPress: the form unloads and the unchecked box
    // turns confirmation on.
    frmOptions->Form_KeyDown(k, 0);
    EXPECT_FALSE(frmOptions.IsLoaded());
    EXPECT_TRUE(ConfirmarBorrado);
}

TEST_F(FrmOptionsTest, TheMenuRedrawsWhatOkChanged)
{
    // The toolbar comes back and the image pane takes its new colour at once.
    expectModal<FrmOptions>([](FrmOptions &d) {
        // This body runs while the menu command has the dialog open, so it is queued before the
        // click. The colour answer is queued inside it, just ahead of the button that asks for it.
        d.chkViewToolbar.setValue(tk::vbChecked);
        expectColor(tk::RGB(200, 0, 0));
        d.cmdSelect[0].Click();
        d.cmdAceptar_Click();
    });
    f->mnuToolsOptions_Click();
    EXPECT_TRUE(VerBarraHerramientas);
    EXPECT_TRUE(f->picArriba.Visible());
    EXPECT_EQ(f->picFondo.BackColor(), tk::RGB(200, 0, 0));
    EXPECT_FALSE(f->AjustePendiente) << "the layout ran and used the one-shot flag";

    // A cancelled dialog redraws nothing, whatever flags it left.
    expectModal<FrmOptions>([](FrmOptions &d) {
        // The toolbar is on by now, so this is a real change and raises CambioVista before the
        // cancel.
        d.chkViewToolbar.setValue(tk::vbUnchecked);
        d.cmdCancelar_Click();
    });
    f->mnuToolsOptions_Click();
    EXPECT_TRUE(f->picArriba.Visible());
    // The flag outlives the cancelled dialog, so it can't decide a redraw by itself; Cancelado has
    // to count too.
    EXPECT_TRUE(CambioVista);
}

TEST_F(FrmOptionsTest, TheThumbnailsColourShowsAtOnceInTheThumbnailsView)
{
    openFolder(3, true);
    // The view mode decides whether the new colour is painted at once, so it is set before the
    // command runs.
    ModoVista = VistaThumbnails;
    expectModal<FrmOptions>([](FrmOptions &d) {
        expectColor(tk::RGB(0, 90, 0));
        d.cmdSelect[1].Click();
        d.cmdAceptar_Click();
    });
    f->mnuToolsOptions_Click();
    EXPECT_EQ(f->picThumbnails.BackColor(), tk::RGB(0, 90, 0));
}

TEST_F(FrmOptionsTest, TheThumbnailsColourWaitsOutsideTheThumbnailsView)
{
    openFolder(3, true);
    // Kept to compare with later, since the pane must not change in this view.
    const int32_t before = f->picThumbnails.BackColor();
    expectModal<FrmOptions>([](FrmOptions &d) {
        expectColor(tk::RGB(0, 90, 0));
        d.cmdSelect[1].Click();
        d.cmdAceptar_Click();
    });
    f->mnuToolsOptions_Click();
    // OK stores the colour in the global whatever the view; only the painting of the pane is left
    // out.
    EXPECT_EQ(ColorFondoThumbnails, tk::RGB(0, 90, 0));
    EXPECT_EQ(f->picThumbnails.BackColor(), before);
}

} // namespace
} // namespace zt
