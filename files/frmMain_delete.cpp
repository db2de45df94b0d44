// File > Delete: the current file sent to the trash, and the window without it.
#include "files/modBorrar.h"
#include "shell/Globals.h"
#include "shell/frmMain.h"
#include "shell/modMain.h"
#include "shell/modMain_paths.h"

void FrmMain::mnuFileDelete_Click()
{
    // No save-changes prompt: the edits go with the file.
    const QString ruta = SacaArchivoActual();
    if (ruta.isEmpty())
        return;
    if (!BorraArchivo(ruta, ConfirmarBorrado))
        return;
    if (ExisteArchivo(ruta))
        return;

    PunteroEspera();
    if (ModoArchivo == AbiertoArchivo) {
        Modificado = 0;
        mnuFileClose_Click();
    } else {
        const tk::ListItem *sel = lisLista.SelectedItem();
        RelistShowingPosition(ModoVista == VistaThumbnails ? IndiceActual : (sel ? sel->Index() : 0));
    }
    PunteroNormal();
}
