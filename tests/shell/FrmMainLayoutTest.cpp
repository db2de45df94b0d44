// ColocaControles and the splitter, driven through the main window's own handlers.
#include "browse/CargaImagen.h"
#include "tests/shell/FrmMainFixture.h"
#include "tests/support/Sandbox.h"

#include <QCursor>
#include <QImage>

namespace zt {
namespace {

// Left, top, width and height in the form's units, 15 to a pixel. The tests fill it by position,
// so the order of the fields matters.
struct Rect {
    float l, t, w, h;
};

// The text in what tells the panes apart in a failure message, since all of them fail on the same
// lines here.
void expectRect(const tk::Control &c, Rect r, const char *what)
{
    EXPECT_FLOAT_EQ(c.Left(), r.l) << what;
    EXPECT_FLOAT_EQ(c.Top(), r.t) << what;
    EXPECT_FLOAT_EQ(c.Width(), r.w) << what;
    EXPECT_FLOAT_EQ(c.Height(), r.h) << what;
}

// The two numbers go straight into ModoVista and ModoArchivo; the flags switch the toolbar and the
// status bar on or off.
struct ViewCase {
    int32_t view, fileMode;
    bool toolbar, status;
};

// FrmMainTest already derives from testing::Test, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second Test base.
class FrmMainViews : public FrmMainTest, public ::testing::WithParamInterface<ViewCase> {};

TEST_P(FrmMainViews, PlacesThePanesForTheView)
{
    const ViewCase c = GetParam();
    // The layout takes its choices from these globals, so all four are set before ColocaControles
    // runs.
    ModoVista = c.view;
    ModoArchivo = c.fileMode;
    VerBarraHerramientas = c.toolbar;
    VerBarraEstado = c.status;
    f->ColocaControles();

    const float w = f->ScaleWidth();
    const float h = f->ScaleHeight();
    // The pane starts 26 pixels down (390) below the toolbar, or 1 pixel down (15) when just the
    // line picArribaLin is shown.
    const float top = c.toolbar ? 390 : 15;
    // The status bar takes 21 pixels (315). With a client height of 6750 and both bars shown, the
    // pane gets 6750 - 390 - 315 = 6045.
    const float pane = h - top - (c.status ? 315 : 0);
    ASSERT_GT(pane, 0);
    EXPECT_EQ(f->picArriba.Visible(), c.toolbar);
    EXPECT_EQ(f->picArribaLin.Visible(), !c.toolbar);
    EXPECT_EQ(f->picEstado.Visible(), c.status);
    EXPECT_FLOAT_EQ(f->tooMain.Width(), w);
    EXPECT_TRUE(f->linArriba[0].Visible());
    EXPECT_FALSE(f->linArriba[1].Visible());
    EXPECT_TRUE(f->linArriba[2].Visible());

    // The list needs both the list view and an open folder. In the list view without a folder, the
    // image pane takes the full width.
    const bool list = c.view == VistaListaImagen && c.fileMode == AbiertoCarpeta;
    EXPECT_EQ(f->lisLista.Visible(), list);
    EXPECT_EQ(f->picSepa.Visible(), list);
    if (c.view == VistaThumbnails) {
        EXPECT_FALSE(f->picFondo.Visible());
        EXPECT_TRUE(f->picFondoThumbnails.Visible());
        expectRect(f->picFondoThumbnails, {0, top, w, pane}, "thumbnails pane");
        EXPECT_FLOAT_EQ(f->picThumbnails.Top(), 0);
        // The thumbnails pane replaces the image pane, so the expectations below do not apply to
        // this view.
        return;
    }
    EXPECT_TRUE(f->picFondo.Visible());
    EXPECT_FALSE(f->picFondoThumbnails.Visible());
    if (list) {
        // 1950 is the list's starting width, 130 pixels. The splitter adds 90, so the image pane
        // starts at 2040. The splitter also reaches one pixel past the panes at both ends, hence
        // top - 15 and pane + 30.
        expectRect(f->lisLista, {0, top, 1950, pane}, "list");
        expectRect(f->picSepa, {1950, top - 15, 90, pane + 30}, "splitter");
        expectRect(f->picFondo, {2040, top, w - 2040, pane}, "image pane");
    } else {
        expectRect(f->picFondo, {0, top, w, pane}, "image pane");
    }
}

// Each row gives view, file mode, toolbar and status bar, and runs on a freshly loaded window.
INSTANTIATE_TEST_SUITE_P(
    Layout, FrmMainViews,
    ::testing::Values(ViewCase{0, 1, true, true}, ViewCase{0, 2, false, true},
                      ViewCase{0, 0, true, false}, ViewCase{1, 2, true, true},
                      ViewCase{1, 2, false, false}, ViewCase{1, 1, true, true},
                      ViewCase{1, 0, false, true}, ViewCase{2, 2, true, true},
                      ViewCase{2, 2, false, false}));

TEST_F(FrmMainTest, ClientNarrowerThanTheListGivesAnEmptyImagePane)
{
    openFolder(3, true);
    ModoVista = VistaListaImagen;
    // 5400 is the widest the splitter allows, and more than the whole 3000-unit window set below.
    AnchoLista = 360 * 15;
    f->Move(0, 0, 3000, 7200);
    f->ColocaControles();
    // Confirms that the window really is too narrow; otherwise the zero width below would prove
    // nothing.
    ASSERT_LT(f->ScaleWidth(), AnchoLista + 90);
    EXPECT_FLOAT_EQ(f->picFondo.Left(), AnchoLista + 90);
    // The plain subtraction would be negative, at best 3000 - 5490 = -2490, so the width has to
    // stop at 0. The list keeps its full width and runs past the window's edge.
    EXPECT_FLOAT_EQ(f->picFondo.Width(), 0);
    EXPECT_FLOAT_EQ(f->lisLista.Width(), AnchoLista);
}

TEST_F(FrmMainTest, LayoutClearsTheOneShotFlags)
{
    // The test opens no picture, so the layout has to lower these flags even with nothing to fit.
    f->AjustePendiente = true;
    f->ZoomCambiado = true;
    f->ZoomSeleccionPendiente = true;
    f->ColocaControles();
    EXPECT_FALSE(f->AjustePendiente);
    EXPECT_FALSE(f->ZoomCambiado);
    EXPECT_FALSE(f->ZoomSeleccionPendiente);
}

// Icons, cursors, GIFs and metafiles reach the image through the hidden loading box, which
// must grow to the picture instead of cutting it to its design size.
TEST_F(FrmMainTest, PicturesLoadedThroughTheHiddenBoxKeepTheirWholeSize)
{
    // An ICO image may be up to 256 pixels a side, so 200 x 48 can be stored whole.
    QImage icon(200, 48, QImage::Format_ARGB32);
    icon.fill(qRgb(0, 120, 0));
    const QString path = currentSandbox().dir("pics") + "/wide.ico";
    ASSERT_TRUE(icon.save(path, "ICO"));
    ASSERT_TRUE(CargaImagen(f->imaImagen, path));
    EXPECT_EQ(f->imaImagen.Picture().size(), QSize(200, 48));
    // The tag holds the size in units, here 3000 x 720.
    EXPECT_EQ(f->imaImagen.Tag(), TagTamano(200 * 15, 48 * 15));
}

TEST_F(FrmMainTest, ImageIsCentredAndShownOnlyWithAnImage)
{
    // A size is enough here, 100 x 80 pixels: whether the control is shown follows HayImagen, not
    // a loaded picture.
    f->imaImagen.Move(0, 0, 1500, 1200);
    HayImagen = true;
    f->ColocaControles();
    EXPECT_TRUE(f->imaImagen.Visible());
    // With a pane 9000 units wide, the left edge would be (9000 - 1500) / 2 = 3750.
    EXPECT_FLOAT_EQ(f->imaImagen.Left(), (f->picFondo.ScaleWidth() - 1500) / 2);
    EXPECT_FLOAT_EQ(f->imaImagen.Top(), (f->picFondo.ScaleHeight() - 1200) / 2);
    HayImagen = false;
    f->ColocaControles();
    EXPECT_FALSE(f->imaImagen.Visible());
}

TEST_F(FrmMainTest, ALayoutAskedForWhileOneRunsFollowsIt)
{
    // A size far from the final one makes sure that the layout resizes the pane and so calls the
    // handler below.
    f->picFondo.Move(0, 0, 100, 100);
    int layouts = 0;
    int depth = 0;
    int deepest = 0;
    // The first resize of the pane asks for another layout with the status bar hidden.
    f->picFondo.Resize = [&] {
        // depth counts handler calls still in progress. If the inner ColocaControles ran at once,
        // it would resize the pane within this call and deepest would reach 2.
        ++depth;
        deepest = std::max(deepest, depth);
        // Just the first resize asks again; asking on each one could keep the layouts going.
        if (++layouts == 1) {
            VerBarraEstado = false;
            f->ColocaControles();
        }
        --depth;
    };
    f->ColocaControles();
    EXPECT_EQ(deepest, 1);
    // One resize comes from the layout in progress and one from the layout that follows it, both
    // before the outer call returns. The final height has no 315 taken off, so the second layout
    // saw the hidden status bar.
    EXPECT_EQ(layouts, 2);
    EXPECT_FALSE(f->picEstado.Visible());
    EXPECT_FLOAT_EQ(f->picFondo.Height(), f->ScaleHeight() - 390);
}

class FrmMainSplitter : public FrmMainTest {
protected:
    void SetUp() override
    {
        FrmMainTest::SetUp();
        openFolder(3, true);
        ModoVista = VistaListaImagen;
        f->ColocaControles();
        // The drag is measured from the screen cursor, so it needs a known start; x 200
        // corresponds to 3000 units.
        QCursor::setPos(200, 100);
    }
};

TEST_F(FrmMainSplitter, DragMovesTheListByTheCursorsTravel)
{
    // 45 is the middle of the 90-unit splitter. The drag bar goes one pixel left of the pressed
    // point: 1950 + 45 - 15 = 1980.
    f->picSepa_MouseDown(tk::vbLeftButton, 0, 45, 300);
    ASSERT_TRUE(f->picLinea.Visible());
    EXPECT_FLOAT_EQ(f->picLinea.Left(), f->picSepa.Left() + 45 - 15);
    EXPECT_FLOAT_EQ(f->picLinea.Height(), f->picSepa.Height());
    EXPECT_FLOAT_EQ(f->AnchoListaInicio, 1950);
    EXPECT_FLOAT_EQ(f->XCursorInicio, 3000);

    // A move shifts just the drag bar, to 1950 + 345 - 15 = 2280; the panes wait for the release.
    f->picSepa_MouseMove(tk::vbLeftButton, 0, 345, 300);
    EXPECT_FLOAT_EQ(f->picLinea.Left(), f->picSepa.Left() + 345 - 15);

    // The cursor travels 100 pixels, or 1500 units, so the list grows from 1950 to 3450 and the
    // image pane starts at 3450 + 90 = 3540.
    QCursor::setPos(300, 100);
    f->picSepa_MouseUp(tk::vbLeftButton, 0, 1545, 300);
    EXPECT_FALSE(f->picLinea.Visible());
    EXPECT_FLOAT_EQ(AnchoLista, 3450);
    EXPECT_FLOAT_EQ(f->lisLista.Width(), 3450);
    EXPECT_FLOAT_EQ(f->picFondo.Left(), 3540);
}

TEST_F(FrmMainSplitter, DragIsKeptWithin30And360Pixels)
{
    f->picSepa_MouseDown(tk::vbLeftButton, 0, 45, 300);
    // 120 pixels to the left would give 1950 - 1800 = 150, which is raised to the minimum of 450.
    // The x passed to MouseUp is 0 in both drags, as the cursor decides the travel.
    QCursor::setPos(200 - 120, 100);
    f->picSepa_MouseUp(tk::vbLeftButton, 0, 0, 300);
    EXPECT_FLOAT_EQ(AnchoLista, 30 * 15);

    // The cursor goes back before the press, because the press records the starting point. From
    // 450, a travel of 490 pixels would give 7800, which is cut to 5400.
    QCursor::setPos(200, 100);
    f->picSepa_MouseDown(tk::vbLeftButton, 0, 45, 300);
    QCursor::setPos(200 + 490, 100);
    f->picSepa_MouseUp(tk::vbLeftButton, 0, 0, 300);
    EXPECT_FLOAT_EQ(AnchoLista, 360 * 15);
}

TEST_F(FrmMainSplitter, ADragEndingInTheSamePixelChangesNothing)
{
    f->picSepa_MouseDown(tk::vbLeftButton, 0, 45, 300);
    f->picSepa_MouseUp(tk::vbLeftButton, 0, 45, 300);
    EXPECT_FALSE(f->picLinea.Visible());
    EXPECT_FLOAT_EQ(AnchoLista, 1950);
}

TEST_F(FrmMainSplitter, RightButtonShowsNoDragBarAndAReleaseWithoutOneDoesNothing)
{
    f->picSepa_MouseDown(tk::vbRightButton, 0, 45, 300);
    EXPECT_FALSE(f->picLinea.Visible());
    // The cursor moves 100 pixels so that a release wrongly taken as the end of a drag would
    // change the width.
    QCursor::setPos(300, 100);
    f->picSepa_MouseUp(tk::vbLeftButton, 0, 45, 300);
    EXPECT_FLOAT_EQ(AnchoLista, 1950);
    f->picSepa_MouseDown(tk::vbLeftButton, 0, 45, 300);
    // Releasing the other button does not end a left-button drag: the bar stays up and the width
    // is not applied.
    f->picSepa_MouseUp(tk::vbRightButton, 0, 45, 300);
    EXPECT_TRUE(f->picLinea.Visible());
    EXPECT_FLOAT_EQ(AnchoLista, 1950);
}

} // namespace
} // namespace zt
