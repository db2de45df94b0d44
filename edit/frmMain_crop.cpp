// Image > Crop: the shown image becomes the selected rectangle, shown at 100 %.
#include "browse/CargaImagen.h"
#include "edit/ImageCommand.h"
#include "edit/modDeshacer.h"
#include "shell/Globals.h"
#include "shell/frmMain.h"
#include "shell/modMain.h"
#include "shell/modMain_paths.h"
#include "toolkit/MsgBox.h"
#include "toolkit/Runtime.h"

#include <optional>

namespace {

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

} // namespace

void FrmMain::mnuImageCrop_Click()
{
    LeeTwipsPorPixel();
    if (!ImageCommandAllowed())
        return;
    if (!HaySeleccion) {
        PunteroNormal();
        tk::MsgBox(QStringLiteral("Select an area before cropping"), tk::vbInformation | tk::vbOKOnly,
                   QStringLiteral("Crop"));
        return;
    }
    PunteroEspera();
    reiniciaVista(*this);
    const auto x = PixelArgument(SeleccionImagen.SelX, TwipsPorPixelX);
    const auto y = PixelArgument(SeleccionImagen.SelY, TwipsPorPixelY);
    const auto w = PixelArgument(SeleccionImagen.SelAncho, TwipsPorPixelX);
    const auto h = PixelArgument(SeleccionImagen.SelAlto, TwipsPorPixelY);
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
