// File, Tools and List commands until their own work is in: each checks the command's
// preconditions and does nothing more. Replace a handler here by its real one.
#include "shell/Globals.h"
#include "shell/frmMain.h"

namespace {
// Something is open and, in folder mode, the list has the file to act on.
bool hayOrigen()
{
    if (ModoArchivo == AbiertoArchivo)
        return true;
    if (ModoArchivo != AbiertoCarpeta)
        return false;
    if (ModoVista == VistaThumbnails)
        return IndiceActual != 0;
    return frmMain->lisLista.SelectedItem() != nullptr;
}
} // namespace

void FrmMain::mnuFileCopyTo_Click()
{
    if (!hayOrigen())
        return;
}

void FrmMain::mnuFileMoveTo_Click()
{
    if (!hayOrigen())
        return;
}

void FrmMain::mnuFileRename_Click()
{
    if (!hayOrigen())
        return;
}

void FrmMain::mnuFileDelete_Click()
{
    if (!hayOrigen())
        return;
}

void FrmMain::mnuFileProperties_Click()
{
    if (!hayOrigen())
        return;
}

void FrmMain::lisLista_AfterLabelEdit(int &Cancel, QString &)
{
    // No rename is made yet, so the list keeps the name the file has.
    Cancel = 1;
}

void FrmMain::mnuToolsSetWallpaper_Click()
{
    if (!HayImagen || ModoArchivo == AbiertoNada)
        return;
}

void FrmMain::mnuToolsRemoveWallpaper_Click() {}

void FrmMain::mnuToolsTiposArchivo_Click() {}

void FrmMain::mnuToolsOptions_Click() {}
