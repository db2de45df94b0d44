// The parameter dialog's preview: the class's operation run on a fresh copy of the shown
// image, restricted to the selection as the command will be.
#include "edit/SelectionArea.h"
#include "edit/frmDiseno.h"
#include "shell/Globals.h"
#include "shell/frmMain.h"
#include "shell/modMain.h"

void FrmDiseno::PonAreaPreview(bool b)
{
    LeeTwipsPorPixel();
    if (b && HaySeleccion) {
        if (const std::optional<QRect> r = SelectionInPixels())
            imaPreview.ProcessArea(true, r->x(), r->y(), r->width(), r->height());
    } else {
        imaPreview.ProcessArea(false);
    }
}

PreviewValues FrmDiseno::CurrentPreviewValues() const
{
    PreviewValues v;
    for (size_t i = 0; i < v.texts.size(); ++i)
        if (const tk::TextBox *t = txtTexto.at(int(i) + 1))
            v.texts[i] = t->Text();
    for (size_t i = 0; i < v.options.size(); ++i)
        if (const tk::OptionButton *o = optOption.at(int(i) + 1))
            v.options[i] = o->Value();
    return v;
}

void FrmDiseno::ActualizaPreview()
{
    if (!HasPreviewOperation(Clase))
        return;
    // Each time from the shown image itself, so that earlier previews never add up.
    imaPreview.CopyPictureOf(frmMain->imaImagen);
    PonAreaPreview(true);
    const std::optional<PreviewCall> call = PreviewCallOf(Clase, CurrentPreviewValues());
    if (call)
        RunPreviewCall(imaPreview, *call);
    // One paint, of the result: the unprocessed copy is never shown in between.
    imaPreview.Refresh();
    shownCall_ = call;
    shownSource_ = frmMain->imaImagen.Picture().cacheKey();
}

void FrmDiseno::RequestPreview()
{
    if (!HasPreviewOperation(Clase))
        return;
    previewPending_ = true;
    tmrPreview.setEnabled(true);
}

void FrmDiseno::tmrPreview_Timer()
{
    tmrPreview.setEnabled(false);
    if (!previewPending_)
        return;
    previewPending_ = false;
    // The slider's release reports the position its drag has shown already.
    if (shownCall_ && *shownCall_ == PreviewCallOf(Clase, CurrentPreviewValues())
        && shownSource_ == frmMain->imaImagen.Picture().cacheKey())
        return;
    // What was typed or dragged shows before the work starts.
    Refresh();
    PunteroEspera();
    ActualizaPreview();
    PunteroNormal();
}
