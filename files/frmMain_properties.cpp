// File > Properties: the Properties dialog for the current file.
#include "files/frmProperties.h"
#include "shell/Globals.h"
#include "shell/UnusableNames.h"
#include "shell/frmMain.h"
#include "shell/modMain.h"
#include "shell/modMain_paths.h"
#include "toolkit/DoEvents.h"
#include "toolkit/MsgBox.h"

// Ends silently when there is no current file, and before the dialog when the name is refused or
// the file has gone from disk.
void FrmMain::mnuFileProperties_Click()
{
    const QString ruta = SacaArchivoActual();
    if (ruta.isEmpty())
        return;
    if (RefuseUnusableName(ruta, QStringLiteral("Properties")))
        return;
    ArchivoDialogo = ruta;
    tk::DoEvents(tk::UserInput::Excluded);
    if (!ExisteArchivo(ruta)) {
        PunteroNormal();
        tk::MsgBox(QStringLiteral("Can't find file"), tk::vbOKOnly + tk::vbExclamation, QStringLiteral("Properties"));
        return;
    }
    // Modal, so the repaint below waits until the dialog has closed and uncovered the image.
    frmProperties->Show(tk::vbModal, this);
    imaImagen.Refresh();
    tk::DoEvents(tk::UserInput::Excluded);
}
