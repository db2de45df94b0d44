// Edit, Image and Colors commands until their own work is in: each checks the command's
// preconditions and does nothing more. Replace a handler here by its real one.
#include "edit/modDeshacer.h"
#include "shell/Globals.h"
#include "shell/frmMain.h"
#include "shell/modMain_paths.h"

namespace {
// Editing is refused in the thumbnails view, without a shown image and for a metafile.
bool puedeOperar() { return ModoVista != VistaThumbnails && HayImagen && !EsMetarchivoActual(); }
} // namespace

void FrmMain::mnuImageFlip_Click()
{
    if (!puedeOperar())
        return;
}

void FrmMain::mnuImageMirror_Click()
{
    if (!puedeOperar())
        return;
}

void FrmMain::mnuImageRotate_Click()
{
    if (!puedeOperar())
        return;
}

void FrmMain::mnuImageResize_Click()
{
    if (!puedeOperar())
        return;
}

void FrmMain::mnuImageFiltersBlend_Click()
{
    if (!puedeOperar())
        return;
}

void FrmMain::mnuImageFiltersBlur_Click()
{
    if (!puedeOperar())
        return;
}

void FrmMain::mnuImageFiltersDiffuse_Click()
{
    if (!puedeOperar())
        return;
}

void FrmMain::mnuImageFiltersDilate_Click()
{
    if (!puedeOperar())
        return;
}

void FrmMain::mnuImageFiltersErode_Click()
{
    if (!puedeOperar())
        return;
}

void FrmMain::mnuImageFiltersMedian_Click()
{
    if (!puedeOperar())
        return;
}

void FrmMain::mnuImageFiltersMosaic_Click()
{
    if (!puedeOperar())
        return;
}

void FrmMain::mnuImageFiltersMotionBlur_Click()
{
    if (!puedeOperar())
        return;
}

void FrmMain::mnuImageFiltersNoise_Click()
{
    if (!puedeOperar())
        return;
}

void FrmMain::mnuImageFiltersSharpen_Click()
{
    if (!puedeOperar())
        return;
}

void FrmMain::mnuImageFiltersSoften_Click()
{
    if (!puedeOperar())
        return;
}

void FrmMain::mnuImagePinch_Click()
{
    if (!puedeOperar())
        return;
}

void FrmMain::mnuImagePerspective_Click()
{
    if (!puedeOperar())
        return;
}

void FrmMain::mnuImageRipple_Click()
{
    if (!puedeOperar())
        return;
}

void FrmMain::mnuImageSwirl_Click()
{
    if (!puedeOperar())
        return;
}

void FrmMain::mnuColorsBrightness_Click()
{
    if (!puedeOperar())
        return;
}

void FrmMain::mnuColorsContrast_Click()
{
    if (!puedeOperar())
        return;
}

void FrmMain::mnuColorsGamma_Click()
{
    if (!puedeOperar())
        return;
}

void FrmMain::mnuColorsHSL_Click()
{
    if (!puedeOperar())
        return;
}

void FrmMain::mnuColorsRGB_Click()
{
    if (!puedeOperar())
        return;
}

void FrmMain::mnuColorsColorDepth1Bit_Click()
{
    if (!puedeOperar())
        return;
}

void FrmMain::mnuColorsColorDepth4Bits_Click()
{
    if (!puedeOperar())
        return;
}

void FrmMain::mnuColorsColorDepth8Bits_Click()
{
    if (!puedeOperar())
        return;
}

void FrmMain::mnuColorsColorDepth24Bits_Click()
{
    if (!puedeOperar())
        return;
}

void FrmMain::mnuColorsConcaveParabolic_Click()
{
    if (!puedeOperar())
        return;
}

void FrmMain::mnuColorsConvexParabolic_Click()
{
    if (!puedeOperar())
        return;
}

void FrmMain::mnuColorsEqualize_Click()
{
    if (!puedeOperar())
        return;
}

void FrmMain::mnuColorsGrayScale_Click()
{
    if (!puedeOperar())
        return;
}

void FrmMain::mnuColorsNegative_Click()
{
    if (!puedeOperar())
        return;
}

void FrmMain::mnuColorsRedEye_Click()
{
    if (!puedeOperar())
        return;
}

void FrmMain::mnuColorsSolarize_Click()
{
    if (!puedeOperar())
        return;
}
