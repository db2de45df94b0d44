// File, Tools and List commands until their own work is in: each checks the command's
// preconditions and does nothing more. Replace a handler here by its real one.
#include "shell/Globals.h"
#include "shell/frmMain.h"

void FrmMain::mnuToolsSetWallpaper_Click()
{
    if (!HayImagen || ModoArchivo == AbiertoNada)
        return;
}

void FrmMain::mnuToolsRemoveWallpaper_Click() {}

void FrmMain::mnuToolsTiposArchivo_Click() {}

void FrmMain::mnuToolsOptions_Click() {}
