// Tools > Associate File Types with Zindora and Tools > Options.
#include "files/frmOptions.h"
#include "files/frmTiposArchivo.h"
#include "shell/Globals.h"
#include "shell/frmMain.h"
#include "shell/modMain.h"
#include "toolkit/DoEvents.h"

void FrmMain::mnuToolsTiposArchivo_Click()
{
    tk::DoEvents();
    frmTiposArchivo->Show(tk::vbModal, this);
    imaImagen.Refresh();
    tk::DoEvents();
}

void FrmMain::mnuToolsOptions_Click()
{
    tk::DoEvents();
    // Assume cancel: only the dialog's OK handler clears this, so closing it in another way leaves
    // the settings unapplied here.
    Cancelado = true;
    frmOptions->Show(tk::vbModal, this);
    imaImagen.Refresh();
    tk::DoEvents();
    if (Cancelado)
        return;
    PunteroEspera();
    picFondo.setBackColor(ColorFondoImagen);
    // Thumbnails are redrawn only when their colour may have changed and they are on screen.
    if (CambioColorThumbnails && ModoArchivo == AbiertoCarpeta && ModoVista == VistaThumbnails)
        PintaThumbnails(PaginaActual);
    // A click on the toolbar or status bar box raises this flag, even if a second click undid the
    // first.
    if (CambioVista) {
        imaImagen.setVisible(false);
        imaImagen.Refresh();
        tk::DoEvents();
        AjustePendiente = true;
        ColocaControles();
    }
    PunteroNormal();
}
