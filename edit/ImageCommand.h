#pragma once
// The frame every command of the Colors and Image menus runs in.
//
//   bool ImageCommandAllowed();
//       The guard: false in the thumbnails view, without a shown image and for a metafile.
//       A handler that gets false ends at once, silently, with the pointer unchanged.
//
//   void ApplyImageCommand(FrmMain &f, CommandArea area, const QString &label,
//                          const ImageOperation &operation);
//       The rest of the frame, once the guard has passed (and, for a command with values,
//       once its dialog has been answered with OK): the hourglass; the processing area
//       (`area`); operation(f.imaImagen); a refresh; one undo state named `label`; the
//       normal pointer. The refresh, the undo state and the pointer follow whatever the
//       operation did: an operation that fails leaves the image as it was and no message.
//
//   void RunImageCommand(FrmMain &f, CommandArea area, const QString &label,
//                        const ImageOperation &operation);
//       A command without values: the guard, then ApplyImageCommand.
//
//   std::optional<int16_t> PixelArgument(float twips, float twipsPerPixel);
//       A selection coordinate (twips of the image at 100 %) as a 16-bit pixel argument:
//       both rounded to whole numbers, halves to even, then divided with the fraction
//       dropped; empty when that is no 16-bit integer.
//
// A command with values, for example:
//     if (!ImageCommandAllowed())
//         return;
//     ... show the dialog; Cancel returns here ...
//     ApplyImageCommand(*this, CommandArea::Selection, QStringLiteral("Brightness"),
//                       [v](img::ImagingControl &ima) { ima.Brightness(v); });
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>

class FrmMain;
namespace img {
class ImagingControl;
}

// Which part of the image the operation may change.
enum class CommandArea {
    Selection,   // PonArea: the selected rectangle, or the whole image without one; the selection stays
    WholeImage,  // QuitaSeleccion: the selection is removed and the whole image changes
    AsItIs,      // neither: the operation says itself which pixels it changes (Red Eye Removal)
};

using ImageOperation = std::function<void(img::ImagingControl &)>;

bool ImageCommandAllowed();
void ApplyImageCommand(FrmMain &f, CommandArea area, const QString &label, const ImageOperation &operation);
void RunImageCommand(FrmMain &f, CommandArea area, const QString &label, const ImageOperation &operation);
std::optional<int16_t> PixelArgument(float twips, float twipsPerPixel);

// The selection (SeleccionImagen) in image pixels, each side a PixelArgument; empty when
// one of them is no 16-bit integer.
struct PixelRect {
    int16_t left = 0, top = 0, width = 0, height = 0;
};
std::optional<PixelRect> SelectionPixels();
