#pragma once
// The main window over a folder of generated pictures, ready for the thumbnails view.
#include "browse/ThumbnailMath.h"
#include "browse/frmFull.h"
#include "tests/browse/BrowseFixtures.h"
#include "tests/shell/FrmMainFixture.h"
#include "tests/support/Dialogs.h"
#include "toolkit/Constants.h"
#include "toolkit/Keys.h"

#include <QColor>
#include <QCoreApplication>
#include <QImage>
#include <QPointF>
#include <QtEndian>

namespace zt {

// A PNG whose header claims w x h pixels, followed by nothing that decodes.
inline QString WritePngHeader(const QString &folder, const QString &name, quint32 w, quint32 h)
{
    QByteArray b("\x89PNG\r\n\x1a\n", 8);
    b.append("\0\0\0\x0dIHDR", 8);
    quint32 be = qToBigEndian(w);
    b.append(reinterpret_cast<const char *>(&be), 4);
    be = qToBigEndian(h);
    b.append(reinterpret_cast<const char *>(&be), 4);
    b.append("\x08\x02\0\0\0", 5);
    b.append("\0\0\0\0", 4); // CRC left wrong on purpose
    return WriteText(folder, name, b);
}

class ThumbnailsTest : public FrmMainTest {
protected:
    void SetUp() override
    {
        FrmMainTest::SetUp();
        SoloImagenes = true;
        ColorFondoThumbnails = tk::RGB(51, 51, 51);
        PaginaActual = 1;
        IndiceActual = 0;
        dir = SandboxFolder("fotos");
        f->ItemCargado = 0;
        f->ClicDesdeCodigo = false;
    }

    // n pictures Foto01.png ..., each w x 30 pixels (w from 40 up) in its own colour.
    void makeFolder(int n)
    {
        for (int i = 1; i <= n; ++i)
            WritePicture(dir, QStringLiteral("Foto%1.png").arg(i, 2, 10, QLatin1Char('0')), 40 + i, 30, "PNG",
                         colourOf(i));
        openFolder();
    }
    static QColor colourOf(int i) { return QColor::fromHsv((i * 37) % 360, 200, 230); }
    void openFolder()
    {
        CarpetaActual = dir;
        ModoArchivo = AbiertoCarpeta;
        ModoVista = VistaListaImagen;
        f->LlenaLista();
    }
    // View > Thumbnails with item `select` selected (0: none).
    void enter(int select = 0)
    {
        // As the user would have: the item picked in the list, its image loaded.
        tk::ListItem *item = select ? f->lisLista.ListItems().Item(select) : nullptr;
        f->lisLista.setSelectedItem(item);
        if (item)
            f->lisLista_ItemClick(*item);
        f->mnuViewThumbnails_Click();
    }
    // Expects the full-screen view of the current cell: it shows its picture and Escape
    // closes it; `shown` counts the times it came.
    void expectFullScreenClosedWithEscape(int &shown)
    {
        expectModal<FrmFull>([&shown](FrmFull &full) {
            ++shown;
            QCoreApplication::processEvents();
            full.ColocaImagen();
            full.Timer1_Timer();
            int kc = tk::vbKeyEscape;
            full.Form_KeyDown(kc, 0);
        });
    }
    // The centre of a cell, twips of the canvas.
    QPointF centre(int fila, int columna) const
    {
        return QPointF((columna - 0.5) * f->AnchoCelda * 15, (60 + (fila - 0.5) * f->AltoCelda) * 15);
    }
    void press(int fila, int columna, int button = tk::vbLeftButton)
    {
        const QPointF p = centre(fila, columna);
        f->picThumbnails_MouseDown(button, 0, float(p.x()), float(p.y()));
        f->picThumbnails_MouseUp(button, 0, float(p.x()), float(p.y()));
    }
    // The canvas pixel at the centre of cell (fila, columna)'s box.
    QColor boxCentre(int fila, int columna) const
    {
        const QImage img = f->picThumbnails.Image();
        const int x = (columna - 1) * f->AnchoCelda + f->AnchoCelda / 2;
        const int y0 = 60 + (fila - 1) * f->AltoCelda;
        // The box starts where a block of box, captions and spaces is centred in the cell.
        const int caja = f->AltoThumb;
        const int bloque = caja + 4 + 2 * int(f->picThumbnails.TextHeight(QStringLiteral("A")) / 15);
        const int y = y0 + (f->AltoCelda - bloque) / 2 + caja / 2;
        return QColor(img.pixel(x, y));
    }
    // How many pixels of the colour lie in the band of the cell's name caption (linea 1: the
    // size caption below it).
    int countInNameBand(int fila, int columna, QColor colour, int linea = 0) const
    {
        const QImage img = f->picThumbnails.Image();
        const int tA = int(f->picThumbnails.TextHeight(QStringLiteral("A")) / 15);
        const int bloque = f->AltoThumb + 4 + 2 * tA;
        const int y0 = 60 + (fila - 1) * f->AltoCelda + (f->AltoCelda - bloque) / 2 + f->AltoThumb + 3 +
                       linea * (tA + 1);
        const int x0 = (columna - 1) * f->AnchoCelda;
        int n = 0;
        for (int y = y0; y < y0 + tA + 2 && y < img.height(); ++y)
            for (int x = x0; x < x0 + f->AnchoCelda; ++x)
                n += QColor(img.pixel(x, y)) == colour;
        return n;
    }

    QString dir;
};

} // namespace zt
