// A user's round: open a photo, crop it, undo, redo, save it as PNG, and open what was saved.
#include "tests/shell/FrmMainFixture.h"

#include "browse/CargaImagen.h"
#include "edit/modDeshacer.h"
#include "imaging/codecs/Codecs.h"
#include "tests/support/Sandbox.h"

#include <QImage>

namespace zt {
namespace {

// A photo-like picture: smooth light with some grain.
QImage Photo(int w, int h)
{
    QImage img(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int grain = ((x * 7919 + y * 104729) >> 3) % 9 - 4;
            img.setPixel(x, y, qRgb(std::clamp(60 + x * 150 / w + grain, 0, 255),
                                    std::clamp(90 + y * 120 / h + grain, 0, 255),
                                    std::clamp(170 - (x + y) * 80 / (w + h) + grain, 0, 255)));
        }
    return img;
}

TEST_F(FrmMainTest, OpenCropUndoRedoAndSaveAsPngKeepsTheCrop)
{
    const QString dir = currentSandbox().dir(QStringLiteral("fotos"));
    const QString foto = dir + QStringLiteral("/IMG_0001.JPG");
    ASSERT_TRUE(img::SaveImageFile(Photo(160, 120), foto, img::SaveFormat::Jpg, img::SaveOptions()));
    AjustarSiempre = false; // loading the window gave it its default
    VaciaDeshacer();
    f->OpenCommandLineArgs(foto);
    f->ColocaControles(); // as start-up lays the window out after opening
    ASSERT_TRUE(HayImagen);
    const QImage abierta = f->imaImagen.Picture();
    ASSERT_EQ(abierta.size(), QSize(160, 120));

    // Image > Crop with a selection of 50 x 40 pixels at (30, 20).
    HaySeleccion = true;
    SeleccionImagen = {30 * 15, 20 * 15, 50 * 15, 40 * 15};
    f->mnuImageCrop_Click();
    EXPECT_FALSE(HaySeleccion);
    const QImage recorte = abierta.copy(30, 20, 50, 40);
    ASSERT_EQ(f->imaImagen.Picture(), recorte);
    EXPECT_EQ(f->mnuEditUndo.Caption(), QStringLiteral("&Undo Crop"));

    f->Zoom = 250;
    f->imaImagen.ZoomFactor(2.5f);
    f->mnuEditUndo_Click();
    EXPECT_EQ(f->Zoom, 100);
    EXPECT_EQ(f->imaImagen.Picture(), abierta);
    EXPECT_EQ(f->imaImagen.Tag(), TagTamano(160 * 15, 120 * 15));
    f->mnuEditRedo_Click();
    EXPECT_EQ(f->Zoom, 100);
    EXPECT_FLOAT_EQ(f->imaImagen.Width(), 50 * 15);
    EXPECT_EQ(f->imaImagen.Picture(), recorte);
    EXPECT_EQ(f->imaImagen.Tag(), TagTamano(50 * 15, 40 * 15));
    EXPECT_EQ(Modificado, 1);

    expectSave(dir + QStringLiteral("/recorte"), 8);
    f->mnuFileSaveAs_Click();
    const QString png = dir + QStringLiteral("/recorte.png");
    EXPECT_EQ(ArchivoActual, png);
    EXPECT_EQ(Modificado, 0);

    ASSERT_TRUE(CargaImagen(f->imaMain, png));
    EXPECT_EQ(f->imaMain.Picture(), recorte);
    EXPECT_EQ(f->imaMain.Tag(), TagTamano(50 * 15, 40 * 15));
}

} // namespace
} // namespace zt
