#pragma once
// What the main window's status bar shows and where: the panels, their icons and texts and
// the etched separators between them, worked out from the program's state without touching
// a control, so that PintaEstado only draws the result.
#include "shell/RecortaTexto.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

// Images of imaEstado.
enum StatusIconKind : int32_t {
    StatusIconNone = 0,
    StatusIconFile = 1,
    StatusIconFolder = 2,
    StatusIconSize = 3,
    StatusIconZoom = 4,
    StatusIconSelection = 5,
};

struct StatusInputs {
    int32_t modoArchivo = 0;       // TipoModoArchivo
    int32_t modoVista = 0;         // TipoModoVista
    bool abriendo = false;         // frmMain.Abriendo
    QString texto;                 // PintaEstado's argument
    QString nombreArchivo;         // SacaNombre(ArchivoActual)
    QString nombreCarpeta;         // SacaNombreCarpeta(CarpetaActual)
    int64_t numItems = 0;          // items of lisLista
    int32_t itemSeleccionado = 0;  // 1-based index of lisLista's selected item, 0 for none
    int32_t indiceActual = 0;      // IndiceActual
    std::function<QString(int32_t)> textoItem; // text of lisLista item i (1-based, in range)
    bool hayImagen = false;
    bool haySeleccion = false;
    float anchoImagen = 0;         // SacaAnchoImagen(imaImagen), twips
    float altoImagen = 0;          // SacaAltoImagen(imaImagen), twips
    int32_t zoom = 100;            // frmMain.Zoom
    float selX = 0, selY = 0, selAncho = 0, selAlto = 0; // the selection, twips at 100 %
    float twipsPorPixelX = 15;
    float twipsPorPixelY = 15;
    int32_t anchoIcono = 16;       // imaEstado's ImageWidth, pixels
};

struct StatusPanel {
    int32_t icono = StatusIconNone;
    float xIcono = 0;  // twips, left edge of the icon (when there is one)
    float xTexto = 0;  // twips, where the text is printed
    float ancho = 0;   // twips, the fit width F
    QString texto;     // the full text, before RecortaTexto
    QString textoCortado; // what is printed
};

struct StatusLayout {
    std::vector<StatusPanel> paneles;
    std::vector<float> separadores; // twips, x of each etched line
    float yIcono = 0;               // twips, top of the icons
    float yTexto = 0;               // twips, top of the texts
};

// The fit widths of the panels, pixels.
constexpr int32_t kNamePanelWidth = 150;
constexpr int32_t kShortPanelWidth = 100;
constexpr int32_t kSelectionPanelWidth = 150;

// The longest normal texts of the count, size, zoom and selection panels, which are never
// cut: those panels widen to hold them in the font measured.
struct LongestPanelTexts {
    QString count, size, zoom, selection;
};
const LongestPanelTexts &LongestTexts();

// The panels for the state; medida measures a text in twips (the status bar's TextWidth).
StatusLayout ComputeStatusBar(const StatusInputs &in, const TextMeasure &medida);

// The texts of the size, zoom, count and selection panels, each on its own for the tests.
QString CountText(bool abriendo, int64_t numItems);
QString SizeText(float anchoTwips, float altoTwips, float twipsPorPixelX, float twipsPorPixelY);
QString ZoomPanelText(int32_t zoom);
QString SelectionText(float x, float y, float ancho, float alto, float twipsPorPixelX, float twipsPorPixelY);
