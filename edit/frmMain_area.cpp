// The processing area of the shown image: the selection, or the whole image.
#include "shell/Globals.h"
#include "shell/frmMain.h"
#include "shell/modMain.h"
#include "toolkit/Runtime.h"

void FrmMain::PonArea()
{
    LeeTwipsPorPixel();
    if (HaySeleccion) {
        const auto x = tk::IntDiv(SeleccionImagen.SelX, TwipsPorPixelX);
        const auto y = tk::IntDiv(SeleccionImagen.SelY, TwipsPorPixelY);
        const auto w = tk::IntDiv(SeleccionImagen.SelAncho, TwipsPorPixelX);
        const auto h = tk::IntDiv(SeleccionImagen.SelAlto, TwipsPorPixelY);
        if (x && y && w && h)
            imaImagen.ProcessArea(true, *x, *y, *w, *h);
    } else {
        imaImagen.ProcessArea(false);
    }
    imaImagen.Refresh();
}
