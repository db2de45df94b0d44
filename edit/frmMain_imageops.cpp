// The Colors and Image commands that take no values, and Red Eye Removal. Each runs in
// the frame of edit/ImageCommand.h (guard, hourglass, area, operation, refresh, undo
// state named after the menu item, normal pointer), which the commands with values share.
#include "edit/ImageCommand.h"
#include "imaging/ImagingControl.h"
#include "shell/Globals.h"
#include "shell/frmMain.h"
#include "shell/modMain.h"
#include "toolkit/MsgBox.h"
#include "toolkit/Runtime.h"

#include <optional>

namespace {

// Color Depth and Gray Scale: the whole image, the selection removed first.
void changeDepth(FrmMain &f, int16_t bits, int16_t palette, int16_t dither, const QString &label)
{
    RunImageCommand(f, CommandArea::WholeImage, label,
                    [=](img::ImagingControl &ima) { ima.ColorDepth(bits, palette, dither); });
}

// Red Eye Removal on one pixel: a red that outweighs both green and blue becomes their
// mean (halves to even); other pixels are not written.
void removeRed(img::ImagingControl &ima, int16_t px, int16_t py)
{
    const int32_t c = ima.GetPixel(px, py);
    if (ima.LastError() != 0)
        return;
    const int32_t red = c & 0xFF, green = (c >> 8) & 0xFF, blue = (c >> 16) & 0xFF;
    if (red > green && red > blue) {
        int32_t colour = tk::CLng((green + blue) / 2.0) | (green << 8) | (blue << 16);
        ima.SetPixel(px, py, colour);
    }
}

} // namespace

void FrmMain::mnuColorsColorDepth1Bit_Click() { changeDepth(*this, 1, 5, 1, QStringLiteral("Color Depth")); }
void FrmMain::mnuColorsColorDepth4Bits_Click() { changeDepth(*this, 4, 5, 1, QStringLiteral("Color Depth")); }
void FrmMain::mnuColorsColorDepth8Bits_Click() { changeDepth(*this, 8, 5, 1, QStringLiteral("Color Depth")); }
void FrmMain::mnuColorsColorDepth24Bits_Click() { changeDepth(*this, 24, 5, 1, QStringLiteral("Color Depth")); }
void FrmMain::mnuColorsGrayScale_Click() { changeDepth(*this, 8, 2, 0, QStringLiteral("Gray Scale")); }

void FrmMain::mnuColorsConcaveParabolic_Click()
{
    RunImageCommand(*this, CommandArea::Selection, QStringLiteral("Concave Parabolic"),
                    [](img::ImagingControl &ima) { ima.Parabolic(1); });
}

void FrmMain::mnuColorsConvexParabolic_Click()
{
    RunImageCommand(*this, CommandArea::Selection, QStringLiteral("Convex Parabolic"),
                    [](img::ImagingControl &ima) { ima.Parabolic(0); });
}

void FrmMain::mnuColorsEqualize_Click()
{
    RunImageCommand(*this, CommandArea::Selection, QStringLiteral("Equalize"),
                    [](img::ImagingControl &ima) { ima.Equalize(); });
}

void FrmMain::mnuColorsNegative_Click()
{
    RunImageCommand(*this, CommandArea::Selection, QStringLiteral("Negative"),
                    [](img::ImagingControl &ima) { ima.Negate(); });
}

void FrmMain::mnuImageFlip_Click()
{
    RunImageCommand(*this, CommandArea::Selection, QStringLiteral("Flip"), [](img::ImagingControl &ima) { ima.Flip(); });
}

void FrmMain::mnuImageMirror_Click()
{
    RunImageCommand(*this, CommandArea::Selection, QStringLiteral("Mirror"),
                    [](img::ImagingControl &ima) { ima.Mirror(); });
}

void FrmMain::mnuImageFiltersBlur_Click()
{
    RunImageCommand(*this, CommandArea::Selection, QStringLiteral("Blur"), [](img::ImagingControl &ima) { ima.Blur(); });
}

void FrmMain::mnuImageFiltersDiffuse_Click()
{
    RunImageCommand(*this, CommandArea::Selection, QStringLiteral("Diffuse"),
                    [](img::ImagingControl &ima) { ima.Diffuse(); });
}

void FrmMain::mnuImageFiltersDilate_Click()
{
    RunImageCommand(*this, CommandArea::Selection, QStringLiteral("Dilate"),
                    [](img::ImagingControl &ima) { ima.Dilate(); });
}

void FrmMain::mnuImageFiltersErode_Click()
{
    RunImageCommand(*this, CommandArea::Selection, QStringLiteral("Erode"),
                    [](img::ImagingControl &ima) { ima.Erode(); });
}

void FrmMain::mnuImageFiltersMedian_Click()
{
    RunImageCommand(*this, CommandArea::Selection, QStringLiteral("Median"),
                    [](img::ImagingControl &ima) { ima.Median(); });
}

void FrmMain::mnuColorsRedEye_Click()
{
    LeeTwipsPorPixel();
    if (!ImageCommandAllowed())
        return;
    if (!HaySeleccion) {
        PunteroNormal();
        tk::MsgBox(QStringLiteral("Select an area to apply red eye removal"), tk::vbInformation | tk::vbOKOnly,
                   QStringLiteral("Red Eye Removal"));
        return;
    }
    ApplyImageCommand(*this, CommandArea::AsItIs, QStringLiteral("Red Eye Removal"), [](img::ImagingControl &ima) {
        // The selection's pixels row by row, in twips, with bounds and steps fixed in single
        // precision when each loop starts.
        const float stepX = TwipsPorPixelX, stepY = TwipsPorPixelY;
        const float x0 = SeleccionImagen.SelX, y0 = SeleccionImagen.SelY;
        const float x1 = x0 + SeleccionImagen.SelAncho - stepX;
        const float y1 = y0 + SeleccionImagen.SelAlto - stepY;
        // A step too small to move a counter that large ends its loop.
        if (stepX > 0 && stepY > 0) {
            for (float y = y0; y <= y1 && y + stepY > y; y += stepY) {
                const std::optional<int16_t> py = PixelArgument(y, stepY);
                for (float x = x0; x <= x1 && x + stepX > x; x += stepX) {
                    const std::optional<int16_t> px = PixelArgument(x, stepX);
                    if (px && py)
                        removeRed(ima, *px, *py);
                }
            }
        }
        ima.CommitPixels();
    });
}
