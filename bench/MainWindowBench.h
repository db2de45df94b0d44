#pragma once
// The main window as the benchmarks of its panes set it up.
#include "browse/CargaImagen.h"
#include "shell/Globals.h"
#include "shell/frmMain.h"

#include <QCoreApplication>
#include <QImage>

#include <algorithm>
#include <random>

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

// A photograph-like picture: gradients, edges and grain that differs in each channel (as
// sensor noise does), so that packing or filtering gets no help a photograph would not give.
inline QImage PhotoPicture(int w, int h)
{
    QImage im(w, h, QImage::Format_ARGB32);
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> grano(-4, 4);
    for (int y = 0; y < h; ++y) {
        auto *row = reinterpret_cast<QRgb *>(im.scanLine(y));
        for (int x = 0; x < w; ++x) {
            const int band = ((x / 97) ^ (y / 61)) & 1 ? 40 : 0;
            const int tri = (x + y) % 511 > 255 ? 511 - (x + y) % 511 : (x + y) % 511;
            row[x] = qRgb(std::clamp(x * 200 / w + band + grano(rng), 0, 255),
                          std::clamp(y * 180 / h + 30 + grano(rng), 0, 255),
                          std::clamp(tri / 2 + 60 + grano(rng), 0, 255));
        }
    }
    return im;
}

// The main window shown with a w x h photograph-like picture fitted into its pane, made once
// per program.
inline FrmMain &MainWindowWithPhoto(int w, int h)
{
    static bool listo = false;
    FrmMain &f = *frmMain;
    if (!listo) {
        listo = true;
        AjustarSiempre = false;
        ModoVista = VistaImagen;
        ModoArchivo = AbiertoArchivo;
        ShowMainWindow(f);
        PutPicture(f, PhotoPicture(w, h));
        f.mnuViewFit_Click();
        QCoreApplication::processEvents();
    }
    return f;
}

} // namespace bench
