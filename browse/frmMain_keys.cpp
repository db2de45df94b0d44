// The main window's keys: F1 everywhere, Escape in the image views, and in the thumbnails
// view the paging keys, Enter and the arrows, which move the current cell within the page.
// The key is never swallowed: the focused control receives it as well.
#include "browse/ThumbnailMath.h"
#include "shell/Globals.h"
#include "shell/Help.h"
#include "shell/frmMain.h"
#include "shell/modMain.h"
#include "toolkit/Keys.h"

void FrmMain::Form_KeyDown(int &KeyCode, int Shift)
{
    if (Ocupado || Shift != 0)
        return;
    if (KeyCode == tk::vbKeyF1) {
        MuestraAyuda(QString());
        return;
    }
    if (ModoVista != VistaThumbnails) {
        Ocupado = true;
        if (KeyCode == tk::vbKeyEscape && HaySeleccion)
            QuitaSeleccion();
        Ocupado = false;
        return;
    }
    switch (KeyCode) {
    case tk::vbKeyPageUp:
        picBoton_Click(1);
        return;
    case tk::vbKeyPageDown:
        picBoton_Click(2);
        return;
    case tk::vbKeyHome:
        picBoton_Click(0);
        return;
    case tk::vbKeyEnd:
        picBoton_Click(3);
        return;
    case tk::vbKeyReturn:
        mnuViewFullScreen_Click();
        return;
    default:
        break;
    }
    Ocupado = true;
    const std::optional<int32_t> destino =
            ArrowKeyTarget(KeyCode, IndiceActual, PaginaActual, lisLista.ListItems().Count());
    if (destino) {
        PunteroEspera();
        MarcaThumbnail(PaginaActual, IndiceActual, false);
        IndiceActual = *destino;
        MarcaThumbnail(PaginaActual, IndiceActual, true);
        PintaEstado(QString());
        if (tk::ListItem *item = lisLista.ListItems().Item(IndiceActual)) {
            lisLista.setSelectedItem(item);
            item->EnsureVisible();
            ClicDesdeCodigo = true;
            lisLista_ItemClick(*item);
            ClicDesdeCodigo = false;
        }
        PunteroNormal();
    }
    Ocupado = false;
}
