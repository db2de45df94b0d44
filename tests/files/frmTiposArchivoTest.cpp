// The File types dialog driven through its handlers, on the sandbox's store with the
// desktop's side recorded.
#include "files/frmTiposArchivo.h"
#include "files/modRegistro.h"
#include "platform/AtomicFile.h"
#include "platform/RegistryStore.h"
#include "shell/Globals.h"
#include "shell/frmMain.h"
#include "tests/files/RegistroFixture.h"
#include "tests/support/Dialogs.h"
#include "tests/support/Sandbox.h"
#include "toolkit/Keys.h"
#include "toolkit/MsgBox.h"
#include "toolkit/Screen.h"

#include <QFile>

#include <gtest/gtest.h>

namespace zt {
namespace {

// Ends in the dot, so that adding "gif" gives the key of .gif files.
const QString kFileExts =
        QStringLiteral("HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\FileExts\\.");

class FrmTiposArchivoTest : public RegistroTest {
protected:
    void SetUp() override
    {
        RegistroTest::SetUp();
        // OK stores the picked icon in this global, so without the reset one test's choice would
        // be the next one's starting icon.
        IconoAsociacion = 0;
    }
    void TearDown() override
    {
        // Forms go first, while the fixture that SetUp prepared before them still stands.
        tk::Form::DestroyAll();
        RegistroTest::TearDown();
    }
    // Row numbers count from 1, as the list does: 3 is cur, 5 is gif and 11 is png.
    static tk::ListItem &row(FrmTiposArchivo &d, int i) { return *d.lisLista.ListItems().Item(i); }
    // A pointer set by hand, as another program would leave it.
    static void pointAt(const QString &ext, const QString &progId)
    {
        CreaClave(kFileExts + ext);
        EscribeValor(kFileExts + ext, "ProgID", progId);
    }
};

TEST_F(FrmTiposArchivoTest, TheRowsNameEachTypeWithItsExtensions)
{
    FrmTiposArchivo &d = *frmTiposArchivo;
    EXPECT_EQ(d.Caption(), "Associate File Types with Zindora");
    EXPECT_EQ(d.lblInfo.Caption(), "Select the file types for which you want Zindora to be the default viewer.");
    // Each pair is the text shown and the row's Tag. The Tag is what the dialog works from: the
    // extensions without dots, separated by semicolons.
    const char *const want[][2] = {
        {"Bitmap image (bmp)", "bmp"},
        {"Cals image (cal)", "cal"},
        {"Cursor (cur)", "cur"},
        {"Dib image (dib)", "dib"},
        {"Gif image (gif)", "gif"},
        {"Icon (ico)", "ico"},
        {"Jpeg image (jpg, jpeg, jpe, jif)", "jpg;jpeg;jpe;jif"},
        {"Portable bitmap image (pbm)", "pbm"},
        {"Paintbrush pcx image (pcx, dcx)", "pcx;dcx"},
        {"Portable graymap image (pgm)", "pgm"},
        {"Png image (png)", "png"},
        {"Portable pixmap image (ppm)", "ppm"},
        {"Rle image (rle)", "rle"},
        {"Targa image (tga)", "tga"},
        {"Tiff image (tif)", "tif"},
        {"Windows metafile image (wmf, emf)", "wmf;emf"},
        {"Word Perfect graphic bitmap image (wpg)", "wpg"},
    };
    ASSERT_EQ(d.lisLista.ListItems().Count(), 17);
    for (int i = 0; i < 17; ++i) {
        EXPECT_EQ(row(d, i + 1).Text(), QString::fromLatin1(want[i][0]));
        EXPECT_EQ(row(d, i + 1).Tag(), QString::fromLatin1(want[i][1]));
        EXPECT_FALSE(row(d, i + 1).Checked());
    }
    EXPECT_TRUE(d.lisLista.Checkboxes());
    EXPECT_TRUE(d.lisLista.HideColumnHeaders());
    ASSERT_EQ(d.lisLista.ColumnHeaders().Count(), 1);
    // 30 pixels, or 450 twips, narrower than the list itself.
    EXPECT_FLOAT_EQ(d.lisLista.ColumnHeaders().Width(1), d.lisLista.Width() - 30 * 15);
    EXPECT_EQ(d.lblInfo.FontName(), "Tahoma");
    d.cmdCancelar_Click();
}

// One associated extension is enough: jpe alone checks the whole JPEG row. The owner's name is
// compared without regard to case or surrounding blanks, hence " ZINDORA.png ".
TEST_F(FrmTiposArchivoTest, ARowIsCheckedWhenAnyOfItsExtensionsIsOurs)
{
    pointAt("jpe", "Zindora.jpe");
    pointAt("png", " ZINDORA.png ");
    pointAt("gif", "GifViewer");
    FrmTiposArchivo &d = *frmTiposArchivo;
    for (int i = 1; i <= 17; ++i) {
        const QString tag = row(d, i).Tag();
        EXPECT_EQ(row(d, i).Checked(), tag == "jpg;jpeg;jpe;jif" || tag == "png") << tag.toStdString();
    }
    // OK leaves the rows shown as they were; the Gif row the user checked gets associated.
    row(d, 5).setChecked(true);
    d.cmdAceptar_Click();
    EXPECT_FALSE(frmTiposArchivo.IsLoaded());
    for (const char *e : {"jpe", "png", "gif"})
        EXPECT_TRUE(EstaAsociado(QString::fromLatin1(e))) << e;
    // The JPEG row was already checked when the dialog opened, and OK acts on changes, so its
    // other three extensions are not associated as a side effect.
    for (const char *e : {"jpg", "jpeg", "jif"})
        EXPECT_FALSE(EstaAsociado(QString::fromLatin1(e))) << e;
    // The program that had the type is remembered beside the pointer, so that it can be given back
    // later.
    EXPECT_EQ(LeeValor(kFileExts + "gif", "ProgIDBeforeZindora"), "GifViewer");
    EXPECT_EQ(avisados, QStringList{"gif"}) << "one notice per associated extension";
}

TEST_F(FrmTiposArchivoTest, ATypeTheDesktopGaveToAnotherProgramShowsUncheckedAndOkLeavesIt)
{
    FrmTiposArchivo &first = *frmTiposArchivo;
    first.cmdTodos_Click();
    first.cmdAceptar_Click();
    // Of the 17 rows, 14 have one extension, JPEG has four, and the pcx and wmf rows two each: 14
    // + 4 + 2 + 2 = 22.
    EXPECT_EQ(avisos, 22) << "every extension of every row";
    // The user then chose other programs for PNG and for JPEG files (all four extensions).
    lost = QStringList{"png", "jpg", "jpeg", "jpe", "jif"};
    avisados.clear();
    // OK unloaded the first dialog, so this loads it anew and the rows are worked out from the
    // present state.
    FrmTiposArchivo &d = *frmTiposArchivo;
    for (int i = 1; i <= 17; ++i) {
        const QString tag = row(d, i).Tag();
        EXPECT_EQ(row(d, i).Checked(), tag != "png" && tag != "jpg;jpeg;jpe;jif") << tag.toStdString();
    }
    d.cmdAceptar_Click();
    EXPECT_TRUE(avisados.isEmpty()) << "OK without a change touches nothing";
    // The store still says png is associated although its row shows unchecked. The row also takes
    // the desktop's answer into account, EstaAsociado doesn't.
    EXPECT_TRUE(EstaAsociado("png"));

    // Checking PNG again takes it back; clearing Gif gives Gif away.
    FrmTiposArchivo &again = *frmTiposArchivo;
    row(again, 11).setChecked(true);
    row(again, 5).setChecked(false);
    again.cmdAceptar_Click();
    // Notices follow the order of the rows, gif before png, and not the order in which the boxes
    // were changed.
    EXPECT_EQ(avisados, (QStringList{"gif", "png"}));
    EXPECT_FALSE(EstaAsociado("gif"));
    EXPECT_TRUE(EstaAsociado("png"));
}

// The store changes as a whole or not at all: when it can't be written, not one of the 22
// associations may remain.
TEST_F(FrmTiposArchivoTest, AStoreThatCannotBeWrittenIsSaidAndKeptAsItWas)
{
    pointAt("gif", "GifViewer");
    const QString store = plat::RegistryStore::defaultPath();
    QFile f(store);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray before = f.readAll();
    // Closed here because the same QFile is opened again after OK, to read what is on disk by
    // then.
    f.close();
    FrmTiposArchivo &d = *frmTiposArchivo;
    d.cmdTodos_Click();
    // Makes writes fail as on a full disk. Set after the dialog has loaded and cleared straight
    // after OK, so that nothing but the saving meets the fault.
    plat::setWriteFaults({-1, true, false, ENOSPC});
    expectMsgBox("Can't change the file type associations", tk::vbOK);
    d.cmdAceptar_Click();
    plat::setWriteFaults({});
    ASSERT_NE(lastAsked(), nullptr);
    EXPECT_EQ(lastAsked()->title, "Associate File Types with Zindora");
    EXPECT_EQ(lastAsked()->style, tk::vbExclamation);
    // The dialog closes after the message even though nothing was saved.
    EXPECT_FALSE(frmTiposArchivo.IsLoaded());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), before);
    EXPECT_FALSE(EstaAsociado("gif"));
}

TEST_F(FrmTiposArchivoTest, UncheckedRowsGetTheirEarlierChoiceBack)
{
    // tga had another program before it was associated and wmf had none, so clearing them takes
    // the two different ways back.
    pointAt("tga", "Targa.Viewer");
    AsociaTipo("tga", "Icon000.ico", "Targa image");
    AsociaTipo("wmf", "Icon000.ico", "Windows metafile image");
    // Drops the notices of the two calls above, leaving those caused by OK.
    avisos = 0;
    FrmTiposArchivo &d = *frmTiposArchivo;
    d.cmdNinguno_Click();
    d.cmdAceptar_Click();
    EXPECT_EQ(LeeValor(kFileExts + "tga", "ProgID"), "Targa.Viewer");
    EXPECT_FALSE(EstaAsociado("wmf"));
    EXPECT_FALSE(ExisteClave(kFileExts + "png")) << "types never associated are left as they are";
    // One for tga and one for wmf. emf shares the wmf row but was not associated, so it gets no
    // notice.
    EXPECT_EQ(avisos, 2);
    EXPECT_EQ(LeeValor("HKEY_CLASSES_ROOT\\Zindora.tga", ""), "Targa image") << "the class stays";
}

TEST_F(FrmTiposArchivoTest, SelectAllThenCancelWritesNothing)
{
    FrmTiposArchivo &d = *frmTiposArchivo;
    // Gives cmdTodos_Click a selection to clear; the check below would otherwise pass by itself.
    d.lisLista.setSelectedItem(&row(d, 3));
    d.cmdTodos_Click();
    for (int i = 1; i <= 17; ++i)
        EXPECT_TRUE(row(d, i).Checked());
    EXPECT_EQ(d.lisLista.SelectedItem(), nullptr);
    // The icon is a pending choice like the check marks: Cancel must drop it too, so
    // IconoAsociacion is still 0 at the end.
    d.picIcono_Click(3);
    d.cmdCancelar_Click();
    EXPECT_FALSE(frmTiposArchivo.IsLoaded());
    EXPECT_FALSE(ExisteClave("HKEY_CLASSES_ROOT\\Zindora.bmp"));
    EXPECT_EQ(IconoAsociacion, 0);
    EXPECT_EQ(avisos, 0);
}

TEST_F(FrmTiposArchivoTest, ThePickedIconIsFramedAndStoredByOk)
{
    IconoAsociacion = 2;
    FrmTiposArchivo &d = *frmTiposArchivo;
    // The dialog works on its own copy of the number, and IconoAsociacion changes when OK is
    // pressed.
    EXPECT_EQ(d.IconoElegido, 2);
    tk::PictureBox &bg = d.picFondoIcono;
    // The frame: 3 pixels off the icon, in the highlight colour.
    const auto framed = [&](int i) {
        const tk::PictureBox &ico = d.picIcono[i];
        // Samples one pixel on the frame's left side, 5 pixels below the icon's top. The system
        // colour is converted there and back, because Point returns a plain colour and not the
        // vbHighlight constant.
        return bg.Point(ico.Left() - 3 * 15, ico.Top() + 5 * 15) == tk::FromQColor(tk::ToQColor(tk::vbHighlight));
    };
    EXPECT_TRUE(framed(2));
    EXPECT_FALSE(framed(0));
    // Goes through the control's own Click, which also checks that the icon is connected to the
    // handler. The frame must move, so the old place is looked at too.
    d.picIcono[4].Click();
    EXPECT_EQ(d.IconoElegido, 4);
    EXPECT_TRUE(framed(4));
    EXPECT_FALSE(framed(2));
    d.cmdAceptar_Click();
    EXPECT_EQ(IconoAsociacion, 4) << "stored even with no row checked";
}

TEST_F(FrmTiposArchivoTest, TheCheckedRowsGetTheChosenIcon)
{
    IconoAsociacion = 1;
    FrmTiposArchivo &d = *frmTiposArchivo;
    row(d, 11).setChecked(true); // png
    row(d, 3).setChecked(true);  // cur
    d.cmdAceptar_Click();
    // Only the end is compared, as the folder depends on where the icons are installed.
    EXPECT_TRUE(LeeValor("HKEY_CLASSES_ROOT\\Zindora.png\\DefaultIcon", "").endsWith("/Icon001.ico"));
    // Cursors keep "%1", by which Windows takes the icon from the file itself, whatever icon was
    // chosen.
    EXPECT_EQ(LeeValor("HKEY_CLASSES_ROOT\\Zindora.cur\\DefaultIcon", ""), "%1");
    EXPECT_EQ(LeeValor("HKEY_CLASSES_ROOT\\Zindora.png", ""), "Png image");
}

// A new icon counts as a change for a row whose check mark stays the same: png is associated again
// and gets a notice.
TEST_F(FrmTiposArchivoTest, AnotherIconIsGivenToTheRowsThatStayChecked)
{
    AsociaTipo("png", "Icon000.ico", "Png image");
    AsociaTipo("gif", "Icon000.ico", "Gif image");
    // The desktop now gives gif to another program, so its row opens unchecked although the store
    // still has the association.
    lost = QStringList{"gif"};
    avisados.clear();
    FrmTiposArchivo &d = *frmTiposArchivo;
    d.picIcono_Click(3);
    d.cmdAceptar_Click();
    EXPECT_EQ(avisados, QStringList{"png"}) << "the Gif row showed unchecked and stays untouched";
    EXPECT_TRUE(LeeValor("HKEY_CLASSES_ROOT\\Zindora.png\\DefaultIcon", "").endsWith("/Icon003.ico"));
    EXPECT_TRUE(LeeValor("HKEY_CLASSES_ROOT\\Zindora.gif\\DefaultIcon", "").endsWith("/Icon000.ico"));
    // Left associated in the store: a row that opened unchecked and stayed so is not a request to
    // remove it.
    EXPECT_TRUE(EstaAsociado("gif"));
}

TEST_F(FrmTiposArchivoTest, AnIconNumberOutOfRangeFramesNothingAndComesBack)
{
    // The icons run from 0 to 4. Other numbers must load without reaching for a picture that isn't
    // there, and OK writes them back as they came, neither clamped nor reset.
    for (const int n : {-1, 5, 99}) {
        IconoAsociacion = n;
        FrmTiposArchivo &d = *frmTiposArchivo;
        EXPECT_EQ(d.IconoElegido, n);
        d.cmdAceptar_Click();
        EXPECT_EQ(IconoAsociacion, n);
    }
    EXPECT_EQ(IconFileName(0), "Icon000.ico");
    EXPECT_EQ(IconFileName(4), "Icon004.ico");
    // The number is padded to three digits with the sign on top, and longer numbers are not cut.
    EXPECT_EQ(IconFileName(-1), "Icon-001.ico");
    EXPECT_EQ(IconFileName(1234), "Icon1234.ico");
}

TEST_F(FrmTiposArchivoTest, KeysOfTheDialog)
{
    FrmTiposArchivo &d = *frmTiposArchivo;
    expectHelp();
    int k = tk::vbKeyF1;
    d.Form_KeyDown(k, 0);
    ASSERT_NE(lastAsked(), nullptr);
    EXPECT_EQ(lastAsked()->helpKey, "Associate File Types with Zindora");
    // The keys are variables because the handler zeroes those it swallows: Enter and Escape, but
    // not an ordinary letter.
    int enter = 13, esc = 27, a = 'a';
    d.Form_KeyPress(enter);
    d.Form_KeyPress(esc);
    d.Form_KeyPress(a);
    EXPECT_EQ(enter, 0);
    EXPECT_EQ(esc, 0);
    EXPECT_EQ(a, 'a');
    EXPECT_TRUE(d.cmdCancelar.Cancel());
    row(d, 5).setChecked(true);
    // Enter works as OK: it saves the gif row checked above and closes the dialog.
    k = tk::vbKeyReturn;
    d.Form_KeyDown(k, 0);
    EXPECT_FALSE(frmTiposArchivo.IsLoaded());
    EXPECT_TRUE(EstaAsociado("gif"));
}

TEST_F(FrmTiposArchivoTest, TheCloseBoxUnloadsWithoutWriting)
{
    FrmTiposArchivo &d = *frmTiposArchivo;
    d.cmdTodos_Click();
    // The close box counts as Cancel: 17 rows are checked at this point and none of them reaches
    // the store.
    EXPECT_TRUE(d.UnloadForm(tk::vbFormControlMenu));
    EXPECT_FALSE(frmTiposArchivo.IsLoaded());
    EXPECT_FALSE(ExisteClave("HKEY_CLASSES_ROOT\\Zindora.bmp"));
}

TEST_F(FrmTiposArchivoTest, TheMenuShowsTheDialogModally)
{
    frmMain.get();
    // The script runs inside the menu click below, so its OK is what lets that click return.
    expectModal<FrmTiposArchivo>([](FrmTiposArchivo &d) {
        d.lisLista.ListItems().Item(11)->setChecked(true);
        d.cmdAceptar_Click();
    });
    frmMain->mnuToolsTiposArchivo_Click();
    EXPECT_TRUE(EstaAsociado("png"));
    ASSERT_NE(lastAsked(), nullptr);
    // OK asked nothing further, so the last thing recorded is the modal dialog itself.
    EXPECT_EQ(lastAsked()->kind, AskedDialog::Modal);
}

} // namespace
} // namespace zt
