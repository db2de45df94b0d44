// File > Print until the printing work is in: it checks the command's preconditions and
// does nothing more. Replace it by the real one.
#include "shell/Globals.h"
#include "shell/frmMain.h"

void FrmMain::mnuFilePrint_Click()
{
    const bool archivo = ModoArchivo == AbiertoArchivo;
    const bool carpeta = ModoArchivo == AbiertoCarpeta &&
                         (ModoVista == VistaThumbnails ? IndiceActual != 0
                                                       : lisLista.SelectedItem() != nullptr);
    if (!archivo && !carpeta)
        return;
}
