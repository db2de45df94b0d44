// File > Copy To and File > Move To: the current file copied or moved to a path chosen in the
// save dialog, and the list, the thumbnails page and the shown image brought up to date.
#include "edit/modDeshacer.h"
#include "files/modGuardar.h"
#include "files/modRenombrar.h"
#include "platform/FileIdentity.h"
#include "platform/FileTransfer.h"
#include "shell/Globals.h"
#include "shell/frmMain.h"
#include "shell/modMain.h"
#include "shell/modMain_paths.h"
#include "toolkit/CommonDialog.h"
#include "toolkit/DoEvents.h"
#include "toolkit/MsgBox.h"

namespace {

void avisa(const QString &texto, const QString &titulo)
{
    PunteroNormal();
    tk::MsgBox(texto, tk::vbOKOnly + tk::vbExclamation, titulo);
}

// Copies or moves; a destination without write permission is refused as read-only, since
// the file would otherwise be replaced through the folder (and always so for root).
bool transfiere(const QString &origen, const QString &destino, bool mover)
{
    if (IsReadOnlyFile(destino))
        return false;
    return !(mover ? plat::moveFile(origen, destino) : plat::copyFile(origen, destino));
}

} // namespace

void FrmMain::mnuFileCopyTo_Click() { CopyOrMoveTo(false); }

void FrmMain::mnuFileMoveTo_Click() { CopyOrMoveTo(true); }

void FrmMain::CopyOrMoveTo(bool move)
{
    const QString titulo = move ? QStringLiteral("Move To") : QStringLiteral("Copy To");
    const QString fallo = move ? QStringLiteral("Can't move file") : QStringLiteral("Can't copy file");
    if (SacaArchivoActual().isEmpty())
        return;
    if (!PreguntaGuardar())
        return;
    // Taken after the prompt, whose Save As may have written the edits under another name.
    // Real names are used as they are: a Linux file name may begin or end with a blank.
    const QString origen = SacaArchivoActual();
    if (origen.isEmpty())
        return;

    comMain.setCancelError(true);
    comMain.setDialogTitle(titulo);
    comMain.setFileName(origen);
    comMain.setFilter(QStringLiteral("All files (*.*)|*.*|"));
    comMain.setFilterIndex(1);
    comMain.setFlags(tk::cdlOFNOverwritePrompt | tk::cdlOFNHideReadOnly);
    comMain.setDefaultExt(QString());
    comMain.setAcceptLabel(move ? QStringLiteral("&Move") : QStringLiteral("&Copy"));
    const bool elegido = comMain.ShowSave();
    comMain.setAcceptLabel(QString());
    imaImagen.Refresh();
    tk::DoEvents(tk::UserInput::Excluded);
    if (!elegido)
        return;

    QuitaSeleccion();
    const QString destino = comMain.FileName();
    if (!ExisteArchivo(origen)) {
        avisa(fallo, titulo);
        return;
    }
    // Another spelling, a link or a change of letter case on a case-insensitive disk is
    // still the source: a copy onto it would empty it, a move would do nothing.
    if (plat::sameFile(origen, destino)) {
        avisa(fallo + QStringLiteral(". Source and destination are the same file"), titulo);
        return;
    }
    if (DifiereExtension(origen, destino)) {
        PunteroNormal();
        if (tk::MsgBox(QStringLiteral("The file extension is different. Do you want to continue?"),
                       tk::vbYesNo + tk::vbExclamation, titulo) != tk::vbYes)
            return;
    }

    PunteroEspera();
    const bool hecho = transfiere(origen, destino, move);
    if (!hecho)
        avisa(fallo + SacaAvisoSoloLectura(destino, true), titulo);

    if (!move) {
        if (ModoArchivo == AbiertoCarpeta)
            RelistKeepingItem(NamePart(origen));
        ColocaControles();
        PunteroNormal();
        return;
    }
    if (!hecho)
        return;
    if (ModoArchivo == AbiertoArchivo) {
        // The moved file stays open under its new name, edits and all.
        ArchivoActual = destino;
        PintaEstado(QString());
    } else {
        const tk::ListItem *sel = lisLista.SelectedItem();
        RelistShowingPosition(ModoVista == VistaThumbnails ? IndiceActual : (sel ? sel->Index() : 0));
    }
    PunteroNormal();
}
