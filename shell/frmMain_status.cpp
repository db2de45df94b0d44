// The main window's status bar: the panels of PintaEstado drawn on picEstado, with the
// etched lines between them.
#include "browse/CargaImagen.h"
#include "shell/Globals.h"
#include "shell/StatusBarLayout.h"
#include "shell/frmMain.h"
#include "shell/modMain.h"
#include "shell/modMain_paths.h"
#include "toolkit/Constants.h"

// Copies the state of the window into a StatusInputs, has ComputeStatusBar place the panels, then
// only draws what comes back, so no position is worked out here. The fields set under a condition
// keep their initial value otherwise.
void FrmMain::PintaEstado(const QString &sTexto)
{
    LeeTwipsPorPixel();
    picEstado.Cls();

    StatusInputs in;
    in.modoArchivo = ModoArchivo;
    in.modoVista = ModoVista;
    in.abriendo = Abriendo;
    in.texto = sTexto;
    in.twipsPorPixelX = TwipsPorPixelX;
    in.twipsPorPixelY = TwipsPorPixelY;
    in.anchoIcono = imaEstado.ImageWidth();
    if (ModoArchivo == AbiertoArchivo)
        in.nombreArchivo = SacaNombre(ArchivoActual);
    if (ModoArchivo == AbiertoCarpeta)
        in.nombreCarpeta = SacaNombreCarpeta(CarpetaActual);
    in.numItems = lisLista.ListItems().Count();
    if (tk::ListItem *sel = lisLista.SelectedItem())
        in.itemSeleccionado = sel->Index();
    in.indiceActual = IndiceActual;
    // An index with no item gives an empty text instead of a null dereference.
    in.textoItem = [this](int32_t i) {
        const tk::ListItem *it = lisLista.ListItems().Item(i);
        return it ? it->Text() : QString();
    };
    in.hayImagen = HayImagen;
    in.haySeleccion = HaySeleccion;
    in.anchoImagen = SacaAnchoImagen(imaImagen);
    in.altoImagen = SacaAltoImagen(imaImagen);
    in.zoom = Zoom;
    in.selX = SeleccionImagen.SelX;
    in.selY = SeleccionImagen.SelY;
    in.selAncho = SeleccionImagen.SelAncho;
    in.selAlto = SeleccionImagen.SelAlto;

    // The layout measures text through picEstado itself, so the widths match the font it is
    // printed in.
    const StatusLayout l = ComputeStatusBar(in, [this](const QString &s) { return picEstado.TextWidth(s); });
    for (size_t k = 0; k < l.paneles.size(); ++k) {
        // Separator k - 1 stands before panel k: three panels take separators 0 and 1, and the
        // first panel has none before it.
        if (k > 0 && k - 1 < l.separadores.size())
            PintaSeparadorEstado(l.separadores[k - 1]);
        const StatusPanel &p = l.paneles[k];
        if (p.icono != StatusIconNone)
            imaEstado.Draw(p.icono, picEstado, p.xIcono, l.yIcono, true);
        picEstado.setCurrentX(p.xTexto);
        picEstado.setCurrentY(l.yTexto);
        picEstado.Print(p.textoCortado);
    }

    picEstado.Refresh();
    // Cleared only after the drawing, so the opening state passed in above counts for one
    // painting.
    Abriendo = false;
}

// The dark line and the light one beside it make the etched look. X is in twips, so one pixel
// further is TwipsPorPixelX: at 15 twips per pixel, X = 300 puts the light line at 315.
void FrmMain::PintaSeparadorEstado(float X)
{
    LeeTwipsPorPixel();
    const float alto = picEstado.ScaleHeight();
    picEstado.Line(X, 0, X, alto, tk::vbButtonShadow);
    picEstado.Line(X + TwipsPorPixelX, 0, X + TwipsPorPixelX, alto, tk::vb3DHighlight);
}
