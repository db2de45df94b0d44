// The main window's layout procedure and the splitter between the list and the image pane.
#include "browse/CargaImagen.h"
#include "browse/ZoomMath.h"
#include "shell/Globals.h"
#include "shell/MainLayout.h"
#include "shell/frmMain.h"
#include "shell/modMain.h"
#include "toolkit/DoEvents.h"
#include "toolkit/PaintHold.h"
#include "toolkit/Runtime.h"
#include "toolkit/Screen.h"

#include <QCursor>

namespace {

// A layout that runs inside a command lets the window repaint, never the user act.
void letPendingEventsRun()
{
    tk::DoEvents(tk::UserInput::Excluded);
}

// The count includes the first pass. If every pass asks for another, rondas reaches 1, then 2,
// then 3, and the loop ends after the third pass.
constexpr int kMaxLayoutRounds = 3;

} // namespace

// A pass lets pending events run, and a handler among them may call back in here. Such a call does
// not nest: it leaves a note in layOutAgain_ and returns at once, and the outer call runs a fresh
// pass with the new sizes.
void FrmMain::ColocaControles()
{
    if (colocando_) {
        layOutAgain_ = true;
        return;
    }
    colocando_ = true;
    int rondas = 0;
    do {
        // Cleared before the pass, not after it, so that a request arriving during the pass is
        // still seen by the loop condition.
        layOutAgain_ = false;
        layOutOnce();
    } while (layOutAgain_ && ++rondas < kMaxLayoutRounds);
    colocando_ = false;
}

void FrmMain::layOutOnce()
{
    LeeTwipsPorPixel();
    // The image pane is painted once, when the picture is in place and shown: its bare
    // background never reaches the screen between two pictures.
    tk::PaintHold paneHold(picFondo);

    // The bars come first because layoutInput reads their heights.
    placeBarsAndRules();
    const MainLayout out = computeMainLayout(layoutInput());
    if (out.panesPlaced)
        placePanes(out);
    if (out.imagePane)
        placeImagePane();
    // Painting is let go before the events run below, so that the finished pane can reach the
    // screen with them.
    paneHold.Release();

    PintaEstado(QString());

    // The flags are cleared after placeImagePane has read them and before events run. A handler
    // that sets one during the event calls below thus keeps it for the next pass.
    ZoomSeleccionPendiente = false;
    ZoomCambiado = false;
    AjustePendiente = false;

    letPendingEventsRun();
    shaSel.Refresh();
    letPendingEventsRun();
}

// One of picArriba and picArribaLin is shown and the other hidden, by the same flag, so a rule
// remains at the top when the toolbar is off.
void FrmMain::placeBarsAndRules()
{
    picArriba.setAlign(tk::vbAlignTop);
    picArribaLin.setAlign(tk::vbAlignTop);
    picEstado.setAlign(tk::vbAlignBottom);
    picArriba.setVisible(VerBarraHerramientas);
    picArribaLin.setVisible(!VerBarraHerramientas);
    picEstado.setVisible(VerBarraEstado);
    picArriba.Refresh();
    picArribaLin.Refresh();
    picEstado.Refresh();

    // The rules are drawn as long as the screen is wide, whatever the window's present width.
    const float anchoPantalla = tk::Screen::Width();
    for (int i = 0; i <= 2; ++i)
        if (tk::Line *l = linArriba.at(i))
            l->setX2(anchoPantalla);
    linArribaLin[0].setX2(anchoPantalla);
    linAbajo[0].setX2(anchoPantalla);
    if (tk::Line *l = linArriba.at(0))
        l->setVisible(true);
    if (tk::Line *l = linArriba.at(1))
        l->setVisible(false);
    if (tk::Line *l = linArriba.at(2))
        l->setVisible(true);
    linArribaLin[0].setVisible(true);
    linAbajo[0].setVisible(true);
}

// Gathers the figures computeMainLayout works from. Besides reading, it stretches tooMain to the
// client width, and does so before the bar heights are taken.
MainLayoutInput FrmMain::layoutInput()
{
    MainLayoutInput in;
    in.clientWidth = ScaleWidth();
    in.clientHeight = ScaleHeight();
    tooMain.setWidth(in.clientWidth);
    in.toolbarVisible = VerBarraHerramientas;
    in.statusBarVisible = VerBarraEstado;
    in.viewMode = ModoVista;
    in.fileMode = ModoArchivo;
    in.listWidth = AnchoLista;
    in.toolbarHeight = picArriba.Height();
    in.lineStripHeight = picArribaLin.Height();
    in.statusHeight = picEstado.Height();
    in.splitterWidth = picSepa.Width();
    in.twipsPerPixelY = TwipsPorPixelY;
    return in;
}

// The thumbnails pane and the image pane exclude each other. The first branch hides picFondo; the
// second only moves it and leaves its showing to placeImagePane.
void FrmMain::placePanes(const MainLayout &out)
{
    if (out.listVisible) {
        lisLista.Move(out.list.Left, out.list.Top, out.list.Width, out.list.Height);
        picSepa.Move(out.splitter.Left, out.splitter.Top, out.splitter.Width, out.splitter.Height);
        picSepa.ZOrder(tk::vbBringToFront);
        picSepa.setMousePointer(tk::vbSizeWE);
    }
    lisLista.setVisible(out.listVisible);
    picSepa.setVisible(out.listVisible);
    lisLista.Refresh();
    picSepa.Refresh();

    if (out.thumbnailsPane) {
        picFondo.setVisible(false);
        picFondo.Refresh();
        picFondoThumbnails.Move(out.thumbnails.Left, out.thumbnails.Top, out.thumbnails.Width,
                                out.thumbnails.Height);
        picFondoThumbnails.Refresh();
        // The scroll bar must be settled before libre is worked out, since a visible bar takes its
        // width from the pane: 6000 inside less a bar of 255 leaves 5745 for centring.
        ColocaBarrasThumbnails();
        picFondoThumbnails.setVisible(true);
        picFondoThumbnails.Refresh();
        const float libre =
            picFondoThumbnails.ScaleWidth() - (vscThumbnails.Visible() ? vscThumbnails.Width() : 0.0f);
        picThumbnails.Move(centreThumbnailsCanvas(libre, picThumbnails.Width()), 0);
        picThumbnails.Refresh();
    } else {
        picFondoThumbnails.setVisible(false);
        picFondoThumbnails.Refresh();
        picFondo.Move(out.image.Left, out.image.Top, out.image.Width, out.image.Height);
        picFondo.Refresh();
    }
}

void FrmMain::placeImagePane()
{
    // The refit needs both a pending request and the always-fit setting. The new zoom is stored
    // first, then the image is resized and the selection rescaled to match.
    if (AjustePendiente && AjustarSiempre) {
        Zoom = CalculaZoomAjuste();
        SizeImageToZoom(imaImagen, Zoom, SacaArchivoActual());
        if (HaySeleccion)
            ReescalaSeleccion();
        MuestraSeleccion();
        PonArea();
    }

    // The free width and height below depend on which scroll bars are showing, so the bars are
    // placed first.
    ColocaBarras();

    picFondo.setVisible(true);
    picFondo.Refresh();

    const float aw = picFondo.ScaleWidth() - (vscImagen.Visible() ? vscImagen.Width() : 0.0f);
    const float ah = picFondo.ScaleHeight() - (hscImagen.Visible() ? hscImagen.Height() : 0.0f);
    const ImagePlacement p = centreImage(aw, ah, imaImagen.Width(), imaImagen.Height(),
                                         ZoomCambiado || ZoomSeleccionPendiente, hscImagen.Visible(),
                                         vscImagen.Visible());
    // An axis without a value is left alone, so the image keeps its present position there.
    if (p.left && p.top) {
        imaImagen.Move(*p.left, *p.top);
        imaImagen.Refresh();
    } else if (p.left) {
        imaImagen.setLeft(*p.left);
        imaImagen.Refresh();
    } else if (p.top) {
        imaImagen.setTop(*p.top);
        imaImagen.Refresh();
    }

    // Also brings back the image that picSepa_MouseUp hid before asking for the layout.
    imaImagen.setVisible(HayImagen);
    imaImagen.Refresh();
}

// Starts a drag by noting the list width and the cursor's screen position. The real splitter stays
// put; picLinea follows the mouse, and its being visible tells the other two handlers that a drag
// is under way.
void FrmMain::picSepa_MouseDown(int Button, int, float X, float)
{
    LeeTwipsPorPixel();
    if (Button != tk::vbLeftButton)
        return;
    const QPoint cursor = QCursor::pos();
    AnchoListaInicio = AnchoLista;
    XCursorInicio = static_cast<float>(cursor.x()) * TwipsPorPixelX;
    picLinea.setVisible(false);
    picLinea.setHeight(picSepa.Height());
    shaLinea.setHeight(picLinea.Height());
    // The bar's left edge stands one pixel left of the cursor.
    picLinea.Move(picSepa.Left() + X - TwipsPorPixelX, picSepa.Top());
    picLinea.ZOrder(tk::vbBringToFront);
    picLinea.setVisible(true);
    picLinea.Refresh();
}

void FrmMain::picSepa_MouseMove(int Button, int, float X, float)
{
    LeeTwipsPorPixel();
    if (Button != tk::vbLeftButton || !picLinea.Visible())
        return;
    // With the splitter at 3000, X at 45 and 15 twips to a pixel, the bar goes to 3030. It is
    // moved only when its place has changed.
    const float izquierda = tk::CSng(picSepa.Left() + X - TwipsPorPixelX);
    if (izquierda != picLinea.Left() || picSepa.Top() != picLinea.Top()) {
        picLinea.Move(izquierda, picSepa.Top());
        picLinea.Refresh();
    }
}

void FrmMain::picSepa_MouseUp(int Button, int, float, float)
{
    LeeTwipsPorPixel();
    if (Button != tk::vbLeftButton || !picLinea.Visible())
        return;
    picLinea.setVisible(false);
    picLinea.Refresh();
    letPendingEventsRun();

    // The new width comes from the starting width and the cursor's travel across the screen, not
    // from where picLinea stands.
    const QPoint cursor = QCursor::pos();
    const float w = splitterListWidth(AnchoListaInicio, XCursorInicio,
                                      static_cast<float>(cursor.x()) * TwipsPorPixelX,
                                      TwipsPorPixelX);
    // A click without a real move ends here, with no new layout.
    if (sameWholePixel(w, AnchoLista, TwipsPorPixelX))
        return;
    AnchoLista = w;
    imaImagen.setVisible(false);
    imaImagen.Refresh();
    letPendingEventsRun();
    // Must be set before the layout, which refits the picture to the resized pane if always-fit is
    // on and then clears the flag.
    AjustePendiente = true;
    ColocaControles();
}
