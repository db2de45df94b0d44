// File > Open File and File > Open Folder, with the dialogs answered by the harness.
#include "browse/CargaImagen.h"
#include "browse/frmAbrirCarpeta.h"
#include "edit/modDeshacer.h"
#include "imaging/DecodeAhead.h"
#include "tests/browse/BrowseFixtures.h"
#include "tests/shell/FrmMainFixture.h"
#include "tests/support/Dialogs.h"
#include "tests/support/HostileFiles.h"
#include "toolkit/CommonDialog.h"
#include "toolkit/MsgBox.h"

#include <gtest/gtest.h>

namespace {

// The tests run the Open File and Open Folder handlers with the dialog answers queued beforehand,
// then check the globals that say what is open, the list, the image control and the undo state.
// One concern runs through them: a cancelled or refused open must leave the earlier file or folder
// as it was, while a successful one must set up a fresh state. The string here is the complete
// filter the Open dialog must ask with, written as caption and pattern pairs separated by bars,
// and it is compared whole, so order and spacing count too.
const char *const kSaveFilterEntries =
    "All image files|*.bmp;*.cal;*.cur;*.dcx;*.dib;*.emf;*.gif;*.ico;*.jpe;*.jpg;*.jpeg;*.jif;*.pbm;*.pcx;"
    "*.pgm;*.png;*.ppm;*.rle;*.tga;*.tif;*.wmf;*.wpg|All files|*.*|Bitmap image (*.bmp)|*.bmp|"
    "Cals image (*.cal)|*.cal|Cursor (*.cur)|*.cur|Dib image (*.dib)|*.dib|Gif image (*.gif)|*.gif|"
    "Icon (*.ico)|*.ico|Jpeg image (*.jpg, *.jpeg, *.jpe, *.jif)|*.jpg;*.jpeg;*.jpe;*.jif|"
    "Portable bitmap image (*.pbm)|*.pbm|Paintbrush pcx image (*.pcx, *.dcx)|*.pcx;*.dcx|"
    "Portable graymap image (*.pgm)|*.pgm|Png image (*.png)|*.png|Portable pixmap image (*.ppm)|*.ppm|"
    "Rle image (*.rle)|*.rle|Targa image (*.tga)|*.tga|Tiff image (*.tif)|*.tif|"
    "Windows metafile image (*.wmf, *.emf)|*.wmf;*.emf|Word Perfect graphic bitmap image (*.wpg)|*.wpg|";

class OpenCommandsTest : public zt::FrmMainTest {
protected:
    void SetUp() override
    {
        // The base SetUp has to come first: it loads the window, and values set before it would be
        // overwritten by the defaults.
        FrmMainTest::SetUp();
        // Loading the window read the settings' defaults.
        AjustarSiempre = false;
        SoloImagenes = true;
        RecientesActivo = true;
        // Emptied so that the first entry can only come from the folder a test opens.
        Recientes = {};
        dir = zt::SandboxFolder("fotos");
    }
    // A file already open in the single-file mode.
    void openFile(const QString &path)
    {
        // The answer must be waiting before the click, since the handler shows the dialog and uses
        // its result in the same call.
        zt::expectOpen(path);
        f->mnuFileOpenFile_Click();
    }
    QString dir;
};

TEST_F(OpenCommandsTest, CancelledOpenChangesNothingAndAsksWithTheFilter)
{
    // Plain markers with no file behind them; a cancelled dialog must not touch either one.
    ArchivoActual = "/before.png";
    ModoArchivo = AbiertoArchivo;
    zt::expectCancel();
    f->mnuFileOpenFile_Click();
    EXPECT_EQ(ModoArchivo, AbiertoArchivo);
    EXPECT_EQ(ArchivoActual, "/before.png");

    const zt::AskedDialog *d = zt::lastAsked();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->kind, zt::AskedDialog::Open);
    EXPECT_EQ(d->title, "Open File");
    EXPECT_EQ(d->filter, QString::fromLatin1(kSaveFilterEntries));
    EXPECT_EQ(d->filterIndex, 1);
    EXPECT_EQ(d->flags, 4100);
    EXPECT_TRUE(d->fileName.isEmpty());
    // The 19 caption and pattern pairs give 19 entries, so the closing bar of the string does not
    // produce an empty twentieth.
    EXPECT_EQ(tk::ParseFilter(d->filter).size(), 19u);
}

TEST_F(OpenCommandsTest, AFileThatDoesNotLoadIsRefusedAndWhatWasOpenStays)
{
    const QString pic = zt::WritePicture(dir, "shot.jpe", 12, 9, "JPG");
    // A real picture is opened first, so there is something that the refused file could wrongly
    // replace.
    openFile(pic);
    ASSERT_TRUE(HayImagen);

    const QString text = zt::WriteText(dir, "notes.txt");
    zt::expectOpen(text);
    zt::expectMsgBox("Can't open file", tk::vbOK);
    f->mnuFileOpenFile_Click();
    const zt::AskedDialog *d = zt::lastAsked();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->style, tk::vbOKOnly + tk::vbExclamation);
    EXPECT_EQ(d->title, "Open File");
    // The new file is tried before the state is changed. If path or mode were set ahead of the
    // load, they would now name a text file beside the old picture.
    EXPECT_EQ(ModoArchivo, AbiertoArchivo);
    EXPECT_EQ(ArchivoActual, pic);
    EXPECT_TRUE(HayImagen);
}

TEST_F(OpenCommandsTest, OpenFileShowsTheImageAloneAsTheBaseState)
{
    // Starts as if the second item of an open folder were showing, so the test sees which parts of
    // the folder state a single file resets.
    ModoArchivo = AbiertoCarpeta;
    CarpetaActual = dir;
    f->ItemCargado = 2;
    const QString pic = zt::WritePicture(dir, "shot.jpe", 12, 9, "JPG");
    openFile(pic);
    EXPECT_EQ(ModoArchivo, AbiertoArchivo);
    EXPECT_EQ(ModoVista, VistaImagen);
    EXPECT_EQ(ArchivoActual, pic);
    // The folder is remembered although the mode has left it; only the loaded item goes back to 0,
    // meaning none from the list.
    EXPECT_EQ(CarpetaActual, dir);
    EXPECT_EQ(f->ItemCargado, 0);
    EXPECT_TRUE(HayImagen);
    EXPECT_EQ(f->Zoom, 100);
    EXPECT_FLOAT_EQ(f->imaImagen.Width(), 12 * 15);
    // The undo history holds just the picture as opened, and nothing counts as modified, so there
    // is no change to offer for saving.
    EXPECT_EQ(CuentaDeshacer, 1);
    EXPECT_EQ(Modificado, 0);
}

// The test load's picture is the one shown (the file is decoded once); afterwards nothing
// is kept beside the shown picture, neither decoded ahead nor in the work control.
TEST_F(OpenCommandsTest, OpenFileKeepsNoSecondPicture)
{
    const QString pic = zt::WritePicture(dir, "shot.png", 12, 9, "PNG", QColor(10, 200, 30));
    zt::AgeFile(pic);
    openFile(pic);
    ASSERT_TRUE(HayImagen);
    // PNG keeps colours exactly, so the pixel can be compared for equality; a JPEG would need a
    // tolerance.
    EXPECT_EQ(f->imaImagen.Picture().pixel(0, 0), qRgb(10, 200, 30));
    EXPECT_EQ(f->imaImagen.Tag(), TagTamano(12 * 15, 9 * 15));
    // The work control is used for the test load. A picture left in it would keep a second decoded
    // copy in memory.
    EXPECT_TRUE(f->imaMain.Picture().isNull());
    EXPECT_EQ(img::DecodeAhead::HeldBytes(), 0);
}

// A few bytes that declare a huge picture: a GIF's logical screen or a bitmap whose picture
// is over the machine's budget is refused as any unreadable file is; within it, the screen opens.
TEST_F(OpenCommandsTest, FilesDeclaringAHugePictureOpenOrAreRefused)
{
    const qint64 budget = img::MaxDecodedBytes();
    // The budget is lowered to 64 MiB so that the result does not depend on the machine's memory.
    // A screen of 1000 by 1000 needs about 4 MB at four bytes a pixel and fits, while 14000 by
    // 14000 is 196 million pixels and exceeds the budget even at one byte each.
    img::SetMaxDecodedBytes(qint64(64) << 20);
    const QString gif = zt::WriteText(dir, "screen.gif", zt::GifScreenBombBytes(1000));
    openFile(gif);
    ASSERT_TRUE(HayImagen);
    EXPECT_EQ(f->imaImagen.Tag(), TagTamano(1000 * 15, 1000 * 15));

    for (const auto &[name, bytes] : {std::pair{"huge.gif", zt::GifScreenBombBytes(14000)},
                                      std::pair{"huge.rle", zt::RleBombBytes(14000, 14000)}}) {
        SCOPED_TRACE(name);
        zt::expectOpen(zt::WriteText(dir, name, bytes));
        zt::expectMsgBox("Can't open file", tk::vbOK);
        f->mnuFileOpenFile_Click();
        // After each refusal the small GIF is still the open file, and the failed load has left
        // nothing in the work control.
        EXPECT_EQ(ArchivoActual, gif);
        EXPECT_TRUE(HayImagen);
        EXPECT_TRUE(f->imaMain.Picture().isNull());
    }
    // The saved budget is put back, since the setting lives outside the fixture and would carry
    // over to later tests.
    img::SetMaxDecodedBytes(budget);
}

TEST_F(OpenCommandsTest, EditsAreOfferedForSavingBeforeTheDialog)
{
    const QString pic = zt::WritePicture(dir, "a.png");
    openFile(pic);
    // Set by hand in place of a real edit; the save question depends on this flag.
    Modificado = 1;
    // Cancel answers the question about saving and has to stop the whole command, so no answer is
    // queued for a file dialog.
    zt::expectMsgBox("'a.png' has changed. Do you want to save changes?", tk::vbCancel);
    f->mnuFileOpenFile_Click(); // no file dialog may follow
    zt::expectMsgBox("'a.png' has changed. Do you want to save changes?", tk::vbCancel);
    f->mnuFileOpenFolder_Click(); // nor the Open Folder dialog
    EXPECT_EQ(ArchivoActual, pic);
}

TEST_F(OpenCommandsTest, OpenFolderListsTheFolderAndShowsItsFirstImage)
{
    zt::WritePicture(dir, "b.png", 9, 9);
    // The three pictures differ in width, 7, 9 and 6 pixels, so the width shown later tells which
    // one was loaded. The text file must be left out of the list because SoloImagenes is on.
    zt::WritePicture(dir, "A.bmp", 7, 5, "BMP");
    zt::WritePicture(dir, "c.JPG", 6, 6, "JPG");
    zt::WriteText(dir, "readme.txt");
    ArchivoActual = "/before.png";
    zt::expectModal<FrmAbrirCarpeta>([this](FrmAbrirCarpeta &d) {
        // Typed with a slash at the end, while CarpetaActual and the recent entry are expected
        // without it. The dialog's own text box keeps it as typed.
        d.txtCarpeta.setText(dir + "/");
        d.cmdAceptar_Click();
    });
    f->mnuFileOpenFolder_Click();

    EXPECT_EQ(ModoArchivo, AbiertoCarpeta);
    EXPECT_EQ(ModoVista, VistaListaImagen);
    EXPECT_EQ(CarpetaActual, dir);
    // Opening a folder does not write the single-file path, even though an image from the folder
    // is now shown.
    EXPECT_EQ(ArchivoActual, "/before.png");
    ASSERT_EQ(f->lisLista.ListItems().Count(), 3);
    // List items count from 1, and ItemCargado below uses the same numbering, with 0 for no item.
    EXPECT_EQ(f->lisLista.ListItems()(1).Text(), "A.bmp");
    ASSERT_NE(f->lisLista.SelectedItem(), nullptr);
    EXPECT_EQ(f->lisLista.SelectedItem()->Index(), 1);
    EXPECT_EQ(f->ItemCargado, 1);
    EXPECT_TRUE(HayImagen);
    // 7 pixels is the width of A.bmp, so the first item has really been loaded and not merely
    // selected.
    EXPECT_FLOAT_EQ(f->imaImagen.Width(), 7 * 15);
    EXPECT_EQ(CuentaDeshacer, 1);
    EXPECT_FALSE(f->Abriendo);
    EXPECT_EQ(Recientes[0], dir);
    // Hidden, not unloaded: the next showing finds it as it was left.
    EXPECT_TRUE(frmAbrirCarpeta.IsLoaded());
    EXPECT_FALSE(frmAbrirCarpeta->Visible());
    EXPECT_EQ(frmAbrirCarpeta->txtCarpeta.Text(), dir + "/");
}

TEST_F(OpenCommandsTest, OpenFolderCancelledKeepsWhatWasOpen)
{
    const QString pic = zt::WritePicture(dir, "a.png");
    openFile(pic);
    zt::expectModal<FrmAbrirCarpeta>([](FrmAbrirCarpeta &d) { d.cmdCerrar_Click(); });
    f->mnuFileOpenFolder_Click();
    EXPECT_EQ(ModoArchivo, AbiertoArchivo);
    EXPECT_EQ(ArchivoActual, pic);
    EXPECT_TRUE(HayImagen);
    // An empty choice together with Cancelado is how the dialog reports that it was closed without
    // a folder.
    EXPECT_TRUE(CarpetaElegida.isEmpty());
    EXPECT_TRUE(Cancelado);
}

TEST_F(OpenCommandsTest, AFolderEmptiedMeanwhileOpensWithAnEmptyList)
{
    zt::WritePicture(dir, "a.png");
    zt::expectModal<FrmAbrirCarpeta>([this](FrmAbrirCarpeta &d) {
        d.txtCarpeta.setText(dir);
        d.cmdAceptar_Click();
        // Removed after the choice was accepted but before the dialog returns, so the folder had a
        // picture when it was chosen and has none when it is listed.
        QFile::remove(dir + "/a.png");
    });
    f->mnuFileOpenFolder_Click();
    EXPECT_EQ(ModoArchivo, AbiertoCarpeta);
    EXPECT_EQ(f->lisLista.ListItems().Count(), 0);
    // The folder still opens: the mode changes, and with no first item to load there is simply no
    // image.
    EXPECT_FALSE(HayImagen);
}

} // namespace
