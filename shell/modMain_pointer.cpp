/*
 * Keeps the busy state in the screen's one pointer shape, so hourglasses do not nest, and copies
 * the screen's twips per pixel into the globals.
 */
#include "shell/Globals.h"
#include "shell/modMain.h"
#include "toolkit/Constants.h"
#include "toolkit/Screen.h"

void PunteroEspera() { tk::Screen::setMousePointer(tk::vbHourglass); }

void PunteroNormal() { tk::Screen::setMousePointer(tk::vbDefault); }

bool EstaOcupado() { return tk::Screen::MousePointer() == tk::vbHourglass; }

void LeeTwipsPorPixel()
{
    TwipsPorPixelX = tk::Screen::TwipsPerPixelX();
    TwipsPorPixelY = tk::Screen::TwipsPerPixelY();
}
