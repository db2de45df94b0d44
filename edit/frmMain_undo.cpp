// Edit > Undo, Redo, Copy and Select None.
#include "browse/CargaImagen.h"
#include "edit/modDeshacer.h"
#include "shell/Globals.h"
#include "shell/frmMain.h"
#include "shell/modMain.h"
#include "toolkit/Runtime.h"

#include <limits>

namespace {

bool imagenMostrada() { return ModoVista != VistaThumbnails && HayImagen; }

// The labels of the edits that change the picture's size.
bool cambiaTamano(const QString &d)
{
    const QString l = d.toLower();
    return l == QLatin1String("crop") || l == QLatin1String("resize") || l == QLatin1String("rotate");
}

// Undo (paso -1) and Redo (paso +1).
void pasoDeshacer(FrmMain &f, int32_t paso)
{
    if (!imagenMostrada() || !(paso < 0 ? PuedeDeshacer() : PuedeRehacer()))
        return;
    PunteroEspera();
    const int32_t destino = PosDeshacer + paso;
    const QString d = PilaDeshacer[static_cast<size_t>(paso < 0 ? PosDeshacer : destino)].Descripcion;
    int bits = 24;
    const QImage imagen = RestauraDeshacer(destino, bits);
    if (imagen.isNull()) {
        // The state cannot be brought back exactly: the image on screen stays as it is.
        PunteroNormal();
        return;
    }
    PosDeshacer = destino;
    const bool tamano = cambiaTamano(d);

    f.QuitaSeleccion();
    if (tamano) {
        f.imaImagen.setVisible(false);
        f.Zoom = 100;
        f.imaImagen.ZoomFactor(1.0f);
        f.imaImagen.setWidth(SacaAnchoImagen(f.imaImagen) * static_cast<float>(f.Zoom) / 100.0f);
        f.imaImagen.setHeight(SacaAltoImagen(f.imaImagen) * static_cast<float>(f.Zoom) / 100.0f);
        f.imaImagen.Refresh();
    }
    f.imaImagen.setPicture(imagen);
    f.imaImagen.engine().setBitsPerPixel(bits);
    EscribeTagTamano(f.imaImagen);
    f.imaImagen.setWidth(SacaAnchoImagen(f.imaImagen) * static_cast<float>(f.Zoom) / 100.0f);
    f.imaImagen.setHeight(SacaAltoImagen(f.imaImagen) * static_cast<float>(f.Zoom) / 100.0f);
    f.imaImagen.Refresh();
    if (tamano)
        f.ColocaControles();
    ActualizaDeshacer();
    PunteroNormal();
}

// One selection coordinate in image pixels, as a 16-bit argument.
std::optional<int16_t> pixeles(float twips, float twipsPorPixel)
{
    const std::optional<int32_t> v = tk::IntDiv(twips, twipsPorPixel);
    if (!v || *v < std::numeric_limits<int16_t>::min() || *v > std::numeric_limits<int16_t>::max())
        return std::nullopt;
    return static_cast<int16_t>(*v);
}

} // namespace

void FrmMain::mnuEditUndo_Click() { pasoDeshacer(*this, -1); }

void FrmMain::mnuEditRedo_Click() { pasoDeshacer(*this, +1); }

void FrmMain::mnuEditCopy_Click()
{
    LeeTwipsPorPixel();
    if (!imagenMostrada())
        return;
    PunteroEspera();
    imaMain.setPicture(imaImagen.Picture());
    if (HaySeleccion) {
        const auto x = pixeles(SeleccionImagen.SelX, TwipsPorPixelX);
        const auto y = pixeles(SeleccionImagen.SelY, TwipsPorPixelY);
        const auto w = pixeles(SeleccionImagen.SelAncho, TwipsPorPixelX);
        const auto h = pixeles(SeleccionImagen.SelAlto, TwipsPorPixelY);
        if (x && y && w && h)
            imaMain.Crop(*x, *y, *w, *h);
    }
    imaMain.CopyToClipboard();
    // The work control is free again; it need not hold a second copy of the image.
    imaMain.setPicture(QImage());
    PunteroNormal();
}

void FrmMain::mnuEditSelectNone_Click()
{
    if (!imagenMostrada() || !HaySeleccion)
        return;
    PunteroEspera();
    QuitaSeleccion();
    PunteroNormal();
}
