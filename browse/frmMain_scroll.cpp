// The image pane's scroll bars: which are shown, their range and position after each
// layout, and the image following them. The arithmetic is in browse/PaneScrollBars.
#include "browse/PaneBarControls.h"
#include "browse/PaneScrollBars.h"
#include "shell/Globals.h"
#include "shell/frmMain.h"
#include "shell/modMain.h"

namespace {

// Works out the scroll bars of the image pane from image size, zoom and selection, and moves the
// image to match them. ColocaBarras gathers that state into one input, lets PlanImagePaneBars
// decide, then applies the plan to both bars and the corner box. The Change handlers go the other
// way, from a bar's value to imaImagen's offset, and ColocaBarras calls them itself. The bars' old
// state must be read before the plan is applied, which overwrites it.
BarBefore BarStateOf(const tk::ScrollBar &b) { return {b.Visible(), b.Value(), b.Max()}; }

} // namespace

void FrmMain::ColocaBarras()
{
    LeeTwipsPorPixel();
    PaneBarsInput in = PaneBarsInputOf(picFondo, imaImagen, vscImagen, hscImagen);
    in.hasImage = HayImagen;
    in.zoom = Zoom;
    // ZoomCambiado wins when both flags are set; a pending selection zoom is centred only without
    // it.
    in.position = ZoomCambiado             ? BarPosition::KeepRelative
                  : ZoomSeleccionPendiente ? BarPosition::CentreSelection
                                           : BarPosition::Start;
    in.selX = SeleccionImagen.SelX;
    in.selY = SeleccionImagen.SelY;
    in.selW = SeleccionImagen.SelAncho;
    in.selH = SeleccionImagen.SelAlto;
    in.h = BarStateOf(hscImagen);
    in.v = BarStateOf(vscImagen);
    const PaneBars plan = PlanImagePaneBars(in);

    if (!plan.anyBar) {
        hscImagen.setVisible(false);
        vscImagen.setVisible(false);
        picCuadro.setVisible(false);
        hscImagen.Refresh();
        vscImagen.Refresh();
        picCuadro.Refresh();
        return;
    }

    auto coloca = [this](tk::ScrollBar &bar, const BarPlan &p, bool horizontal) {
        // A false result ends this bar's turn: no value set, no image move.
        if (!PrepareScrollBar(bar, p, horizontal, Zoom))
            return;
        bar.setValue(p.value);
        // The image follows even when the value did not change.
        if (horizontal)
            hscImagen_Change();
        else
            vscImagen_Change();
        bar.setVisible(true);
    };
    coloca(hscImagen, plan.h, true);
    coloca(vscImagen, plan.v, false);

    PlaceCornerBox(picCuadro, plan);
    hscImagen.Refresh();
    vscImagen.Refresh();
    picCuadro.Refresh();
}

void FrmMain::hscImagen_Change()
{
    LeeTwipsPorPixel();
    imaImagen.setLeft(ScrollOffset(hscImagen.Value(), TwipsPorPixelX));
}

void FrmMain::vscImagen_Change()
{
    LeeTwipsPorPixel();
    imaImagen.setTop(ScrollOffset(vscImagen.Value(), TwipsPorPixelY));
}
