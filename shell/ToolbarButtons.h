#pragma once
// The main toolbar's entries: the fourteen buttons and seven separators in display order,
// the button numbers, and which icon each button shows.
#include <QString>
#include <array>
#include <cstdint>

enum TipoNumeroBoton : int32_t {
    BotonAbrirCarpeta = 1,
    BotonGuardar = 2,
    BotonDeshacer = 3,
    BotonRehacer = 4,
    BotonVista = 5,
    BotonTamanoOriginal = 6,
    BotonAjustar = 7,
    BotonAjustarSiempre = 8,
    BotonAmpliar = 9,
    BotonReducir = 10,
    BotonZoomSeleccion = 11,
    BotonPantallaCompleta = 12,
    BotonSlideShow = 13,
    BotonWallpaper = 14,
};

struct ToolbarEntry {
    int32_t ancho;     // pixels; every entry is 24 high
    const char *texto; // tooltip, "-" for a separator
};

constexpr int32_t kToolbarHeight = 24;

inline constexpr std::array<ToolbarEntry, 21> kToolbarEntries{{
    {24, "Open Folder"},
    {24, "Save"},
    {8, "-"},
    {24, "Undo"},
    {24, "Redo"},
    {8, "-"},
    {32, "View"},
    {8, "-"},
    {24, "Original Size"},
    {24, "Fit to Window"},
    {8, "-"},
    {24, "Always Fit to Window"},
    {8, "-"},
    {24, "Zoom In"},
    {24, "Zoom Out"},
    {24, "Zoom to Selection"},
    {8, "-"},
    {24, "Full Screen"},
    {8, "-"},
    {24, "Slide Show"},
    {24, "Set Wallpaper"},
}};

// The image of imaToolbarColor / imaToolbarBW a button shows (1 to 14); 0 for the View
// button, which uses its own lists, and for a number no button has.
inline int32_t ButtonImage(int32_t numero, bool ajustarSiempre)
{
    if (numero < 1 || numero > 14 || numero == BotonVista)
        return 0;
    if (numero == BotonTamanoOriginal || numero == BotonAjustar)
        return numero - 1;
    if (numero == BotonAjustarSiempre)
        return ajustarSiempre ? 8 : 7;
    return numero;
}
