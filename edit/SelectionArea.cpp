/*
 * Turns the selection globals from twips into a pixel rectangle, giving one only when HaySeleccion
 * is set and all four divisions succeed, so no partial rectangle results.
 */
#include "edit/SelectionArea.h"

#include "shell/Globals.h"
#include "toolkit/Runtime.h"

std::optional<QRect> SelectionInPixels()
{
    if (!HaySeleccion)
        return std::nullopt;
    const auto x = tk::IntDiv(SeleccionImagen.SelX, TwipsPorPixelX);
    const auto y = tk::IntDiv(SeleccionImagen.SelY, TwipsPorPixelY);
    const auto w = tk::IntDiv(SeleccionImagen.SelAncho, TwipsPorPixelX);
    const auto h = tk::IntDiv(SeleccionImagen.SelAlto, TwipsPorPixelY);
    if (!x || !y || !w || !h)
        return std::nullopt;
    return QRect(*x, *y, *w, *h);
}
