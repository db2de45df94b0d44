// Image > Crop, Resize and Rotate: the commands that change the image's size. Each shows
// the new image whole at 100 %, with the Tag following its size and no selection.
#include "edit/CommandCall.h"
#include "edit/ImageCommand.h"
#include "edit/SizeChange.h"
#include "edit/frmDiseno.h"
#include "edit/modDeshacer.h"
#include "shell/Globals.h"
#include "shell/frmMain.h"
#include "shell/modMain.h"
#include "toolkit/MsgBox.h"
#include "toolkit/Runtime.h"

#include <optional>

void FrmMain::mnuImageCrop_Click()
{
    LeeTwipsPorPixel();
    if (!ImageCommandAllowed())
        return;
    if (!HaySeleccion) {
        PunteroNormal();
        tk::MsgBox(QStringLiteral("Select an area before cropping"), tk::vbInformation | tk::vbOKOnly,
                   QStringLiteral("Crop"));
        return;
    }
    PunteroEspera();
    ResetViewForNewSize(*this);
    // A rectangle that cannot be passed leaves the image as it is; the rest still runs.
    if (const std::optional<PixelRect> r = SelectionPixels())
        imaImagen.Crop(r->left, r->top, r->width, r->height);
    imaImagen.Refresh();
    FollowNewSize(*this);
    QuitaSeleccion();
    ColocaControles();
    AnadeDeshacer(imaImagen, QStringLiteral("Crop"));
    PunteroNormal();
}

void FrmMain::mnuImageResize_Click()
{
    LeeTwipsPorPixel();
    if (!ImageCommandAllowed())
        return;
    if (!ShowDesignDialog(QStringLiteral("Resize")))
        return;
    // OK admits only whole numbers from 1 to 2048; the shown size stands in for one that
    // does not convert all the same.
    const ResizeTarget size =
        ResizeTargetOf(frmDiseno->txtTexto.at(3) ? std::optional(frmDiseno->txtTexto[3].Text()) : std::nullopt,
                       frmDiseno->txtTexto.at(4) ? std::optional(frmDiseno->txtTexto[4].Text()) : std::nullopt,
                       tk::IntDiv(imaImagen.Width(), TwipsPorPixelX).value_or(0),
                       tk::IntDiv(imaImagen.Height(), TwipsPorPixelY).value_or(0));
    CloseDesignDialog();
    PunteroEspera();
    ResetViewForNewSize(*this, true);
    const std::optional<int16_t> w = tk::TryCInt(size.width);
    const std::optional<int16_t> h = tk::TryCInt(size.height);
    if (w && h)
        imaImagen.ResizeImage(*w, *h);
    FollowNewSize(*this);
    ColocaControles();
    AnadeDeshacer(imaImagen, QStringLiteral("Resize"));
    PunteroNormal();
}

void FrmMain::mnuImageRotate_Click()
{
    if (!ImageCommandAllowed())
        return;
    if (!ShowDesignDialog(QStringLiteral("Rotate")))
        return;
    // The angle as typed or pasted, fraction and all; the component turns counter-clockwise,
    // so the user's angle goes in with its sign inverted.
    const std::optional<PreviewCall> call = CommandCallOf(QStringLiteral("Rotate"), frmDiseno->CurrentPreviewValues());
    CloseDesignDialog();
    PunteroEspera();
    ResetViewForNewSize(*this);
    PonArea();
    if (call)
        RunPreviewCall(imaImagen, *call);
    imaImagen.Refresh();
    FollowNewSize(*this);
    QuitaSeleccion();
    ColocaControles();
    AnadeDeshacer(imaImagen, QStringLiteral("Rotate"));
    PunteroNormal();
}
