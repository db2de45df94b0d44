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
int32_t OpcionInicio = InicioNada;
bool VentanaMaximizada = true;
float AnchoLista = 1950;
bool SoloImagenes = true;
bool RecientesActivo = true;
bool ConfirmarBorrado = true;
int32_t ColorFondoImagen = 0x999999;
int32_t ColorFondoThumbnails = 0x333333;
int32_t ColorFondoPantallaCompleta = 0;
bool VerBarraHerramientas = true;
bool VerBarraEstado = true;
bool AjustarSiempre = true;
int32_t IconoAsociacion = 0;
QString LineaComandos;
bool RefrescandoMenus = false;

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
