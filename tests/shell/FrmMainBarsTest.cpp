// The main window's status bar and toolbar as drawn, and the Help menu.
#include "browse/CargaImagen.h"
#include "shell/Artwork.h"
#include "shell/Globals.h"
#include "shell/Help.h"
#include "shell/ToolbarButtons.h"
#include "shell/frmAcercaDe.h"
#include "shell/frmMain.h"
#include "shell/frmMenuBotonView.h"
#include "tests/shell/FrmMainFixture.h"
#include "tests/support/Dialogs.h"
#include "tests/support/FreshProcess.h"
#include "tests/support/Grab.h"
#include "tests/support/KeyboardNavigator.h"
#include "toolkit/Keys.h"

#include <QApplication>
#include <gtest/gtest.h>

namespace {

// Toolkit colours, system ones such as vbButtonShadow included, go through ToQColor first. The
// alpha bits are set as in at(), so the two results can be compared directly.
QRgb rgbOf(int32_t color) { return tk::ToQColor(color).rgb() | 0xFF000000u; }
QRgb at(const QImage &img, int x, int y) { return img.pixel(x, y) | 0xFF000000u; }

// Does nothing unless the environment variable is set; its value is the folder that receives the
// picture.
void keepGrab(tk::Form &f, const char *name)
{
    if (qEnvironmentVariableIsSet("ZINDORA_KEEP_GRABS"))
        zt::grabToPng(f, qEnvironmentVariable("ZINDORA_KEEP_GRABS") + QLatin1Char('/') + QLatin1String(name));
}

using zt::KeyboardNavigator;

class FrmMainBars : public zt::FrmMainTest {
protected:
    // The base SetUp has to run first, because it is what sets f. The window is then made wider
    // than the base's 9600: at 15 twips a pixel that would be 640 pixels, too narrow for the panel
    // position checked at x 657, while 12000 gives 800.
    void SetUp() override
    {
        FrmMainTest::SetUp();
        f->Move(0, 0, 12000, 7200);
    }

    // A single file of 640 x 480 with a selection of 10 x 20 at (5, 7), zoom 100.
    void singleFile()
    {
        // The state is set by hand and no file is read, so the path need not exist. The selection
        // and the image size in the tag are in twips, 15 to a pixel: 640 pixels go in as 9600.
        ModoArchivo = AbiertoArchivo;
        ArchivoActual = QStringLiteral("/fotos/Atardecer en la playa.jpg");
        HayImagen = true;
        HaySeleccion = true;
        SeleccionImagen = TipoSeleccion{5 * 15.0f, 7 * 15.0f, 10 * 15.0f, 20 * 15.0f};
        f->imaImagen.setTag(TagTamano(640 * 15, 480 * 15));
        f->Zoom = 100;
    }
};

TEST_F(FrmMainBars, NothingOpenLeavesTheStatusBarEmpty)
{
    f->PintaEstado(QString());
    const QImage img = f->picEstado.Image();
    ASSERT_FALSE(img.isNull());
    // The corner pixel serves as the background colour. An empty bar must have that one colour
    // throughout, and the ASSERT stops at the first pixel that differs.
    const QRgb back = at(img, 0, 0);
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            ASSERT_EQ(at(img, x, y), back) << x << "," << y;
}

TEST_F(FrmMainBars, StatusBarDrawsIconsTextsAndEtchedSeparators)
{
    singleFile();
    // Set here so that the check after painting can show that PintaEstado clears it.
    f->Abriendo = true;
    f->PintaEstado(QString());
    EXPECT_FALSE(f->Abriendo);
    const QImage img = f->picEstado.Image();
    ASSERT_GE(img.width(), 600);
    const QRgb back = at(img, 1, 10);
    // The separators stand 131 pixels apart and are two pixels wide: a shadow column at x, a
    // highlight column at x + 1. They are sampled near the top, in the middle and in the last row
    // to show that they span the bar, and the columns on either side must be plain background.
    for (int x : {177, 308, 439}) {
        for (int y : {1, 10, img.height() - 1}) {
            EXPECT_EQ(at(img, x, y), rgbOf(tk::vbButtonShadow)) << x << "," << y;
            EXPECT_EQ(at(img, x + 1, y), rgbOf(tk::vb3DHighlight)) << x + 1 << "," << y;
        }
        EXPECT_EQ(at(img, x - 1, 10), back) << x - 1;
        EXPECT_EQ(at(img, x + 2, 10), back) << x + 2;
    }
    // No separator after the last panel.
    for (int x = 440 + 30; x < img.width(); ++x)
        ASSERT_NE(at(img, x, 1), rgbOf(tk::vbButtonShadow)) << x;
    // The icons sit from x 3 and y 3, 16 x 16; the text starts at x 24.
    auto inked = [&](int x0, int x1, int y0, int y1) {
        // Counts the pixels that differ from the background. The upper bounds are left out, so 3
        // to 19 covers the 16 columns of an icon.
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                n += at(img, x, y) != back;
        return n;
    };
    EXPECT_GT(inked(3, 19, 3, 19), 20);  // file icon
    // Nothing may be drawn left of the icon, at any height. The same check on columns 19 to 23
    // keeps a clear gap between the icon and the text.
    EXPECT_EQ(inked(0, 3, 0, img.height()), 0);
    EXPECT_GT(inked(184, 200, 3, 19), 10); // size icon
    EXPECT_GT(inked(24, 174, 4, 18), 20);  // the file name
    EXPECT_EQ(inked(19, 24, 0, img.height()), 0);
    keepGrab(*f, "status-file.png");
}

TEST_F(FrmMainBars, StatusBarOfAFolderInTheListView)
{
    ModoArchivo = AbiertoCarpeta;
    ModoVista = VistaListaImagen;
    CarpetaActual = QStringLiteral("/fotos");
    for (int i = 1; i <= 3; ++i)
        f->lisLista.ListItems().Add(-1, QString(), QStringLiteral("Foto%1.jpg").arg(i));
    // The list counts its items from 1, so this selects Foto2.jpg.
    f->lisLista.setSelectedItem(f->lisLista.ListItems().Item(2));
    // An image is shown but HaySeleccion keeps its start value, which is what leaves the selection
    // panel out.
    HayImagen = true;
    f->imaImagen.setTag(TagTamano(640 * 15, 480 * 15));
    f->Zoom = 250;
    f->PintaEstado(QString());
    const QImage img = f->picEstado.Image();
    // The panels differ in width here: the steps are 109, 109 and 131 pixels. One more step of 131
    // from 526 would put another separator at 657, which is why that column is checked next.
    for (int x : {177, 286, 395, 526})
        EXPECT_EQ(at(img, x, 10), rgbOf(tk::vbButtonShadow)) << x;
    EXPECT_NE(at(img, 657, 10), rgbOf(tk::vbButtonShadow)); // no selection, no sixth panel
}

TEST_F(FrmMainBars, ToolbarFacesFollowTheMouse)
{
    f->Show();
    ctlToolbar &t = f->tooMain;
    ASSERT_NE(t.picBoton(1), nullptr);
    // Taken before the mouse touches the button; it is compared again at the end to show that the
    // face returns to exactly this picture.
    const QImage normal = t.picBoton(1)->Image();
    ASSERT_EQ(normal.size(), QSize(24, 24));
    // Gradient: light at the top, darker at the bottom, no frame.
    EXPECT_GT(qGray(at(normal, 12, 0)), qGray(at(normal, 12, 23)));
    EXPECT_NE(at(normal, 0, 0), rgbOf(tk::vb3DHighlight));

    t.picBoton_MouseMove(1, 0, 0, 5, 5);
    const QImage hot = t.picBoton(1)->Image();
    EXPECT_EQ(at(hot, 0, 0), rgbOf(tk::vb3DHighlight));   // raised
    // A raised face has its light edge at the top left and its shadow at the right and bottom. The
    // pressed face swaps the two colours.
    EXPECT_EQ(at(hot, 23, 12), rgbOf(tk::vbButtonShadow));
    EXPECT_EQ(at(hot, 12, 23), rgbOf(tk::vbButtonShadow));
    keepGrab(*f, "toolbar-hot.png");

    t.picBoton_MouseDown(1, 1, 0, 5, 5);
    const QImage pressed = t.picBoton(1)->Image();
    EXPECT_EQ(at(pressed, 0, 0), rgbOf(tk::vbButtonShadow)); // sunken
    EXPECT_EQ(at(pressed, 23, 12), rgbOf(tk::vb3DHighlight));
    // The colour icon moved one pixel right and down.
    const QImage icon = art::ToolbarIcon(1, true);
    // Counts the pixels really compared, so the test cannot pass on an icon that is all mask.
    int compared = 0;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            if (at(icon, x, y) != qRgb(255, 0, 255)) {
                // The 16-pixel icon is centred on the 24-pixel face, (24 - 16) / 2 = 4, and starts
                // at 5 when pressed. Mask pixels are skipped because the gradient shows there
                // instead of the icon.
                EXPECT_EQ(at(hot, 4 + x, 4 + y), at(icon, x, y)) << x << "," << y;
                EXPECT_EQ(at(pressed, 5 + x, 5 + y), at(icon, x, y)) << x << "," << y;
                ++compared;
            }
    EXPECT_GT(compared, 30);

    // The grey icon differs from the colour one.
    EXPECT_NE(normal.copy(4, 4, 16, 16), hot.copy(4, 4, 16, 16));

    t.picBoton_MouseUp(1, 1, 0, 5, 5);
    t.picBoton_MouseMove(2, 0, 0, 3, 3); // onto the separator
    // Moving onto another index must redraw the button that was hot, with no trace of the frame or
    // the colour icon.
    EXPECT_EQ(t.picBoton(1)->Image(), normal);

    // The separator's etched line: at x 4 and 5, from y 2 to 22.
    const QImage sep = t.picBoton(3)->Image();
    ASSERT_EQ(sep.size(), QSize(8, 24));
    // Rows 2 and 21 carry the line, while rows 1 and 23 must be free of it.
    EXPECT_EQ(at(sep, 4, 2), rgbOf(tk::vbButtonShadow));
    EXPECT_EQ(at(sep, 4, 21), rgbOf(tk::vbButtonShadow));
    EXPECT_EQ(at(sep, 5, 12), rgbOf(tk::vb3DHighlight));
    EXPECT_NE(at(sep, 4, 1), rgbOf(tk::vbButtonShadow));
    EXPECT_NE(at(sep, 4, 23), rgbOf(tk::vbButtonShadow));
    f->Hide();
}

// On a screen scaled by 2 the faces are drawn with two device pixels to a pixel and the
// icons are drawn at that resolution, not the 16 x 16 pictures blown up.
TEST_F(FrmMainBars, ToolbarIconsAreDrawnAtTheScreensPixelRatio)
{
    // Qt reads the scale factor when the application starts, so setting it here cannot change the
    // running process. The new process inherits the variable and runs the checks below.
    const QByteArray oldScale = qgetenv("QT_SCALE_FACTOR");
    qputenv("QT_SCALE_FACTOR", "2");
    const bool inParent = zt::RunInFreshProcess();
    // A null value means the variable was not set, so it is removed again instead of being left
    // behind empty. This comes before the return below, so later tests in this process do not see
    // the factor.
    if (oldScale.isNull())
        qunsetenv("QT_SCALE_FACTOR");
    else
        qputenv("QT_SCALE_FACTOR", oldScale);
    // The parent process still runs at its own scale and would fail the checks that follow.
    if (inParent)
        return;
    ASSERT_EQ(qApp->devicePixelRatio(), 2.0);
    f->Show();
    ctlToolbar &t = f->tooMain;
    ASSERT_NE(t.picBoton(1), nullptr);
    t.picBoton_MouseMove(1, 0, 0, 5, 5);
    const QImage hot = t.picBoton(1)->Image();
    EXPECT_EQ(hot.devicePixelRatio(), 2.0);
    ASSERT_EQ(hot.size(), QSize(48, 48));
    EXPECT_EQ(at(hot, 0, 0), rgbOf(tk::vb3DHighlight));
    const QImage icon = art::ToolbarIcon(1, true, 2.0);
    ASSERT_EQ(icon.size(), QSize(32, 32));
    int compared = 0, detailed = 0;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            if (at(icon, x, y) != qRgb(255, 0, 255)) {
                // The offset of 4 doubles to 8 device pixels.
                EXPECT_EQ(at(hot, 8 + x, 8 + y), at(icon, x, y)) << x << "," << y;
                ++compared;
                // x ^ 1 flips the lowest bit and so gives the other column of the same 2 x 2
                // block: 6 gives 7 and 7 gives 6. A 16 x 16 picture blown up by two would have
                // four equal pixels in each block, so one block with a difference is enough.
                if (at(hot, 8 + x, 8 + y) != at(hot, 8 + (x ^ 1), 8 + y) ||
                    at(hot, 8 + x, 8 + y) != at(hot, 8 + x, 8 + (y ^ 1)))
                    ++detailed;
            }
    // Twice the resolution means four times the pixels, hence 4 x 30 = 120.
    EXPECT_GT(compared, 120);
    EXPECT_GT(detailed, 0) << "every 2 x 2 block is one colour: the icon was blown up";
    f->Hide();
}

TEST_F(FrmMainBars, AlwaysFitButtonShowsItsCheckMark)
{
    ctlToolbar &t = f->tooMain;
    AjustarSiempre = false;
    // Assigning the global does not redraw the button by itself in this test; the face is painted
    // again after each change.
    t.PintaBoton(BotonAjustarSiempre);
    const QImage off = t.picBoton(12)->Image();
    AjustarSiempre = true;
    t.PintaBoton(BotonAjustarSiempre);
    const QImage on = t.picBoton(12)->Image();
    EXPECT_NE(off, on);
    AjustarSiempre = false;
    t.PintaBoton(BotonAjustarSiempre);
    // Switching off must give the first picture exactly, so the mark has to be erased and not
    // merely painted over in part.
    EXPECT_EQ(t.picBoton(12)->Image(), off);
}

TEST_F(FrmMainBars, AFaceOnePixelHighIsDrawnAtTheTopWeight)
{
    tk::PictureBox &pic = *f->tooMain.picBoton(1);
    f->PintaDegradado(false, false, pic, 0, 0, 24, 1);
    const QImage img = pic.Image();
    // Only the red channel is compared, with 1 allowed for rounding. A face red of 192, for
    // example, gives (255 + 384) / 3 = 213.
    const QRgb face = rgbOf(tk::vbButtonFace);
    // One third white, two thirds face.
    EXPECT_NEAR(qRed(at(img, 3, 0)), (255 + 2 * qRed(face)) / 3, 1);
    f->PintaDegradado(true, true, pic, 0, 0, 24, 0); // nothing to draw, no fault
}

TEST_F(FrmMainBars, ViewButtonDropsDownTheViewMenu)
{
    // With nothing open the menu still drops down, but its image and thumbnail items are disabled.
    // They become enabled once a folder is open.
    f->tooMain_ClicBoton(BotonVista);
    ASSERT_FALSE(zt::shownPopups().empty());
    EXPECT_EQ(zt::shownPopups().back(), &frmMenuBotonView->mnuBotonView);
    EXPECT_FALSE(frmMenuBotonView->mnuBotonViewImage.Enabled());
    EXPECT_FALSE(frmMenuBotonView->mnuBotonViewThumbnails.Enabled());

    ModoArchivo = AbiertoCarpeta;
    f->tooMain_ClicBoton(BotonVista);
    EXPECT_TRUE(frmMenuBotonView->mnuBotonViewImage.Enabled());
    EXPECT_TRUE(frmMenuBotonView->mnuBotonViewListAndImage.Enabled());
    EXPECT_TRUE(frmMenuBotonView->mnuBotonViewThumbnails.Enabled());
    // These numbers open no menu, so the count stays at the two popups that BotonVista opened.
    f->tooMain_ClicBoton(0);
    f->tooMain_ClicBoton(15);
    EXPECT_EQ(zt::shownPopups().size(), 2u);
}

TEST_F(FrmMainBars, HelpMenuOpensContentsHomePageAndAbout)
{
    // The expectation has to be in place before the click that asks for help.
    zt::expectHelp();
    f->mnuHelpHelpTopics_Click();
    ASSERT_NE(zt::lastAsked(), nullptr);
    EXPECT_EQ(zt::lastAsked()->helpCommand, 15);
    EXPECT_EQ(zt::lastAsked()->helpKey, QString());

    // Created before the click, so that the address is recorded in abiertas.
    KeyboardNavigator n;
    f->mnuHelpHomepage_Click();
    ASSERT_EQ(n.abiertas.size(), 1);
    EXPECT_EQ(n.abiertas[0], QUrl(QString::fromLatin1(kHomePage)));

    // The checks inside the callback would be skipped silently if the dialog did not open; this
    // flag shows that it did.
    bool shown = false;
    zt::expectModal<FrmAcercaDe>([&](FrmAcercaDe &a) {
        shown = true;
        EXPECT_EQ(a.Caption(), QStringLiteral("About Zindora"));
        keepGrab(a, "about-over-main.png");
        a.cmdCerrar_Click();
    });
    f->mnuHelpAbout_Click();
    EXPECT_TRUE(shown);
    EXPECT_FALSE(frmAcercaDe.IsLoaded());
}

TEST_F(FrmMainBars, MainWindowWithBothBars)
{
    singleFile();
    f->Show();
    f->ColocaControles();
    f->tooMain.picBoton_MouseMove(9, 0, 0, 5, 5); // Original Size hot
    keepGrab(*f, "main-window.png");
    // The toolbar on top, the status bar at the bottom, the image pane between them.
    EXPECT_TRUE(f->tooMain.Visible());
    EXPECT_TRUE(f->picEstado.Visible());
    EXPECT_LT(f->tooMain.Top(), f->picFondo.Top());
    EXPECT_FLOAT_EQ(f->picEstado.Top() + f->picEstado.Height(), f->ScaleHeight());
    // Together with the next check this keeps the image pane from overlapping either bar.
    EXPECT_GE(f->picFondo.Top(), f->tooMain.Top() + f->tooMain.Height());
    EXPECT_LE(f->picFondo.Top() + f->picFondo.Height(), f->picEstado.Top());
    ASSERT_NE(f->tooMain.picBoton(9), nullptr);
    EXPECT_EQ(at(f->tooMain.picBoton(9)->Image(), 0, 0), rgbOf(tk::vb3DHighlight));   // the hot one raised
    f->tooMain.picBoton_MouseMove(9, 0, 0, 50, 50);
    f->Hide();
}

} // namespace
