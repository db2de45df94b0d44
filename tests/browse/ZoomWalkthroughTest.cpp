// A user's walk through the viewer on a large photo: fit, zoom in to 1000 %, scroll to the
// far corner, drag a selection, zoom to it, full screen and back. With ZINDORA_GRAB_DIR set
// the main window and the full-screen window are saved there as PNG files to look at.
#include "browse/CargaImagen.h"
#include "browse/ZoomMath.h"
#include "browse/frmFull.h"
#include "tests/browse/ViewFixture.h"
#include "tests/support/Sandbox.h"
#include "toolkit/Keys.h"

#include <QCoreApplication>
#include <QDir>
#include <QPainter>

namespace zt {
namespace {

constexpr float kT = 15;

void Grab(tk::Form &form, const char *name)
{
    const QString dir = qEnvironmentVariable("ZINDORA_GRAB_DIR");
    if (dir.isEmpty() || !form.widget())
        return;
    QCoreApplication::processEvents();
    form.widget()->grab().save(QDir(dir).filePath(QString::fromLatin1(name)));
}

QString WritePhoto(int w, int h)
{
    QImage img(w, h, QImage::Format_RGB32);
    QPainter p(&img);
    QLinearGradient sky(0, 0, 0, h);
    sky.setColorAt(0, QColor(70, 130, 200));
    sky.setColorAt(1, QColor(240, 200, 150));
    p.fillRect(img.rect(), sky);
    p.setBrush(QColor(40, 110, 50));
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPoint(w / 3, h), w / 2, h / 2);
    p.setBrush(QColor(250, 240, 120));
    p.drawEllipse(QPoint(w * 3 / 4, h / 4), h / 10, h / 10);
    p.setBrush(QColor(200, 30, 30));
    p.drawRect(w - 40, h - 30, 40, 30); // a red mark in the far corner
    p.end();
    const QString path = currentSandbox().dir(QStringLiteral("fotos")) + QStringLiteral("/grande.jpg");
    EXPECT_TRUE(img.save(path, "JPG", 90));
    return path;
}

using WalkthroughTest = ViewTest;

TEST_F(WalkthroughTest, LargePhotoFromFitToFullScreen)
{
    const int W = 6000, H = 4000;
    const QString path = WritePhoto(W, H);
    f->Show();
    f->Move(0, 0, 1024 * kT, 768 * kT);
    QCoreApplication::processEvents();
    ASSERT_TRUE(CargaImagen(f->imaImagen, path));
    ArchivoActual = path;
    ModoArchivo = AbiertoArchivo;
    HayImagen = true;

    // Fit.
    f->mnuViewFit_Click();
    EXPECT_EQ(f->Zoom, FitZoom(f->picFondo.ScaleWidth(), f->picFondo.ScaleHeight(), W * kT, H * kT));
    EXPECT_FALSE(f->hscImagen.Visible());
    EXPECT_FALSE(f->vscImagen.Visible());
    Grab(*f, "1-fit.png");

    // Zoom in to 1000 %.
    int steps = 0;
    while (f->Zoom < 1000 && steps < 100) {
        f->mnuViewZoomIn_Click();
        ++steps;
    }
    EXPECT_EQ(f->Zoom, 1000);
    ASSERT_TRUE(f->hscImagen.Visible());
    ASSERT_TRUE(f->vscImagen.Visible());
    EXPECT_EQ(f->hscImagen.Max(), static_cast<int32_t>(std::lround(W * 10 * kT - f->hscImagen.Width()) / 15));

    // The far corner: the red mark shows at the bottom right.
    f->hscImagen.setValue(f->hscImagen.Max());
    f->vscImagen.setValue(f->vscImagen.Max());
    const float vw = f->hscImagen.Width(), vh = f->vscImagen.Height();
    EXPECT_NEAR(f->imaImagen.Left() + f->imaImagen.Width(), vw, kT);
    EXPECT_NEAR(f->imaImagen.Top() + f->imaImagen.Height(), vh, kT);
    Grab(*f, "2-corner.png");
    {
        QCoreApplication::processEvents();
        const QImage pane = f->picFondo.widget()->grab().toImage();
        const QColor c = pane.pixelColor(int(vw / kT) - 5, int(vh / kT) - 5);
        EXPECT_GT(c.red(), 150);
        EXPECT_LT(c.green(), 80);
    }

    // Drag a selection inside the visible part.
    // Across the red mark's corner: 201 x 201 screen pixels, 20 x 20 image pixels.
    const float x0 = -f->imaImagen.Left() + vw - 500 * kT, y0 = -f->imaImagen.Top() + vh - 400 * kT;
    f->imaImagen_MouseDown(1, 0, x0, y0);
    f->imaImagen_MouseMove(1, 0, x0 + 200 * kT, y0 + 200 * kT);
    f->imaImagen_MouseUp(1, 0, x0 + 200 * kT, y0 + 200 * kT);
    ASSERT_TRUE(HaySeleccion);
    EXPECT_FLOAT_EQ(SeleccionImagen.SelAncho, 20 * kT);
    EXPECT_FLOAT_EQ(SeleccionImagen.SelAlto, 20 * kT);
    Grab(*f, "3-selection.png");

    // Seen at 100 %, then Zoom to Selection: back to 1000 % with the selection's centre in
    // the middle.
    f->mnuViewOriginalSize_Click();
    EXPECT_FLOAT_EQ(f->SelAnchoVista, std::floor(201 * kT * 0.1 + 7.5));
    f->mnuViewZoomToSelection_Click();
    EXPECT_TRUE(HaySeleccion);
    EXPECT_EQ(f->Zoom, 1000);
    // The bars centre the image-space rectangle, within an image pixel of the drawn one,
    // unless the image's far edge stops them.
    auto centred = [&](tk::ScrollBar &bar, float start, float length, float visible) {
        const float c = start + length / 2;
        return std::abs(c - visible / 2) <= kT * f->Zoom / 100 || bar.Value() == bar.Max();
    };
    EXPECT_TRUE(centred(f->hscImagen, f->imaImagen.Left() + f->SelXVista, f->SelAnchoVista,
                        f->hscImagen.Width()));
    EXPECT_TRUE(centred(f->vscImagen, f->imaImagen.Top() + f->SelYVista, f->SelAltoVista,
                        f->vscImagen.Height()));
    // The whole selection is in view.
    EXPECT_GE(f->imaImagen.Left() + f->SelXVista, 0);
    EXPECT_LE(f->imaImagen.Left() + f->SelXVista + f->SelAnchoVista, f->hscImagen.Width() + kT);
    Grab(*f, "4-zoomselection.png");

    // Full screen shows the selected part alone; then back.
    expectModal<FrmFull>([](FrmFull &full) {
        QCoreApplication::processEvents();
        full.ColocaImagen();
        EXPECT_EQ(full.imaImagen.ImageWidth(), 20 * 15);
        Grab(full, "5-fullscreen.png");
        full.Timer1_Timer();
        full.picFondo_Click();
    });
    f->mnuViewFullScreen_Click();
    EXPECT_EQ(modalShows(), 1);
    EXPECT_TRUE(f->imaImagen.Visible());
    Grab(*f, "6-back.png");
    f->Hide();
}

} // namespace
} // namespace zt
