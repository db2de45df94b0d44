// The Colors and Image commands that ask for values in the parameter dialog first: each
// shows its dialog, reads the values back after OK (edit/CommandCall.h) and runs the
// operation in the frame of edit/ImageCommand.h. Rotate and Resize are in
// frmMain_geometry.cpp, since they change the image's size.
#include "edit/CommandCall.h"
#include "edit/ImageCommand.h"
#include "edit/frmDiseno.h"
#include "imaging/ImagingControl.h"
#include "shell/frmMain.h"

#include <optional>

namespace {

// The dialog of class clase, then the operation on the selection (or the whole image),
// recorded as label; Cancel ends the command with nothing changed.
void withValues(FrmMain &f, const QString &clase, const QString &label)
{
    if (!ImageCommandAllowed())
        return;
    if (!ShowDesignDialog(clase))
        return;
    const std::optional<PreviewCall> call = CommandCallOf(clase, frmDiseno->CurrentPreviewValues());
    CloseDesignDialog();
    // No call (Solarize's default) still refreshes and records the state.
    ApplyImageCommand(f, CommandArea::Selection, label, [&call](img::ImagingControl &ima) {
        if (call)
            RunPreviewCall(ima, *call);
    });
}

} // namespace

void FrmMain::mnuColorsBrightness_Click() { withValues(*this, QStringLiteral("Brightness"), QStringLiteral("Brightness")); }
void FrmMain::mnuColorsContrast_Click() { withValues(*this, QStringLiteral("Contrast"), QStringLiteral("Contrast")); }
void FrmMain::mnuColorsGamma_Click() { withValues(*this, QStringLiteral("Gamma"), QStringLiteral("Gamma")); }
void FrmMain::mnuColorsHSL_Click()
{
    withValues(*this, QStringLiteral("Hsl"), QStringLiteral("Hue / Saturation / Luminance"));
}
void FrmMain::mnuColorsRGB_Click() { withValues(*this, QStringLiteral("Rgb"), QStringLiteral("Red / Green / Blue")); }
void FrmMain::mnuColorsSolarize_Click() { withValues(*this, QStringLiteral("Solarize"), QStringLiteral("Solarize")); }
void FrmMain::mnuImageFiltersBlend_Click() { withValues(*this, QStringLiteral("Blend"), QStringLiteral("Blend")); }
void FrmMain::mnuImageFiltersMosaic_Click() { withValues(*this, QStringLiteral("Mosaic"), QStringLiteral("Mosaic")); }
void FrmMain::mnuImageFiltersMotionBlur_Click()
{
    withValues(*this, QStringLiteral("MotionBlur"), QStringLiteral("Motion Blur"));
}
void FrmMain::mnuImageFiltersNoise_Click() { withValues(*this, QStringLiteral("Noise"), QStringLiteral("Noise")); }
void FrmMain::mnuImageFiltersSharpen_Click() { withValues(*this, QStringLiteral("Sharpen"), QStringLiteral("Sharpen")); }
void FrmMain::mnuImageFiltersSoften_Click() { withValues(*this, QStringLiteral("Soften"), QStringLiteral("Soften")); }
void FrmMain::mnuImagePinch_Click() { withValues(*this, QStringLiteral("Pinch"), QStringLiteral("Pinch")); }
void FrmMain::mnuImagePerspective_Click()
{
    withValues(*this, QStringLiteral("Perspective"), QStringLiteral("Perspective"));
}
void FrmMain::mnuImageRipple_Click() { withValues(*this, QStringLiteral("Ripple"), QStringLiteral("Ripple")); }
void FrmMain::mnuImageSwirl_Click() { withValues(*this, QStringLiteral("Swirl"), QStringLiteral("Swirl")); }
