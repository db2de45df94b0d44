// View menu zoom commands of the main window: Original Size, Fit to Window, Always Fit,
// Zoom In, Zoom Out, Zoom to Selection and Zoom..., and the two percentages they derive
// from the pane. The arithmetic is in browse/ZoomMath.
#include "browse/CargaImagen.h"
#include "browse/ZoomMath.h"
#include "browse/frmZoom.h"
#include "shell/Globals.h"
#include "shell/frmMain.h"
#include "shell/modMain.h"
#include "shell/modMain_paths.h"
#include "shell/modMenus.h"
#include "toolkit/DoEvents.h"
#include "toolkit/MsgBox.h"

// Only computes a percentage from the pane's inner size and the image's size; Zoom stays as it is
// until AplicaZoom receives the result.
int32_t FrmMain::CalculaZoomAjuste()
{
    return FitZoom(picFondo.ScaleWidth(), picFondo.ScaleHeight(), SacaAnchoImagen(imaImagen),
                   SacaAltoImagen(imaImagen));
}

// Besides the pane and image sizes this hands over the thickness of both scroll bars and the
// selection's size. mnuViewZoomToSelection_Click makes sure beforehand that both selected sides
// are above zero.
int32_t FrmMain::CalculaZoomSeleccion()
{
    return SelectionZoom(picFondo.ScaleWidth(), picFondo.ScaleHeight(), vscImagen.Width(),
                         hscImagen.Height(), SacaAnchoImagen(imaImagen), SacaAltoImagen(imaImagen),
                         SeleccionImagen.SelAncho, SeleccionImagen.SelAlto);
}

// The common end of the zoom commands, and the order matters: Zoom is clamped first because
// SizeImageToZoom is given the new value, an existing selection is rescaled before
// MuestraSeleccion runs, and the flag for the hint is raised before ColocaControles.
// ZoomHint::Ninguna raises neither flag.
void FrmMain::AplicaZoom(int32_t nuevo, ZoomHint pista)
{
    imaImagen.setVisible(false);
    Zoom = ClampZoom(nuevo);
    SizeImageToZoom(imaImagen, Zoom, SacaArchivoActual());
    if (HaySeleccion)
        ReescalaSeleccion();
    MuestraSeleccion();
    PonArea();
    if (pista == ZoomHint::Cambiado)
        ZoomCambiado = true;
    else if (pista == ZoomHint::Seleccion)
        ZoomSeleccionPendiente = true;
    ColocaControles();
}

void FrmMain::mnuViewOriginalSize_Click()
{
    if (!ImageShown())
        return;
    AplicaZoom(100, ZoomHint::Ninguna);
}

void FrmMain::mnuViewFit_Click()
{
    if (!ImageShown())
        return;
    AplicaZoom(CalculaZoomAjuste(), ZoomHint::Ninguna);
}

void FrmMain::mnuViewAlwaysFit_Click()
{
    // The setting flips and the menus follow even without an image; only the resizing below needs
    // one.
    AjustarSiempre = !AjustarSiempre;
    ActualizaMenus();
    if (!ImageShown())
        return;
    if (AjustarSiempre)
        mnuViewFit_Click();
    else
        mnuViewOriginalSize_Click();
}

void FrmMain::mnuViewZoomIn_Click()
{
    if (!ImageShown())
        return;
    // An empty step leaves the image, Zoom and ZoomCambiado untouched.
    if (const auto z = ZoomInStep(Zoom))
        AplicaZoom(*z, ZoomHint::Cambiado);
}

void FrmMain::mnuViewZoomOut_Click()
{
    if (!ImageShown())
        return;
    if (const auto z = ZoomOutStep(Zoom))
        AplicaZoom(*z, ZoomHint::Cambiado);
}

void FrmMain::mnuViewZoomToSelection_Click()
{
    if (!ImageShown())
        return;
    if (!HaySeleccion || !(SeleccionImagen.SelAncho > 0) || !(SeleccionImagen.SelAlto > 0)) {
        PunteroNormal();
        tk::MsgBox(QStringLiteral("Please select an area to zoom"), tk::vbInformation | tk::vbOKOnly,
                   QStringLiteral("Zoom to Selection"));
        return;
    }
    AplicaZoom(CalculaZoomSeleccion(), ZoomHint::Seleccion);
}

void FrmMain::mnuViewZoom_Click()
{
    if (!ImageShown())
        return;
    // ZoomDialogo carries the value both ways. With Zoom at 100 and 250% accepted in the dialog,
    // AplicaZoom receives 250; after Cancel, Zoom is still 100.
    ZoomDialogo = Zoom;
    // A dialog that closes without answering counts as cancelled.
    Cancelado = true;
    tk::DoEvents();
    frmZoom->Show(tk::vbModal, this);
    imaImagen.Refresh();
    tk::DoEvents();
    if (Cancelado)
        return;
    AplicaZoom(ZoomDialogo, ZoomHint::Cambiado);
}
