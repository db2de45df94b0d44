#include "shell/Globals.h"

int32_t ModoArchivo = AbiertoNada;
int32_t ModoVista = VistaListaImagen;
QString ArchivoActual;
QString CarpetaActual;
bool Ocupado = false;
bool Cancelado = false;
float TwipsPorPixelX = 15;
float TwipsPorPixelY = 15;
TipoPosicionVentana PosicionVentana;
std::array<QString, kMaxRecientes> Recientes;
TipoMargenes Margenes;

bool HayImagen = false;
bool HaySeleccion = false;
TipoSeleccion SeleccionImagen;
int32_t PaginaActual = 1;
int32_t IndiceActual = 0;
bool PantallaCompletaPorDobleClic = false;

int32_t Modificado = 0;

QString DescripcionDiseno;
int32_t ZoomDialogo = 100;
QString CarpetaElegida;
QString ModoTexto;
QString ArchivoDialogo;
int32_t NumPaginas = 0;
int32_t PaginaElegida = 0;
