#pragma once
// The main window with a folder of generated pictures open, the slide show set-up dialog
// loaded over it, and the player run through Start with a script.
#include "imaging/codecs/Codecs.h"
#include "slideshow/PlayList.h"
#include "slideshow/frmSlideShow.h"
#include "slideshow/frmSlideShow2.h"
#include "tests/browse/ViewFixture.h"
#include "tests/support/Sandbox.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLocale>

#include <functional>

namespace zt {

class SlideShowTest : public ViewTest {
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        localeAntes_ = QLocale();
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        carpeta = currentSandbox().dir(QStringLiteral("fotos"));
        CarpetaElegida.clear();
        seed_ = 1;
        ShowRandom::setSeedSource([this] { return seed_++; });
    }
    void TearDown() override
    {
        ShowRandom::setSeedSource(nullptr);
        ViewTest::TearDown();
        QLocale::setDefault(localeAntes_);
    }

    // A w x h picture with a colour of its own, written into the folder and dated an hour
    // back, as the photos of a show are: a file changed just now is read again each time.
    QString writePicture(const QString &name, int w, int h, QRgb color = qRgb(200, 60, 50))
    {
        QImage im(w, h, QImage::Format_ARGB32);
        im.fill(color);
        const QString path = QDir(carpeta).filePath(name);
        const auto format = img::SaveFormatForExtension(QFileInfo(name).suffix());
        EXPECT_TRUE(format && img::SaveImageFile(im, path, *format, img::SaveOptions())) << name.toStdString();
        QFile written(path);
        EXPECT_TRUE(written.open(QIODevice::ReadWrite) &&
                    written.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime));
        return path;
    }
    // The folder open in the main window with `names` written as 100 x 50 pictures (they
    // list sorted), item `selected` (1-based, 0 none) selected.
    void openFolderOf(const QStringList &names, int selected = 0)
    {
        for (const QString &n : names)
            writePicture(n, 100, 50);
        ModoArchivo = AbiertoCarpeta;
        ModoVista = VistaListaImagen;
        CarpetaActual = carpeta;
        f->LlenaLista();
        f->lisLista.setSelectedItem(selected > 0 ? f->lisLista.ListItems().Item(selected) : nullptr);
    }
    FrmSlideShow &dialog() { return *frmSlideShow; }

    // Start with the player run by `script` while it is up. The script ends the show itself,
    // or Escape ends it after. No events are let through meanwhile, so that the play timer
    // ticks only when the script calls it.
    void runShow(const std::function<void(FrmSlideShow2 &)> &script)
    {
        expectModal<FrmSlideShow2>([&](FrmSlideShow2 &p) {
            p.ColocaControles();
            script(p);
            if (!p.IsUnloaded()) {
                int kc = tk::vbKeyEscape;
                p.Form_KeyDown(kc, 0);
            }
        });
        dialog().cmdStart_Click();
        EXPECT_FALSE(frmSlideShow2.IsLoaded());
    }
    // The file names of the list items, as the player opens them.
    static QString shownName(FrmSlideShow2 &p)
    {
        return p.ListaImagenes.at(size_t(p.ImagenActual));
    }
    static void ticks(FrmSlideShow2 &p, int n)
    {
        for (int i = 0; i < n && !p.IsUnloaded(); ++i)
            p.tmrPlay_Timer();
    }
    static void key(FrmSlideShow2 &p, int code, int shift = 0)
    {
        int kc = code;
        p.Form_KeyDown(kc, shift);
    }
    void setAutomatic(const QString &interval)
    {
        dialog().optModo[1].setValue(true);
        dialog().txtVelocidad.setText(interval);
    }

    QString carpeta;
    uint64_t seed_ = 1;

private:
    QLocale localeAntes_;
};

} // namespace zt
