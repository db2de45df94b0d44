// Tools > Slide Show and the items of the player's two pop-up menus.
#include "shell/frmMain.h"
#include "slideshow/frmSlideShow.h"
#include "slideshow/frmSlideShow2.h"
#include "toolkit/DoEvents.h"

void FrmMain::mnuToolsSlideShow_Click()
{
    if (!PreguntaGuardar())
        return;
    tk::DoEvents();
    frmSlideShow->Show(tk::vbModal, this);
    imaImagen.Refresh();
    tk::DoEvents();
}

namespace {
// The pop-ups open only over a running player; without one there is nobody to tell.
FrmSlideShow2 *BenchPlayer() { return frmSlideShow2.IsLoaded() ? frmSlideShow2.get() : nullptr; }
} // namespace

void FrmMain::mnuSlideShowManualPrevious_Click()
{
    if (FrmSlideShow2 *p = BenchPlayer())
        p->MenuManual(QStringLiteral("Previous"));
}

void FrmMain::mnuSlideShowManualNext_Click()
{
    if (FrmSlideShow2 *p = BenchPlayer())
        p->MenuManual(QStringLiteral("Next"));
}

void FrmMain::mnuSlideShowManualExit_Click()
{
    if (FrmSlideShow2 *p = BenchPlayer())
        p->MenuManual(QStringLiteral("Exit"));
}

void FrmMain::mnuSlideShowAutoPause_Click()
{
    if (FrmSlideShow2 *p = BenchPlayer())
        p->MenuAuto(QStringLiteral("Pause"));
}

void FrmMain::mnuSlideShowAutoExit_Click()
{
    if (FrmSlideShow2 *p = BenchPlayer())
        p->MenuAuto(QStringLiteral("Exit"));
}
