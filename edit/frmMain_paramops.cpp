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
void conValores(FrmMain &f, const QString &clase, const QString &label)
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

void FrmMain::mnuColorsBrightness_Click() { conValores(*this, QStringLiteral("Brightness"), QStringLiteral("Brightness")); }
void FrmMain::mnuColorsContrast_Click() { conValores(*this, QStringLiteral("Contrast"), QStringLiteral("Contrast")); }
void FrmMain::mnuColorsGamma_Click() { conValores(*this, QStringLiteral("Gamma"), QStringLiteral("Gamma")); }
void FrmMain::mnuColorsHSL_Click()
{
    conValores(*this, QStringLiteral("Hsl"), QStringLiteral("Hue / Saturation / Luminance"));
}
void FrmMain::mnuColorsRGB_Click() { conValores(*this, QStringLiteral("Rgb"), QStringLiteral("Red / Green / Blue")); }
void FrmMain::mnuColorsSolarize_Click() { conValores(*this, QStringLiteral("Solarize"), QStringLiteral("Solarize")); }
void FrmMain::mnuImageFiltersBlend_Click() { conValores(*this, QStringLiteral("Blend"), QStringLiteral("Blend")); }
void FrmMain::mnuImageFiltersMosaic_Click() { conValores(*this, QStringLiteral("Mosaic"), QStringLiteral("Mosaic")); }
void FrmMain::mnuImageFiltersMotionBlur_Click()
{
    conValores(*this, QStringLiteral("MotionBlur"), QStringLiteral("Motion Blur"));
}
void FrmMain::mnuImageFiltersNoise_Click() { conValores(*this, QStringLiteral("Noise"), QStringLiteral("Noise")); }
void FrmMain::mnuImageFiltersSharpen_Click() { conValores(*this, QStringLiteral("Sharpen"), QStringLiteral("Sharpen")); }
void FrmMain::mnuImageFiltersSoften_Click() { conValores(*this, QStringLiteral("Soften"), QStringLiteral("Soften")); }
void FrmMain::mnuImagePinch_Click() { conValores(*this, QStringLiteral("Pinch"), QStringLiteral("Pinch")); }
void FrmMain::mnuImagePerspective_Click()
{
    conValores(*this, QStringLiteral("Perspective"), QStringLiteral("Perspective"));
}
void FrmMain::mnuImageRipple_Click() { conValores(*this, QStringLiteral("Ripple"), QStringLiteral("Ripple")); }
void FrmMain::mnuImageSwirl_Click() { conValores(*this, QStringLiteral("Swirl"), QStringLiteral("Swirl")); }
