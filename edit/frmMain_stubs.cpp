// Image and Colors commands with values, until their own work is in: each checks the
// command's guard (edit/ImageCommand.h) and does nothing more. Replace a handler here by
// its real one, run in the frame of edit/ImageCommand.h.
#include "edit/ImageCommand.h"
#include "shell/frmMain.h"

namespace {
bool puedeOperar() { return ImageCommandAllowed(); }
} // namespace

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

void FrmMain::mnuColorsSolarize_Click()
{
    if (!puedeOperar())
        return;
}
