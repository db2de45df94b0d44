// A user's walk: Open Folder on a folder of mixed pictures, each item clicked in turn and
// seen in the window, and the folder still in the Recent tab after the settings were
// written and read back as at the next run. With ZINDORA_KEEP_GRABS set to a folder the
// window is kept there as PNG files at each step.
#include "browse/frmAbrirCarpeta.h"
#include "shell/modIni.h"
#include "tests/browse/BrowseFixtures.h"
#include "tests/shell/FrmMainFixture.h"
#include "tests/support/Dialogs.h"
#include "tests/support/Grab.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

namespace {

class OpenFolderWalkthrough : public zt::FrmMainTest {
protected:
    void SetUp() override
    {
        FrmMainTest::SetUp();
        AjustarSiempre = false;
        SoloImagenes = true;
        RecientesActivo = true;
        Recientes = {};
        f->Show();
    }
    void TearDown() override
    {
        f->Hide();
        if (frmAbrirCarpeta.IsLoaded())
            frmAbrirCarpeta->Hide();
        FrmMainTest::TearDown();
    }
    // The window as drawn now; kept when asked for.
    QImage look(const QString &name)
    {
        QCoreApplication::processEvents();
        if (qEnvironmentVariableIsSet("ZINDORA_KEEP_GRABS"))
            zt::grabToPng(*f, qEnvironmentVariable("ZINDORA_KEEP_GRABS") + QLatin1Char('/') + name);
        return f->window()->grab().toImage();
    }
    // The colour at the middle of the shown image, read from the window.
    QRgb imageMiddle(const QImage &shot)
    {
        const QPoint c = f->imaImagen.widget()->mapTo(f->window(), f->imaImagen.widget()->rect().center());
        return shot.pixel(c);
    }
};

TEST_F(OpenFolderWalkthrough, EachListedPictureIsShownAndTheFolderIsRemembered)
{
    const QString dir = zt::SandboxFolder("Holiday");
    struct Pic {
        const char *name;
        const char *format;
        QColor colour;
        int w, h;
    };
    const Pic pics[] = {
        {"beach.png", "PNG", QColor(230, 200, 60), 160, 120},
        {"DUNES.BMP", "BMP", QColor(200, 60, 50), 120, 160},
        {"Harbour.jpg", "JPG", QColor(40, 90, 200), 200, 100},
        {"sunset.tif", "TIFF", QColor(60, 160, 80), 90, 90},
    };
    for (const Pic &p : pics)
        zt::WritePicture(dir, p.name, p.w, p.h, p.format, p.colour);
    zt::WriteText(dir, "notes.txt");

    zt::expectModal<FrmAbrirCarpeta>([&](FrmAbrirCarpeta &d) {
        d.txtCarpeta.setText(dir);
        d.cmdAceptar_Click();
    });
    f->mnuFileOpenFolder_Click();

    ASSERT_EQ(f->lisLista.ListItems().Count(), 4);
    const QStringList shown = {"beach.png", "Dunes.bmp", "Harbour.jpg", "sunset.tif"};
    const int order[] = {0, 1, 2, 3};
    for (int i = 1; i <= 4; ++i)
        EXPECT_EQ(f->lisLista.ListItems()(i).Text(), shown[i - 1]);

    for (int i = 1; i <= 4; ++i) {
        if (i > 1) {
            f->lisLista.setSelectedItem(f->lisLista.ListItems().Item(i));
            f->lisLista_ItemClick(*f->lisLista.SelectedItem());
        }
        const Pic &p = pics[order[i - 1]];
        ASSERT_TRUE(HayImagen) << p.name;
        EXPECT_TRUE(f->imaImagen.Visible());
        EXPECT_FLOAT_EQ(f->imaImagen.Width(), p.w * 15.0f);
        const QImage shot = look(QStringLiteral("open-folder-%1.png").arg(i));
        const QColor seen(imageMiddle(shot));
        EXPECT_NEAR(seen.red(), p.colour.red(), 8) << p.name;
        EXPECT_NEAR(seen.green(), p.colour.green(), 8) << p.name;
        EXPECT_NEAR(seen.blue(), p.colour.blue(), 8) << p.name;
    }

    // The next run: the settings written at exit and read at start-up.
    GuardaIni();
    Recientes = {};
    PonOpcionesPorDefecto();
    LeeIni();
    EXPECT_EQ(Recientes[0], dir);
    frmAbrirCarpeta->EscribeLista();
    frmAbrirCarpeta->tabPestana.setSelectedItem(2);
    ASSERT_EQ(frmAbrirCarpeta->lisRecientes.ListItems().Count(), 1);
    EXPECT_EQ(frmAbrirCarpeta->lisRecientes.ListItems()(1).Text(), dir);
    if (qEnvironmentVariableIsSet("ZINDORA_KEEP_GRABS")) {
        frmAbrirCarpeta->Show();
        QCoreApplication::processEvents();
        zt::grabToPng(*frmAbrirCarpeta, qEnvironmentVariable("ZINDORA_KEEP_GRABS") + "/open-folder-recent.png");
        frmAbrirCarpeta->tabPestana.setSelectedItem(1);
        QCoreApplication::processEvents();
        zt::grabToPng(*frmAbrirCarpeta, qEnvironmentVariable("ZINDORA_KEEP_GRABS") + "/open-folder-existing.png");
        frmAbrirCarpeta->Hide();
    }
}

} // namespace
