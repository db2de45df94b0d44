#pragma once
// The main window with a generated picture shown in the image view.
#include "browse/CargaImagen.h"
#include "tests/shell/FrmMainFixture.h"
#include "tests/support/Dialogs.h"

#include <QImage>

namespace zt {

// A picture with a different colour in each quarter, a checker pattern and a white
// frame, so that a grab shows where it sits.
inline QImage TestPicture(int w, int h)
{
    QImage img(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y) {
        auto *line = reinterpret_cast<QRgb *>(img.scanLine(y));
        for (int x = 0; x < w; ++x) {
            const bool right = x >= w / 2, bottom = y >= h / 2;
            QRgb c = right ? (bottom ? qRgb(40, 90, 200) : qRgb(220, 180, 40))
                           : (bottom ? qRgb(60, 160, 80) : qRgb(200, 60, 50));
            if (((x / 16) + (y / 16)) % 2 == 0)
                c = qRgb(qRed(c) * 3 / 4, qGreen(c) * 3 / 4, qBlue(c) * 3 / 4);
            if (x < 2 || y < 2 || x >= w - 2 || y >= h - 2)
                c = qRgb(255, 255, 255);
            line[x] = c;
        }
    }
    return img;
}

class ViewTest : public FrmMainTest {
protected:
    void SetUp() override
    {
        FrmMainTest::SetUp();
        // Loading the window gave every setting its default; these tests choose their own.
        AjustarSiempre = false;
        ColorFondoPantallaCompleta = 0;
        // The tests run the selection's timer themselves.
        f->tmrSel.setEnabled(false);
    }
    // Shows a w x h pixel picture at 100 % in the image view.
    void showPicture(int w, int h)
    {
        f->imaImagen.setPicture(TestPicture(w, h));
        f->imaImagen.setTag(TagTamano(w * 15, h * 15));
        HayImagen = true;
        ModoArchivo = AbiertoArchivo;
        f->QuitaSeleccion();
        f->mnuViewOriginalSize_Click();
    }
    // A drag from one view-space point to another (twips of imaImagen).
    void drag(float x0, float y0, float x1, float y1)
    {
        f->imaImagen_MouseDown(1, 0, x0, y0);
        f->imaImagen_MouseMove(1, 0, x1, y1);
        f->imaImagen_MouseUp(1, 0, x1, y1);
    }
    float paneW() const { return f->picFondo.ScaleWidth(); }
    float paneH() const { return f->picFondo.ScaleHeight(); }
    int modalShows() const
    {
        int n = 0;
        for (const AskedDialog &d : askedDialogs())
            n += d.kind == AskedDialog::Modal;
        return n;
    }
};

} // namespace zt
