/*
 * Defines the state the windows share and gives it its start values. ResetGlobals assigns each
 * variable, and the constant at the end calls it during static initialisation. A new global needs
 * a line in ResetGlobals as well, or it would carry its last value from one test case into the
 * next.
 */
#include "shell/Globals.h"

int32_t ModoArchivo;
int32_t ModoVista;
QString ArchivoActual;
QString CarpetaActual;
bool Ocupado;
bool Cancelado;
float TwipsPorPixelX;
float TwipsPorPixelY;
TipoPosicionVentana PosicionVentana;
std::array<QString, kMaxRecientes> Recientes;
TipoMargenes Margenes;
int32_t OpcionInicio;
bool VentanaMaximizada;
float AnchoLista;
bool SoloImagenes;
bool RecientesActivo;
bool ConfirmarBorrado;
int32_t ColorFondoImagen;
int32_t ColorFondoThumbnails;
int32_t ColorFondoPantallaCompleta;
bool VerBarraHerramientas;
bool VerBarraEstado;
bool AjustarSiempre;
int32_t IconoAsociacion;
QString LineaComandos;
bool RefrescandoMenus;

bool HayImagen;

// Both parts count: with HayImagen true the answer is still false in the thumbnail view.
bool ImageShown() { return ModoVista != VistaThumbnails && HayImagen; }
bool HaySeleccion;
TipoSeleccion SeleccionImagen;
int32_t PaginaActual;
int32_t IndiceActual;
bool PantallaCompletaPorDobleClic;

int32_t Modificado;

QString DescripcionDiseno;
int32_t ZoomDialogo;
QString CarpetaElegida;
QString ModoTexto;
QString ArchivoDialogo;
int32_t NumPaginas;
int32_t PaginaElegida;

bool CambioVista;
bool CambioColorThumbnails;

// The start value of every global, in one place: the program starts from it and each test
// case is put back to it.
void ResetGlobals()
{
    ModoArchivo = AbiertoNada;
    ModoVista = VistaListaImagen;
    ArchivoActual = {};
    CarpetaActual = {};
    Ocupado = false;
    Cancelado = false;
    TwipsPorPixelX = 15;
    TwipsPorPixelY = 15;
    PosicionVentana = {};
    Recientes = {};
    Margenes = {};
    OpcionInicio = InicioNada;
    VentanaMaximizada = true;
    // In twips: at the 15 twips per pixel set above this is 1950 / 15 = 130 pixels.
    AnchoLista = 1950;
    SoloImagenes = true;
    RecientesActivo = true;
    ConfirmarBorrado = true;
    ColorFondoImagen = 0x999999;
    ColorFondoThumbnails = 0x333333;
    ColorFondoPantallaCompleta = 0;
    VerBarraHerramientas = true;
    VerBarraEstado = true;
    AjustarSiempre = true;
    IconoAsociacion = 0;
    LineaComandos = {};
    RefrescandoMenus = false;
    HayImagen = false;
    HaySeleccion = false;
    SeleccionImagen = {};
    PaginaActual = 1;
    IndiceActual = 0;
    PantallaCompletaPorDobleClic = false;
    Modificado = 0;
    DescripcionDiseno = {};
    ZoomDialogo = 100;
    CarpetaElegida = {};
    ModoTexto = {};
    ArchivoDialogo = {};
    NumPaginas = 0;
    PaginaElegida = 0;
    CambioVista = false;
    CambioColorThumbnails = false;
}

namespace {
// Initialisers in one source file run from top to bottom, so this stays below the globals it
// assigns. Across source files the order isn't fixed: a static initialiser elsewhere may run
// before these values are set.
const bool kStartValues = (ResetGlobals(), true);
} // namespace
