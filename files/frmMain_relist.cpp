// The file list refilled after Copy To, Move To and Delete, and the item chosen again.
#include "browse/ThumbnailMath.h"
#include "edit/modDeshacer.h"
#include "files/FileListItems.h"
#include "shell/Globals.h"
#include "shell/frmMain.h"

void FrmMain::RelistKeepingItem(const QString &sourceName)
{
    const tk::ListItem *cargado = lisLista.ListItems().Item(ItemCargado);
    const QString nombreCargado = cargado ? RealName(*cargado) : QString();
    LlenaLista();
    const int32_t indice = FindItemByName(lisLista, sourceName);
    tk::ListItem *item = lisLista.ListItems().Item(indice);
    if (item) {
        lisLista.setSelectedItem(item);
        item->EnsureVisible();
    }
    // The shown image stays the loaded item's: were another item taken for it, a later
    // Save would write this image over that file.
    ItemCargado = nombreCargado.isEmpty() ? 0 : FindItemByName(lisLista, nombreCargado);
    if (ModoVista == VistaThumbnails) {
        // Item n is on the last page of a list of n items.
        PaginaActual = item ? PagesForItems(indice) : 1;
        IndiceActual = item ? indice : 0;
        PintaThumbnails(PaginaActual);
    }
}

void FrmMain::RelistShowingPosition(int32_t position)
{
    HayImagen = false;
    QuitaSeleccion();
    VaciaDeshacer();
    ItemCargado = 0;
    Zoom = 100;
    imaImagen.setVisible(false);
    ColocaControles();

    LlenaLista();
    const int32_t cuenta = lisLista.ListItems().Count();
    if (position > cuenta)
        position = cuenta;
    if (position < 0)
        position = 0;
    if (tk::ListItem *item = lisLista.ListItems().Item(position)) {
        lisLista.setSelectedItem(item);
        item->EnsureVisible();
        lisLista_ItemClick(*item);
    } else {
        if (tk::ListItem *sel = lisLista.SelectedItem()) {
            sel->setSelected(false);
            lisLista.setSelectedItem(nullptr);
        }
        tk::ListItem ninguno;
        lisLista_ItemClick(ninguno);
    }
    if (ModoVista == VistaThumbnails) {
        IndiceActual = position;
        if (PaginaActual > CuentaPaginas())
            PaginaActual = CuentaPaginas();
        PintaThumbnails(PaginaActual);
    }
}
