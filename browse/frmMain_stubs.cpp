// Browsing commands and procedures until their own work is in: each checks the command's
// preconditions and does nothing more. Replace a handler here by its real one.
#include "shell/Globals.h"
#include "shell/frmMain.h"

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

void FrmMain::Form_KeyDown(int &, int) {}
