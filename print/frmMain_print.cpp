// File > Print: the Print dialog over the main window, when there is an image to print.
#include "print/frmImprimir.h"
#include "shell/Globals.h"
#include "shell/frmMain.h"
#include "toolkit/DoEvents.h"

void FrmMain::mnuFilePrint_Click()
{
    if (ModoArchivo == AbiertoNada)
        return;
    if (ModoArchivo == AbiertoCarpeta) {
        if (ModoVista == VistaThumbnails ? IndiceActual == 0 : lisLista.SelectedItem() == nullptr)
            return;
    }
    tk::DoEvents();
    frmImprimir->Show(tk::vbModal, this);
    imaImagen.Refresh();
    tk::DoEvents();
}

QString FrmMain::ItemPath(int32_t indice) const
{
    const std::optional<QString> nombre = itemName(indice);
    return nombre ? UneRuta(CarpetaActual, *nombre) : QString();
}
