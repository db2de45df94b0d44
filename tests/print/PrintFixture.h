#pragma once
// The main window with a recording printer in place of the system's, and folders of
// one-colour pictures written into the test's sandbox.
#include "browse/CargaImagen.h"
#include "platform/Printer.h"
#include "print/frmImprimir.h"
#include "shell/Globals.h"
#include "shell/frmMain.h"
#include "tests/browse/BrowseFixtures.h"
#include "tests/imaging/MetafileWriter.h"
#include "tests/shell/FrmMainFixture.h"

#include <QColor>
#include <QImage>
#include <QStringList>

namespace zt {

class PrintTest : public FrmMainTest {
protected:
    void SetUp() override
    {
        FrmMainTest::SetUp();
        Margenes = {0.7f, 0.7f, 0.7f, 0.7f, UnidadPulgadas};
        auto p = std::make_unique<plat::RecordingPrinter>();
        printer = p.get();
        plat::setPrinter(std::move(p));
    }
    void TearDown() override
    {
        FrmMainTest::TearDown();
        plat::setPrinter(nullptr);
        printer = nullptr;
    }

    // A folder holding one w x h picture of each colour, named a.png, b.png, ... and open
    // in the main window's view `vista`, nothing selected.
    QString openPictures(const std::vector<QColor> &colours, int32_t vista = VistaListaImagen, int w = 8,
                         int h = 6)
    {
        const QString dir = SandboxFolder(QStringLiteral("fotos"));
        for (size_t i = 0; i < colours.size(); ++i)
            WritePicture(dir, QString(QChar(u'a' + int(i))) + QStringLiteral(".png"), w, h, "PNG", colours[i]);
        openFolderAt(dir, vista);
        return dir;
    }
    void openFolderAt(const QString &dir, int32_t vista)
    {
        ModoArchivo = AbiertoCarpeta;
        ModoVista = vista;
        CarpetaActual = dir;
        f->LlenaLista();
    }
    void select(int index)
    {
        f->lisLista.setSelectedItem(f->lisLista.ListItems().Item(index));
    }
    // The viewer shows `picture` as an edited image: what unsaved edits look like.
    void showInViewer(const QImage &picture)
    {
        f->imaImagen.setPicture(picture);
        WriteSizeTag(f->imaImagen);
        HayImagen = true;
    }
    static QImage solid(QColor c, int w = 8, int h = 6)
    {
        QImage img(w, h, QImage::Format_RGB32);
        img.fill(c);
        return img;
    }
    // The dialog loaded (preview drawn) with the range and copies set, then its print run.
    bool printWith(bool allImages, int copies)
    {
        FrmImprimir &d = *frmImprimir;
        if (ModoArchivo == AbiertoCarpeta)
            d.optRango[allImages ? 1 : 0].setValue(true);
        d.txtCopias.setText(QString::number(copies));
        const bool ok = d.ImprimeImagenes();
        frmImprimir.Unload();
        return ok;
    }
    // The colour of each page's one drawing, "blank" for a page without one.
    QStringList pageColours(size_t document = 0) const
    {
        QStringList out;
        if (document >= printer->documents().size())
            return out;
        for (const auto &page : printer->documents()[document].pages) {
            if (page.drawings.empty()) {
                out << QStringLiteral("blank");
                continue;
            }
            const auto &d = page.drawings.front();
            const QImage &img = d.vector ? d.drawn : d.picture;
            out << img.pixelColor(img.width() / 2, img.height() / 2).name();
        }
        return out;
    }

    // A placeable metafile one inch by two thirds: its left half a red rectangle.
    static QByteArray halfRedMetafile()
    {
        mf::Wmf w;
        w.windowOrg(0, 0).windowExt(1440, 960);
        w.brush(0, mf::Rgb(255, 0, 0)).select(0);
        w.pen(5, 0, 0).select(1);
        w.rectangle(0, 0, 720, 960);
        return w.placeable(QRect(0, 0, 1440, 960), 1440);
    }

    plat::RecordingPrinter *printer = nullptr;
};

inline const QColor kRed(255, 0, 0);
inline const QColor kGreen(0, 255, 0);
inline const QColor kBlue(0, 0, 255);
inline const QColor kYellow(255, 255, 0);

} // namespace zt
