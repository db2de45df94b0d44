#include "edit/modDeshacer.h"

#include "browse/CargaImagen.h"
#include "shell/Globals.h"
#include "shell/ToolbarButtons.h"
#include "shell/frmMain.h"

#include <algorithm>

std::array<TipoEstadoDeshacer, kMaxUndoStates> PilaDeshacer;
int32_t PosDeshacer = -1;
int32_t CuentaDeshacer = 0;

namespace {
std::array<UndoImage, kMaxUndoStates> imagenes;
int64_t generacion = 0;
// The slot of a state recorded while its picture was still being decoded, -1 for none.
int32_t ranuraEsperando = -1;

bool validSlot(int32_t r) { return r >= 0 && r < kMaxUndoStates; }

// With entry `shown` on screen every other state keeps only its packed form, packed and let
// go in the background; the shown state shares the viewer's pixels. An Undo unpacks its state
// on all cores when asked (a 24-megapixel state in 10 to 30 ms, as busy as the cores are),
// which costs less than a whole picture kept at hand for it.
void arrangeStates(int32_t shown)
{
    for (int32_t i = 0; i < CuentaDeshacer && i < kMaxUndoStates; ++i) {
        const int32_t r = PilaDeshacer[static_cast<size_t>(i)].Ranura;
        if (i == shown || !validSlot(r))
            continue;
        UndoImage &u = imagenes[static_cast<size_t>(r)];
        if (u.IsEmpty())
            continue;
        u.ReleaseSoon();
    }
}

// Entry i is in use and its slot holds an image.
bool entrySaved(int32_t i)
{
    if (i < 0 || i >= CuentaDeshacer || i >= kMaxUndoStates)
        return false;
    const int32_t r = PilaDeshacer[static_cast<size_t>(i)].Ranura;
    return validSlot(r) && !imagenes[static_cast<size_t>(r)].IsEmpty();
}
} // namespace

UndoImage &UndoImageAt(int32_t ranura)
{
    return imagenes[static_cast<size_t>(std::clamp(ranura, 0, kMaxUndoStates - 1))];
}

int64_t UndoGeneration() { return generacion; }

void VaciaDeshacer()
{
    CuentaDeshacer = 0;
    PosDeshacer = -1;
    ranuraEsperando = -1;
    ++generacion;
    for (int i = 0; i < kMaxUndoStates; ++i) {
        imagenes[static_cast<size_t>(i)].Clear();
        if (tk::PictureBox *p = frmMain->picUndo.at(i))
            p->setPicture(QImage());
    }
}

bool AnadeDeshacer(img::ImagingControl &ima, const QString &sDescripcion)
{
    // Slots of the undo chain are in use; a full stack is about to drop entry 0, and the
    // redoable states above the shown one are discarded by the new state.
    std::array<bool, kMaxUndoStates> enUso{};
    const int32_t desde = PosDeshacer == kMaxUndoStates - 1 ? 1 : 0;
    for (int32_t i = desde; i <= PosDeshacer && i < kMaxUndoStates; ++i) {
        const int32_t r = PilaDeshacer[static_cast<size_t>(i)].Ranura;
        if (validSlot(r))
            enUso[static_cast<size_t>(r)] = true;
    }
    int32_t ranura = -1;
    for (int32_t r = 0; r < kMaxUndoStates; ++r)
        if (!enUso[static_cast<size_t>(r)]) {
            ranura = r;
            break;
        }
    if (ranura < 0)
        return false;

    // The display's level of the state left is kept beside it for the Undo that comes back to
    // it, and for no other state: the stack holds at most one level.
    img::SavedLevel nivel = ima.TakeLevelBeforeEdit();
    for (UndoImage &u : imagenes)
        u.DropLevel();
    if (PosDeshacer >= 0 && PosDeshacer < kMaxUndoStates && nivel) {
        const int32_t r = PilaDeshacer[static_cast<size_t>(PosDeshacer)].Ranura;
        if (validSlot(r) && r != ranura)
            imagenes[static_cast<size_t>(r)].KeepLevel(std::move(nivel));
    }

    UndoImage &slot = imagenes[static_cast<size_t>(ranura)];
    slot.Clear();
    if (ranura == ranuraEsperando)
        ranuraEsperando = -1;
    if (tk::PictureBox *p = frmMain->picUndo.at(ranura)) {
        p->setPicture(QImage());
        p->setWidth(SacaAnchoImagen(ima));
        p->setHeight(SacaAltoImagen(ima));
    }
    // Shared with the viewer; packed only once an edit leaves it, so that showing a new
    // picture packs nothing.
    // A picture still being decoded is not waited for: every edit waits for its pixels, and
    // they are kept here as they come in, before any edit can change them.
    bool guardada = true;
    if (ima.PicturePending())
        ranuraEsperando = ranura;
    else
        guardada = slot.Keep(ima.Picture(), ima.BitsPerPixel(), ima.engine().hasAlpha());

    if (PosDeshacer < kMaxUndoStates - 1) {
        ++PosDeshacer;
    } else {
        for (size_t i = 1; i < kMaxUndoStates; ++i)
            PilaDeshacer[i - 1] = PilaDeshacer[i];
    }
    PilaDeshacer[static_cast<size_t>(PosDeshacer)] = {ranura, sDescripcion};
    CuentaDeshacer = PosDeshacer + 1;
    // The state left is the one Undo brings back: it stays at hand.
    arrangeStates(PosDeshacer);

    if (sDescripcion.isEmpty())
        Modificado = 0;
    else
        Modificado = Modificado >= 1 ? 2 : Modificado + 1;
    ActualizaDeshacer();
    return guardada;
}

void KeepArrivedPicture(img::ImagingControl &ima)
{
    if (ranuraEsperando < 0)
        return;
    UndoImage &slot = imagenes[static_cast<size_t>(ranuraEsperando)];
    ranuraEsperando = -1;
    slot.Keep(ima.Picture(), ima.BitsPerPixel(), ima.engine().hasAlpha());
}

bool PuedeDeshacer() { return CuentaDeshacer > 0 && PosDeshacer > 0 && entrySaved(PosDeshacer - 1); }

bool PuedeRehacer()
{
    return CuentaDeshacer >= 1 && PosDeshacer >= 0 && PosDeshacer < CuentaDeshacer - 1 &&
           entrySaved(PosDeshacer + 1);
}

QImage RestoreUndoState(int32_t pos, int &bitsPerPixel, bool &hasAlpha, img::SavedLevel *level)
{
    if (!entrySaved(pos))
        return QImage();
    UndoImage &destino = imagenes[static_cast<size_t>(PilaDeshacer[static_cast<size_t>(pos)].Ranura)];
    const QImage imagen = destino.Restore();
    if (imagen.isNull())
        return QImage();
    bitsPerPixel = destino.BitsPerPixel();
    hasAlpha = destino.HasAlpha();
    img::SavedLevel nivel = destino.TakeLevel();
    if (level)
        *level = std::move(nivel);
    // No Undo from here comes back to a state whose level is at hand.
    for (UndoImage &u : imagenes)
        u.DropLevel();
    arrangeStates(pos);
    return imagen;
}

void SettleUndoWork() { UndoImage::SettleAll(); }

size_t UndoMemoryBytes(const QImage &mostrada)
{
    size_t total = 0;
    for (const UndoImage &u : imagenes) {
        total += u.PackedBytes() + u.LevelBytes();
        const QImage &p = u.Picture();
        if (!p.isNull() && (mostrada.isNull() || p.constBits() != mostrada.constBits()))
            total += static_cast<size_t>(p.sizeInBytes());
    }
    return total;
}

void ActualizaDeshacer()
{
    FrmMain &f = *frmMain;
    QString d;
    if (PuedeDeshacer())
        d = PilaDeshacer[static_cast<size_t>(PosDeshacer)].Descripcion;
    if (!d.isEmpty()) {
        f.mnuEditUndo.setCaption(QStringLiteral("&Undo ") + d);
        f.tooMain.EscribeTexto(BotonDeshacer, QStringLiteral("Undo ") + d);
    } else {
        f.mnuEditUndo.setCaption(QStringLiteral("&Undo"));
        f.tooMain.EscribeTexto(BotonDeshacer, QStringLiteral("Undo"));
    }
    d.clear();
    if (PuedeRehacer())
        d = PilaDeshacer[static_cast<size_t>(PosDeshacer + 1)].Descripcion;
    if (!d.isEmpty()) {
        f.mnuEditRedo.setCaption(QStringLiteral("&Redo ") + d);
        f.tooMain.EscribeTexto(BotonRehacer, QStringLiteral("Redo ") + d);
    } else {
        f.mnuEditRedo.setCaption(QStringLiteral("&Redo"));
        f.tooMain.EscribeTexto(BotonRehacer, QStringLiteral("Redo"));
    }
}
