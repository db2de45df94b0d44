// The zoom commands, the image pane's scroll bars and the selection, driven through the
// main window's own handlers on generated pictures.
#include "browse/ZoomMath.h"
#include "browse/frmZoom.h"
#include "tests/browse/ViewFixture.h"
#include "toolkit/ComboBox.h"
#include "toolkit/MsgBox.h"

#include <QCoreApplication>
#include <QCursor>
#include <QPointer>
#include <QScreen>
#include <QWidget>

#include <cmath>

namespace zt {
namespace {

// Each test shows a generated picture, calls the window's menu, mouse or timer handlers directly,
// and then reads the zoom, image position, bars and selection back from the form and the shared
// globals. Lengths are in twips, kT = 15 to a pixel, while scroll bar values are whole pixels, so
// a bar value is multiplied by kT before it is compared with a position. Zoom is a percentage, and
// writing the field only sets where the next command starts. Dialog and message box answers are
// queued before the command that opens them, because the handler returns only after the dialog has
// closed.
constexpr float kT = 15;

using ZoomTest = ViewTest;

TEST_F(ZoomTest, FitToWindowSizesAndCentresTheImage)
{
    showPicture(200, 100);
    f->mnuViewFit_Click();
    // The expected zoom comes from the same FitZoom the window is checked against, so the test
    // holds for whatever pane size the fixture gives.
    const int32_t z = FitZoom(paneW(), paneH(), 200 * kT, 100 * kT);
    EXPECT_EQ(f->Zoom, z);
    EXPECT_FLOAT_EQ(f->imaImagen.ZoomFactor(), z / 100.0f);
    EXPECT_FLOAT_EQ(f->imaImagen.Width(), 200 * kT * z / 100);
    EXPECT_FLOAT_EQ(f->imaImagen.Height(), 100 * kT * z / 100);
    EXPECT_FALSE(f->hscImagen.Visible());
    EXPECT_FALSE(f->vscImagen.Visible());
    // One pixel of tolerance, since centring may land between whole pixels.
    EXPECT_NEAR(f->imaImagen.Left(), (paneW() - f->imaImagen.Width()) / 2, kT);
    EXPECT_NEAR(f->imaImagen.Top(), (paneH() - f->imaImagen.Height()) / 2, kT);
    EXPECT_TRUE(f->imaImagen.Visible());
}

TEST_F(ZoomTest, ZoomInStepsFromTheFitAndStopsAtTheEnds)
{
    showPicture(3000, 2000);
    f->mnuViewFit_Click();
    const int32_t fit = f->Zoom;
    f->mnuViewZoomIn_Click();
    EXPECT_EQ(f->Zoom, fit + 20);
    // A step is 20 points, so 990 would go to 1010 and is held at 1000; below, 25 would go to 5
    // and is held at 10. Each command is then repeated at the limit to show that it stays there.
    f->Zoom = 990;
    f->mnuViewZoomIn_Click();
    EXPECT_EQ(f->Zoom, 1000);
    f->mnuViewZoomIn_Click();
    EXPECT_EQ(f->Zoom, 1000);
    f->Zoom = 25;
    f->mnuViewZoomOut_Click();
    EXPECT_EQ(f->Zoom, 10);
    f->mnuViewZoomOut_Click();
    EXPECT_EQ(f->Zoom, 10);
    // The layout has followed the clamped value too: 3000 pixels at 10 % are 300.
    EXPECT_FLOAT_EQ(f->imaImagen.Width(), 300 * kT);
}

TEST_F(ZoomTest, NothingHappensWithoutAnImageOrInThumbnails)
{
    showPicture(300, 200);
    // Only the flag is cleared; the picture stays in the control. The commands must therefore go
    // by HayImagen and not by what the control holds.
    HayImagen = false;
    f->mnuViewZoomIn_Click();
    f->mnuViewFit_Click();
    EXPECT_EQ(f->Zoom, 100);
    HayImagen = true;
    ModoVista = VistaThumbnails;
    f->mnuViewZoomIn_Click();
    f->mnuViewZoomToSelection_Click(); // no message either
    EXPECT_EQ(f->Zoom, 100);
    // The toggle is the exception in thumbnails: the setting changes, but the zoom must not. The
    // old value is read first because this test does not set it beforehand.
    const bool before = AjustarSiempre;
    f->mnuViewAlwaysFit_Click();
    EXPECT_NE(AjustarSiempre, before);
    EXPECT_EQ(f->Zoom, 100);
}

TEST_F(ZoomTest, AlwaysFitFitsAndOffGoesBackToNaturalSize)
{
    showPicture(3000, 2000);
    // The command toggles, so the start value is fixed here to make the first click switch it on
    // and the second switch it off.
    AjustarSiempre = false;
    f->mnuViewAlwaysFit_Click();
    EXPECT_TRUE(AjustarSiempre);
    EXPECT_EQ(f->Zoom, FitZoom(paneW(), paneH(), 3000 * kT, 2000 * kT));
    f->mnuViewAlwaysFit_Click();
    EXPECT_FALSE(AjustarSiempre);
    EXPECT_EQ(f->Zoom, 100);
}

TEST_F(ZoomTest, BarsRangeAndFollowTheImage)
{
    showPicture(2000, 1500);
    ASSERT_TRUE(f->hscImagen.Visible());
    ASSERT_TRUE(f->vscImagen.Visible());
    EXPECT_TRUE(f->picCuadro.Visible());
    // With both bars showing, each takes a strip of the pane, so the visible part is smaller than
    // the pane in both directions.
    const float vw = paneW() - f->vscImagen.Width();
    const float vh = paneH() - f->hscImagen.Height();
    // The hidden length is rounded to twips and then cut to whole pixels by the integer division.
    // With a visible width of 9607, 30000 - 9607 = 20393 twips give a Max of 1359, and 8 twips are
    // left over. That remainder is why the far edges below are compared within one pixel.
    EXPECT_EQ(f->hscImagen.Max(), std::lround(2000 * kT - vw) / 15);
    EXPECT_EQ(f->vscImagen.Max(), std::lround(1500 * kT - vh) / 15);
    // Original Size starts at the top-left corner.
    EXPECT_EQ(f->hscImagen.Value(), 0);
    EXPECT_FLOAT_EQ(f->imaImagen.Left(), 0);
    // The far corner: the image's right and bottom edges meet the visible part's.
    f->hscImagen.setValue(f->hscImagen.Max());
    f->vscImagen.setValue(f->vscImagen.Max());
    EXPECT_FLOAT_EQ(f->imaImagen.Left(), -f->hscImagen.Max() * kT);
    EXPECT_NEAR(f->imaImagen.Left() + f->imaImagen.Width(), vw, kT);
    EXPECT_NEAR(f->imaImagen.Top() + f->imaImagen.Height(), vh, kT);
    // Steps grow with the zoom.
    EXPECT_EQ(f->hscImagen.SmallChange(), 2);
    EXPECT_EQ(f->hscImagen.LargeChange(), 24);
}

TEST_F(ZoomTest, ZoomKeepsTheRelativePosition)
{
    // The picture must fit without bars at first, so that the zoom in creates them and there is no
    // earlier bar position to keep.
    showPicture(800, 600);
    f->mnuViewFit_Click();
    EXPECT_FALSE(f->hscImagen.Visible());
    // No bar before: the new bars start in their middle.
    f->Zoom = 480;
    f->mnuViewZoomIn_Click();
    ASSERT_TRUE(f->hscImagen.Visible());
    EXPECT_NEAR(f->hscImagen.Value(), f->hscImagen.Max() / 2.0, 1);
    EXPECT_NEAR(f->vscImagen.Value(), f->vscImagen.Max() / 2.0, 1);
    // Fully right stays fully right.
    f->hscImagen.setValue(f->hscImagen.Max());
    // From 500 to 520 % Max itself grows, so keeping the old bar value would leave the image short
    // of its right edge. The value has to be scaled with the range.
    f->mnuViewZoomIn_Click();
    EXPECT_EQ(f->hscImagen.Value(), f->hscImagen.Max());
    // A layout without a hint goes back to the left edge.
    f->AjustePendiente = true;
    f->ColocaControles();
    EXPECT_EQ(f->hscImagen.Value(), 0);
}

// At 1000 % the image is 40000 pixels wide, so the bar's range goes past 32767, the largest signed
// 16-bit value. A bar that kept its value in 16 bits could not reach the right edge.
TEST_F(ZoomTest, FarCornerOfALargeImageAtTenTimes)
{
    showPicture(4000, 3000);
    f->Zoom = 980;
    f->mnuViewZoomIn_Click();
    ASSERT_EQ(f->Zoom, 1000);
    const float vw = paneW() - f->vscImagen.Width();
    EXPECT_GT(f->hscImagen.Max(), 32767);
    f->hscImagen.setValue(f->hscImagen.Max());
    f->vscImagen.setValue(f->vscImagen.Max());
    EXPECT_NEAR(f->imaImagen.Left() + f->imaImagen.Width(), vw, kT);
}

TEST_F(ZoomTest, ZoomToSelectionNeedsASelection)
{
    showPicture(800, 600);
    // Queued before the click; the zoom must still be 100 once the message has been answered.
    expectMsgBox(QStringLiteral("Please select an area to zoom"), tk::vbOK);
    f->mnuViewZoomToSelection_Click();
    EXPECT_EQ(f->Zoom, 100);
    ASSERT_NE(lastAsked(), nullptr);
    EXPECT_EQ(lastAsked()->style, tk::vbInformation);
    EXPECT_EQ(lastAsked()->title, QStringLiteral("Zoom to Selection"));
}

TEST_F(ZoomTest, ZoomToSelectionCentresTheSelection)
{
    showPicture(2000, 1500);
    // A 40 x 30 pixel selection from (1200, 900).
    drag(1200 * kT, 900 * kT, 1239 * kT, 929 * kT);
    ASSERT_TRUE(HaySeleccion);
    // A selection includes the pixel under the pointer at both ends: from 1200 to 1239 is 39
    // pixels of movement but 40 of width. SeleccionImagen holds it in image twips, whatever the
    // zoom.
    EXPECT_FLOAT_EQ(SeleccionImagen.SelX, 1200 * kT);
    EXPECT_FLOAT_EQ(SeleccionImagen.SelAncho, 40 * kT);
    f->mnuViewZoomToSelection_Click();
    EXPECT_EQ(f->Zoom, SelectionZoom(paneW(), paneH(), 255, 255, 2000 * kT, 1500 * kT, 40 * kT, 30 * kT));
    EXPECT_TRUE(HaySeleccion);
    // The selection's centre is in the middle of the visible part.
    const float vw = paneW() - f->vscImagen.Width();
    const float vh = paneH() - f->hscImagen.Height();
    // SelXVista is measured from the image's left edge at the current zoom. Adding the image's
    // Left, negative when scrolled, turns it into a pane position that can be compared with the
    // middle of the visible part.
    const float cx = f->imaImagen.Left() + f->SelXVista + f->SelAnchoVista / 2;
    const float cy = f->imaImagen.Top() + f->SelYVista + f->SelAltoVista / 2;
    EXPECT_NEAR(cx, vw / 2, 2 * kT);
    EXPECT_NEAR(cy, vh / 2, 2 * kT);
    EXPECT_FLOAT_EQ(f->shaSel.Left(), f->SelXVista);
    EXPECT_TRUE(f->shaSel.Visible());
    // The hint lasts one layout.
    EXPECT_FALSE(f->ZoomSeleccionPendiente);
}

// The selection is ten by ten pixels in the top right corner. Centring it would need a scroll
// position past Max across and below zero down, so the bars must stop at Max and at 0.
TEST_F(ZoomTest, ZoomToSelectionAtTheRightEdgeClamps)
{
    showPicture(2000, 1500);
    drag(1990 * kT, 10 * kT, 1999 * kT, 19 * kT);
    f->mnuViewZoomToSelection_Click();
    EXPECT_EQ(f->hscImagen.Value(), f->hscImagen.Max());
    EXPECT_EQ(f->vscImagen.Value(), 0);
}

TEST_F(ZoomTest, ZoomDialogAppliesTheChosenPercentage)
{
    showPicture(800, 600);
    expectModal<FrmZoom>([](FrmZoom &z) {
        // The handler runs while the dialog is up, so this sees the text the dialog was opened
        // with, taken from the current zoom.
        EXPECT_EQ(z.cboZoom.Text(), QStringLiteral("100%"));
        z.cboZoom.setText(QStringLiteral("250%"));
        z.cmdAceptar_Click();
    });
    f->mnuViewZoom_Click();
    EXPECT_EQ(f->Zoom, 250);
    // 800 pixels at 250 % are 2000, so the choice has reached the layout as well as the field.
    EXPECT_FLOAT_EQ(f->imaImagen.Width(), 2000 * kT);
    expectModal<FrmZoom>([](FrmZoom &z) { z.cmdCancelar_Click(); });
    f->mnuViewZoom_Click();
    EXPECT_EQ(f->Zoom, 250);
    // Both showings are counted, which proves that the cancelled one did open. The form must also
    // be unloaded after either way out.
    EXPECT_EQ(modalShows(), 2);
    EXPECT_FALSE(frmZoom.IsLoaded());
}

TEST_F(ZoomTest, SelectionComesBackAcrossZoomSteps)
{
    showPicture(1000, 800);
    // None of these coordinates is a multiple of 15 (3001 is 200 pixels and 1 twip), so any
    // rounding to pixels would show up in the comparisons below.
    drag(3001, 1507, 6013, 4511);
    const float x = f->SelXVista, y = f->SelYVista, w = f->SelAnchoVista, h = f->SelAltoVista;
    // Copied by value, since the global itself could change during the steps.
    const TipoSeleccion image = SeleccionImagen;
    f->mnuViewZoomIn_Click();
    f->mnuViewZoomIn_Click();
    // The view position is the image position times the zoom, plus half a pixel, cut down: 3001 *
    // 1.4 = 4201.4, and with 7.5 added 4208.
    EXPECT_FLOAT_EQ(f->SelXVista, std::floor(3001 * 1.4 + 7.5));
    f->mnuViewZoomOut_Click();
    f->mnuViewZoomOut_Click();
    // The path is 100, 120, 140, 120, 100, 80, 100. It passes below the start as well as above,
    // and the values must return exactly. Scaling the already rounded view values at each step
    // could let them drift.
    f->mnuViewZoomOut_Click();
    f->mnuViewZoomIn_Click();
    EXPECT_EQ(f->Zoom, 100);
    EXPECT_FLOAT_EQ(f->SelXVista, x);
    EXPECT_FLOAT_EQ(f->SelYVista, y);
    EXPECT_FLOAT_EQ(f->SelAnchoVista, w);
    EXPECT_FLOAT_EQ(f->SelAltoVista, h);
    EXPECT_FLOAT_EQ(SeleccionImagen.SelX, image.SelX);
    EXPECT_FLOAT_EQ(SeleccionImagen.SelAlto, image.SelAlto);
}

TEST_F(ZoomTest, SelectionInImageSpaceAtTwoZooms)
{
    showPicture(400, 300);
    f->Zoom = 180;
    f->mnuViewZoomIn_Click(); // 200 %
    ASSERT_EQ(f->Zoom, 200);
    // Not moved: one screen pixel, half an image pixel: one whole image pixel.
    f->imaImagen_MouseDown(1, 0, 301, 301);
    f->imaImagen_MouseMove(1, 0, 301, 301);
    EXPECT_FLOAT_EQ(SeleccionImagen.SelX, 150);
    EXPECT_FLOAT_EQ(SeleccionImagen.SelAncho, 15);
    f->imaImagen_MouseUp(1, 0, 301, 301);
    f->Zoom = 70;
    f->mnuViewZoomOut_Click(); // 50 %
    ASSERT_EQ(f->Zoom, 50);
    f->imaImagen_MouseDown(1, 0, 300, 300);
    f->imaImagen_MouseMove(1, 0, 300, 300);
    // At 50 % one screen pixel covers two image pixels, so the smallest selection is 30 image
    // twips wide.
    EXPECT_FLOAT_EQ(SeleccionImagen.SelAncho, 30);
    f->imaImagen_MouseUp(1, 0, 300, 300);
}

TEST_F(ZoomTest, ClicksAndOtherButtonsAndMirroredDrags)
{
    showPicture(400, 300);
    drag(300, 300, 900, 600);
    const TipoSeleccion forward = SeleccionImagen;
    // The same corners in the opposite order must give the same rectangle, with its position at
    // the smaller coordinate and a positive size.
    drag(900, 600, 300, 300);
    EXPECT_FLOAT_EQ(SeleccionImagen.SelX, forward.SelX);
    EXPECT_FLOAT_EQ(SeleccionImagen.SelAncho, forward.SelAncho);
    // The right button, or both, change nothing.
    f->imaImagen_MouseMove(2, 0, 1500, 1500);
    f->imaImagen_MouseMove(3, 0, 1500, 1500);
    EXPECT_FLOAT_EQ(SeleccionImagen.SelAncho, forward.SelAncho);
    // A click without a move removes the selection.
    f->imaImagen_MouseDown(1, 0, 100, 100);
    f->imaImagen_MouseUp(1, 0, 100, 100);
    EXPECT_FALSE(HaySeleccion);
    EXPECT_FALSE(f->shaSel.Visible());
    // Past the image: cut at its edges.
    drag(300, 300, -5000, 99999);
    // The left edge stops at 0 and the bottom at 300 pixels, 4500 twips. Position and height are
    // added because it is the edge that is limited, not the size alone.
    EXPECT_FLOAT_EQ(SeleccionImagen.SelX, 0);
    EXPECT_FLOAT_EQ(SeleccionImagen.SelY + SeleccionImagen.SelAlto, 300 * kT);
}

TEST_F(ZoomTest, AutoScrollOnlyPastTheEdgeAndKeepsScrolling)
{
    showPicture(3000, 2000);
    // The horizontal bar's width stands for the visible width of the pane.
    const float vw = f->hscImagen.Width();
    f->imaImagen_MouseDown(1, 0, 3000, 3000);
    // Mouse handlers take positions within the image, AutoScrollSelection takes positions within
    // the pane. The two agree here only because nothing is scrolled yet.
    f->imaImagen_MouseMove(1, 0, vw - 30, 3000);
    ASSERT_TRUE(f->Seleccionando);
    ASSERT_TRUE(HaySeleccion);
    // Inside the pane nothing scrolls.
    f->AutoScrollSelection(vw / 2, 3000);
    // The last visible column still counts as inside; scrolling begins beyond it.
    f->AutoScrollSelection(vw - kT, 3000);
    EXPECT_EQ(f->hscImagen.Value(), 0);
    // Past the right edge: each tick scrolls on, as the selection follows the pointer.
    f->imaImagen_MouseMove(1, 0, vw + 300, 3000);
    int32_t last = 0;
    for (int tick = 0; tick < 5; ++tick) {
        f->AutoScrollSelection(vw + 300, 3000);
        // Strictly greater on each of the five ticks although the pointer stays still: every
        // scroll moves the image under the pointer, the selection grows to meet it, and so there
        // is again something to scroll to.
        EXPECT_GT(f->hscImagen.Value(), last) << tick;
        last = f->hscImagen.Value();
    }
    // The pointer's height of 3000 is inside the pane, so the directions are independent and the
    // vertical bar stays put.
    EXPECT_EQ(f->vscImagen.Value(), 0);
    // The selection's right edge stays under the pointer.
    EXPECT_NEAR(f->imaImagen.Left() + f->SelXVista + f->SelAnchoVista, vw + 300 + kT, kT);
    // Back left of the pane: the left edge is visible already, nothing moves.
    f->AutoScrollSelection(-300, 3000);
    EXPECT_EQ(f->hscImagen.Value(), last);
    // Releasing the button ends the drag. The same call that scrolled above must now leave the bar
    // alone.
    f->imaImagen_MouseUp(1, 0, 0, 0);
    // Without a drag the timer does nothing.
    f->tmrSel_Timer();
    f->AutoScrollSelection(vw + 300, 3000);
    EXPECT_EQ(f->hscImagen.Value(), last);
}

TEST_F(ZoomTest, TimerReadsThePointer)
{
    showPicture(3000, 2000);
    QWidget *pane = f->picFondo.widget();
    ASSERT_NE(pane, nullptr);
    const float vw = f->hscImagen.Width();
    f->imaImagen_MouseDown(1, 0, 3000, 3000);
    f->imaImagen_MouseMove(1, 0, vw + 300, 3000);
    // The timer handler gets no coordinates and has to ask for the pointer itself, so the real
    // pointer is placed 20 pixels right of the visible part, here in pixels.
    QCursor::setPos(pane->mapToGlobal(QPoint(int(vw / kT) + 20, 200)));
    // Some platforms ignore setPos. The position is read back first, so that this is reported as a
    // skip and not as a failure of the scrolling.
    if (pane->mapFromGlobal(QCursor::pos()).x() != int(vw / kT) + 20)
        GTEST_SKIP() << "the platform does not move the pointer";
    f->tmrSel_Timer();
    EXPECT_GT(f->hscImagen.Value(), 0);
    f->imaImagen_MouseUp(1, 0, 0, 0);
}

TEST_F(ZoomTest, AutoScrollLeftBringsTheEdgeToTheFirstColumn)
{
    showPicture(3000, 2000);
    f->hscImagen.setValue(200);
    const float first = 200 * kT;
    f->imaImagen_MouseDown(1, 0, first + 3000, 3000);
    // The bar at 200 puts image position 3000 in the first visible column. The drag starts at 6000
    // and ends at 1500, so the selection's left edge is 1500 twips out of sight.
    f->imaImagen_MouseMove(1, 0, first - 1500, 3000); // the edge is hidden left
    f->AutoScrollSelection(-30, 3000);
    // The edge (1500 twips) becomes the first visible column; the selection then follows
    // the still pointer two pixels further left.
    EXPECT_EQ(f->hscImagen.Value(), 100);
    // The pointer is at -30 in the pane and the pane now starts at image position 1500, so the
    // edge ends at 1470.
    EXPECT_FLOAT_EQ(f->SelXVista, 1500 - 30);
    f->imaImagen_MouseUp(1, 0, 0, 0);
}

// A picture of 100 pixels has nothing hidden, so even during a drag a timer tick must not move it.
TEST_F(ZoomTest, NoBarNoAutoScroll)
{
    showPicture(100, 100);
    f->imaImagen_MouseDown(1, 0, 300, 300);
    f->imaImagen_MouseMove(1, 0, 600, 600);
    ASSERT_FALSE(f->hscImagen.Visible());
    const float x = f->imaImagen.Left();
    f->tmrSel_Timer();
    EXPECT_FLOAT_EQ(f->imaImagen.Left(), x);
    f->imaImagen_MouseUp(1, 0, 600, 600);
}

} // namespace
} // namespace zt

namespace zt {
namespace {

// Counts the paint events a widget receives.
class PaintCounter : public QObject {
public:
    // The filter stays on the widget for the counter's lifetime, so a counter made inside a block
    // counts only that block's paints.
    explicit PaintCounter(QWidget *w) : w_(w) { w->installEventFilter(this); }
    ~PaintCounter() override
    {
        // The QPointer turns null if the widget is destroyed first, and then there is nothing to
        // detach from.
        if (w_)
            w_->removeEventFilter(this);
    }
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::Paint)
            ++paints;
        // False passes the event on, so the widget still paints and is only observed.
        return false;
    }
    int paints = 0;

private:
    QPointer<QWidget> w_;
};

TEST_F(ZoomTest, ZoomInPaintsTheImageOnce)
{
    f->Show();
    // Pending paints from showing the window, and below from the fit, are delivered before a
    // counter exists; otherwise they would be added to the zoom's own.
    QCoreApplication::processEvents();
    showPicture(600, 400);
    f->mnuViewFit_Click();
    QCoreApplication::processEvents();
    for (const bool bars : {false, true}) {
        SCOPED_TRACE(bars ? "with bars" : "without bars");
        // From 500 the command goes to 520 %, or 3120 by 2080 pixels, which is meant to bring up
        // the bars. A layout with bars has more to move and so more chances of a second paint.
        if (bars)
            f->Zoom = 500;
        PaintCounter counter(f->imaImagen.widget());
        f->mnuViewZoomIn_Click();
        QCoreApplication::processEvents();
        // Checked before the grabs below, because pane->grab() draws the pane and its children
        // again and would raise the count.
        EXPECT_EQ(counter.paints, 1);
        EXPECT_TRUE(f->imaImagen.Visible());
        // What the window shows is what the pane draws afresh.
        QWidget *pane = f->picFondo.widget();
        const QPoint at = pane->mapTo(pane->window(), QPoint(0, 0));
        // This reads the pixels already on the screen, while grab() renders anew. A difference
        // would mean that the single paint left something stale or undrawn.
        const QImage shown = pane->window()->screen()->grabWindow(pane->window()->winId(), at.x(), at.y(),
                                                                  pane->width(), pane->height()).toImage();
        const QImage drawn = pane->grab().toImage();
        // Both are brought to one format, since QImage compares unequal when the formats differ
        // even if the colours match.
        EXPECT_EQ(shown.convertToFormat(QImage::Format_RGB32), drawn.convertToFormat(QImage::Format_RGB32));
    }
}

} // namespace
} // namespace zt
