/*
 * Carries values between the pane's controls and the bar plan: sizes are read into the plan's
 * input, and the finished plan is then applied to each bar and to the corner box.
 */
#include "browse/PaneBarControls.h"

#include "shell/Globals.h"
#include "shell/modMain_interface.h"
#include "toolkit/PictureBox.h"
#include "toolkit/ScrollBar.h"

PaneBarsInput PaneBarsInputOf(const tk::PictureBox &fondo, const tk::Control &imagen, const tk::ScrollBar &vsc,
                            const tk::ScrollBar &hsc)
{
    // Zoom, position mode, selection and the bars' earlier state keep their defaults here; a
    // caller that needs others sets them afterwards.
    PaneBarsInput in;
    in.paneWidth = fondo.ScaleWidth();
    in.paneHeight = fondo.ScaleHeight();
    in.imageWidth = imagen.Width();
    in.imageHeight = imagen.Height();
    in.vBarWidth = vsc.Width();
    in.hBarHeight = hsc.Height();
    in.tppX = TwipsPorPixelX;
    in.tppY = TwipsPorPixelY;
    return in;
}

bool PrepareScrollBar(tk::ScrollBar &bar, const BarPlan &p, bool horizontal, int32_t zoom)
{
    if (!p.shown) {
        bar.setVisible(false);
        return false;
    }
    if (horizontal)
        bar.Move(p.rect.Left, p.rect.Top, p.rect.Width);
    else
        bar.Move(p.rect.Left, p.rect.Top, p.rect.Width, p.rect.Height);
    // Back to 0 before the new Max goes in, so that a position from a longer range is not carried
    // into a shorter one.
    bar.setValue(0);
    AjustaScroll(bar, zoom);
    bar.setMax(p.max);
    return true;
}

void PlaceCornerBox(tk::PictureBox &cuadro, const PaneBars &plan)
{
    if (plan.corner) {
        cuadro.Move(plan.cornerRect.Left, plan.cornerRect.Top, plan.cornerRect.Width, plan.cornerRect.Height);
        cuadro.setVisible(true);
    } else {
        cuadro.setVisible(false);
    }
}
