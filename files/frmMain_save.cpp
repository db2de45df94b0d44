// File > Save and File > Save As: where the shown image is written, and what the window
// shows afterwards.
#include "edit/modDeshacer.h"
#include "files/FileListItems.h"
#include "files/modGuardar.h"
#include "imaging/codecs/Codecs.h"
#include "shell/Globals.h"
#include "shell/frmMain.h"
#include "shell/modMain.h"
#include "shell/modMain_paths.h"
#include "toolkit/CommonDialog.h"
#include "toolkit/DoEvents.h"
#include "toolkit/MsgBox.h"

#include <QDir>
#include <QFileInfo>

namespace {

bool mismaCarpeta(const QString &ruta, const QString &carpeta)
{
    return QDir::cleanPath(QFileInfo(ruta).absolutePath()) == QDir::cleanPath(QFileInfo(carpeta).absoluteFilePath());
}

void reportFailure(const QString &ruta, const QString &titulo)
{
    tk::MsgBox(QStringLiteral("Can't save file") + SacaAvisoSoloLectura(ruta, false), tk::vbOKOnly + tk::vbExclamation,
               titulo);
}

} // namespace

QString FrmMain::LoadedPath() const
{
    if (ModoArchivo == AbiertoArchivo)
        return ArchivoActual;
    if (ModoArchivo != AbiertoCarpeta || ItemCargado == 0)
        return QString();
    if (!FileOutsideFolder.isEmpty() && GenerationOutsideFolder == UndoGeneration())
        return FileOutsideFolder;
    const std::optional<QString> nombre = itemName(ItemCargado);
    return nombre ? UneRuta(CarpetaActual, *nombre) : QString();
}

void FrmMain::mnuFileSave_Click() { SaveCurrentFile(); }

void FrmMain::mnuFileSaveAs_Click() { SaveCurrentFileAs(); }

bool FrmMain::SaveCurrentFile()
{
    if (ModoVista == VistaThumbnails || !HayImagen || ModoArchivo == AbiertoNada ||
        (ModoArchivo == AbiertoCarpeta && ItemCargado == 0))
        return false;
    const QString ruta = LoadedPath();
    // Besides the formats kept for reading only, a file whose extension names no format
    // the control writes (jfif, pnm, none at all) is given a name and a format first,
    // rather than failing.
    const QString ext = SacaExtension(ruta);
    if (SaveAsOnly(ext) || !img::SaveFormatForExtension(ext))
        return SaveCurrentFileAs();

    PunteroEspera();
    QuitaSeleccion();
    const bool guardado = SavePicture(imaImagen, ruta);
    imaImagen.Refresh();
    // A failed save changed nothing: laying out would throw a zoomed view back to its top left.
    if (guardado)
        ColocaControles();
    if (!guardado) {
        PunteroNormal();
        reportFailure(ruta, QStringLiteral("Save"));
        return false;
    }
    const bool fuera = !FileOutsideFolder.isEmpty() && GenerationOutsideFolder == UndoGeneration();
    VaciaDeshacer();
    AnadeDeshacer(imaImagen, QString());
    // The file holds the edits now, whether or not the new base state could be kept.
    Modificado = 0;
    if (fuera)
        GenerationOutsideFolder = UndoGeneration();
    PunteroNormal();
    return true;
}

bool FrmMain::SaveCurrentFileAs()
{
    if (!HayImagen || ModoArchivo == AbiertoNada)
        return false;
    if (ModoArchivo == AbiertoCarpeta && (ModoVista == VistaThumbnails || ItemCargado == 0))
        return false;
    const QString anterior = LoadedPath();

    comMain.setCancelError(true);
    comMain.setDialogTitle(QStringLiteral("Save As"));
    comMain.setFilter(SaveFilter());
    comMain.setFlags(tk::cdlOFNOverwritePrompt | tk::cdlOFNHideReadOnly);
    comMain.setDefaultExt(QString());
    comMain.setFileName(QuitaExtension(anterior));
    comMain.setFilterIndex(SaveFilterIndex(SacaExtension(anterior)));
    const bool elegido = comMain.ShowSave();
    imaImagen.Refresh();
    tk::DoEvents(tk::UserInput::Excluded);
    if (!elegido) {
        Cancelado = true;
        return false;
    }

    const QString dado = comMain.FileName();
    const QString nueva = PathWithExtension(dado, comMain.FilterIndex());
    // The dialog asked about the name as typed; the name with its extension added is
    // another file, and replacing it needs its own question.
    if (nueva != dado && QFileInfo::exists(nueva) &&
        tk::MsgBox(SacaNombre(nueva) + QStringLiteral(" already exists.\nDo you want to replace it?"),
                   tk::vbYesNo + tk::vbExclamation, QStringLiteral("Save As")) != tk::vbYes) {
        Cancelado = true;
        return false;
    }

    PunteroEspera();
    QuitaSeleccion();
    if (!SavePicture(imaImagen, nueva)) {
        imaImagen.Refresh();
        PunteroNormal();
        reportFailure(nueva, QStringLiteral("Save As"));
        return false;
    }
    imaImagen.Refresh();

    bool fuera = false;
    if (ModoArchivo == AbiertoArchivo) {
        ArchivoActual = nueva;
    } else {
        const QString nombreAnterior = itemName(ItemCargado).value_or(QString());
        LlenaLista();
        ItemCargado = 0;
        // The shown image is the file just written: it must be the loaded item, or a later
        // Save would overwrite the original that Save As kept.
        int32_t indice = mismaCarpeta(nueva, CarpetaActual) ? FindItemByName(lisLista, NamePart(nueva)) : 0;
        if (indice == 0) {
            // Written outside the list: the old item stays selected, but Save goes on
            // writing to the new file for as long as this image is shown.
            indice = FindItemByName(lisLista, nombreAnterior);
            fuera = true;
        }
        if (tk::ListItem *item = lisLista.ListItems().Item(indice)) {
            lisLista.setSelectedItem(item);
            item->EnsureVisible();
            ItemCargado = indice;
        }
    }
    ColocaControles();
    VaciaDeshacer();
    AnadeDeshacer(imaImagen, QString());
    Modificado = 0;
    FileOutsideFolder = fuera ? nueva : QString();
    GenerationOutsideFolder = fuera ? UndoGeneration() : -1;
    PunteroNormal();
    return true;
}
