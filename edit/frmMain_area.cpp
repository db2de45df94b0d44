// The processing area of the shown image: the selection, or the whole image.
#include "edit/SelectionArea.h"
#include "shell/Globals.h"
#include "shell/frmMain.h"
#include "shell/modMain.h"

void FrmMain::PonArea()
{
    LeeTwipsPorPixel();
    if (HaySeleccion) {
        if (const std::optional<QRect> r = SelectionInPixels())
            imaImagen.ProcessArea(true, r->x(), r->y(), r->width(), r->height());
    } else {
        imaImagen.ProcessArea(false);
    }
    imaImagen.Refresh();
}
