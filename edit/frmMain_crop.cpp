// Image > Crop: the shown image becomes the selected rectangle, shown at 100 %.
#include "browse/CargaImagen.h"
#include "edit/modDeshacer.h"
#include "shell/Globals.h"
#include "shell/frmMain.h"
#include "shell/modMain.h"
#include "shell/modMain_paths.h"
#include "toolkit/MsgBox.h"
#include "toolkit/Runtime.h"

#include <limits>
#include <optional>

namespace {

// Editing is refused in the thumbnails view, without a shown image and for a metafile.
bool puedeOperar() { return ModoVista != VistaThumbnails && HayImagen && !EsMetarchivoActual(); }

// The control at the natural size its Tag holds, scaled by the current zoom.
void dimensionaControl(FrmMain &f)
{
    f.imaImagen.setWidth(SacaAnchoImagen(f.imaImagen) * static_cast<float>(f.Zoom) / 100.0f);
    f.imaImagen.setHeight(SacaAltoImagen(f.imaImagen) * static_cast<float>(f.Zoom) / 100.0f);
}

// Before a change of size: hidden, so that no in-between size is ever shown, and at 100 %.
void reiniciaVista(FrmMain &f)
{
    f.imaImagen.setVisible(false);
    f.Zoom = 100;
    f.imaImagen.ZoomFactor(1.0f);
    dimensionaControl(f);
    f.imaImagen.Refresh();
}

// After it: the Tag and the control follow whatever size the image now has.
void actualizaTamano(FrmMain &f)
{
    EscribeTagTamano(f.imaImagen);
    dimensionaControl(f);
    f.imaImagen.Refresh();
}

// A selection coordinate in image pixels; empty when it cannot be a 16-bit argument.
std::optional<int16_t> pixeles(float twips, float twipsPorPixel)
{
    const std::optional<int32_t> v = tk::IntDiv(twips, twipsPorPixel);
    if (!v || *v < std::numeric_limits<int16_t>::min() || *v > std::numeric_limits<int16_t>::max())
        return std::nullopt;
    return static_cast<int16_t>(*v);
}

} // namespace

void FrmMain::mnuImageCrop_Click()
{
    LeeTwipsPorPixel();
    if (!puedeOperar())
        return;
    if (!HaySeleccion) {
        PunteroNormal();
        tk::MsgBox(QStringLiteral("Select an area before cropping"), tk::vbInformation | tk::vbOKOnly,
                   QStringLiteral("Crop"));
        return;
    }
    PunteroEspera();
    reiniciaVista(*this);
    const auto x = pixeles(SeleccionImagen.SelX, TwipsPorPixelX);
    const auto y = pixeles(SeleccionImagen.SelY, TwipsPorPixelY);
    const auto w = pixeles(SeleccionImagen.SelAncho, TwipsPorPixelX);
    const auto h = pixeles(SeleccionImagen.SelAlto, TwipsPorPixelY);
    // A rectangle that cannot be passed leaves the image as it is; the rest still runs.
    if (x && y && w && h)
        imaImagen.Crop(*x, *y, *w, *h);
    imaImagen.Refresh();
    actualizaTamano(*this);
    QuitaSeleccion();
    ColocaControles();
    AnadeDeshacer(imaImagen, QStringLiteral("Crop"));
    PunteroNormal();
}
