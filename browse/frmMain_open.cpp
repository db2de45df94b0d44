// File > Open File, File > Open Folder and Tools > Clear List of Recent Folders.
#include "browse/CargaImagen.h"
#include "browse/OpenFilter.h"
#include "browse/ZoomMath.h"
#include "browse/frmAbrirCarpeta.h"
#include "browse/modRecientes.h"
#include "edit/modDeshacer.h"
#include "imaging/DecodeAhead.h"
#include "shell/Globals.h"
#include "shell/UnusableNames.h"
#include "shell/frmMain.h"
#include "shell/modMain.h"
#include "shell/modMenus.h"
#include "toolkit/DoEvents.h"
#include "toolkit/MsgBox.h"

namespace {

// What opening a file or a folder starts from: no picture, selection, undo states or loaded
// item, at 100 %.
void ClearShownImage(FrmMain &f)
{
    HayImagen = false;
    f.QuitaSeleccion();
    VaciaDeshacer();
    f.ItemCargado = 0;
    f.Zoom = 100;
    f.imaImagen.setVisible(false);
}

} // namespace

void FrmMain::mnuFileOpenFile_Click()
{
    if (!PreguntaGuardar())
        return;

    comMain.setCancelError(true);
    comMain.setDialogTitle(QStringLiteral("Open File"));
    comMain.setFileName(QString());
    comMain.setFilter(OpenFileFilter());
    comMain.setFilterIndex(1);
    comMain.setFlags(tk::cdlOFNFileMustExist | tk::cdlOFNHideReadOnly);
    const bool elegido = comMain.ShowOpen();
    imaImagen.Refresh();
    tk::DoEvents();
    if (!elegido)
        return;
    PunteroEspera();

    const QString archivo = comMain.FileName();
    // The test load's picture is kept for the load that follows: the file is decoded once.
    img::DecodeAhead::Want({archivo});
    if (!CargaImagen(imaMain, archivo)) {
        img::DecodeAhead::Clear();
        PunteroNormal();
        tk::MsgBox(QStringLiteral("Can't open file"), tk::vbOKOnly + tk::vbExclamation, QStringLiteral("Open File"));
        return;
    }

    ArchivoActual = archivo;
    ModoArchivo = AbiertoArchivo;
    ModoVista = VistaImagen;
    ActualizaMenus();

    ClearShownImage(*this);
    ColocaControles();

    // The work control's test picture is the shown one's twin, kept by the look-ahead for the
    // load that follows; let go before that load, so that a file that must be read again is
    // never held twice.
    imaMain.setPicture(QImage());
    LoadAndShowImage(ArchivoActual);
    // One file is open: nothing else is worth decoding ahead.
    img::DecodeAhead::Clear();

    ColocaControles();
    if (HayImagen)
        AnadeDeshacer(imaImagen, QString());
    PunteroNormal();
}

void FrmMain::mnuFileOpenFolder_Click()
{
    if (!PreguntaGuardar())
        return;

    tk::DoEvents();
    frmAbrirCarpeta->Show(tk::vbModal, this);
    imaImagen.Refresh();
    tk::DoEvents();
    if (Cancelado)
        return;

    PunteroEspera();
    CarpetaActual = CarpetaElegida;
    ModoArchivo = AbiertoCarpeta;
    ModoVista = VistaListaImagen;
    ActualizaMenus();

    ClearShownImage(*this);
    imaImagen.Refresh();

    lisLista.ListItems().Clear();
    Abriendo = true;
    PintaEstado(QString());
    tk::DoEvents();

    LlenaLista();
    ColocaControles();

    if (tk::ListItem *primero = lisLista.ListItems().Item(1)) {
        lisLista.setSelectedItem(primero);
        primero->EnsureVisible();
        ClicDesdeCodigo = false;
        lisLista_ItemClick(*primero);
    }

    lisLista.SetFocus();
    PunteroNormal();
}

void FrmMain::mnuToolsBorrarListaReciente_Click()
{
    if (BorraRecientes(QStringLiteral("Clear List of Recent Folders")))
        frmAbrirCarpeta->EscribeLista();
}

void FrmMain::LoadAndShowImage(const QString &ruta)
{
    if (RefuseUnusableName(ruta, Caption()) || !CargaImagen(imaImagen, ruta))
        return;
    Zoom = AjustarSiempre ? CalculaZoomAjuste() : 100;
    MuestraSeleccion();
    PonArea();
    SizeImageToZoom(imaImagen, Zoom, ruta);
    HayImagen = true;
}
