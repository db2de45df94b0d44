#pragma once
// The main window as the benchmarks of its panes set it up.
#include "browse/CargaImagen.h"
#include "shell/Globals.h"
#include "shell/frmMain.h"

#include <QCoreApplication>
#include <QImage>

namespace bench {

// Shown at the top left, 1280 pixels wide and `heightPx` high.
inline void ShowMainWindow(FrmMain &f, int heightPx = 800)
{
    f.Show();
    f.Move(0, 0, 1280 * 15, float(heightPx) * 15);
}

// The picture in the image pane as a load leaves it: its natural size in the Tag.
inline void PutPicture(FrmMain &f, QImage picture)
{
    const int w = picture.width(), h = picture.height();
    f.imaImagen.setPicture(std::move(picture));
    f.imaImagen.setTag(TagTamano(w * 15, h * 15));
    HayImagen = true;
}

// The main window shown with the picture that make() returns fitted into its pane, made
// once per program.
template <class MakePicture> FrmMain &MainWindowWithPicture(MakePicture make)
{
    static bool listo = false;
    FrmMain &f = *frmMain;
    if (!listo) {
        listo = true;
        AjustarSiempre = false;
        ModoVista = VistaImagen;
        ModoArchivo = AbiertoArchivo;
        ShowMainWindow(f);
        PutPicture(f, make());
        f.mnuViewFit_Click();
        QCoreApplication::processEvents();
    }
    return f;
}

} // namespace bench
