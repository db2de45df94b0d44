// The file list as the current-file rule reads it, and the loader's procedures that work
// through the main window's hidden picture boxes.
#include "browse/CargaImagen.h"
#include "files/FileListItems.h"
#include "shell/frmMain.h"

std::optional<QString> FrmMain::selectedItemName() const
{
    if (const tk::ListItem *item = lisLista.SelectedItem())
        return RealName(*item);
    return std::nullopt;
}

std::optional<QString> FrmMain::itemName(int32_t index) const
{
    if (const tk::ListItem *item = lisLista.ListItems().Item(index))
        return RealName(*item);
    return std::nullopt;
}

bool CargaImagen(img::ImagingControl &ima, const QString &sRuta)
{
    return CargaImagen(ima, sRuta, frmMain->picAbreArchivo);
}

void RedibujaMetarchivo(img::ImagingControl &ima, const QString &sArchivo)
{
    RedibujaMetarchivo(ima, sArchivo, frmMain->picDespuesZoom);
}
