// File > Save, File > Save As and the save-changes prompt's saving answers, driven through
// the main window's handlers on files written in the sandbox.
#include "tests/shell/FrmMainFixture.h"

#include "browse/CargaImagen.h"
#include "edit/modDeshacer.h"
#include "files/modGuardar.h"
#include "imaging/codecs/Codecs.h"
#include "platform/AtomicFile.h"
#include "tests/imaging/EngineImages.h"
#include "tests/support/PhotoTags.h"
#include "tests/support/Sandbox.h"
#include "tests/support/SmallDisk.h"
#include "toolkit/Screen.h"

#include <QDir>
#include <QFile>
#include <QTest>
#include <sys/stat.h>

namespace zt {
namespace {

// Runs saves through the main window and checks three things after each: the bytes or picture on
// disk, the undo stack, and which path counts as the loaded file. A test writes its pictures in
// the sandbox, loads one with openFile or openFolderItem, edits it, queues the expected dialogs
// and calls a handler. A save that works sets Modificado to 0 and cuts the stack to one entry. A
// save that fails or is cancelled must leave the file, the edits and the current path alone. Much
// rests on Mirror: two mirrorings give the first picture back, so the picture in a file tells
// which saves reached it.
const int kWarningStyle = tk::vbOKOnly + tk::vbExclamation;

// Each pixel follows from its coordinates, so a test can build the expected picture again instead
// of keeping a copy. At (7, 5) red is 280 % 256 = 24, green is 300 % 256 = 44 and blue is 300 %
// 256 = 44. Red changes along a row, so a mirrored picture differs from the original, as the tests
// with an odd number of mirrorings need.
QImage Pattern(int w, int h)
{
    QImage img(w, h, QImage::Format_ARGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.setPixel(x, y, qRgb((x * 40) % 256, (y * 60) % 256, ((x + y) * 25) % 256));
    return img;
}

// A file that cannot be opened gives an empty array, the same as an empty file, so comparisons are
// made against bytes known not to be empty.
QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Converts to the format Pattern uses, since QImage comparison takes the pixel format into account
// and codecs may load in another. A failed load gives a null image, which matches no pattern.
QImage readPicture(const QString &path)
{
    const img::LoadResult r = img::LoadImageFile(path);
    return r.ok() ? r.loaded.image.convertToFormat(QImage::Format_ARGB32) : QImage();
}

// Being fatal, the assertion ends this helper but not the test that called it.
void makeReadOnly(const QString &path) { ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0444), 0); }

// Lays out two sandbox folders, one for the open pictures and one for targets elsewhere. openFile
// and openFolderItem set the mode globals as the program would and both end in showLoaded, so a
// test starts with one undo entry and no edits.
class SaveCommandTest : public FrmMainTest {
protected:
    void SetUp() override
    {
        FrmMainTest::SetUp();
        dir = currentSandbox().dir(QStringLiteral("fotos"));
        otra = currentSandbox().dir(QStringLiteral("otra"));
    }
    QString writePicture(const QString &name, const QImage &picture, const QString &folder = QString())
    {
        const QString path = (folder.isEmpty() ? dir : folder) + QLatin1Char('/') + name;
        const auto format = img::SaveFormatForExtension(SacaExtension(path));
        // The format is optional and is tested before it is dereferenced, so an extension with no
        // writer fails the expectation instead of crashing. The path is returned even then.
        EXPECT_TRUE(format && img::SaveImageFile(picture, path, *format, img::SaveOptions()));
        return path;
    }
    void showLoaded(const QString &path)
    {
        ASSERT_TRUE(CargaImagen(f->imaImagen, path));
        HayImagen = true;
        // The stack is emptied first, so that the picture just loaded becomes its first entry, the
        // state undo returns to. One edit after this makes CuentaDeshacer 2 and Modificado 1, the
        // figures the failure tests look for.
        VaciaDeshacer();
        AnadeDeshacer(f->imaImagen, QString());
    }
    void openFile(const QString &path)
    {
        ModoArchivo = AbiertoArchivo;
        ArchivoActual = path;
        showLoaded(path);
    }
    // The open folder with item `indice` loaded.
    void openFolderItem(int32_t indice)
    {
        // The folder and view are set before LlenaLista fills the list. The index counts from 1,
        // and an index past the end gives a null item, which stops the helper.
        ModoArchivo = AbiertoCarpeta;
        ModoVista = VistaListaImagen;
        CarpetaActual = dir;
        f->LlenaLista();
        tk::ListItem *item = f->lisLista.ListItems().Item(indice);
        ASSERT_NE(item, nullptr);
        f->lisLista.setSelectedItem(item);
        f->ItemCargado = indice;
        // The tag carries the real file name where the label shows another spelling. An empty tag
        // means that the label is the name.
        showLoaded(UneRuta(dir, item->Tag().isEmpty() ? item->Text() : item->Tag()));
    }
    // An edit, as the Image commands record it.
    void edit()
    {
        // The picture is changed before it is recorded, so the new stack entry holds the result of
        // the edit.
        f->imaImagen.Mirror();
        AnadeDeshacer(f->imaImagen, QStringLiteral("Mirror"));
    }
    QString selectedName() const
    {
        const tk::ListItem *s = f->lisLista.SelectedItem();
        return s ? s->Text() : QString();
    }
    QString dir, otra;
};

// A camera's photo edited, with an edit undone, and saved with File > Save keeps its camera
// tags, GPS position, colour profile and XMP, upright and at its new size, without the old
// thumbnail.
TEST_F(SaveCommandTest, SaveKeepsWhatThePhotoCarried)
{
    const QString path = writePicture(QStringLiteral("foto.jpg"), Pattern(20, 10));
    const QString thumb = writePicture(QStringLiteral("thumb.jpg"), Pattern(4, 4), otra), icc = otra + QStringLiteral("/p.icc");
    ASSERT_TRUE(WriteFileBytes(icc, RgbIccProfile()));
    ASSERT_TRUE(ExifToolWrite(path, CameraTags(thumb, icc, 6)));
    openFile(path);
    // The file was written 20 x 10 and loads as 10 x 20, so the tags make the loader turn it. The
    // save must write it already turned, and the size checks at the end use the turned size.
    ASSERT_EQ(f->imaImagen.Picture().size(), QSize(10, 20));
    edit();
    f->imaImagen.Negate();
    AnadeDeshacer(f->imaImagen, QStringLiteral("Negative"));
    // Undoing the negative leaves the mirrored picture as the current one, with a newer entry
    // above it. The save has to work from the current state and still find the tags of the file it
    // came from.
    f->mnuEditUndo_Click();
    f->mnuFileSave_Click();
    EXPECT_TRUE(askedDialogs().empty());
    ExpectCameraTagsKept(path, 10, 20);
    EXPECT_EQ(readPicture(path).size(), QSize(10, 20));
}

TEST_F(SaveCommandTest, SaveWritesTheEditsBackAndRestartsTheStack)
{
    const QString path = writePicture(QStringLiteral("a.png"), Pattern(20, 10));
    openFile(path);
    edit();
    edit();
    HaySeleccion = true;
    f->mnuFileSave_Click();
    EXPECT_TRUE(askedDialogs().empty());
    // Two mirrorings cancel out, so the first save must give the original pixels. The third
    // mirroring below makes the second save differ from them.
    EXPECT_EQ(readPicture(path), Pattern(20, 10)); // mirrored twice
    f->imaImagen.Mirror();
    AnadeDeshacer(f->imaImagen, QStringLiteral("Mirror"));
    f->mnuFileSave_Click();
    EXPECT_EQ(readPicture(path), f->imaImagen.Picture());
    EXPECT_NE(readPicture(path), Pattern(20, 10));
    EXPECT_EQ(Modificado, 0);
    // The saved picture becomes the only entry. CuentaDeshacer counts entries while PosDeshacer
    // counts from 0, so 1 and 0 together mean there is nothing to undo.
    EXPECT_EQ(CuentaDeshacer, 1);
    EXPECT_EQ(PosDeshacer, 0);
    EXPECT_FALSE(PuedeDeshacer());
    EXPECT_EQ(f->mnuEditUndo.Caption(), QStringLiteral("&Undo"));
    EXPECT_FALSE(HaySeleccion);
    EXPECT_EQ(tk::Screen::MousePointer(), tk::vbDefault);
}

TEST_F(SaveCommandTest, SaveWritesEveryFormatBackInPlace)
{
    // The flag says whether the pixels can be compared exactly. JPEG is lossy, and PBM and PGM
    // hold no colour, so for the rows marked false just the size is checked.
    const struct {
        const char *ext;
        bool exacto;
    } casos[] = {{"bmp", true}, {"dcx", true}, {"dib", true}, {"jpg", false}, {"jpeg", false},
                 {"pbm", false}, {"pcx", true}, {"pgm", false}, {"png", true}, {"ppm", true},
                 {"tga", true}, {"tif", true}, {"tiff", true}, {"wpg", false}};
    for (const auto &c : casos) {
        SCOPED_TRACE(c.ext);
        const QString path = writePicture(QStringLiteral("a.") + QLatin1String(c.ext), Pattern(12, 9));
        openFile(path);
        edit();
        f->mnuFileSave_Click();
        EXPECT_TRUE(askedDialogs().empty());
        EXPECT_EQ(Modificado, 0);
        const QImage leida = readPicture(path);
        EXPECT_EQ(leida.size(), QSize(12, 9));
        if (c.exacto) {
            // Comparing with the mirrored pattern, not the original, shows that the edit reached
            // the file and that it was not simply left as it was.
            EXPECT_EQ(leida, Pattern(12, 9).mirrored(true, false));
        }
    }
}

TEST_F(SaveCommandTest, SaveOfAFormatItCannotWriteBackTurnsIntoSaveAs)
{
    // The formats read only, and extensions that name no format written (an extension the
    // control does not write would only fail).
    for (const char *ext : {"gif", "ico", "cur", "wmf", "emf", "rle", "cal", "jfif", "pnm", ""}) {
        SCOPED_TRACE(ext);
        ModoArchivo = AbiertoArchivo;
        ArchivoActual = dir + QStringLiteral("/anim") + (*ext ? QStringLiteral(".") : QString()) + QLatin1String(ext);
        // No such file exists on disk, so the picture is put straight into the control.
        f->imaImagen.setPicture(Pattern(5, 5));
        HayImagen = true;
        // Reset in each pass, otherwise the cancel of the previous extension would satisfy the
        // check below.
        Cancelado = false;
        expectCancel();
        f->mnuFileSave_Click();
        ASSERT_NE(lastAsked(), nullptr);
        EXPECT_EQ(lastAsked()->kind, AskedDialog::Save);
        EXPECT_EQ(lastAsked()->title, QStringLiteral("Save As"));
        EXPECT_TRUE(Cancelado);
        EXPECT_FALSE(QFileInfo::exists(ArchivoActual));
    }
}

TEST_F(SaveCommandTest, SaveOverAReadOnlyFileReportsAndKeepsTheEdits)
{
    const QString path = writePicture(QStringLiteral("ro.png"), Pattern(8, 8));
    openFile(path);
    edit();
    // The bytes are compared, not the decoded picture, so even a rewrite with the same pixels
    // would show.
    const QByteArray antes = readFile(path);
    makeReadOnly(path);
    expectMsgBox(QStringLiteral("Can't save file. File is marked as read-only"), tk::vbOK);
    f->mnuFileSave_Click();
    ASSERT_NE(lastAsked(), nullptr);
    EXPECT_EQ(lastAsked()->style, kWarningStyle);
    EXPECT_EQ(lastAsked()->title, QStringLiteral("Save"));
    EXPECT_EQ(readFile(path), antes);
    EXPECT_EQ(Modificado, 1);
    // Two entries, the loaded picture and the edit, so the user can still undo after the refusal.
    EXPECT_EQ(CuentaDeshacer, 2);
    EXPECT_EQ(tk::Screen::MousePointer(), tk::vbDefault);
}

TEST_F(SaveCommandTest, AFailedSaveLeavesAZoomedViewWhereItWas)
{
    const QString path = writePicture(QStringLiteral("big.png"), Pattern(400, 300));
    const QString ro = writePicture(QStringLiteral("ro2.png"), Pattern(2, 2));
    makeReadOnly(ro);
    openFile(path);
    edit();
    // Stops at a zoom of 1000 or after 100 clicks, so a zoom that no longer grows cannot hang the
    // test.
    for (int i = 0; i < 100 && f->Zoom < 1000; ++i)
        f->mnuViewZoomIn_Click();
    ASSERT_TRUE(f->hscImagen.Visible());
    // Both bars go to their far end, so that a view put back to its start by the save would show
    // in the positions recorded next.
    f->hscImagen.setValue(f->hscImagen.Max());
    f->vscImagen.setValue(f->vscImagen.Max());
    const float left = f->imaImagen.Left(), top = f->imaImagen.Top();
    // Made read-only only now, after the picture was opened and scrolled, so the save is the first
    // step to meet it.
    makeReadOnly(path);
    expectMsgBox(QStringLiteral("Can't save file. File is marked as read-only"), tk::vbOK);
    f->mnuFileSave_Click();
    EXPECT_EQ(f->hscImagen.Value(), f->hscImagen.Max());
    EXPECT_FLOAT_EQ(f->imaImagen.Left(), left);
    EXPECT_FLOAT_EQ(f->imaImagen.Top(), top);
    // The same check for Save As, whose failure also has to leave the scrolled view alone.
    expectSave(ro);
    expectMsgBox(QStringLiteral("Can't save file. File is marked as read-only"), tk::vbOK);
    f->mnuFileSaveAs_Click();
    EXPECT_EQ(f->vscImagen.Value(), f->vscImagen.Max());
    EXPECT_FLOAT_EQ(f->imaImagen.Left(), left);
    EXPECT_FLOAT_EQ(f->imaImagen.Top(), top);
}

TEST_F(SaveCommandTest, AFailedWriteReportsWithoutTheNoticeAndLeavesTheFile)
{
    const QString path = dir + QStringLiteral("/wide.pcx");
    QFile out(path);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write("original");
    out.close();
    ModoArchivo = AbiertoArchivo;
    ArchivoActual = path;
    // PCX keeps its dimensions in 16-bit header fields, too small for 70000, so the encoder has to
    // refuse. The file itself is writable, which is why the message lacks the read-only sentence.
    f->imaImagen.setPicture(Pattern(70000, 1)); // wider than PCX can say
    HayImagen = true;
    // Set by hand, because the picture was placed without going through the undo stack.
    Modificado = 1;
    expectMsgBox(QStringLiteral("Can't save file"), tk::vbOK);
    EXPECT_FALSE(f->SaveCurrentFile());
    EXPECT_EQ(readFile(path), QByteArray("original"));
    EXPECT_EQ(Modificado, 1);
}

TEST_F(SaveCommandTest, SaveDoesNothingWhereItDoesNotApply)
{
    const QString path = writePicture(QStringLiteral("a.png"), Pattern(8, 8));
    openFolderItem(1);
    edit();
    const QByteArray antes = readFile(path);
    // Breaks one condition at a time and restores it before the next, so each false has a single
    // cause: the thumbnails view, no loaded item, no picture, nothing open.
    ModoVista = VistaThumbnails;
    EXPECT_FALSE(f->SaveCurrentFile());
    ModoVista = VistaListaImagen;
    f->ItemCargado = 0;
    EXPECT_FALSE(f->SaveCurrentFile());
    f->ItemCargado = 1;
    HayImagen = false;
    EXPECT_FALSE(f->SaveCurrentFile());
    HayImagen = true;
    ModoArchivo = AbiertoNada;
    EXPECT_FALSE(f->SaveCurrentFile());
    EXPECT_EQ(readFile(path), antes);
    EXPECT_TRUE(askedDialogs().empty());
}

// The prompt's Yes cannot meet the thumbnails view, where Save does nothing: the way in asks
// first, and nothing there makes an edit, so every command from that view goes on unasked.
TEST_F(SaveCommandTest, TheThumbnailsViewNeverHoldsEditsForThePromptsYes)
{
    for (int answer : {tk::vbYes, tk::vbNo}) {
        SCOPED_TRACE(answer == tk::vbYes ? "Yes" : "No");
        // Written again in each pass, because the Yes pass leaves the mirrored picture in a.png.
        const QString path = writePicture(QStringLiteral("a.png"), Pattern(8, 8));
        writePicture(QStringLiteral("b.png"), Pattern(5, 3));
        openFolderItem(1);
        edit();
        expectMsgBox(QStringLiteral("'a.png' has changed. Do you want to save changes?"), answer);
        f->mnuViewThumbnails_Click();
        ASSERT_EQ(ModoVista, VistaThumbnails);
        EXPECT_EQ(Modificado, 0);
        // The file still equals the pattern exactly when the answer was No, since Yes writes the
        // mirrored picture over it.
        EXPECT_EQ(readPicture(path) == Pattern(8, 8), answer == tk::vbNo);
        f->mnuImageMirror_Click();
        f->mnuEditUndo_Click();
        EXPECT_EQ(Modificado, 0);
        EXPECT_TRUE(f->PreguntaGuardar());
        f->mnuFileClose_Click();
        EXPECT_EQ(ModoArchivo, AbiertoNada);
        // One dialog in all: the question on entering the view. Mirror, Undo and Close added none.
        EXPECT_EQ(askedDialogs().size(), 1u);
        resetDialogs();
        ModoVista = VistaListaImagen;
    }
}

TEST_F(SaveCommandTest, SaveAsWritesEveryFormatAndTheNewFileBecomesTheOpenOne)
{
    const QString original = writePicture(QStringLiteral("a.png"), Pattern(12, 9));
    const struct {
        const char *ext;
        int32_t indice;
    } casos[] = {{"bmp", 1}, {"dcx", 2}, {"dib", 3}, {"jpg", 4}, {"jpeg", 4}, {"pbm", 5}, {"pcx", 6},
                 {"pgm", 7}, {"png", 8}, {"ppm", 9}, {"tga", 10}, {"tif", 11}, {"wpg", 12}};
    for (const auto &c : casos) {
        SCOPED_TRACE(c.ext);
        // Each pass starts again from a.png, so the dialog must propose entry 8 and the name
        // without its extension, whatever format the previous pass wrote.
        openFile(original);
        edit();
        const QString nueva = otra + QStringLiteral("/out.") + QLatin1String(c.ext);
        expectSave(nueva, c.indice);
        f->mnuFileSaveAs_Click();
        const AskedDialog *d = lastAsked();
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->title, QStringLiteral("Save As"));
        EXPECT_EQ(d->filter, SaveFilter());
        EXPECT_EQ(d->flags, 6);
        EXPECT_EQ(d->fileName, dir + QStringLiteral("/a"));
        EXPECT_EQ(d->filterIndex, 8);
        EXPECT_EQ(ArchivoActual, nueva);
        EXPECT_EQ(f->imaImagen.SaveFileType(), c.ext == QLatin1String("jpeg") ? 8 : 0);
        EXPECT_EQ(readPicture(nueva).size(), QSize(12, 9));
        EXPECT_EQ(Modificado, 0);
        EXPECT_EQ(CuentaDeshacer, 1);
        // The edit went to the new file, so the original must keep its unmirrored pixels.
        EXPECT_EQ(readPicture(original), Pattern(12, 9));
    }
}

TEST_F(SaveCommandTest, SaveAsPreselectsTheEntryOfTheCurrentExtension)
{
    // Extensions without an entry of their own, such as jpe, tiff and gif, fall back to entry 1,
    // as does a name with no extension. The match ignores case, so a.JPEG finds entry 4.
    const struct {
        const char *name;
        int32_t indice;
    } casos[] = {{"a.jpe", 1}, {"a.jif", 4}, {"a.JPEG", 4}, {"a.tiff", 1}, {"a", 1}, {"a.pcx", 6},
                 {"a.gif", 1}, {"a.wpg", 12}};
    for (const auto &c : casos) {
        SCOPED_TRACE(c.name);
        ModoArchivo = AbiertoArchivo;
        ArchivoActual = dir + QLatin1Char('/') + QLatin1String(c.name);
        f->imaImagen.setPicture(Pattern(3, 3));
        HayImagen = true;
        expectCancel();
        f->mnuFileSaveAs_Click();
        ASSERT_NE(lastAsked(), nullptr);
        EXPECT_EQ(lastAsked()->filterIndex, c.indice);
        EXPECT_EQ(lastAsked()->fileName, dir + QStringLiteral("/a"));
    }
}

TEST_F(SaveCommandTest, SaveAsCancelledChangesNothing)
{
    const QString path = writePicture(QStringLiteral("a.png"), Pattern(8, 8));
    openFile(path);
    edit();
    HaySeleccion = true;
    expectCancel();
    f->mnuFileSaveAs_Click();
    EXPECT_TRUE(Cancelado);
    // A save that goes through clears the selection, but a cancelled one must keep it, along with
    // the stack and the path.
    EXPECT_TRUE(HaySeleccion);
    EXPECT_EQ(CuentaDeshacer, 2);
    EXPECT_EQ(Modificado, 1);
    EXPECT_EQ(ArchivoActual, path);
}

TEST_F(SaveCommandTest, ANameTypedWithoutExtensionIsSavedInTheChosenFormat)
{
    openFile(writePicture(QStringLiteral("a.bmp"), Pattern(8, 8)));
    expectSave(dir + QStringLiteral("/nuevo"), 8);
    f->mnuFileSaveAs_Click();
    const QString png = dir + QStringLiteral("/nuevo.png");
    EXPECT_EQ(ArchivoActual, png);
    // Looks at the signature in the content, as a name ending in .png would not prove the format.
    // The escape ends after 89 because P is not a hexadecimal digit.
    EXPECT_TRUE(readFile(png).startsWith("\x89PNG"));
    EXPECT_EQ(readPicture(png), Pattern(8, 8));
    EXPECT_FALSE(QFileInfo::exists(dir + QStringLiteral("/nuevo")));
}

TEST_F(SaveCommandTest, TheFileWithTheAddedExtensionIsReplacedOnlyWhenTheUserSaysSo)
{
    const QString original = writePicture(QStringLiteral("a.bmp"), Pattern(8, 8));
    const QString png = dir + QStringLiteral("/nuevo.png");
    QFile out(png);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write("old");
    out.close();
    openFile(original);
    // The dialog returns the name without an extension, so the program itself has to ask about the
    // file that results once .png is added.
    const QString pregunta = QStringLiteral("nuevo.png already exists.\nDo you want to replace it?");
    expectSave(dir + QStringLiteral("/nuevo"), 8);
    expectMsgBox(pregunta, tk::vbNo);
    f->mnuFileSaveAs_Click();
    EXPECT_TRUE(Cancelado);
    EXPECT_EQ(readFile(png), QByteArray("old"));
    EXPECT_EQ(ArchivoActual, original);

    // The same name again after the No, now answered Yes: the refusal must leave nothing behind
    // that blocks a second try.
    expectSave(dir + QStringLiteral("/nuevo"), 8);
    expectMsgBox(pregunta, tk::vbYes);
    f->mnuFileSaveAs_Click();
    EXPECT_EQ(readPicture(png), Pattern(8, 8));
    EXPECT_EQ(ArchivoActual, png);
}

TEST_F(SaveCommandTest, SaveAsOverAReadOnlyFileReportsAndKeepsTheCurrentFile)
{
    const QString path = writePicture(QStringLiteral("a.png"), Pattern(8, 8));
    const QString ro = writePicture(QStringLiteral("ro.png"), Pattern(2, 2));
    makeReadOnly(ro);
    openFile(path);
    edit();
    // The target exists and is read-only, so the failure comes after the user chose a name.
    // ArchivoActual must change only once the write has worked, or a later Save would go to the
    // wrong file.
    expectSave(ro);
    expectMsgBox(QStringLiteral("Can't save file. File is marked as read-only"), tk::vbOK);
    f->mnuFileSaveAs_Click();
    EXPECT_EQ(lastAsked()->title, QStringLiteral("Save As"));
    EXPECT_EQ(lastAsked()->style, kWarningStyle);
    EXPECT_EQ(ArchivoActual, path);
    EXPECT_EQ(readPicture(ro), Pattern(2, 2));
    EXPECT_EQ(Modificado, 1);
    EXPECT_EQ(CuentaDeshacer, 2);
}

// The shown image is the file just written, so that a later Save goes there and never
// over the original Save As was meant to keep.
TEST_F(SaveCommandTest, SaveAsIntoTheOpenFolderMakesTheNewFileTheLoadedItem)
{
    const QString a = writePicture(QStringLiteral("a.png"), Pattern(8, 8));
    writePicture(QStringLiteral("b.png"), Pattern(4, 4));
    openFolderItem(1);
    edit();
    expectSave(dir + QStringLiteral("/c.png"));
    f->mnuFileSaveAs_Click();
    EXPECT_EQ(f->lisLista.ListItems().Count(), 3);
    EXPECT_EQ(selectedName(), QStringLiteral("c.png"));
    // The list is refilled with a.png, b.png and c.png, so the new file is item 3 and the loaded
    // index moves there from 1.
    EXPECT_EQ(f->ItemCargado, 3);
    EXPECT_EQ(f->LoadedPath(), dir + QStringLiteral("/c.png"));
    EXPECT_EQ(CarpetaActual, dir);

    edit();
    f->mnuFileSave_Click();
    // Save As wrote the picture mirrored once, and the second edit mirrors it back. Had this save
    // gone to a.png, c.png would still be mirrored.
    EXPECT_EQ(readPicture(dir + QStringLiteral("/c.png")), Pattern(8, 8));
    EXPECT_EQ(readPicture(a), Pattern(8, 8));
    EXPECT_EQ(Modificado, 0);
}

TEST_F(SaveCommandTest, SaveAsElsewhereKeepsTheOldItemSelectedButSavesGoToTheNewFile)
{
    const QString a = writePicture(QStringLiteral("a.png"), Pattern(8, 8));
    writePicture(QStringLiteral("b.png"), Pattern(4, 4));
    openFolderItem(1);
    edit();
    const QString x = otra + QStringLiteral("/x.png");
    expectSave(x);
    f->mnuFileSaveAs_Click();
    EXPECT_EQ(f->lisLista.ListItems().Count(), 2);
    EXPECT_EQ(selectedName(), QStringLiteral("a.png"));
    EXPECT_EQ(f->ItemCargado, 1);
    // The list has no item for a file in another folder. Item 1 stays loaded as far as the list
    // goes, while LoadedPath gives x.png, and the prompt and Save go by that path.
    EXPECT_EQ(f->LoadedPath(), x);

    edit();
    expectMsgBox(QStringLiteral("'x.png' has changed. Do you want to save changes?"), tk::vbCancel);
    EXPECT_FALSE(f->PreguntaGuardar());
    f->mnuFileSave_Click();
    // The cancelled prompt kept the second mirroring, so this save brings x.png back to the
    // original pattern.
    EXPECT_EQ(readPicture(x), Pattern(8, 8));
    EXPECT_EQ(f->LoadedPath(), x);
    edit();
    f->mnuFileSave_Click();
    // A third mirroring makes the two files differ, which tells a save to x.png from one to a.png.
    EXPECT_NE(readPicture(x), Pattern(8, 8));
    EXPECT_EQ(readPicture(a), Pattern(8, 8));

    // Another image shown: the item's own file is the loaded one again.
    VaciaDeshacer();
    // Emptying the undo stack ends the hold of x.png, and the path comes from the list item again.
    EXPECT_EQ(f->LoadedPath(), a);
}

TEST_F(SaveCommandTest, PromptYesSavesAndLetsTheCallerGoOn)
{
    const QString path = writePicture(QStringLiteral("a.png"), Pattern(8, 8));
    openFile(path);
    edit();
    expectMsgBox(QStringLiteral("'a.png' has changed. Do you want to save changes?"), tk::vbYes);
    EXPECT_TRUE(f->PreguntaGuardar());
    // The picture on disk must equal the one shown, so true here means that the edit was really
    // written.
    EXPECT_EQ(readPicture(path), f->imaImagen.Picture());
    EXPECT_EQ(Modificado, 0);
    EXPECT_FALSE(Cancelado);
}

TEST_F(SaveCommandTest, PromptYesWithAFailingSaveStopsTheCaller)
{
    const QString path = writePicture(QStringLiteral("a.png"), Pattern(8, 8));
    openFile(path);
    edit();
    makeReadOnly(path);
    expectMsgBox(QStringLiteral("'a.png' has changed. Do you want to save changes?"), tk::vbYes);
    // Two boxes are queued in the order they open: the question, then the report of the failed
    // save. The failure turns a Yes into false, so the caller does not discard the edit.
    expectMsgBox(QStringLiteral("Can't save file. File is marked as read-only"), tk::vbOK);
    EXPECT_FALSE(f->PreguntaGuardar());
    EXPECT_EQ(Modificado, 1);
    EXPECT_EQ(CuentaDeshacer, 2);
}

TEST_F(SaveCommandTest, PromptYesOnAGifAsksForANameAndACancelStopsAndAsksAgainLater)
{
    ModoArchivo = AbiertoArchivo;
    ArchivoActual = dir + QStringLiteral("/ANIM.GIF");
    f->imaImagen.setPicture(Pattern(6, 6));
    // The tag holds the size in units of 15 to the pixel, so 6 x 6 pixels give 90 x 90. It is set
    // by hand because no file was loaded to supply it.
    f->imaImagen.setTag(TagTamano(6 * 15, 6 * 15));
    HayImagen = true;
    VaciaDeshacer();
    AnadeDeshacer(f->imaImagen, QString());
    edit();
    const QString pregunta = QStringLiteral("'Anim.gif' has changed. Do you want to save changes?");
    expectMsgBox(pregunta, tk::vbYes);
    expectCancel();
    EXPECT_FALSE(f->PreguntaGuardar());
    EXPECT_EQ(Modificado, 1);

    // The cancelled name left Modificado at 1, so the same question comes again. This time a name
    // is given and the caller may go on.
    expectMsgBox(pregunta, tk::vbYes);
    expectSave(dir + QStringLiteral("/anim.png"));
    EXPECT_TRUE(f->PreguntaGuardar());
    EXPECT_EQ(ArchivoActual, dir + QStringLiteral("/anim.png"));
    EXPECT_EQ(readPicture(ArchivoActual), f->imaImagen.Picture());
    EXPECT_EQ(Modificado, 0);
}

// The prompt's save of an icon asks for a name and refills the list; the item the user
// picked is still the one that loads.
TEST_F(SaveCommandTest, PickingAnotherItemWhileAnIconHasEditsLoadsThePickedOneAfterSaveAs)
{
    // Written with Qt's own ICO writer, since the program reads icons but does not save them.
    QImage icono(16, 16, QImage::Format_ARGB32);
    icono.fill(qRgb(10, 200, 30));
    ASSERT_TRUE(icono.save(dir + QStringLiteral("/a.ico"), "ICO"));
    writePicture(QStringLiteral("b.png"), Pattern(5, 3));
    openFolderItem(1);
    ASSERT_EQ(selectedName(), QStringLiteral("a.ico"));
    edit();

    // The selection moves before the click handler runs, so the handler has to save the icon while
    // the list already points at another item.
    f->lisLista.setSelectedItem(f->lisLista.ListItems().Item(2));
    expectMsgBox(QStringLiteral("'a.ico' has changed. Do you want to save changes?"), tk::vbYes);
    expectSave(dir + QStringLiteral("/a.png"));
    f->lisLista_ItemClick(*f->lisLista.SelectedItem());

    EXPECT_EQ(f->lisLista.ListItems().Count(), 3);
    EXPECT_EQ(selectedName(), QStringLiteral("b.png"));
    // The refill puts a.png between a.ico and b.png, so the picked item moves from 2 to 3. Going
    // by the old position would load a.png instead.
    EXPECT_EQ(f->ItemCargado, 3);
    EXPECT_EQ(f->LoadedPath(), dir + QStringLiteral("/b.png"));
    EXPECT_EQ(f->imaImagen.Picture().size(), QSize(5, 3));
    EXPECT_EQ(readPicture(dir + QStringLiteral("/a.png")).size(), QSize(16, 16));
    EXPECT_EQ(Modificado, 0);
}

// A disk for the picture with little or no room left: a real tmpfs of the test's own when
// it runs as root, else a plain folder and the writer's seam failing as such a disk would.
class FullDisk {
public:
    explicit FullDisk(const QString &folder) : disk_(folder, 1 << 20), folder_(folder) {}
    // The faults are set through a global function and would outlast the test, making later saves
    // fail, so they are cleared however the test ends.
    ~FullDisk() { plat::setWriteFaults({}); }
    // Call this after writing the test's own pictures, which still need room. From here on writes
    // meet either a disk filled to the given free space or the simulated fault.
    void leave(qint64 freeBytes, const plat::WriteFaults &seam)
    {
        if (disk_.mounted())
            ASSERT_TRUE(disk_.fillLeaving(freeBytes));
        else
            plat::setWriteFaults(seam);
    }
    // What the folder holds besides the filler: a temporary left behind shows here.
    QStringList names() const
    {
        // Hidden files are listed too, so a temporary with a name that begins with a dot is also
        // found.
        QStringList l = QDir(folder_).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
        l.removeAll(QStringLiteral("filler"));
        return l;
    }

private:
    SmallDisk disk_;
    QString folder_;
};

TEST_F(SaveCommandTest, NegativeThenCtrlSOnAFullDiskSaysCantSaveFileAndKeepsTheFile)
{
    const QString folder = currentSandbox().dir(QStringLiteral("lleno"));
    FullDisk disk(folder);
    // Written while the disk still has room, so that there is a good file for the failed save to
    // keep.
    const QString path = writePicture(QStringLiteral("photo.png"), Pattern(64, 48), folder);
    const QByteArray antes = readFile(path);
    openFile(path);
    ModoVista = VistaListaImagen;
    disk.leave(0, {0, false, false, ENOSPC});
    f->mnuColorsNegative_Click();
    ASSERT_EQ(Modificado, 1);
    expectMsgBox(QStringLiteral("Can't save file"), tk::vbOK);
    // Sent as a key to the list, so the shortcut is tested as well as the save it starts.
    QTest::keyClick(f->lisLista.widget(), Qt::Key_S, Qt::ControlModifier);
    ASSERT_NE(lastAsked(), nullptr);
    EXPECT_EQ(lastAsked()->title, QStringLiteral("Save"));
    EXPECT_EQ(lastAsked()->style, kWarningStyle);
    EXPECT_EQ(readFile(path), antes);
    // The picture alone is left in the folder, so the failed save cleaned up its temporary file.
    EXPECT_EQ(disk.names(), QStringList{QStringLiteral("photo.png")});
    EXPECT_EQ(Modificado, 1);
}

TEST_F(SaveCommandTest, SaveAsOntoAFileOfANearlyFullDiskSaysCantSaveFileAndKeepsIt)
{
    const QString folder = currentSandbox().dir(QStringLiteral("casi"));
    FullDisk disk(folder);
    // The original lies in the ordinary folder and just the target is on the small disk, so
    // opening and editing are not affected by the lack of room.
    const QString original = writePicture(QStringLiteral("a.png"), test::Grainy(360, 360));
    const QString target = writePicture(QStringLiteral("b.png"), Pattern(16, 16), folder);
    const QByteArray antes = readFile(target);
    openFile(original);
    edit();
    // Room for part of the new picture (some 200 KiB): the write fails on the way (with the
    // seam, at the last flush).
    disk.leave(128 << 10, {-1, true, false, ENOSPC});
    expectSave(target, 8);
    expectMsgBox(QStringLiteral("Can't save file"), tk::vbOK);
    f->mnuFileSaveAs_Click();
    ASSERT_NE(lastAsked(), nullptr);
    EXPECT_EQ(lastAsked()->title, QStringLiteral("Save As"));
    // The target keeps its old bytes although part of the new picture could be written, because
    // the new content does not go straight into the existing file.
    EXPECT_EQ(readFile(target), antes);
    EXPECT_EQ(disk.names(), QStringList{QStringLiteral("b.png")});
    // The failed Save As must not move the window to the target: the original stays open with its
    // edit pending.
    EXPECT_EQ(ArchivoActual, original);
    EXPECT_EQ(Modificado, 1);
}

} // namespace
} // namespace zt
