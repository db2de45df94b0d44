// File > Copy To and File > Move To from every view, driven through the main window's
// handlers with the scripted dialogs, on pictures written into the sandbox.
#include "tests/files/FileCommandsFixture.h"

#include "platform/FileTransfer.h"
#include "toolkit/CommonDialog.h"
#include "toolkit/Screen.h"

#include <cerrno>

namespace zt {
namespace {

// Styles are compared for exact equality, so both the buttons and the icon of a box have to match.
const int kWarningStyle = tk::vbOKOnly + tk::vbExclamation;
const int kQuestionStyle = tk::vbYesNo + tk::vbExclamation;
const QString kExtension = QStringLiteral("The file extension is different. Do you want to continue?");

// Every test follows the same order: put the pictures in place, queue the dialog answers with the
// expect calls, and only then run the command, because the handler asks for its answers while it
// runs. The checks afterwards read the recorded dialogs, the disk and the program's global state.
class CopiarMover : public FileCommandsTest {
protected:
    // The faults are set through a free function and outlive the test object. Clearing them here,
    // rather than at the end of the test that sets them, also covers a test left early by a failed
    // ASSERT; otherwise the next move would still meet EXDEV.
    void TearDown() override
    {
        plat::setFileTransferFaults({});
        FileCommandsTest::TearDown();
    }
    void copia() { f->mnuFileCopyTo_Click(); }
    void mueve() { f->mnuFileMoveTo_Click(); }
    // Finds the first Save dialog recorded, passing over message boxes, and gives null when none
    // was shown, so callers assert on it before reading it. The pointer leads into the recorded
    // list, so use it before the list is reset or grows.
    const AskedDialog *dialogo() const
    {
        for (const AskedDialog &d : askedDialogs())
            if (d.kind == AskedDialog::Save)
                return &d;
        return nullptr;
    }
};

TEST_F(CopiarMover, CopyFromEveryViewKeepsTheSourceAndItsPlace)
{
    for (Vista v : kAllViews) {
        SCOPED_TRACE(ViewName(v));
        open(v, 3, 2);
        const QString destino = otra + QStringLiteral("/copia.png");
        // The views share one destination name. A copy left by the previous view could make the
        // comparison below pass without a new copy having been made.
        QFile::remove(destino);
        // Set beforehand so that finding it false afterwards proves the copy dropped the
        // selection.
        HaySeleccion = true;
        // Copying must not add an undo state, so the count is taken before the command and
        // compared after it.
        const int32_t estados = CuentaDeshacer;
        expectSave(destino);
        copia();
        const AskedDialog *d = dialogo();
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->title, QStringLiteral("Copy To"));
        EXPECT_EQ(d->fileName, foto(2));
        EXPECT_EQ(d->filter, QStringLiteral("All files (*.*)|*.*|"));
        EXPECT_EQ(d->filterIndex, 1);
        EXPECT_EQ(d->flags, tk::cdlOFNOverwritePrompt | tk::cdlOFNHideReadOnly);
        EXPECT_EQ(askedDialogs().size(), 1u);
        EXPECT_EQ(leer(destino), leer(foto(2)));
        EXPECT_TRUE(QFileInfo::exists(foto(2)));
        EXPECT_FALSE(HaySeleccion);
        EXPECT_TRUE(muestra(2));
        EXPECT_EQ(CuentaDeshacer, estados);
        EXPECT_EQ(tk::Screen::MousePointer(), tk::vbDefault);
        // The list row is checked only in the views other than the single-file one.
        if (v != Vista::Archivo) {
            EXPECT_EQ(seleccionado(), nombreFoto(2));
            EXPECT_EQ(cargado(), nombreFoto(2));
        }
        if (v == Vista::Thumbnails) {
            EXPECT_EQ(IndiceActual, 2);
            EXPECT_EQ(PaginaActual, 1);
        }
        reinicia();
    }
}

// Save As runs last, after Copy and Move have each given the accept button a label, so the empty
// label also shows that neither of theirs stays behind. All three dialogs are cancelled, so no
// file is written.
TEST_F(CopiarMover, TheDialogsButtonNamesTheCommandAndSaveAsKeepsItsOwn)
{
    open(Vista::ListaImagen, 2, 1);
    expectCancel();
    copia();
    expectCancel();
    mueve();
    edita();
    expectCancel();
    f->mnuFileSaveAs_Click();
    ASSERT_EQ(askedDialogs().size(), 3u);
    EXPECT_EQ(askedDialogs()[0].acceptLabel, QStringLiteral("&Copy"));
    EXPECT_EQ(askedDialogs()[1].acceptLabel, QStringLiteral("&Move"));
    EXPECT_EQ(askedDialogs()[2].acceptLabel, QString());
}

TEST_F(CopiarMover, CopyKeepsTheFileModeAndTime)
{
    open(Vista::Archivo, 1, 1);
    // Mode 0640 and a date in 2003 are unlikely for a newly created file, so equal values at the
    // destination mean they were carried over from the source.
    ASSERT_EQ(::chmod(QFile::encodeName(foto(1)).constData(), 0640), 0);
    const QDateTime antes = QDateTime(QDate(2003, 4, 5), QTime(6, 7, 8));
    QFile file(foto(1));
    // QFile can set a file time only while the file is open, and it is closed again before the
    // copy reads it.
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(antes, QFileDevice::FileModificationTime));
    file.close();
    const QString destino = otra + QStringLiteral("/c.png");
    expectSave(destino);
    copia();
    EXPECT_EQ(QFileInfo(destino).lastModified(), antes);
    EXPECT_EQ(QFileInfo(destino).permissions(), QFileInfo(foto(1)).permissions());
}

TEST_F(CopiarMover, CopyIntoTheOpenFolderFindsTheSourceOnItsNewPage)
{
    struct TableCase {
        const char *nombre;
        int indice; // the source's place in the refilled list
    };
    // A copy sorted after the source leaves it at 13; one sorted before moves it to 14.
    for (const TableCase c : {TableCase{"Zcopia.png", 13}, TableCase{"Acopia.png", 14}}) {
        SCOPED_TRACE(c.nombre);
        // Thirteen pictures with the last one selected. Zcopia.png sorts after Foto13.png and
        // leaves it at 13, while Acopia.png sorts before Foto01.png and pushes every picture down
        // one, to 14. Both places are on page 2, so the index and the name are checked as well as
        // the page: a handler that kept the old index would pass the first case and fail the
        // second.
        open(Vista::Thumbnails, 13, 13);
        ASSERT_EQ(PaginaActual, 2);
        expectSave(dir + QLatin1Char('/') + QLatin1String(c.nombre));
        copia();
        EXPECT_EQ(f->lisLista.ListItems().Count(), 14);
        EXPECT_TRUE(nombres().contains(QLatin1String(c.nombre)));
        EXPECT_EQ(IndiceActual, c.indice);
        EXPECT_EQ(PaginaActual, 2);
        EXPECT_EQ(seleccionado(), nombreFoto(13));
        EXPECT_EQ(f->ItemCargado, c.indice);
        reinicia();
    }
}

TEST_F(CopiarMover, ExtensionChangeIsAskedButJpgAndJpegAreOne)
{
    open(Vista::Imagen, 1, 1);
    const QString jpg = WritePicture(dir, QStringLiteral("photo.JPG"), 8, 6, "JPG");
    // The picture was written after the folder was opened, so the list has to be refilled before
    // its row can be found and selected.
    f->LlenaLista();
    f->lisLista.setSelectedItem(f->lisLista.ListItems().Item(FindItemByName(f->lisLista, QStringLiteral("photo.JPG"))));
    resetDialogs();

    // No message answer is queued here: JPG to jpeg differs in case and spelling yet counts as the
    // same extension. The jpe name below does not, and brings up the question.
    expectSave(otra + QStringLiteral("/photo.jpeg"));
    copia();
    EXPECT_TRUE(QFileInfo::exists(otra + QStringLiteral("/photo.jpeg")));

    expectSave(otra + QStringLiteral("/photo.jpe"));
    expectMsgBox(kExtension, tk::vbNo);
    copia();
    ASSERT_NE(lastAsked(), nullptr);
    EXPECT_EQ(lastAsked()->style, kQuestionStyle);
    EXPECT_EQ(lastAsked()->title, QStringLiteral("Copy To"));
    // Answering No must stop before anything is written; the same destination is then tried again
    // with Yes.
    EXPECT_FALSE(QFileInfo::exists(otra + QStringLiteral("/photo.jpe")));

    expectSave(otra + QStringLiteral("/photo.jpe"));
    expectMsgBox(kExtension, tk::vbYes);
    copia();
    EXPECT_TRUE(QFileInfo::exists(otra + QStringLiteral("/photo.jpe")));
    EXPECT_TRUE(QFileInfo::exists(jpg));
}

TEST_F(CopiarMover, AnAliasOfTheSourceChangesNothingAndSaysSo)
{
    open(Vista::ListaImagen, 2, 1);
    const QByteArray antes = leer(foto(1));
    const QString enlace = otra + QStringLiteral("/enlace.png");
    ASSERT_TRUE(QFile::link(foto(1), enlace));
    // A hard link has a path of its own that resolves to nothing else, so comparing cleaned or
    // canonical paths would miss it. Only the identity of the file on disk shows that it is the
    // source.
    const QString duro = otra + QStringLiteral("/duro.png");
    ASSERT_EQ(::link(QFile::encodeName(foto(1)).constData(), QFile::encodeName(duro).constData()), 0);
    const QString alias[] = {foto(1), dir + QStringLiteral("/./Foto01.png"), otra + QStringLiteral("/../fotos/Foto01.png"),
                             enlace, duro};
    for (bool mover : {false, true}) {
        for (const QString &a : alias) {
            SCOPED_TRACE(a.toStdString());
            expectSave(a);
            expectMsgBox(QString::fromLatin1(mover ? "Can't move file" : "Can't copy file") +
                                 QStringLiteral(". Source and destination are the same file"),
                         tk::vbOK);
            mover ? mueve() : copia();
            EXPECT_EQ(lastAsked()->style, kWarningStyle);
            EXPECT_EQ(lastAsked()->title, QString::fromLatin1(mover ? "Move To" : "Copy To"));
            // Copying a file onto itself could empty it, and a move could delete the only copy, so
            // the bytes are compared after each alias. The next line makes sure the symbolic link
            // was not replaced by a regular file.
            EXPECT_EQ(leer(foto(1)), antes);
            EXPECT_TRUE(QFileInfo(enlace).isSymLink());
            EXPECT_EQ(f->ItemCargado, 1);
        }
    }
    EXPECT_EQ(nombres(), (QStringList{nombreFoto(1), nombreFoto(2)}));
}

// Foto01.png and foto01.png are two files here, so the copy goes through with no message and the
// list grows from one row to two. The test needs a sandbox on a case-sensitive file system;
// elsewhere the new name would be an alias of the source.
TEST_F(CopiarMover, ACaseVariantIsAnotherFileOnACaseSensitiveDisk)
{
    open(Vista::Imagen, 1, 1);
    expectSave(dir + QStringLiteral("/foto01.png"));
    copia();
    EXPECT_EQ(askedDialogs().size(), 1u);
    EXPECT_EQ(leer(dir + QStringLiteral("/foto01.png")), leer(foto(1)));
    EXPECT_EQ(f->lisLista.ListItems().Count(), 2);
    EXPECT_EQ(seleccionado(), nombreFoto(1));
}

// Root may write to a file whatever its permission bits say, so the refusal cannot depend on a
// failed write. It has to come from looking at the destination's mode first.
TEST_F(CopiarMover, ReadOnlyDestinationIsRefusedEvenForRoot)
{
    open(Vista::ListaImagen, 2, 2);
    const QString destino = WriteText(otra, QStringLiteral("ro.png"), "keep me");
    soloLectura(destino);
    // A file that appeared in the folder meanwhile: the copy's refill still runs.
    WritePicture(dir, QStringLiteral("Foto00.png"));
    expectSave(destino);
    expectMsgBox(QStringLiteral("Can't copy file. Destination file is as marked as read-only"), tk::vbOK);
    copia();
    EXPECT_EQ(lastAsked()->title, QStringLiteral("Copy To"));
    EXPECT_EQ(leer(destino), "keep me");
    EXPECT_EQ(f->lisLista.ListItems().Count(), 3);
    EXPECT_EQ(seleccionado(), nombreFoto(2));
    // Foto00.png sorts first, so the refill moves the source from row 2 to row 3. The move below
    // is refused without changing that row.
    EXPECT_EQ(f->ItemCargado, 3);
    EXPECT_EQ(tk::Screen::MousePointer(), tk::vbDefault);

    expectSave(destino);
    expectMsgBox(QStringLiteral("Can't move file. Destination file is as marked as read-only"), tk::vbOK);
    mueve();
    EXPECT_EQ(leer(destino), "keep me");
    EXPECT_TRUE(QFileInfo::exists(foto(2)));
    EXPECT_EQ(f->ItemCargado, 3); // nothing refreshed
    EXPECT_TRUE(muestra(2));
    EXPECT_EQ(tk::Screen::MousePointer(), tk::vbDefault);
}

TEST_F(CopiarMover, MissingSourceCancelAndNothingToActOn)
{
    open(Vista::Imagen, 2, 1);
    HaySeleccion = true;
    expectCancel();
    copia();
    EXPECT_TRUE(HaySeleccion); // a cancelled dialog changes nothing
    EXPECT_TRUE(QDir(otra).isEmpty());

    // The file disappears from disk while its row stays selected, so the dialog still opens and
    // the failure comes only once a destination has been chosen.
    QFile::remove(foto(1));
    for (bool mover : {false, true}) {
        expectSave(otra + QStringLiteral("/x.png"));
        expectMsgBox(QString::fromLatin1(mover ? "Can't move file" : "Can't copy file"), tk::vbOK);
        mover ? mueve() : copia();
        EXPECT_EQ(lastAsked()->style, kWarningStyle);
    }
    EXPECT_FALSE(HaySeleccion);

    // Two ways of having nothing to act on: a folder without a selected row, then nothing open at
    // all. Both commands must return before showing a dialog, and the records are cleared first so
    // that the final check counts only these four calls.
    f->lisLista.setSelectedItem(nullptr);
    resetDialogs();
    copia();
    mueve();
    ModoArchivo = AbiertoNada;
    copia();
    mueve();
    EXPECT_TRUE(askedDialogs().empty());
}

TEST_F(CopiarMover, UnsavedEditsAreOfferedFirstAndCancelStops)
{
    open(Vista::Archivo, 1, 1);
    edita();
    expectMsgBox(QStringLiteral("'Foto01.png' has changed. Do you want to save changes?"), tk::vbCancel);
    copia();
    // Only the prompt was shown: Cancel ends the command before the Save dialog, and the picture
    // stays marked as modified.
    EXPECT_EQ(askedDialogs().size(), 1u);
    EXPECT_EQ(Modificado, 1);

    expectMsgBox(QStringLiteral("'Foto01.png' has changed. Do you want to save changes?"), tk::vbYes);
    expectSave(otra + QStringLiteral("/editada.png"));
    copia();
    // The edits were written first, so the copy holds them.
    EXPECT_EQ(Modificado, 0);
    EXPECT_EQ(leer(otra + QStringLiteral("/editada.png")), leer(foto(1)));
}

// A format saved through Save As gets a new name at the prompt: that file, holding the
// edits, is what is copied or moved, not the unedited original.
TEST_F(CopiarMover, TheSourceIsTheFileThePromptSavedTo)
{
    for (bool mover : {false, true}) {
        SCOPED_TRACE(mover ? "Move To" : "Copy To");
        makeFolder(1);
        QImage icono(16, 16, QImage::Format_ARGB32);
        icono.fill(qRgb(10, 200, 30));
        const QString original = dir + QStringLiteral("/a.ico");
        ASSERT_TRUE(icono.save(original, "ICO"));
        const QByteArray antes = leer(original);
        expectOpen(original);
        f->mnuFileOpenFile_Click();
        ASSERT_TRUE(HayImagen);
        edita();
        resetDialogs();

        const QString guardado = dir + QStringLiteral("/a.png");
        const QString destino = otra + QStringLiteral("/b.png");
        // Answers are queued in the order the command asks: save the changes, name the file for
        // the edited icon, then choose the destination. The third dialog must therefore propose
        // a.png, not a.ico.
        expectMsgBox(QStringLiteral("'a.ico' has changed. Do you want to save changes?"), tk::vbYes);
        expectSave(guardado);
        expectSave(destino);
        mover ? mueve() : copia();

        ASSERT_EQ(askedDialogs().size(), 3u);
        EXPECT_EQ(askedDialogs()[2].fileName, guardado);
        EXPECT_EQ(leer(original), antes);
        // The file just saved is the source, so a move takes it away and a copy leaves it. The
        // icon itself stays untouched in both passes.
        EXPECT_EQ(QFileInfo::exists(guardado), !mover);
        ASSERT_TRUE(QFileInfo::exists(destino));
        QImage copiado(destino);
        EXPECT_EQ(copiado.convertToFormat(QImage::Format_ARGB32), f->imaImagen.Picture());
        // After a move the open file is the destination; after a copy it is still the one saved at
        // the prompt.
        EXPECT_EQ(ArchivoActual, mover ? destino : guardado);
        EXPECT_EQ(Modificado, 0);
        reinicia();
    }
}

TEST_F(CopiarMover, MoveOfASingleFileKeepsItOpenUnderItsNewName)
{
    open(Vista::Archivo, 1, 1);
    edita();
    // With No, the file is moved as it stands on disk, while the edited picture stays open under
    // the new name.
    expectMsgBox(QStringLiteral("'Foto01.png' has changed. Do you want to save changes?"), tk::vbNo);
    const QString destino = otra + QStringLiteral("/movida.png");
    expectSave(destino);
    mueve();
    EXPECT_FALSE(QFileInfo::exists(foto(1)));
    EXPECT_TRUE(QFileInfo::exists(destino));
    EXPECT_EQ(ArchivoActual, destino);
    EXPECT_EQ(ModoArchivo, AbiertoArchivo);
    EXPECT_TRUE(HayImagen);
    EXPECT_EQ(CuentaDeshacer, 2); // the edit is still there to undo
    EXPECT_EQ(tk::Screen::MousePointer(), tk::vbDefault);
}

TEST_F(CopiarMover, MoveInAFolderShowsTheFileNowInItsPlace)
{
    // Each case gives a view, the number of pictures and the index of the one moved away. An edit
    // is left pending so that the prompt, answered No, comes before the move in every view.
    for (const RemovedCase &c : kRemovedCases) {
        SCOPED_TRACE(std::string(ViewName(c.vista)) + " " + std::to_string(c.n) + "/" + std::to_string(c.indice));
        open(c.vista, c.n, c.indice);
        edita();
        const QString destino = otra + QLatin1Char('/') + nombreFoto(c.indice);
        expectMsgBox(QStringLiteral("'%1' has changed. Do you want to save changes?").arg(nombreFoto(c.indice)),
                     tk::vbNo);
        expectSave(destino);
        mueve();
        EXPECT_TRUE(QFileInfo::exists(destino));
        EXPECT_FALSE(QFileInfo::exists(foto(c.indice)));
        checkAfterRemoval(c);
        reinicia();
    }
}

TEST_F(CopiarMover, MoveToAnotherFileSystemReplacesOnlyOnceTheSourceIsGone)
{
    open(Vista::Imagen, 2, 1);
    const QByteArray origen = leer(foto(1));
    const QString destino = WriteText(otra, QStringLiteral("d.png"), "old destination");
    // The source cannot be removed after the copy: the move fails and nothing is lost.
    plat::setFileTransferFaults({EXDEV, EACCES, false});
    expectSave(destino);
    expectMsgBox(QStringLiteral("Can't move file"), tk::vbOK);
    mueve();
    EXPECT_EQ(leer(foto(1)), origen);
    EXPECT_EQ(leer(destino), "old destination");
    // Hidden files are listed too, so a temporary copy left behind by the failed move would show
    // up.
    EXPECT_EQ(QDir(otra).entryList(QDir::Files | QDir::Hidden), QStringList{"d.png"});
    EXPECT_EQ(f->ItemCargado, 1);

    // The same move with a removal that succeeds: now the old destination is replaced, the source
    // is gone and the remaining picture is shown.
    plat::setFileTransferFaults({EXDEV, 0, false});
    expectSave(destino);
    mueve();
    EXPECT_FALSE(QFileInfo::exists(foto(1)));
    EXPECT_EQ(leer(destino), origen);
    EXPECT_EQ(QDir(otra).entryList(QDir::Files | QDir::Hidden), QStringList{"d.png"});
    EXPECT_EQ(nombres(), QStringList{nombreFoto(2)});
    EXPECT_TRUE(muestra(2));
}

} // namespace
} // namespace zt
