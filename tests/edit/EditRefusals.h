#pragma once
// Where every Colors and Image command refuses at once, silently: the thumbnails view, no
// shown image, and a metafile (either case of its extension).
#include "shell/Globals.h"

#include <QString>

namespace zt {

struct EditRefusal {
    int32_t vista;
    bool imagen;
    const char *archivo;
    // Puts the shared state in this case.
    void apply() const
    {
        ModoVista = vista;
        HayImagen = imagen;
        ArchivoActual = QString::fromLatin1(archivo);
    }
};

inline constexpr EditRefusal kEditRefusals[] = {
    {VistaThumbnails, true, "/fotos/a.jpg"},
    {VistaImagen, false, "/fotos/a.jpg"},
    {VistaImagen, true, "/fotos/chart.wmf"},
    {VistaListaImagen, true, "/fotos/chart.EMF"},
};

} // namespace zt
