// File > Delete from every view: the file goes to the sandbox's trash with its .trashinfo,
// and the window shows what now stands in its place. GIO keeps the trash folder it first
// saw for the life of the process, so each test runs in a process of its own.
#include "tests/files/FileCommandsFixture.h"

#include "tests/support/FreshProcess.h"
#include "toolkit/Screen.h"

#include <QTest>
#include <QUrl>

namespace zt {
namespace {

class Borrar : public FileCommandsTest {
protected:
    QString trash() const { return currentSandbox().dataHome() + QStringLiteral("/Trash"); }
    QString pregunta(int i) const
    {
        return QStringLiteral("Are you sure you want to move '%1' to the trash?").arg(nombreFoto(i));
    }
    // File i is in the trash, with its .trashinfo naming where it was.
    void inTrash(int i)
    {
        EXPECT_FALSE(QFileInfo::exists(foto(i)));
        EXPECT_TRUE(QFileInfo::exists(trash() + QStringLiteral("/files/") + nombreFoto(i)));
        const QByteArray info = leer(trash() + QStringLiteral("/info/") + nombreFoto(i) + QStringLiteral(".trashinfo"));
        EXPECT_TRUE(info.contains("Path=" + QUrl::toPercentEncoding(foto(i), "/") + "\n")) << info.constData();
    }
};

TEST_F(Borrar, DeleteAsksThenTrashesAndShowsTheNextFile)
{
    if (RunInFreshProcess())
        return;
    for (const RemovedCase &c : kRemovedCases) {
        SCOPED_TRACE(std::string(ViewName(c.vista)) + " " + std::to_string(c.n) + "/" + std::to_string(c.indice));
        open(c.vista, c.n, c.indice);
        edita(); // given up with the file: no save-changes prompt
        HaySeleccion = true;
        expectMsgBox(pregunta(c.indice), tk::vbYes);
        f->mnuFileDelete_Click();
        ASSERT_EQ(askedDialogs().size(), 1u);
        EXPECT_EQ(askedDialogs()[0].style, tk::vbYesNo + tk::vbExclamation + tk::vbDefaultButton1);
        EXPECT_EQ(askedDialogs()[0].title, QStringLiteral("Delete"));
        inTrash(c.indice);
        EXPECT_FALSE(HaySeleccion);
        checkAfterRemoval(c);
        QDir(trash()).removeRecursively();
        reinicia();
    }
}

TEST_F(Borrar, DeleteOfASingleFileClosesItWithoutAskingToSave)
{
    if (RunInFreshProcess())
        return;
    open(Vista::Archivo, 2, 1);
    edita();
    ConfirmarBorrado = false;
    f->mnuFileDelete_Click();
    EXPECT_TRUE(askedDialogs().empty());
    inTrash(1);
    EXPECT_EQ(ModoArchivo, AbiertoNada);
    EXPECT_TRUE(ArchivoActual.isEmpty());
    EXPECT_FALSE(HayImagen);
    EXPECT_EQ(Modificado, 0);
    EXPECT_TRUE(QFileInfo::exists(foto(2)));
}

TEST_F(Borrar, NoKeepsEverything)
{
    if (RunInFreshProcess())
        return;
    open(Vista::ListaImagen, 2, 1);
    edita();
    expectMsgBox(pregunta(1), tk::vbNo);
    f->mnuFileDelete_Click();
    EXPECT_TRUE(QFileInfo::exists(foto(1)));
    EXPECT_FALSE(QFileInfo::exists(trash() + QStringLiteral("/files")));
    EXPECT_EQ(f->ItemCargado, 1);
    EXPECT_EQ(Modificado, 1);
    EXPECT_TRUE(HayImagen);
}

TEST_F(Borrar, ATrashThatCannotTakeTheFileDeletesNothing)
{
    if (RunInFreshProcess())
        return;
    open(Vista::Imagen, 2, 1);
    WriteText(currentSandbox().dataHome(), QStringLiteral("Trash"), "not a folder");
    ConfirmarBorrado = false;
    expectMsgBox(QStringLiteral("Can't delete file"), tk::vbOK);
    f->mnuFileDelete_Click();
    EXPECT_EQ(lastAsked()->style, tk::vbOKOnly + tk::vbExclamation);
    EXPECT_EQ(lastAsked()->title, QStringLiteral("Delete"));
    EXPECT_TRUE(QFileInfo::exists(foto(1)));
    EXPECT_EQ(nombres(), (QStringList{nombreFoto(1), nombreFoto(2)}));
    EXPECT_EQ(f->ItemCargado, 1);
    EXPECT_TRUE(HayImagen);
    EXPECT_EQ(tk::Screen::MousePointer(), tk::vbDefault);
}

TEST_F(Borrar, TheDeleteKeyAndThePopUpRunIt)
{
    if (RunInFreshProcess())
        return;
    open(Vista::ListaImagen, 3, 1);
    ConfirmarBorrado = false;
    QTest::keyClick(f->lisLista.widget(), Qt::Key_Delete);
    inTrash(1);
    EXPECT_EQ(seleccionado(), nombreFoto(2));
    f->mnuListDelete_Click();
    inTrash(2);
    EXPECT_EQ(nombres(), QStringList{nombreFoto(3)});

    // Nothing to act on: nothing asked, nothing trashed.
    f->lisLista.setSelectedItem(nullptr);
    ConfirmarBorrado = true;
    f->mnuFileDelete_Click();
    ModoArchivo = AbiertoNada;
    f->mnuFileDelete_Click();
    EXPECT_TRUE(askedDialogs().empty());
    EXPECT_TRUE(QFileInfo::exists(foto(3)));
}

} // namespace
} // namespace zt
