// Browsing commands and procedures until their own work is in: each checks the command's
// preconditions and does nothing more. Replace a handler here by its real one.
#include "shell/Globals.h"
#include "shell/frmMain.h"

void FrmMain::lisLista_ItemClick(tk::ListItem &) {}

void FrmMain::mnuFileOpenFile_Click() {}

void FrmMain::mnuFileOpenFolder_Click() {}

void FrmMain::mnuFileClose_Click()
{
    if (ModoArchivo == AbiertoNada)
        return;
}

void FrmMain::mnuToolsBorrarListaReciente_Click() {}

void FrmMain::ColocaBarras()
{
    hscImagen.setVisible(false);
    vscImagen.setVisible(false);
    picCuadro.setVisible(false);
}

int32_t FrmMain::CalculaZoomAjuste() { return Zoom; }

void FrmMain::mnuViewOriginalSize_Click()
{
    if (ModoVista == VistaThumbnails || !HayImagen)
        return;
}

void FrmMain::mnuViewFit_Click()
{
    if (ModoVista == VistaThumbnails || !HayImagen)
        return;
}

void FrmMain::mnuViewAlwaysFit_Click() {}

void FrmMain::mnuViewZoomIn_Click()
{
    if (ModoVista == VistaThumbnails || !HayImagen)
        return;
}

void FrmMain::mnuViewZoomOut_Click()
{
    if (ModoVista == VistaThumbnails || !HayImagen)
        return;
}

void FrmMain::mnuViewZoomToSelection_Click()
{
    if (ModoVista == VistaThumbnails || !HayImagen || !HaySeleccion)
        return;
}

void FrmMain::mnuViewZoom_Click()
{
    if (ModoVista == VistaThumbnails || !HayImagen)
        return;
}

void FrmMain::QuitaSeleccion()
{
    HaySeleccion = false;
    shaSel.setVisible(false);
}

void FrmMain::MuestraSeleccion() { shaSel.setVisible(HaySeleccion); }

void FrmMain::ReescalaSeleccion() {}

void FrmMain::tmrSel_Timer() {}

void FrmMain::mnuViewThumbnails_Click()
{
    if (ModoArchivo != AbiertoCarpeta || ModoVista == VistaThumbnails)
        return;
}

void FrmMain::ColocaBarrasThumbnails()
{
    hscThumbnails.setVisible(false);
    vscThumbnails.setVisible(false);
    picCuadroThumbnails.setVisible(false);
}

void FrmMain::mnuViewFullScreen_Click()
{
    if (!HayImagen || (ModoVista == VistaThumbnails && IndiceActual == 0))
        return;
}

void FrmMain::Form_KeyDown(int &, int) {}
