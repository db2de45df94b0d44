/*
 * Resets the view before a size-changing edit and refits the control afterwards, taking both sizes
 * from the Tag.
 */
#include "edit/SizeChange.h"

#include "browse/CargaImagen.h"
#include "shell/frmMain.h"

void ResetViewForNewSize(FrmMain &f, bool removeSelection)
{
    f.imaImagen.setVisible(false);
    f.Zoom = 100;
    if (removeSelection)
        f.QuitaSeleccion();
    SizeImageToZoom(f.imaImagen, f.Zoom);
}

void FollowNewSize(FrmMain &f)
{
    // Must come before the sizing, which reads the Tag and would otherwise use the old size.
    WriteSizeTag(f.imaImagen);
    SizeControlToZoom(f.imaImagen, f.Zoom);
    f.imaImagen.Refresh();
}
