// The full-screen window, opened through View > Full Screen and driven by its handlers.
#include "browse/ZoomMath.h"
#include "browse/frmFull.h"
#include "tests/browse/ViewFixture.h"
#include "tests/support/Sandbox.h"
#include "toolkit/Keys.h"

#include <QCoreApplication>
#include <QScreen>
#include <QTest>
#include <QWidget>

namespace zt {
namespace {

constexpr float kT = 15;

// Opens the window as a user would, from the main window's menu. The window is modal, so checks
// have to run inside a callback registered beforehand.
class FullScreenTest : public ViewTest {
protected:
    // Opens full screen and runs check on the window while it is up; closes it after.
    void inFullScreen(const std::function<void(FrmFull &)> &check)
    {
        // Registration comes before the menu click, because that click does not return until the
        // window has closed.
        expectModal<FrmFull>([&](FrmFull &full) {
            QCoreApplication::processEvents();
            // Pending events let the window take its final size; the image is then placed again
            // for that size.
            full.ColocaImagen();
            check(full);
            // The check may have closed the window itself. Otherwise the timer tick lifts the
            // opening guard first, since Escape is ignored until then and the modal call would not
            // end.
            if (frmFull.IsLoaded()) {
                full.Timer1_Timer();
                int kc = tk::vbKeyEscape;
                full.Form_KeyDown(kc, 0);
            }
        });
        f->mnuViewFullScreen_Click();
        EXPECT_FALSE(frmFull.IsLoaded());
    }
};

TEST_F(FullScreenTest, FitsTheImageToTheScreenAndCentresIt)
{
    showPicture(100, 50);
    inFullScreen([this](FrmFull &full) {
        EXPECT_FALSE(f->imaImagen.Visible());
        // Covers the screen even where no window manager applies the full-screen state.
        EXPECT_EQ(full.window()->geometry(), f->window()->screen()->geometry());
        const float a = full.picFondo.ScaleWidth(), b = full.picFondo.ScaleHeight();
        EXPECT_FLOAT_EQ(a, full.ScaleWidth());
        // On an 800 x 600 screen the ratios would be 800/100 = 8 and 600/50 = 12, so the zoom
        // would be 800 % and the image would fill the width.
        const int32_t z = FitPercentage(a, b, 100 * kT, 50 * kT);
        EXPECT_EQ(full.CalculaZoomAjuste(), z);
        EXPECT_FLOAT_EQ(full.imaImagen.Width(), 100 * kT * z / 100);
        EXPECT_FLOAT_EQ(full.imaImagen.ZoomFactor(), z / 100.0f);
        // Centring may be off by up to one pixel, 15 twips.
        EXPECT_NEAR(full.imaImagen.Left(), (a - full.imaImagen.Width()) / 2, kT);
        EXPECT_NEAR(full.imaImagen.Top(), (b - full.imaImagen.Height()) / 2, kT);
        EXPECT_FALSE(full.hscFull.Visible());
        EXPECT_TRUE(full.imaImagen.Visible());
    });
    EXPECT_TRUE(f->imaImagen.Visible());
}

TEST_F(FullScreenTest, WideImageAtTenPercentScrolls)
{
    // At the 10 % minimum the image is still 1200 pixels wide, so a narrower screen needs the
    // scroll bar.
    showPicture(12000, 100);
    inFullScreen([](FrmFull &full) {
        EXPECT_EQ(full.CalculaZoomAjuste(), 10);
        ASSERT_TRUE(full.hscFull.Visible());
        const float a = full.picFondo.ScaleWidth();
        // The bar counts pixels, not twips: an 800 pixel screen gives 1200 - 800 = 400. Value 50
        // below therefore moves the image by 50 x 15 = 750 twips.
        EXPECT_EQ(full.hscFull.Max(), static_cast<int32_t>(1200 - a / kT));
        EXPECT_EQ(full.hscFull.Value(), 0);
        EXPECT_EQ(full.hscFull.SmallChange(), 2);
        EXPECT_EQ(full.hscFull.LargeChange(), 24);
        full.hscFull.setValue(50);
        EXPECT_FLOAT_EQ(full.imaImagen.Left(), -750);
    });
}

TEST_F(FullScreenTest, SelectionIsShownAloneUnlessDoubleClicked)
{
    showPicture(400, 300);
    // Both end pixels belong to the selection: 100 to 139 is 40 columns and 50 to 79 is 30 rows.
    drag(100 * kT, 50 * kT, 139 * kT, 79 * kT); // 40 x 30 pixels
    ASSERT_TRUE(HaySeleccion);
    inFullScreen([this](FrmFull &full) {
        EXPECT_EQ(full.imaImagen.ImageWidth(), 40 * 15);
        EXPECT_EQ(full.imaImagen.ImageHeight(), 30 * 15);
        // The tag carries the size of the cut-out in twips, 40 x 15 and 30 x 15, not that of the
        // whole picture.
        EXPECT_EQ(full.imaImagen.Tag(), QStringLiteral("600 450"));
        EXPECT_EQ(full.imaImagen.Picture().pixel(0, 0), f->imaImagen.Picture().pixel(100, 50));
    });
    // The main window's image and selection are untouched.
    EXPECT_EQ(f->imaImagen.Picture().width(), 400);
    EXPECT_TRUE(HaySeleccion);

    // The selection still exists, yet a double click shows the full 400 pixels.
    expectModal<FrmFull>([](FrmFull &full) {
        EXPECT_EQ(full.imaImagen.ImageWidth(), 400 * 15);
        full.Timer1_Timer();
        full.picFondo_Click();
    });
    f->imaImagen_DblClick();
    // The flag must be down again afterwards, so that the double click affects this opening alone.
    EXPECT_FALSE(PantallaCompletaPorDobleClic);
    EXPECT_FALSE(frmFull.IsLoaded());
}

TEST_F(FullScreenTest, SelectionIgnoredInThumbnails)
{
    showPicture(400, 300);
    drag(100 * kT, 50 * kT, 139 * kT, 79 * kT);
    ModoVista = VistaThumbnails;
    // Index 1 is a current thumbnail and 0 means none. The count of 1 at the end comes from the
    // first opening.
    IndiceActual = 1;
    inFullScreen([](FrmFull &full) { EXPECT_EQ(full.imaImagen.ImageWidth(), 400 * 15); });
    IndiceActual = 0;
    f->mnuViewFullScreen_Click(); // no current thumbnail: nothing opens
    EXPECT_EQ(modalShows(), 1);
}

TEST_F(FullScreenTest, SelectionIgnoredOnAMetafile)
{
    showPicture(400, 300);
    drag(100 * kT, 50 * kT, 139 * kT, 79 * kT);
    // The test writes no such file: the name's extension is enough to have the selection ignored
    // and the whole picture shown.
    ArchivoActual = currentSandbox().dir(QStringLiteral("meta")) + QStringLiteral("/dibujo.wmf");
    inFullScreen([](FrmFull &full) { EXPECT_EQ(full.imaImagen.ImageWidth(), 400 * 15); });
}

TEST_F(FullScreenTest, GuardAndCloseKeys)
{
    showPicture(200, 100);
    expectModal<FrmFull>([](FrmFull &full) {
        // The guard keeps clicks and keys that belong to the opening gesture from closing the
        // window at once. It lasts until Timer1_Timer runs, which the test calls itself.
        int kc = tk::vbKeyEscape;
        // Within the first 500 ms nothing closes it.
        full.Form_KeyDown(kc, 0);
        full.picFondo_Click();
        full.imaImagen_Click();
        EXPECT_TRUE(frmFull.IsLoaded());
        full.Timer1_Timer();
        EXPECT_FALSE(full.Timer1.TimerEnabled());
        // Shift alone, and keys with Shift, Ctrl or Alt, keep it open.
        kc = tk::vbKeyShift;
        full.Form_KeyDown(kc, tk::vbShiftMask);
        kc = 'A';
        full.Form_KeyDown(kc, tk::vbShiftMask);
        full.Form_KeyDown(kc, tk::vbCtrlMask);
        full.Form_KeyDown(kc, tk::vbAltMask);
        EXPECT_TRUE(frmFull.IsLoaded());
        // A plain key closes the window once the guard is gone, and the form is unloaded by the
        // time the handler returns.
        kc = tk::vbKeySpace;
        full.Form_KeyDown(kc, 0);
        EXPECT_FALSE(frmFull.IsLoaded());
    });
    f->mnuViewFullScreen_Click();
    EXPECT_EQ(modalShows(), 1);

    for (int key : {int(tk::vbKeyReturn), int('Q')}) {
        // A registered callback serves one opening, so it is registered again for each key.
        expectModal<FrmFull>([key](FrmFull &full) {
            full.Timer1_Timer();
            int kc = key;
            full.Form_KeyDown(kc, 0);
            EXPECT_FALSE(frmFull.IsLoaded());
        });
        f->mnuViewFullScreen_Click();
    }
    expectModal<FrmFull>([](FrmFull &full) {
        full.Timer1_Timer();
        full.imaImagen_Click();
        EXPECT_FALSE(frmFull.IsLoaded());
    });
    f->mnuViewFullScreen_Click();
    // The count runs over the whole test: one opening for the guard, two for the keys and one for
    // the click.
    EXPECT_EQ(modalShows(), 4);
}

// Double-clicking the image opens full screen once, and one click after the guard closes it,
// as when it was opened with F5: the image's double click is not its container's as well.
TEST_F(FullScreenTest, DoubleClickedImageOpensOnceAndOneClickCloses)
{
    showPicture(200, 100);
    // The main window is shown because this test sends real mouse events to widgets, where the
    // others call handlers.
    f->Show();
    expectModal<FrmFull>([](FrmFull &full) {
        full.Timer1_Timer();
        QWidget *shown = full.imaImagen.widget();
        QTest::mouseClick(shown, Qt::LeftButton, Qt::NoModifier, shown->rect().center());
        EXPECT_FALSE(frmFull.IsLoaded());
    });
    QWidget *image = f->imaImagen.widget();
    const QPoint p = image->rect().center();
    QTest::mouseClick(image, Qt::LeftButton, Qt::NoModifier, p);
    QTest::mouseDClick(image, Qt::LeftButton, Qt::NoModifier, p);
    // If the double click also reached the container behind the image, a second window would open
    // and the count would be 2.
    EXPECT_EQ(modalShows(), 1);
    EXPECT_FALSE(frmFull.IsLoaded());
    f->Hide();
}

TEST_F(FullScreenTest, NothingWithoutAnImage)
{
    // No callback is registered, since no window may open without an image.
    HayImagen = false;
    f->mnuViewFullScreen_Click();
    EXPECT_EQ(modalShows(), 0);
    EXPECT_FALSE(f->imaImagen.Visible());
}

} // namespace
} // namespace zt
