#include "edit/SizeChange.h"

#include "browse/CargaImagen.h"
#include "browse/ZoomMath.h"
#include "shell/frmMain.h"

namespace {

// The control at the natural size its Tag holds, scaled by the current zoom.
void dimensionaControl(FrmMain &f)
{
    f.imaImagen.setWidth(ZoomedLength(SacaAnchoImagen(f.imaImagen), f.Zoom));
    f.imaImagen.setHeight(ZoomedLength(SacaAltoImagen(f.imaImagen), f.Zoom));
}

} // namespace

void ResetViewForNewSize(FrmMain &f, bool removeSelection)
{
    f.imaImagen.setVisible(false);
    f.Zoom = 100;
    if (removeSelection)
        f.QuitaSeleccion();
    f.imaImagen.ZoomFactor(1.0f);
    dimensionaControl(f);
    f.imaImagen.Refresh();
}

void FollowNewSize(FrmMain &f)
{
    EscribeTagTamano(f.imaImagen);
    dimensionaControl(f);
    f.imaImagen.Refresh();
}
