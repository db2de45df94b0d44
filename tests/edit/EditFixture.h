#pragma once
// The main window showing a generated picture as the only state of the undo stack, for the
// tests of the Colors and Image commands.
#include "tests/browse/ViewFixture.h"
#include "tests/edit/EditRefusals.h"

#include "browse/CargaImagen.h"
#include "edit/modDeshacer.h"
#include "toolkit/Screen.h"

#include <QImage>

#include <functional>

namespace zt {

// A command's handler. Through a lambda: calls through member pointers upset the
// sanitizer's type check.
using Handler = std::function<void(FrmMain &)>;

// More colours than any colour or filter operation could leave alone.
inline QImage ManyColours(int w, int h)
{
    QImage im(w, h, QImage::Format_ARGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            im.setPixel(x, y, qRgb(x * 6, y * 8, (x * y) % 256));
    return im;
}

class EditTest : public ViewTest {
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        showPicture(40, 30);
        restart();
    }
    void TearDown() override
    {
        tk::Screen::setMousePointer(tk::vbDefault);
        ViewTest::TearDown();
    }
    // The shown picture becomes im, at 100 %, as the only state of the undo stack.
    void show(const QImage &im)
    {
        f->imaImagen.setPicture(im);
        f->imaImagen.setTag(TagTamano(im.width() * 15, im.height() * 15));
        f->QuitaSeleccion();
        f->mnuViewOriginalSize_Click();
        restart();
    }
    void restart()
    {
        VaciaDeshacer();
        AnadeDeshacer(f->imaImagen, QString());
        Modificado = 0;
        original = f->imaImagen.Picture();
    }
    // A selection in image pixels, as the selection tool leaves it (twips at 100 %).
    void select(int x, int y, int w, int h)
    {
        HaySeleccion = true;
        SeleccionImagen = {x * 15.0f, y * 15.0f, w * 15.0f, h * 15.0f};
    }
    // One undo state was added on top of the first, named label, and the command is over.
    void expectOneEdit(const QString &label)
    {
        EXPECT_EQ(CuentaDeshacer, 2);
        EXPECT_EQ(PilaDeshacer[static_cast<size_t>(PosDeshacer)].Descripcion, label);
        EXPECT_EQ(f->mnuEditUndo.Caption(), QStringLiteral("&Undo ") + label);
        EXPECT_EQ(Modificado, 1);
        EXPECT_EQ(tk::Screen::MousePointer(), tk::vbDefault);
    }
    // The viewer shows the w x h pixel image whole, at 100 %, without a selection.
    void expectShownAtFullSize(int w, int h)
    {
        EXPECT_EQ(shown().size(), QSize(w, h));
        EXPECT_EQ(f->Zoom, 100);
        EXPECT_FLOAT_EQ(f->imaImagen.ZoomFactor(), 1.0f);
        EXPECT_EQ(f->imaImagen.Tag(), TagTamano(w * 15, h * 15));
        EXPECT_FLOAT_EQ(f->imaImagen.Width(), w * 15);
        EXPECT_FLOAT_EQ(f->imaImagen.Height(), h * 15);
        EXPECT_TRUE(f->imaImagen.Visible());
        EXPECT_FALSE(HaySeleccion);
        EXPECT_EQ(tk::Screen::MousePointer(), tk::vbDefault);
    }
    // Zoomed to percent as the zoom commands leave it.
    void zoomTo(int percent)
    {
        f->Zoom = percent;
        f->imaImagen.ZoomFactor(percent / 100.0f);
        f->imaImagen.setWidth(shown().width() * 15 * percent / 100.0f);
        f->imaImagen.setHeight(shown().height() * 15 * percent / 100.0f);
        f->ColocaControles();
    }
    QImage shown() const { return f->imaImagen.Picture(); }
    QImage original;
};

} // namespace zt
