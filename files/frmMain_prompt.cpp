// The save-changes prompt, asked before the shown image is replaced or closed.
#include "shell/Globals.h"
#include "shell/frmMain.h"
#include "shell/modMain.h"
#include "shell/modMain_paths.h"
#include "toolkit/MsgBox.h"

bool FrmMain::PreguntaGuardar()
{
    if (Modificado == 0 || ModoArchivo == AbiertoNada ||
        (ModoArchivo == AbiertoCarpeta && ItemCargado == 0))
        return true;
    PunteroNormal();
    const int respuesta = tk::MsgBox(QStringLiteral("'") + SacaNombre(LoadedPath()) +
                                         QStringLiteral("' has changed. Do you want to save changes?"),
                                     tk::vbYesNoCancel + tk::vbExclamation,
                                     QStringLiteral("Save Changes"));
    if (respuesta == tk::vbNo) {
        Modificado = 0;
        return true;
    }
    if (respuesta != tk::vbYes)
        return false;
    Cancelado = false;
    // A save that was cancelled, failed or was refused leaves the edits unsaved: the caller
    // must not go on and throw them away.
    return SaveCurrentFile() && !Cancelado;
}
