#pragma once
// The state shared by all windows (the module-level globals of modMain). One definition
// each, in Globals.cpp. Subsystems add their own globals here, each under its own heading.
#include <QString>
#include <array>
#include <cstdint>

// What is open.
enum TipoModoArchivo : int32_t { AbiertoNada = 0, AbiertoArchivo = 1, AbiertoCarpeta = 2 };
// The main window's view.
enum TipoModoVista : int32_t { VistaImagen = 0, VistaListaImagen = 1, VistaThumbnails = 2 };

// The main window's rectangle in twips (normal, not maximised, geometry).
struct TipoPosicionVentana {
    float Izquierda = 0;
    float Arriba = 0;
    float Ancho = 0;
    float Alto = 0;
};

// Print margins, in the record's unit.
enum TipoUnidadMargen : int32_t { UnidadPulgadas = 0, UnidadCentimetros = 1 };
struct TipoMargenes {
    float Izquierda = 0;
    float Derecha = 0;
    float Arriba = 0;
    float Abajo = 0;
    int32_t Unidad = 0; // TipoUnidadMargen
};

// The selection in image space: twips of the image at 100 %, whole pixels.
struct TipoSeleccion {
    float SelX = 0;
    float SelY = 0;
    float SelAncho = 0;
    float SelAlto = 0;
};

// ---- Application shell
extern int32_t ModoArchivo;        // TipoModoArchivo
extern int32_t ModoVista;          // TipoModoVista
extern QString ArchivoActual;      // single-file mode: the file's path
extern QString CarpetaActual;      // folder mode: the folder's path
extern bool Ocupado;               // busy flag shared by all forms
extern bool Cancelado;             // the last OK/Cancel dialog or save dialog was cancelled
extern float TwipsPorPixelX;
extern float TwipsPorPixelY;
extern TipoPosicionVentana PosicionVentana;
constexpr int kMaxRecientes = 20;
extern std::array<QString, kMaxRecientes> Recientes; // index 0 newest
extern TipoMargenes Margenes;
// Settings kept in Ini.in (defaults in PonOpcionesPorDefecto).
enum TipoOpcionInicio : int32_t { InicioNada = 0, InicioUltimo = 1, InicioAbrirCarpeta = 2 };
extern int32_t OpcionInicio;       // TipoOpcionInicio
extern bool VentanaMaximizada;
extern float AnchoLista;           // width of the file-list pane, twips
extern bool SoloImagenes;          // the folder list shows image files only
extern bool RecientesActivo;       // recent folders are recorded
extern bool ConfirmarBorrado;
extern int32_t ColorFondoImagen;   // RGB longs
extern int32_t ColorFondoThumbnails;
extern int32_t ColorFondoPantallaCompleta;
extern bool VerBarraHerramientas;
extern bool VerBarraEstado;
extern bool AjustarSiempre;        // Always Fit to Window
extern int32_t IconoAsociacion;    // 0 to 4
// The argument text of the command line (after the program's name), set before frmMain loads.
extern QString LineaComandos;
// True only while frmMain.LlamaMenuClick runs the top-level menu handlers.
extern bool RefrescandoMenus;

// ---- Browsing and viewing
extern bool HayImagen;
// An image is shown in one of the image views (not the thumbnails): what the zoom and edit
// commands act on.
bool ImageShown();
extern bool HaySeleccion;
extern TipoSeleccion SeleccionImagen;
extern int32_t PaginaActual;       // 1-based
extern int32_t IndiceActual;       // 1-based list index of the current thumbnail, 0 for none
extern bool PantallaCompletaPorDobleClic;

// ---- Image editing
extern int32_t Modificado;         // 0 to 2 unsaved edits

// ---- Dialog results, set by the caller before and read after a dialog
extern QString DescripcionDiseno;
extern int32_t ZoomDialogo;
extern QString CarpetaElegida;
extern QString ModoTexto;
extern QString ArchivoDialogo;
extern int32_t NumPaginas;
extern int32_t PaginaElegida;

// ---- File operations and desktop integration
// Set by the Options dialog for the menu command that redraws the main window after OK.
extern bool CambioVista;
extern bool CambioColorThumbnails;

// Puts every global above back to the value the program starts with.
void ResetGlobals();
