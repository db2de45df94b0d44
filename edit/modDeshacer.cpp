#include "edit/modDeshacer.h"

#include "browse/CargaImagen.h"
#include "shell/Globals.h"
#include "shell/ToolbarButtons.h"
#include "shell/frmMain.h"

std::array<TipoEstadoDeshacer, kMaxDeshacer> PilaDeshacer;
int32_t PosDeshacer = -1;
int32_t CuentaDeshacer = 0;

void VaciaDeshacer()
{
    CuentaDeshacer = 0;
    PosDeshacer = -1;
    for (int i = 0; i < kMaxDeshacer; ++i)
        if (tk::PictureBox *p = frmMain->picUndo.at(i))
            p->setPicture(QImage());
}

void AnadeDeshacer(img::ImagingControl &ima, const QString &sDescripcion)
{
    // Slots of the undo chain are in use; a full stack is about to drop entry 0, and the
    // redoable states above the shown one are discarded by the new state.
    std::array<bool, kMaxDeshacer> enUso{};
    const int32_t desde = PosDeshacer == kMaxDeshacer - 1 ? 1 : 0;
    for (int32_t i = desde; i <= PosDeshacer && i < kMaxDeshacer; ++i) {
        const int32_t r = PilaDeshacer[static_cast<size_t>(i)].Ranura;
        if (r >= 0 && r < kMaxDeshacer)
            enUso[static_cast<size_t>(r)] = true;
    }
    int32_t ranura = -1;
    for (int32_t r = 0; r < kMaxDeshacer; ++r)
        if (!enUso[static_cast<size_t>(r)]) {
            ranura = r;
            break;
        }
    if (ranura < 0)
        return;

    if (tk::PictureBox *p = frmMain->picUndo.at(ranura)) {
        p->setPicture(QImage());
        p->setWidth(SacaAnchoImagen(ima));
        p->setHeight(SacaAltoImagen(ima));
        p->Refresh();
        p->setPicture(ima.Picture());
        p->Refresh();
    }

    if (PosDeshacer < kMaxDeshacer - 1) {
        ++PosDeshacer;
    } else {
        for (size_t i = 1; i < kMaxDeshacer; ++i)
            PilaDeshacer[i - 1] = PilaDeshacer[i];
    }
    PilaDeshacer[static_cast<size_t>(PosDeshacer)] = {ranura, sDescripcion};
    CuentaDeshacer = PosDeshacer + 1;

    if (sDescripcion.isEmpty())
        Modificado = 0;
    else
        Modificado = Modificado >= 1 ? 2 : Modificado + 1;
    ActualizaDeshacer();
}

bool PuedeDeshacer() { return CuentaDeshacer > 0 && PosDeshacer > 0; }

bool PuedeRehacer()
{
    return CuentaDeshacer >= 1 && PosDeshacer >= 0 && PosDeshacer < CuentaDeshacer - 1;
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
