// Edit > Undo, Redo, Copy and Select None.
#include "browse/CargaImagen.h"
#include "edit/ImageCommand.h"
#include "edit/SizeChange.h"
#include "edit/modDeshacer.h"
#include "shell/Globals.h"
#include "shell/frmMain.h"
#include "shell/modMain.h"
#include "toolkit/Runtime.h"

namespace {

// The labels of the edits that change the picture's size.
bool changesSize(const QString &d)
{
    const QString l = d.toLower();
    return l == QLatin1String("crop") || l == QLatin1String("resize") || l == QLatin1String("rotate");
}

// Undo (paso -1) and Redo (paso +1).
void undoStep(FrmMain &f, int32_t paso)
{
    if (!ImageShown() || !(paso < 0 ? PuedeDeshacer() : PuedeRehacer()))
        return;
    PunteroEspera();
    const int32_t destino = PosDeshacer + paso;
    const QString d = PilaDeshacer[static_cast<size_t>(paso < 0 ? PosDeshacer : destino)].Descripcion;
    int bits = 24;
    bool alfa = false;
    img::SavedLevel nivel;
    const QImage imagen = RestoreUndoState(destino, bits, alfa, &nivel);
    if (imagen.isNull()) {
        // The state cannot be brought back exactly: the image on screen stays as it is.
        PunteroNormal();
        return;
    }
    PosDeshacer = destino;
    const bool tamano = changesSize(d);

    f.QuitaSeleccion();
    if (tamano)
        ResetViewForNewSize(f);
    f.imaImagen.setPicture(imagen, bits, alfa);
    // The level the display drew this state from before the edit, so the paint need not
    // build it again.
    f.imaImagen.OfferLevel(std::move(nivel));
    FollowNewSize(f);
    if (tamano)
        f.ColocaControles();
    ActualizaDeshacer();
    PunteroNormal();
}

} // namespace

void FrmMain::mnuEditUndo_Click() { undoStep(*this, -1); }

void FrmMain::mnuEditRedo_Click() { undoStep(*this, +1); }

void FrmMain::mnuEditCopy_Click()
{
    LeeTwipsPorPixel();
    if (!ImageShown())
        return;
    PunteroEspera();
    imaMain.setPicture(imaImagen.Picture());
    if (HaySeleccion) {
        if (const std::optional<PixelRect> r = SelectionPixels())
            imaMain.Crop(r->left, r->top, r->width, r->height);
    }
    imaMain.CopyToClipboard();
    // The work control is free again; it need not hold a second copy of the image.
    imaMain.setPicture(QImage());
    PunteroNormal();
}

void FrmMain::mnuEditSelectNone_Click()
{
    if (!ImageShown() || !HaySeleccion)
        return;
    PunteroEspera();
    QuitaSeleccion();
    PunteroNormal();
}
