// File > Rename from every view: the one-line text dialog, the list's in-place edit, and
// the rename checks with their messages.
#include "tests/files/FileCommandsFixture.h"

#include "files/frmTexto.h"
#include "files/modRenombrar.h"
#include "toolkit/Screen.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

namespace zt {
namespace {

// Checks renaming along its two routes: the modal FrmTexto dialog, and the list's label edit,
// which ends in lisLista_AfterLabelEdit. Each test opens a folder through the fixture, queues the
// dialogs it expects, runs a handler, and then compares the disk with the list item, LoadedPath
// and the globals. These must agree after a rename, because a later save takes its path from them.
// The label handler reports through its cancel argument: nonzero puts the old label back, 0
// accepts the new one.
const QString kInvalidNames =
        QStringLiteral("The file name can't include any of the following characters: \\ / : * ? \" < > |");

class Renombrar : public FileCommandsTest {
protected:
    // The Rename dialog, checked as it opens and answered with `nombre` and OK.
    void expectDialog(const QString &propuesto, const QString &nombre)
    {
        // The two strings are captured by value because the lambda runs later, when the dialog
        // opens, and by then this function has returned and its parameters are gone.
        expectModal<FrmTexto>([propuesto, nombre](FrmTexto &d) {
            EXPECT_EQ(d.Caption(), QStringLiteral("Rename"));
            EXPECT_EQ(d.lblTexto.Caption(), QStringLiteral("&New name:"));
            EXPECT_EQ(d.txtTexto.Text(), propuesto);
            d.txtTexto.setText(nombre);
            d.cmdAceptar_Click();
        });
    }
};

// Runs one rename of the second of three pictures in each view that uses the dialog. The picture
// is edited first, so Modificado being 1 afterwards shows that the rename neither saved nor
// dropped the edit.
TEST_F(Renombrar, TheDialogRenamesInEveryViewButListAndImage)
{
    for (Vista v : {Vista::Archivo, Vista::Imagen, Vista::Thumbnails}) {
        SCOPED_TRACE(ViewName(v));
        open(v, 3, 2);
        edita();
        HaySeleccion = true;
        expectDialog(nombreFoto(2), QStringLiteral("Nueva.png"));
        f->mnuFileRename_Click();
        EXPECT_TRUE(unmetExpectations().isEmpty());
        const QString nueva = dir + QStringLiteral("/Nueva.png");
        EXPECT_TRUE(QFileInfo::exists(nueva));
        EXPECT_FALSE(QFileInfo::exists(foto(2)));
        EXPECT_FALSE(HaySeleccion);
        // The shown image and its edits stay; a later Save writes under the new name.
        EXPECT_EQ(Modificado, 1);
        // LoadedPath must follow the rename in both modes: for a single file it goes with
        // ArchivoActual, and for a folder with the item's new name.
        EXPECT_EQ(f->LoadedPath(), nueva);
        if (v == Vista::Archivo) {
            EXPECT_EQ(ArchivoActual, nueva);
        } else {
            // The list is not refilled: the item keeps its place under its new name.
            EXPECT_EQ(nombres(), (QStringList{nombreFoto(1), QStringLiteral("Nueva.png"), nombreFoto(3)}));
            EXPECT_EQ(f->lisLista.ListItems()(2).Text(), QStringLiteral("Nueva.png"));
            EXPECT_EQ(f->ItemCargado, 2);
        }
        if (v == Vista::Thumbnails) {
            EXPECT_EQ(IndiceActual, 2);
        }
        // Empties the folder as well as renewing the window. Without it Nueva.png from this pass
        // would still be there, and the next view's rename would meet an existing file.
        reinicia();
    }
}

TEST_F(Renombrar, CancelChangesNothing)
{
    open(Vista::Imagen, 2, 1);
    expectModal<FrmTexto>([](FrmTexto &d) { d.cmdCancelar_Click(); });
    f->mnuFileRename_Click();
    EXPECT_TRUE(QFileInfo::exists(foto(1)));
    EXPECT_EQ(nombres(), (QStringList{nombreFoto(1), nombreFoto(2)}));
    // Closed by the close box: cancelled as well.
    expectModal<FrmTexto>([](FrmTexto &d) { d.UnloadForm(tk::vbFormControlMenu); });
    f->mnuFileRename_Click();
    // Both ways out of the dialog count as a cancel, and neither touches the disk or the list.
    EXPECT_TRUE(Cancelado);
    EXPECT_TRUE(QFileInfo::exists(foto(1)));
}

TEST_F(Renombrar, TheProposedNameIsTheShownOneAndAcceptingItGivesItsCase)
{
    makeFolder(1);
    WritePicture(dir, QStringLiteral("IMG1.JPG"), 8, 6, "JPG");
    openFolder();
    ModoVista = VistaImagen;
    // The item is looked up by its real name, because its position depends on how the list sorts
    // it beside Foto01.png.
    tk::ListItem *item = f->lisLista.ListItems().Item(FindItemByName(f->lisLista, QStringLiteral("IMG1.JPG")));
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->Text(), QStringLiteral("Img1.jpg"));
    f->lisLista.setSelectedItem(item);
    f->lisLista_ItemClick(*item);
    resetDialogs();
    // The dialog proposes the display name, Img1.jpg, while the disk has IMG1.JPG. Accepting the
    // proposal unchanged is therefore still a rename, one of case alone.
    expectDialog(QStringLiteral("Img1.jpg"), QStringLiteral("Img1.jpg"));
    f->mnuFileRename_Click();
    // The one dialog counted is the rename dialog itself.
    EXPECT_TRUE(askedDialogs().size() == 1); // case only: no "File already exists"
    EXPECT_TRUE(QFileInfo::exists(dir + QStringLiteral("/Img1.jpg")));
    EXPECT_FALSE(QDir(dir).entryList().contains(QStringLiteral("IMG1.JPG")));
    EXPECT_EQ(seleccionado(), QStringLiteral("Img1.jpg"));
}

TEST_F(Renombrar, F6StartsTheInPlaceEditInTheListAndImageView)
{
    open(Vista::ListaImagen, 2, 1);
    f->Show();
    // The key goes to the list's own widget, so the shortcut is tested together with the edit it
    // starts.
    QTest::keyClick(f->lisLista.widget(), Qt::Key_F6);
    QLineEdit *ed = f->lisLista.labelEditor();
    ASSERT_NE(ed, nullptr);
    EXPECT_EQ(ed->text(), nombreFoto(1));
    ed->setText(QStringLiteral("Otra.png"));
    QTest::keyClick(ed, Qt::Key_Return);
    QApplication::processEvents(); // the editor commits from a queued call
    EXPECT_TRUE(QFileInfo::exists(dir + QStringLiteral("/Otra.png")));
    EXPECT_FALSE(QFileInfo::exists(foto(1)));
    EXPECT_EQ(f->lisLista.ListItems()(1).Text(), QStringLiteral("Otra.png"));
    EXPECT_EQ(seleccionado(), QStringLiteral("Otra.png"));
    EXPECT_EQ(f->LoadedPath(), dir + QStringLiteral("/Otra.png"));
    EXPECT_TRUE(askedDialogs().empty());
}

TEST_F(Renombrar, InPlaceEditRefusalsKeepTheOldLabel)
{
    open(Vista::ListaImagen, 2, 1);
    // A second file whose name differs from Foto01.png only in case, which needs a case-sensitive
    // file system. Its content, "text", is checked after each refusal to show that it was not
    // overwritten.
    WriteText(dir, QStringLiteral("foto01.png"));
    struct TableCase {
        const char *nombre;
        const char *mensaje; // nullptr: refused silently
        const char *titulo;
    };
    // Each row is a name the handler must refuse, with the message and title it gives. The word
    // "names" selects kInvalidNames, and the row about the extension is refused by answering No
    // where the others have just an OK.
    const TableCase casos[] = {
            {"   ", nullptr, nullptr},
            {"a:b.png", "names", "Zindora"},
            {"..", "names", "Zindora"},
            {"Foto02.png", "File already exists", "Rename"},
            {"foto01.png", "File already exists", "Rename"}, // another file differs only in case
            {"a.jpg", "The file extension is different. Do you want to continue?", "Rename"},
    };
    for (const TableCase &c : casos) {
        SCOPED_TRACE(c.nombre);
        if (c.mensaje)
            expectMsgBox(QLatin1String(c.mensaje) == QLatin1String("names") ? kInvalidNames
                                                                           : QString::fromLatin1(c.mensaje),
                         QLatin1String(c.mensaje).startsWith(QLatin1String("The file ext")) ? tk::vbNo : tk::vbOK);
        // Starts at 0, so a nonzero value afterwards can come only from the handler.
        int cancel = 0;
        QString nombre = QString::fromLatin1(c.nombre);
        f->lisLista_AfterLabelEdit(cancel, nombre);
        EXPECT_NE(cancel, 0);
        EXPECT_TRUE(unmetExpectations().isEmpty());
        if (c.titulo) {
            EXPECT_EQ(lastAsked()->title, QString::fromLatin1(c.titulo));
        }
        EXPECT_TRUE(QFileInfo::exists(foto(1)));
        EXPECT_EQ(leer(dir + QStringLiteral("/foto01.png")), "text");
    }
    // The tag holds the item's real name, so after six refusals it must still be the first one.
    EXPECT_EQ(f->lisLista.ListItems()(1).Tag(), nombreFoto(1));
}

TEST_F(Renombrar, InPlaceEditKeepsBlanksAndChangesOfCase)
{
    open(Vista::ListaImagen, 2, 1);
    // Starts at 1, the opposite of the refusal test, so the handler itself has to clear it to
    // accept the name.
    int cancel = 1;
    QString nombre = QStringLiteral("foto01.png ");
    f->lisLista_AfterLabelEdit(cancel, nombre);
    EXPECT_EQ(cancel, 0);
    EXPECT_EQ(nombre, QStringLiteral("foto01.png ")); // a Linux file name may end with a blank
    EXPECT_TRUE(QFileInfo::exists(dir + QStringLiteral("/foto01.png ")));
    EXPECT_EQ(RealName(f->lisLista.ListItems()(1)), QStringLiteral("foto01.png "));

    // Only the case changes here. The target must not be taken for another existing file, and the
    // blank at the end has to survive a second rename.
    nombre = QStringLiteral("FOTO01.PNG ");
    f->lisLista_AfterLabelEdit(cancel, nombre);
    EXPECT_EQ(cancel, 0);
    EXPECT_TRUE(QFileInfo::exists(dir + QStringLiteral("/FOTO01.PNG ")));
    // Listing the whole folder shows that the old spelling is gone: two files remain, not three.
    EXPECT_EQ(QDir(dir).entryList(QDir::Files), (QStringList{"FOTO01.PNG ", nombreFoto(2)}));
    EXPECT_TRUE(askedDialogs().empty());
}

TEST_F(Renombrar, AFailedRenameOfAReadOnlyFileSaysSo)
{
    const QString d = SandboxFolder("ro");
    const QString viejo = WriteText(d, QStringLiteral("a.jpg"));
    soloLectura(viejo);
    // Too long a name for the disk makes the rename fail, whoever runs it.
    const QString nuevo = d + QLatin1Char('/') + QString(300, QLatin1Char('n')) + QStringLiteral(".jpg");
    // The new name has 304 characters, over the 255 bytes that common Linux file systems allow.
    // The length makes the rename fail, yet the message speaks of the read-only mark, because the
    // file carries it.
    expectMsgBox(QStringLiteral("Can't rename file. File is marked as read-only"), tk::vbOK);
    EXPECT_FALSE(RenombraArchivo(viejo, nuevo));
    EXPECT_EQ(lastAsked()->title, QStringLiteral("Rename"));
    EXPECT_TRUE(QFileInfo::exists(viejo));

    // A read-only file is still renamed, as file managers do.
    EXPECT_TRUE(RenombraArchivo(viejo, d + QStringLiteral("/b.jpg")));
    EXPECT_EQ(tk::Screen::MousePointer(), tk::vbDefault);
}

TEST_F(Renombrar, NothingToActOn)
{
    // Takes away one condition after another: first the selected item, then the current thumbnail,
    // then the open folder. The handlers must return without a dialog in each state, which the
    // empty list of asked dialogs confirms at the end.
    open(Vista::Imagen, 1, 1);
    f->lisLista.setSelectedItem(nullptr);
    f->mnuFileRename_Click();
    f->mnuListRename_Click();
    ModoVista = VistaThumbnails;
    IndiceActual = 0;
    f->mnuFileRename_Click();
    ModoArchivo = AbiertoNada;
    f->mnuFileRename_Click();
    EXPECT_TRUE(askedDialogs().empty());
}

} // namespace
} // namespace zt
