#pragma once
// Shared procedures of the application shell.
#include "browse/modMain_carpetas.h"
#include "shell/modMain_interface.h"

// ---- Mouse pointer and twips per pixel (shell/modMain_pointer.cpp)

// The hourglass, program-wide.
void PunteroEspera();
// The default pointer, program-wide: ends every hourglass.
void PunteroNormal();
// True while the hourglass shows.
bool EstaOcupado();
// TwipsPorPixelX and TwipsPorPixelY from the screen.
void LeeTwipsPorPixel();
