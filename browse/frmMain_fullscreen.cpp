// View > Full Screen and the double clicks that open it.
#include "browse/frmFull.h"
#include "shell/Globals.h"
#include "shell/frmMain.h"
#include "toolkit/DoEvents.h"

// Shows the full-screen window modally with the main image hidden meanwhile; the double clicks
// make the same call with PantallaCompletaPorDobleClic raised.
void FrmMain::mnuViewFullScreen_Click()
{
    if (!HayImagen)
        return;
    if (ModoVista == VistaThumbnails && IndiceActual == 0)
        return;
    tk::DoEvents();
    imaImagen.setVisible(false);
    imaImagen.Refresh();
    frmFull->Show(tk::vbModal, this);
    imaImagen.setVisible(HayImagen);
    imaImagen.Refresh();
    tk::DoEvents();
}

void FrmMain::imaImagen_DblClick()
{
    PantallaCompletaPorDobleClic = true;
    mnuViewFullScreen_Click();
    // Needed when the call returns early: the flag would otherwise stay set and make a later menu
    // opening ignore the selection.
    PantallaCompletaPorDobleClic = false;
}

void FrmMain::picFondo_DblClick()
{
    PantallaCompletaPorDobleClic = true;
    mnuViewFullScreen_Click();
    PantallaCompletaPorDobleClic = false;
}
