#pragma once
// The main window over a folder of generated pictures, opened in each of the ways the file
// commands tell apart: a single file, and a folder in the image, list-and-image and
// thumbnails views.
#include "edit/modDeshacer.h"
#include "files/FileListItems.h"
#include "tests/browse/ThumbnailsFixture.h"
#include "toolkit/Screen.h"

#include <QFile>
#include <QFileInfo>
#include <sys/stat.h>

namespace zt {

enum class Vista { Archivo, Imagen, ListaImagen, Thumbnails };

inline const char *ViewName(Vista v)
{
    switch (v) {
    case Vista::Archivo: return "single file";
    case Vista::Imagen: return "image view";
    case Vista::ListaImagen: return "list-and-image view";
    case Vista::Thumbnails: return "thumbnails view";
    }
    return "?";
}

inline constexpr Vista kAllViews[] = {Vista::Archivo, Vista::Imagen, Vista::ListaImagen, Vista::Thumbnails};

// File `indice` of `n` taken out of the folder (moved away or deleted) in a view: the file
// shown afterwards, the one now in its place or the new last (0: none), and the page.
struct RemovedCase {
    Vista vista;
    int n, indice;
    int muestra;
    int pagina;
};
inline constexpr RemovedCase kRemovedCases[] = {
        {Vista::Imagen, 3, 2, 3, 1},     {Vista::ListaImagen, 3, 3, 2, 1},   {Vista::Thumbnails, 3, 1, 2, 1},
        {Vista::Thumbnails, 13, 13, 12, 1}, // the page brought back within the new count
        {Vista::ListaImagen, 1, 1, 0, 1}, {Vista::Thumbnails, 1, 1, 0, 1},
};

class FileCommandsTest : public ThumbnailsTest {
protected:
    void SetUp() override
    {
        ThumbnailsTest::SetUp();
        otra = SandboxFolder("otra");
        ConfirmarBorrado = true;
    }

    // The folder's n pictures, and the view with picture `indice` current.
    void open(Vista v, int n, int indice)
    {
        makeFolder(n);
        if (v == Vista::Archivo) {
            expectOpen(foto(indice));
            f->mnuFileOpenFile_Click();
            ASSERT_EQ(ModoArchivo, AbiertoArchivo);
        } else if (v == Vista::Thumbnails) {
            enter(indice);
        } else {
            ModoVista = v == Vista::Imagen ? VistaImagen : VistaListaImagen;
            tk::ListItem *item = f->lisLista.ListItems().Item(indice);
            ASSERT_NE(item, nullptr);
            f->lisLista.setSelectedItem(item);
            f->lisLista_ItemClick(*item);
        }
        ASSERT_TRUE(HayImagen);
        resetDialogs();
    }
    // A fresh main window over empty folders, for the next case of a table.
    void reinicia()
    {
        ThumbnailsTest::TearDown();
        for (const QString &d : {dir, otra})
            for (const QString &n : QDir(d).entryList(QDir::Files | QDir::Hidden | QDir::System))
                QFile::remove(d + QLatin1Char('/') + n);
        FileCommandsTest::SetUp();
    }
    QString foto(int i) const { return dir + QStringLiteral("/Foto%1.png").arg(i, 2, 10, QLatin1Char('0')); }
    static QString nombreFoto(int i) { return QStringLiteral("Foto%1.png").arg(i, 2, 10, QLatin1Char('0')); }

    // The real names in the list, in order.
    QStringList nombres() const
    {
        QStringList out;
        for (int i = 1; i <= f->lisLista.ListItems().Count(); ++i)
            out << RealName(f->lisLista.ListItems()(i));
        return out;
    }
    QString seleccionado() const
    {
        const tk::ListItem *s = f->lisLista.SelectedItem();
        return s ? RealName(*s) : QString();
    }
    // The loaded item's real name, "" for none.
    QString cargado() const
    {
        const tk::ListItem *c = f->lisLista.ListItems().Item(f->ItemCargado);
        return c ? RealName(*c) : QString();
    }
    // The picture shown is that of file i (each has its own width).
    bool muestra(int i) const { return HayImagen && f->imaImagen.Picture().width() == 40 + i; }

    static QByteArray leer(const QString &p)
    {
        QFile file(p);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    static void soloLectura(const QString &p) { ASSERT_EQ(::chmod(QFile::encodeName(p).constData(), 0444), 0); }
    // After the file of `c` left the folder: the list refilled and the next file shown.
    void checkAfterRemoval(const RemovedCase &c)
    {
        EXPECT_EQ(f->lisLista.ListItems().Count(), c.n - 1);
        if (c.muestra) {
            EXPECT_EQ(seleccionado(), nombreFoto(c.muestra));
            EXPECT_EQ(cargado(), nombreFoto(c.muestra));
            EXPECT_TRUE(muestra(c.muestra));
            EXPECT_EQ(CuentaDeshacer, 1); // a fresh stack from the list click
            EXPECT_EQ(Modificado, 0);
        } else {
            EXPECT_EQ(f->lisLista.SelectedItem(), nullptr);
            EXPECT_EQ(f->ItemCargado, 0);
            EXPECT_FALSE(HayImagen);
            EXPECT_FALSE(f->imaImagen.Visible());
        }
        if (c.vista == Vista::Thumbnails) {
            EXPECT_EQ(IndiceActual, c.muestra ? FindItemByName(f->lisLista, nombreFoto(c.muestra)) : 0);
            EXPECT_EQ(PaginaActual, c.pagina);
        }
        EXPECT_EQ(tk::Screen::MousePointer(), tk::vbDefault);
    }
    // An edit on the shown image, as the Image commands record it.
    void edita()
    {
        f->imaImagen.Mirror();
        AnadeDeshacer(f->imaImagen, QStringLiteral("Mirror"));
    }

    QString otra;
};

} // namespace zt
