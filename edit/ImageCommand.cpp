// The frame of the Colors and Image commands (see ImageCommand.h).
#include "edit/ImageCommand.h"

#include "edit/modDeshacer.h"
#include "shell/Globals.h"
#include "shell/frmMain.h"
#include "shell/modMain.h"
#include "shell/modMain_paths.h"
#include "toolkit/Runtime.h"

#include <limits>

bool ImageCommandAllowed()
{
    // ImageShown is asked first, so the metafile test runs only with an image on show.
    return ImageShown() && !EsMetarchivoActual();
}

// Does not repeat the guard, so a caller that shows a dialog first must have called
// ImageCommandAllowed itself.
void ApplyImageCommand(FrmMain &f, CommandArea area, const QString &label, const ImageOperation &operation)
{
    PunteroEspera();
    switch (area) {
    case CommandArea::Selection: f.PonArea(); break;
    case CommandArea::WholeImage: f.QuitaSeleccion(); break;
    case CommandArea::AsItIs: break;
    }
    operation(f.imaImagen);
    f.imaImagen.Refresh();
    // Added after the operation, so AnadeDeshacer is handed the image as the operation left it.
    AnadeDeshacer(f.imaImagen, label);
    PunteroNormal();
}

void RunImageCommand(FrmMain &f, CommandArea area, const QString &label, const ImageOperation &operation)
{
    if (!ImageCommandAllowed())
        return;
    ApplyImageCommand(f, area, label, operation);
}

// At 15 twips per pixel, 100 twips give 6, while 491520 twips give 32768, one above the 16-bit
// maximum, and so an empty result. The range test must come before the cast, which would otherwise
// change the value.
std::optional<int16_t> PixelArgument(float twips, float twipsPerPixel)
{
    const std::optional<int32_t> v = tk::IntDiv(twips, twipsPerPixel);
    if (!v || *v < std::numeric_limits<int16_t>::min() || *v > std::numeric_limits<int16_t>::max())
        return std::nullopt;
    return static_cast<int16_t>(*v);
}

std::optional<PixelRect> SelectionPixels()
{
    const auto x = PixelArgument(SeleccionImagen.SelX, TwipsPorPixelX);
    const auto y = PixelArgument(SeleccionImagen.SelY, TwipsPorPixelY);
    const auto w = PixelArgument(SeleccionImagen.SelAncho, TwipsPorPixelX);
    const auto h = PixelArgument(SeleccionImagen.SelAlto, TwipsPorPixelY);
    // One side that does not convert discards the whole rectangle, so callers never get a partly
    // filled one.
    if (!x || !y || !w || !h)
        return std::nullopt;
    return PixelRect{*x, *y, *w, *h};
}
