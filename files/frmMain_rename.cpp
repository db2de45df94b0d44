// File > Rename: the new name typed in the one-line text dialog, or in place in the file
// list in the list-and-image view.
#include "files/FileListItems.h"
#include "files/frmTexto.h"
#include "files/modRenombrar.h"
#include "shell/Globals.h"
#include "shell/UnusableNames.h"
#include "shell/frmMain.h"
#include "shell/modMain.h"
#include "shell/modMain_paths.h"
#include "toolkit/DoEvents.h"
#include "toolkit/MsgBox.h"
#include "toolkit/Runtime.h"

void FrmMain::mnuFileRename_Click()
{
    const QString ruta = SacaArchivoActual();
    if (ruta.isEmpty() || RefuseUnusableName(ruta, QStringLiteral("Rename")))
        return;
    if (ModoArchivo == AbiertoCarpeta && ModoVista == VistaListaImagen) {
        lisLista.StartLabelEdit();
        return;
    }

    ArchivoDialogo = ruta;
    AskForText(QStringLiteral("Rename"), QStringLiteral("Rename"), QStringLiteral("&New name:"), SacaNombre(ruta), this);
    imaImagen.Refresh();
    tk::DoEvents(tk::UserInput::Excluded);
    if (Cancelado)
        return;

    QuitaSeleccion();
    if (ModoArchivo == AbiertoArchivo) {
        ArchivoActual = ArchivoDialogo;
    } else {
        const bool thumbnails = ModoVista == VistaThumbnails;
        if (tk::ListItem *item = thumbnails ? lisLista.ListItems().Item(IndiceActual) : lisLista.SelectedItem()) {
            item->setText(SacaNombre(ArchivoDialogo));
            item->setTag(NamePart(ArchivoDialogo));
        }
        AjustaColumna(QString());
        if (thumbnails)
            MarcaThumbnail(PaginaActual, IndiceActual, true);
    }
    PintaEstado(QString());
}

void FrmMain::lisLista_AfterLabelEdit(int &Cancel, QString &NewString)
{
    Cancel = 0;
    // The name is kept as typed: a Linux file name may begin or end with a blank.
    tk::ListItem *sel = lisLista.SelectedItem();
    if (!sel || tk::Trim(NewString).isEmpty()) {
        Cancel = 1;
        return;
    }
    QuitaSeleccion();
    if (!EsNombreValido(NewString)) {
        PunteroNormal();
        tk::MsgBox(InvalidNameMessage(), tk::vbOKOnly + tk::vbExclamation, Caption());
        Cancel = 1;
        return;
    }
    const QString viejo = UneRuta(CarpetaActual, RealName(*sel));
    const QString nuevo = UneRuta(CarpetaActual, NewString);
    if (RenombraArchivo(viejo, nuevo)) {
        // The list shows the name as typed, and it is the file's real name now.
        sel->setTag(NewString);
        PintaEstado(NewString);
    } else {
        Cancel = 1;
    }
    AjustaColumna(NewString);
}
