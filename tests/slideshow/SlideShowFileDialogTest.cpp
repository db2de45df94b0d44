// Open... and Save... of the set-up dialog, on files in the sandbox.
#include "tests/slideshow/SlideShowFixture.h"

#include "platform/AtomicFile.h"
#include "toolkit/MsgBox.h"

#include <QFile>

#include <cerrno>
#include <csignal>
#include <sys/resource.h>

namespace zt {
namespace {

using SlideShowFileTest = SlideShowTest;

// Drives the Open... and Save... buttons of the set-up dialog against real files in the sandbox. A
// test queues the answer first (expectSave, expectOpen, expectCancel or expectMsgBox), then calls
// the click handler, then checks what was asked through lastAsked(), the bytes on disk and the
// dialog's controls. Unloading frmSlideShow makes the next dialog() a new form, so state carried
// by a file can be told from state left in the controls. The globals ModoArchivo, Cancelado and
// Ocupado are shared with the main window, so tests set the ones they depend on.
QByteArray ReadAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// ASSERT_TRUE needs a void function, and on failure it leaves this helper but not the test that
// called it.
void WriteAll(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Pairs of description and pattern, each part closed by a bar. Filter index 1 is the first pair,
// so *.txt is preselected.
const QString kSaveFilterEntries = QStringLiteral("Slide Show files (*.txt)|*.txt|All files (*.*)|*.*|");

TEST_F(SlideShowFileTest, SaveWritesTheDialogAndOpenReadsItBack)
{
    openFolderOf({"a.png", "B.PNG", "c.png"}, 2);
    FrmSlideShow &d = dialog();
    // Unchecking the second item is what turns its mark in the file from a dot into a space.
    d.lisLista.ListItems()(2).setChecked(false);
    d.chkOpcion[1].setValue(tk::vbChecked);
    d.chkOpcion[2].setValue(tk::vbChecked);
    // Picks the automatic mode as well as the interval; that mode is the "0" just before 2.5 in
    // the expected bytes.
    setAutomatic(QStringLiteral("2.5"));
    const QString ruta = currentSandbox().dir(QStringLiteral("shows")) + QStringLiteral("/mi show.txt");
    expectSave(ruta);
    d.cmdGuardar_Click();
    ASSERT_NE(lastAsked(), nullptr);
    EXPECT_EQ(lastAsked()->kind, AskedDialog::Save);
    EXPECT_EQ(lastAsked()->title, QStringLiteral("Save"));
    EXPECT_EQ(lastAsked()->filter, kSaveFilterEntries);
    EXPECT_EQ(lastAsked()->filterIndex, 1);
    EXPECT_EQ(lastAsked()->flags, 6);
    EXPECT_EQ(lastAsked()->fileName, QString());
    // The real names go into the file, so that the show opens the files on disk.
    const QByteArray esperado = "Zindora 6.2 SlideShow\r\n" + carpeta.toUtf8() +
                                "\r\n3\r\n.a.png\r\n B.PNG\r\n.c.png\r\n0\r\n1\r\n1\r\n0\r\n0\r\n2.5\r\n";
    // Twelve lines: header, folder, count, three items, four options (0, 1, 1, 0), mode and
    // interval.
    EXPECT_EQ(ReadAll(ruta), esperado);
    // Without this, dialog() would hand back the same form, and the values read below could simply
    // be the ones set above.
    frmSlideShow.Unload();

    // A fresh dialog with nothing open reads it back and can start it at once.
    ModoArchivo = AbiertoNada;
    FrmSlideShow &e = dialog();
    EXPECT_EQ(e.lisLista.ListItems().Count(), 0);
    expectOpen(ruta);
    e.cmdAbrir_Click();
    ASSERT_NE(lastAsked(), nullptr);
    EXPECT_EQ(lastAsked()->kind, AskedDialog::Open);
    EXPECT_EQ(lastAsked()->title, QStringLiteral("Open"));
    EXPECT_EQ(lastAsked()->flags, 4100);
    EXPECT_EQ(lastAsked()->filter, kSaveFilterEntries);
    EXPECT_EQ(e.Carpeta, carpeta);
    EXPECT_EQ(e.lblCarpeta.Caption(), tk::LiteralCaption(QStringLiteral("Folder: ") + carpeta));
    ASSERT_EQ(e.lisLista.ListItems().Count(), 3);
    // The row shows a tidied name while its Tag keeps the name on disk. Saving and playing depend
    // on the Tag, since B.png may not exist on a case-sensitive file system.
    EXPECT_EQ(e.lisLista.ListItems()(2).Text(), QStringLiteral("B.png"));
    EXPECT_EQ(e.lisLista.ListItems()(2).Tag(), QStringLiteral("B.PNG"));
    EXPECT_FALSE(e.lisLista.ListItems()(2).Checked());
    EXPECT_TRUE(e.lisLista.ListItems()(3).Checked());
    // With no row selected, the show begins at the first checked image.
    EXPECT_EQ(e.lisLista.SelectedItem(), nullptr);
    EXPECT_EQ(e.chkOpcion[0].Value(), tk::vbUnchecked);
    EXPECT_EQ(e.chkOpcion[1].Value(), tk::vbChecked);
    EXPECT_EQ(e.chkOpcion[2].Value(), tk::vbChecked);
    EXPECT_EQ(e.chkOpcion[3].Value(), tk::vbUnchecked);
    EXPECT_TRUE(e.optModo[1].Value());
    EXPECT_TRUE(e.txtVelocidad.Enabled());
    EXPECT_EQ(e.txtVelocidad.Text(), QStringLiteral("2.5"));
    EXPECT_FALSE(Ocupado);
    // The main window's folder and the show's folder are left alone.
    EXPECT_EQ(CarpetaActual, carpeta);
    // Reading a file sets the dialog's own Carpeta only; CarpetaElegida is filled in by Start, as
    // the script below checks.
    EXPECT_TRUE(CarpetaElegida.isEmpty());
    runShow([this](FrmSlideShow2 &p) {
        EXPECT_EQ(CarpetaElegida, carpeta);
        // The unchecked B.PNG is left out when Start builds the list.
        EXPECT_EQ(p.ListaImagenes, (std::vector<QString>{"a.png", "c.png"}));
        ticks(p, 1);
        EXPECT_TRUE(p.imaImagen(1).Visible());
    });
}

TEST_F(SlideShowFileTest, OpenWritesTheIntervalInTheLocalesForm)
{
    const QString ruta = currentSandbox().dir(QStringLiteral("shows")) + QStringLiteral("/s.txt");
    // After the folder come six zeros: the item count, four options and the mode. Then the
    // interval in the file's own form, with a dot and no leading zero.
    WriteAll(ruta, "Zindora 6.2 SlideShow\r\n/f\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n.5\r\n");
    // Set before the file is read, because the text of the interval box follows the default
    // locale. TearDown puts the earlier locale back.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    FrmSlideShow &d = dialog();
    d.LeeSlideShow(ruta);
    EXPECT_EQ(d.txtVelocidad.Text(), QStringLiteral("0,5"));
    // ... and Start reads it with the locale's separator.
    setAutomatic(QStringLiteral("0,5"));
    // The file lists no images, so a checked row is added to give Start something to play.
    d.lisLista.ListItems().Add(-1, QString(), QStringLiteral("x.png")).setChecked(true);
    runShow([](FrmSlideShow2 &p) { EXPECT_DOUBLE_EQ(p.Intervalo, 0.5); });
}

TEST_F(SlideShowFileTest, AnUnreadableOrUnrecognisedFileChangesNothing)
{
    openFolderOf({"a.png", "b.png"}, 1);
    const QString dir = currentSandbox().dir(QStringLiteral("shows"));
    // Everything after the header is well formed, so the header alone must cause the refusal.
    WriteAll(dir + QStringLiteral("/otro.txt"), "Zindora 6.2\r\n/otra\r\n1\r\n.z.png\r\n");
    WriteAll(dir + QStringLiteral("/vacio.txt"), "");
    // Four ways to fail: a wrong header, an empty file, a missing file and a directory in place of
    // a file.
    for (const QString &ruta : {dir + QStringLiteral("/otro.txt"), dir + QStringLiteral("/vacio.txt"),
                                dir + QStringLiteral("/no-existe.txt"), dir}) {
        FrmSlideShow &d = dialog();
        // Turned on as a marker: a reader that reset the options before checking the header would
        // clear it.
        d.chkOpcion[0].setValue(tk::vbChecked);
        d.LeeSlideShow(ruta);
        EXPECT_EQ(d.Carpeta, carpeta) << ruta.toStdString();
        EXPECT_EQ(d.lisLista.ListItems().Count(), 2) << ruta.toStdString();
        EXPECT_EQ(d.chkOpcion[0].Value(), tk::vbChecked);
        EXPECT_FALSE(Ocupado);
        // The list still previews on a click.
        d.lisLista.setSelectedItem(d.lisLista.ListItems().Item(2));
        d.lisLista_ItemClick(d.lisLista.ListItems()(2));
        EXPECT_FALSE(d.imaPreview.Picture().isNull());
        frmSlideShow.Unload();
    }
}

TEST_F(SlideShowFileTest, AFileWithAnEmptyFolderLineCannotBeSavedOrStarted)
{
    const QString ruta = currentSandbox().dir(QStringLiteral("shows")) + QStringLiteral("/s.txt");
    // This older header has no line for the file name option, so the lines after the item are
    // random 1, repeat 0, fit 0, mode 1 (manual) and interval 7.
    WriteAll(ruta, "slideshow\r\n\r\n1\r\n.a.png\r\n1\r\n0\r\n0\r\n1\r\n7\r\n");
    FrmSlideShow &d = dialog();
    d.LeeSlideShow(ruta);
    EXPECT_EQ(d.lblCarpeta.Caption(), QStringLiteral("Folder: "));
    EXPECT_EQ(d.lisLista.ListItems().Count(), 1);
    EXPECT_EQ(d.chkOpcion[0].Value(), tk::vbChecked);
    EXPECT_TRUE(d.optModo[0].Value());
    EXPECT_FALSE(d.txtVelocidad.Enabled());
    // The interval is kept in the box even though manual mode disables it.
    EXPECT_EQ(d.txtVelocidad.Text(), QStringLiteral("7"));
    // Counted beforehand, because only an unchanged count shows that Save asked nothing at all.
    // Start, in contrast, tells the user.
    const size_t antes = askedDialogs().size();
    d.cmdGuardar_Click();
    EXPECT_EQ(askedDialogs().size(), antes);
    expectMsgBox(QStringLiteral("No images. You may:\r\n\r\n1. Close this dialog and click 'File | Open Folder' "
                                "menu\r\nor\r\n2. Click 'Open...' to open a slideshow file"),
                 tk::vbOK);
    d.cmdStart_Click();
}

TEST_F(SlideShowFileTest, TheDialogsStartInTheShowsFolderOrTheLastOneOrHome)
{
    const QString casa = currentSandbox().home();
    const QString otra = currentSandbox().dir(QStringLiteral("otra"));
    // A folder that no longer exists is passed over like an empty one: in the last row both are
    // gone, so home is wanted.
    const struct {
        QString show, last, want;
    } casos[] = {
        {carpeta, otra, carpeta}, {QString(), otra, otra}, {QString(), QString(), casa},
        {carpeta + QStringLiteral("/gone"), otra + QStringLiteral("/gone"), casa},
    };
    for (const auto &c : casos)
        EXPECT_EQ(SlideShowDialogFolder(c.show, c.last), c.want) << c.show.toStdString();

    // Through the dialogs: the show's folder while there is one.
    openFolderOf({"a.png"});
    FrmSlideShow &d = dialog();
    // A cancelled dialog still records its starting folder, so it can be checked without writing a
    // file.
    expectCancel();
    d.cmdGuardar_Click();
    ASSERT_NE(lastAsked(), nullptr);
    EXPECT_EQ(lastAsked()->initDir, carpeta);
    const QString ruta = currentSandbox().dir(QStringLiteral("shows")) + QStringLiteral("/s.txt");
    expectSave(ruta);
    d.cmdGuardar_Click();
    frmSlideShow.Unload();

    // Nothing open: the folder the show file was saved in.
    ModoArchivo = AbiertoNada;
    FrmSlideShow &e = dialog();
    // Were a show folder set here, it would take precedence and the remembered folder would not be
    // tested.
    ASSERT_TRUE(e.Carpeta.isEmpty());
    expectCancel();
    e.cmdAbrir_Click();
    ASSERT_NE(lastAsked(), nullptr);
    EXPECT_EQ(lastAsked()->initDir, currentSandbox().dir(QStringLiteral("shows")));
}

TEST_F(SlideShowFileTest, CancellingTheDialogs)
{
    openFolderOf({"a.png"});
    FrmSlideShow &d = dialog();
    // A shared global, given a known value first. Cancelling Open must leave it alone, while
    // cancelling Save must set it.
    Cancelado = false;
    expectCancel();
    d.cmdAbrir_Click();
    EXPECT_FALSE(Cancelado);
    EXPECT_EQ(d.lisLista.ListItems().Count(), 1);
    expectCancel();
    d.cmdGuardar_Click();
    EXPECT_TRUE(Cancelado);
}

TEST_F(SlideShowFileTest, AFailedSaveKeepsThePreviousFile)
{
    openFolderOf({"a.png"});
    FrmSlideShow &d = dialog();
    // Names of at least 29 characters, 200 times, come to more than 5800 characters, far past the
    // 1024 bytes allowed below.
    for (int i = 0; i < 200; ++i)
        d.lisLista.ListItems().Add(-1, QString(), QStringLiteral("a rather long file name %1.png").arg(i));
    const QString ruta = currentSandbox().dir(QStringLiteral("shows")) + QStringLiteral("/s.txt");
    const QByteArray antes = "slideshow\r\n/old\r\n0\r\n";
    WriteAll(ruta, antes);
    // Files may grow to 1 KB only: the writing fails part way, as on a full disk.
    rlimit viejo{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &viejo), 0);
    // The default action of SIGXFSZ ends the process. Ignored, the write past the limit returns an
    // error that the code under test can handle.
    auto *senal = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limite = viejo;
    // Only the soft limit is lowered. The hard limit stays as it was, so the process may raise the
    // soft one again.
    limite.rlim_cur = 1024;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limite), 0);
    // The result is kept and checked later, since the limit holds for the whole process and must
    // be lifted before anything else writes a file.
    const bool escrito = d.GuardaSlideShow(ruta);
    setrlimit(RLIMIT_FSIZE, &viejo);
    std::signal(SIGXFSZ, senal);
    EXPECT_FALSE(escrito);
    EXPECT_EQ(ReadAll(ruta), antes);
    EXPECT_EQ(QDir(QFileInfo(ruta).path()).entryList(QDir::Files), QStringList{"s.txt"}); // no temporary left

    // Through Save..., the user is told.
    expectSave(currentSandbox().root() + QStringLiteral("/missing/s.txt"));
    expectMsgBox(QStringLiteral("Can't save file"), tk::vbOK);
    d.cmdGuardar_Click();
    ASSERT_NE(lastAsked(), nullptr);
    // Message boxes are recorded in the same list as file dialogs, so the last entry is now the
    // error box.
    EXPECT_EQ(lastAsked()->title, QStringLiteral("Slide Show"));
}

TEST_F(SlideShowFileTest, ADiskThatFillsAtTheLastFlushIsToldAndKeepsTheFile)
{
    openFolderOf({"a.png", "b.png"});
    FrmSlideShow &d = dialog();
    const QString ruta = currentSandbox().dir(QStringLiteral("shows")) + QStringLiteral("/s.txt");
    const QByteArray antes = "slideshow\r\n/old\r\n0\r\n";
    WriteAll(ruta, antes);
    // The fault stays in force until it is cleared after the click; otherwise later writes would
    // meet it too.
    plat::setWriteFaults({-1, true, false, ENOSPC});
    expectSave(ruta);
    expectMsgBox(QStringLiteral("Can't save file"), tk::vbOK);
    d.cmdGuardar_Click();
    plat::setWriteFaults({});
    // The old bytes survive only if the new text takes their place after the last flush has
    // succeeded.
    EXPECT_EQ(ReadAll(ruta), antes);
    // Hidden files are listed too, so a leftover temporary with a dot name would show up.
    EXPECT_EQ(QDir(QFileInfo(ruta).path()).entryList(QDir::Files | QDir::Hidden), QStringList{"s.txt"});
}

} // namespace
} // namespace zt
