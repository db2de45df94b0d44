// Start-up and shut-down end to end: the main window loaded with a command line and a
// settings file in the sandbox, closed through File > Exit, and the file it leaves.
#include "browse/frmAbrirCarpeta.h"
#include "shell/Globals.h"
#include "shell/StartupRules.h"
#include "shell/frmMain.h"
#include "shell/modIni.h"
#include "tests/support/Dialogs.h"
#include "tests/support/Grab.h"
#include "tests/support/Sandbox.h"
#include "toolkit/MsgBox.h"
#include "toolkit/Screen.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QMainWindow>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

// Splits the file at CRLF, the ending writeIni() also writes. A file that cannot be opened and an
// empty one both come back as an empty list, so a caller that indexes the result checks its size
// first or uses value().
QStringList readLines(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QStringList l = QString::fromUtf8(f.readAll()).split(QStringLiteral("\r\n"));
    // The CRLF after the last line leaves one empty element at the end: "a\r\nb\r\n" splits into
    // "a", "b" and "". Only that one is dropped, so the size is the number of lines and a blank
    // last line still counts.
    if (!l.isEmpty() && l.last().isEmpty())
        l.removeLast();
    return l;
}

// A settings file as the program writes it, with what the test changes.
QStringList iniLines(int modo, const QString &path, int opcion)
{
    // The tests address lines by index, so the order here matters: 3 to 6 are the window rectangle
    // in pixels, 7 the maximised flag, 11 the open mode, 12 its path, 15 to 34 the recent folders
    // and 44 the start option.
    QStringList l{"Zindora 6.2", "", "Window", "40", "30", "500", "400", "0", "130", "", "File",
                  QString::number(modo), path, "", "Recent folders"};
    // There are twenty slots whether used or not, the unused ones being blank lines. Leaving one
    // out would shift the later sections to other indices.
    for (int i = 0; i < 20; ++i)
        l << (i == 0 ? QStringLiteral("/recent/one") : QString());
    l << "" << "Print" << ".7" << ".7" << ".7" << ".7" << "0" << "" << "Options";
    l << QString::number(opcion) << "1" << "1" << "1" << "10066329" << "3355443" << "0" << "1"
      << "1" << "1" << "0";
    return l;
}

// Gives each test a sandbox folder with two pictures and a subfolder, and unloads the main window
// afterwards. The program keeps its state in globals, so what one test leaves in them would reach
// the next.
class Startup : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A non-zero value makes File > Exit ask whether to save, which would be an unexpected
        // dialog in the tests that do not set it.
        Modificado = 0;
        pics_ = zt::currentSandbox().dir("pics");
        // The two pictures differ in size, so the width and height of the shown image tell which
        // one was loaded.
        writeImage(pics_ + "/b.png", 20, 10);
        writeImage(pics_ + "/a.png", 8, 6);
        // The subfolder is there to be ignored: tests that open pics_ expect two list items, not
        // three.
        QDir(pics_).mkdir("sub");
    }
    void TearDown() override
    {
        // Tests that end without quit(), or stop at a failed ASSERT, leave the window loaded. The
        // flag is cleared first so that the exit raises no save prompt.
        if (frmMain.IsLoaded()) {
            Modificado = 0;
            frmMain->mnuFileExit_Click();
        }
        // Some tests load the window without setting a command line and count on it being empty
        // here.
        LineaComandos.clear();
    }

    // Returns void because ASSERT_TRUE needs that. A failed save ends this helper only; the
    // calling code goes on.
    static void writeImage(const QString &path, int w, int h)
    {
        QImage im(w, h, QImage::Format_RGB32);
        im.fill(Qt::red);
        ASSERT_TRUE(im.save(path, "PNG"));
    }
    // Has to run before the window is loaded, since the settings are applied during loading. The
    // folder is created first because QFile does not create missing folders.
    static void writeIni(const QStringList &lines)
    {
        const QString path = IniFilePath();
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write((lines.join("\r\n") + "\r\n").toUtf8());
    }
    // Loads the main window as the program does, then shows it.
    static FrmMain &start(const QStringList &args)
    {
        // The command line must be in the global before the next statement: dereferencing frmMain
        // loads the form, and loading opens what the line names.
        LineaComandos = CommandLineText(args);
        FrmMain &f = *frmMain;
        // Checked between loading and showing, as a busy flag left on would hold back the layout
        // that follows.
        EXPECT_FALSE(Ocupado);
        f.Show();
        QApplication::processEvents();
        return f;
    }
    // The settings file is written on exit, so tests call this before they read it. The form is
    // unloaded afterwards; a further run needs a new reference from start().
    static void quit()
    {
        frmMain->mnuFileExit_Click();
        QApplication::processEvents();
        EXPECT_FALSE(frmMain.IsLoaded());
    }

    QString pics_;
};

// The argument carries literal quotes and a closing slash, and both must be gone from the current
// folder, the recent list and the saved path.
TEST_F(Startup, AQuotedFolderWithATrailingSeparatorOpensThatFolder)
{
    FrmMain &f = start({"\"" + pics_ + "/\""});
    EXPECT_EQ(ModoArchivo, AbiertoCarpeta);
    EXPECT_EQ(ModoVista, VistaListaImagen);
    EXPECT_EQ(CarpetaActual, pics_);
    EXPECT_TRUE(ArchivoActual.isEmpty());
    EXPECT_EQ(Recientes[0], pics_);
    ASSERT_EQ(f.lisLista.ListItems().Count(), 2);
    ASSERT_NE(f.lisLista.SelectedItem(), nullptr);
    // List items count from 1, so this is the first picture, selected without any click.
    EXPECT_EQ(f.lisLista.SelectedItem()->Index(), 1);
    EXPECT_TRUE(HayImagen) << "the first item is shown";
    EXPECT_FALSE(f.ClicDesdeCodigo);
    EXPECT_TRUE(zt::askedDialogs().empty());
    quit();
    const QStringList l = readLines(IniFilePath());
    // 15 lines up to the recent folders heading, 20 folders, 9 more up to the options heading and
    // 11 options make 55. The assertion also guards the indexing below.
    ASSERT_EQ(l.size(), 55);
    EXPECT_EQ(l[11], "2");
    EXPECT_EQ(l[12], pics_);
    EXPECT_EQ(l[15], pics_);
}

// The working folder is moved to the sandbox root so that "pics/" can be found, then put back
// before the checks. The stored path must therefore hold without it.
TEST_F(Startup, ARelativeFolderIsOpenedAndStoredAbsolute)
{
    const QString old = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(zt::currentSandbox().root()));
    start({"pics/"});
    QDir::setCurrent(old);
    EXPECT_EQ(ModoArchivo, AbiertoCarpeta);
    EXPECT_EQ(CarpetaActual, QDir(pics_).absolutePath());
    EXPECT_EQ(Recientes[0], CarpetaActual);
}

// A folder without pictures still counts as open: the mode is set, while no item, image or message
// appears.
TEST_F(Startup, AnEmptyFolderShowsAnEmptyListAndNoMessage)
{
    const QString empty = zt::currentSandbox().dir("empty");
    FrmMain &f = start({empty});
    EXPECT_EQ(ModoArchivo, AbiertoCarpeta);
    EXPECT_EQ(f.lisLista.ListItems().Count(), 0);
    EXPECT_FALSE(HayImagen);
    EXPECT_TRUE(zt::askedDialogs().empty());
}

TEST_F(Startup, AnImageFileOpensInSingleFileMode)
{
    // Bypasses start() to look at the state after loading but before Show(), when no layout has
    // changed the image size yet.
    LineaComandos = pics_ + "/b.png";
    FrmMain &f = *frmMain;
    EXPECT_EQ(ModoArchivo, AbiertoArchivo);
    EXPECT_EQ(ModoVista, VistaImagen);
    EXPECT_EQ(ArchivoActual, pics_ + "/b.png");
    EXPECT_TRUE(CarpetaActual.isEmpty());
    EXPECT_TRUE(HayImagen);
    // Its natural size until the first layout fits it to the pane.
    EXPECT_FLOAT_EQ(f.imaImagen.Width(), 20 * 15);
    EXPECT_FLOAT_EQ(f.imaImagen.Height(), 10 * 15);
    EXPECT_FALSE(f.Visible());
    // Loading a picture must not count as a change, or the exit below would ask to save.
    EXPECT_EQ(Modificado, 0);
    f.Show();
    quit();
    const QStringList l = readLines(IniFilePath());
    ASSERT_EQ(l.size(), 55);
    EXPECT_EQ(l[11], "1");
    EXPECT_EQ(l[12], pics_ + "/b.png");
    EXPECT_EQ(l[15], "") << "a file is not a recent folder";
}

// Four arguments fail in different ways: a file that is no picture, a named pipe, a missing file,
// and two quoted paths inside one argument. Each gets a full run of the program, with exactly one
// message and nothing left open.
TEST_F(Startup, AFileThatDoesNotLoadSaysCantOpenFile)
{
    const QString dir = zt::currentSandbox().dir("bad");
    QFile junk(dir + "/broken.jpg");
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("not a picture at all");
    junk.close();
    // Opening a pipe for reading normally blocks until a writer appears, so a loader that simply
    // opened it would hang the test.
    ASSERT_EQ(::mkfifo(QFile::encodeName(dir + "/pipe.jpg").constData(), 0600), 0);
    const QString cases[] = {dir + "/broken.jpg", dir + "/pipe.jpg", dir + "/missing.jpg",
                             "\"" + pics_ + "/a.png\" \"" + pics_ + "/b.png\""};
    for (const QString &arg : cases) {
        // Forgets the previous round's dialogs, so the count of one below is for this argument
        // alone. The answer is queued before start() because the box comes up during loading.
        zt::resetDialogs();
        zt::expectMsgBox("Can't open file", tk::vbOK);
        start({arg});
        ASSERT_EQ(zt::askedDialogs().size(), 1u) << arg.toStdString();
        const zt::AskedDialog &d = zt::askedDialogs()[0];
        EXPECT_EQ(d.style, tk::vbOKOnly | tk::vbExclamation);
        EXPECT_EQ(d.title, "Zindora");
        EXPECT_EQ(ModoArchivo, AbiertoNada) << arg.toStdString();
        EXPECT_TRUE(ArchivoActual.isEmpty());
        EXPECT_FALSE(HayImagen);
        EXPECT_FALSE(Ocupado);
        quit();
        // Mode 0 is saved, so the failed path is not recorded as open. value() gives an empty
        // string instead of failing on a short file.
        EXPECT_EQ(readLines(IniFilePath()).value(11), "0");
    }
}

TEST_F(Startup, OfSeveralFilesTheFirstIsOpenedWithoutAMessage)
{
    // The third file does not exist, yet no message comes: the files after the first are not
    // reported on. Here they are separate arguments, unlike the two paths in one argument in the
    // test above.
    start({pics_ + "/b.png", pics_ + "/a.png", pics_ + "/missing.png"});
    EXPECT_TRUE(zt::askedDialogs().empty());
    EXPECT_EQ(ModoArchivo, AbiertoArchivo);
    EXPECT_EQ(ArchivoActual, pics_ + "/b.png");
    EXPECT_TRUE(HayImagen);
}

TEST_F(Startup, StartOptionNothingOpensNothing)
{
    // The settings hold an existing folder and its mode, so only the start option can be what
    // keeps it closed.
    writeIni(iniLines(2, pics_, InicioNada));
    FrmMain &f = start({});
    EXPECT_EQ(ModoArchivo, AbiertoNada);
    EXPECT_EQ(ModoVista, VistaImagen);
    EXPECT_TRUE(CarpetaActual.isEmpty());
    EXPECT_EQ(f.lisLista.ListItems().Count(), 0);
    EXPECT_FALSE(HayImagen);
}

TEST_F(Startup, StartOptionLastReopensTheRecordedFolderWithoutTouchingRecentFolders)
{
    writeIni(iniLines(2, pics_, InicioUltimo));
    FrmMain &f = start({});
    EXPECT_EQ(ModoArchivo, AbiertoCarpeta);
    EXPECT_EQ(ModoVista, VistaListaImagen);
    EXPECT_EQ(CarpetaActual, pics_);
    EXPECT_EQ(f.lisLista.ListItems().Count(), 2);
    // A folder given on the command line goes to the top of this list; one reopened from the
    // settings leaves the list as it was read.
    EXPECT_EQ(Recientes[0], "/recent/one");
    EXPECT_TRUE(Recientes[1].isEmpty());
}

TEST_F(Startup, StartOptionLastReopensTheRecordedFile)
{
    writeIni(iniLines(1, pics_ + "/a.png", InicioUltimo));
    // Again not shown, so the natural size can be checked: 8 x 6 pixels are 120 x 90 twips.
    FrmMain &f = *frmMain;
    EXPECT_EQ(ModoArchivo, AbiertoArchivo);
    EXPECT_EQ(ArchivoActual, pics_ + "/a.png");
    EXPECT_TRUE(HayImagen);
    EXPECT_FLOAT_EQ(f.imaImagen.Width(), 8 * 15);
    EXPECT_FLOAT_EQ(f.imaImagen.Height(), 6 * 15);
}

TEST_F(Startup, StartOptionLastWithAGoneFolderOrFileOpensNothingSilently)
{
    struct Case {
        int modo;
        QString path;
    } cases[] = {{2, pics_ + "/gone"}, {1, pics_ + "/gone.png"}, {1, pics_}};
    for (const Case &c : cases) {
        // Written anew in every round, because the exit at the end of the round saves mode 0 and
        // an empty path over it.
        writeIni(iniLines(c.modo, c.path, InicioUltimo));
        start({});
        EXPECT_EQ(ModoArchivo, AbiertoNada) << c.path.toStdString();
        EXPECT_EQ(ModoVista, VistaImagen);
        EXPECT_FALSE(HayImagen);
        EXPECT_TRUE(zt::askedDialogs().empty());
        quit();
        const QStringList l = readLines(IniFilePath());
        EXPECT_EQ(l.value(11), "0");
        EXPECT_EQ(l.value(12), "") << "the settings' path is cleared";
    }
}

TEST_F(Startup, StartOptionOpenFolderClosedWithoutAChoiceLeavesNothingOpen)
{
    writeIni(iniLines(2, pics_, InicioAbrirCarpeta));
    // Both flags start with the value that fails the checks, so the test also fails if the
    // dialog's handler is never run.
    bool shownFirst = false;
    bool busy = true;
    // Registered before the load because the dialog is modal and runs inside the dereference of
    // frmMain below. The handler sees the main window in the middle of its start-up.
    zt::expectModal<FrmAbrirCarpeta>([&](FrmAbrirCarpeta &d) {
        shownFirst = frmMain->Visible();
        busy = Ocupado;
        d.cmdCerrar_Click();
    });
    LineaComandos.clear();
    FrmMain &f = *frmMain;
    EXPECT_TRUE(shownFirst) << "the main window is shown before the dialog";
    EXPECT_FALSE(busy);
    EXPECT_TRUE(f.Visible());
    EXPECT_FALSE(Ocupado);
    EXPECT_EQ(ModoArchivo, AbiertoNada);
    EXPECT_EQ(ModoVista, VistaImagen);
    EXPECT_TRUE(CarpetaActual.isEmpty());
}

TEST_F(Startup, StartOptionOpenFolderOpensTheChosenFolder)
{
    writeIni(iniLines(0, "", InicioAbrirCarpeta));
    // The handler does what the user would: it fills in the path and accepts. The recorded mode is
    // 0, so the folder can only come from the dialog.
    zt::expectModal<FrmAbrirCarpeta>([&](FrmAbrirCarpeta &d) {
        d.txtCarpeta.setText(pics_);
        d.cmdAceptar_Click();
    });
    LineaComandos.clear();
    FrmMain &f = *frmMain;
    EXPECT_EQ(ModoArchivo, AbiertoCarpeta);
    EXPECT_EQ(ModoVista, VistaListaImagen);
    EXPECT_EQ(CarpetaActual, pics_);
    EXPECT_EQ(f.lisLista.ListItems().Count(), 2);
    EXPECT_FALSE(Ocupado);
}

TEST_F(Startup, TheWindowComesBackWhereItWasAndIsSavedTheSame)
{
    QStringList ini = iniLines(0, "", InicioNada);
    ini[3] = "40";
    ini[4] = "30";
    ini[5] = "500";
    ini[6] = "400";
    ini[7] = "0";
    writeIni(ini);
    FrmMain &f = start({});
    // The file holds pixels and the program twips: 40 * 15 = 600 and 500 * 15 = 7500.
    EXPECT_FLOAT_EQ(PosicionVentana.Izquierda, 600);
    EXPECT_FLOAT_EQ(PosicionVentana.Ancho, 7500);
    EXPECT_EQ(f.window()->frameGeometry(), QRect(40, 30, 500, 400));
    EXPECT_NE(f.WindowState(), tk::vbMaximized);
    quit();
    QStringList l = readLines(IniFilePath());
    ASSERT_EQ(l.size(), 55);
    EXPECT_EQ(l.mid(3, 5), (QStringList{"40", "30", "500", "400", "0"}));

    // The next run: the user moves and maximises it; the normal rectangle is kept.
    FrmMain &g = start({});
    EXPECT_EQ(g.window()->frameGeometry(), QRect(40, 30, 500, 400));
    g.window()->setGeometry(g.window()->geometry().translated(10, 20));
    // Lets the move take effect before the window is maximised, so that the moved rectangle is the
    // normal one to be saved.
    QApplication::processEvents();
    g.setWindowState(tk::vbMaximized);
    QApplication::processEvents();
    quit();
    l = readLines(IniFilePath());
    // The left edge is 40 + 10 and the top 30 + 20, with the size unchanged and the maximised flag
    // now 1.
    EXPECT_EQ(l.mid(3, 5), (QStringList{"50", "50", "500", "400", "1"}));

    // And the one after starts maximised.
    FrmMain &h = start({});
    EXPECT_TRUE(VentanaMaximizada);
    EXPECT_EQ(h.WindowState(), tk::vbMaximized);
}

TEST_F(Startup, AFarOffNarrowRectangleIsClampedToTheScreen)
{
    // Each value breaks a different limit: a negative left edge becomes 0, the top stops at half
    // the screen, a width of 5 pixels grows to a tenth of the screen, and the height is cut to the
    // screen.
    QStringList ini = iniLines(0, "", InicioNada);
    ini[3] = "-30";
    ini[4] = "100000";
    ini[5] = "5";
    ini[6] = "100000";
    writeIni(ini);
    start({});
    const float W = tk::Screen::Width(), H = tk::Screen::Height();
    EXPECT_FLOAT_EQ(PosicionVentana.Izquierda, 0);
    // As high as the screen: its top half stays on the screen, title bar first.
    EXPECT_FLOAT_EQ(PosicionVentana.Arriba, H / 2);
    EXPECT_FLOAT_EQ(PosicionVentana.Ancho, static_cast<float>(0.1 * W));
    EXPECT_FLOAT_EQ(PosicionVentana.Alto, H);
}

TEST_F(Startup, NoSettingsFileMeansDefaultsAndAMaximisedWindow)
{
    FrmMain &f = start({});
    EXPECT_EQ(f.WindowState(), tk::vbMaximized);
    // 9075 twips are 605 pixels at 15 to a pixel, the width found in the saved file below. The
    // normal size is saved even though the window is maximised.
    EXPECT_FLOAT_EQ(PosicionVentana.Ancho, 9075);
    EXPECT_EQ(f.picFondo.BackColor(), ColorFondoImagen);
    EXPECT_FALSE(f.imaImagen.Visible());
    // The whole pane shows the background, none of the box's colour before the settings.
    const QImage pane = zt::grabWidget(f.picFondo.widget());
    ASSERT_FALSE(pane.isNull());
    // Two opposite corners are sampled, 3 pixels inside the edge, to show that the colour covers
    // the whole pane.
    EXPECT_EQ(pane.pixelColor(3, 3), QColor(153, 153, 153));
    EXPECT_EQ(pane.pixelColor(pane.width() - 3, pane.height() - 3), QColor(153, 153, 153));
    quit();
    const QStringList l = readLines(IniFilePath());
    ASSERT_EQ(l.size(), 55);
    EXPECT_EQ(l[0], "Zindora 6.2");
    EXPECT_EQ(l[5], "605");
    EXPECT_EQ(l[6], "438");
    EXPECT_EQ(l[7], "1");
    EXPECT_EQ(l[8], "130");
}

TEST_F(Startup, ASettingsFileThatIsNoRegularFileIsPassedOverWithoutWaiting)
{
    const QString path = IniFilePath();
    QDir().mkpath(QFileInfo(path).absolutePath());
    // A pipe stands where the settings file should be. Reading it would wait for a writer, so the
    // test hangs if the program opens it without looking at its kind.
    ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    FrmMain &f = start({});
    EXPECT_EQ(f.WindowState(), tk::vbMaximized);
    EXPECT_EQ(OpcionInicio, InicioNada);
    quit();
    // Nor is it replaced at exit: the settings are not saved over what is not a file.
    struct stat st {};
    // lstat looks at the entry itself, not at a target, so a link put in its place would be
    // noticed too.
    ASSERT_EQ(::lstat(QFile::encodeName(path).constData(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    // The System filter is needed for pipes to be listed. A single entry also shows that no
    // temporary file was left beside it.
    EXPECT_EQ(QDir(QFileInfo(path).absolutePath()).entryList(QDir::Files | QDir::Hidden | QDir::System),
              QStringList{QFileInfo(path).fileName()});
}

TEST_F(Startup, CancelInTheSavePromptKeepsTheProgramRunningAndTheFileUntouched)
{
    FrmMain &f = start({pics_ + "/a.png"});
    // Set after loading to stand for an edit. The answer is queued before the exit because the
    // prompt appears inside that call.
    Modificado = 1;
    zt::expectMsgBox("'a.png' has changed. Do you want to save changes?", tk::vbCancel);
    f.mnuFileExit_Click();
    QApplication::processEvents();
    ASSERT_TRUE(frmMain.IsLoaded());
    EXPECT_TRUE(f.Visible());
    EXPECT_EQ(ArchivoActual, pics_ + "/a.png");
    EXPECT_TRUE(HayImagen);
    // The test wrote no settings file, so one existing here would mean the cancelled exit had
    // already saved.
    EXPECT_FALSE(QFile::exists(IniFilePath()));

    // The close box takes the same road.
    zt::expectMsgBox("'a.png' has changed. Do you want to save changes?", tk::vbCancel);
    f.window()->close();
    QApplication::processEvents();
    ASSERT_TRUE(frmMain.IsLoaded());
    EXPECT_FALSE(QFile::exists(IniFilePath()));

    // Answering No lets the exit go through, and only now is the settings file written.
    zt::expectMsgBox("'a.png' has changed. Do you want to save changes?", tk::vbNo);
    quit();
    EXPECT_EQ(readLines(IniFilePath()).size(), 55);
}

TEST_F(Startup, ResizingLaysOutOnlyWhenNotBusyAndNotMinimised)
{
    FrmMain &f = start({pics_ + "/b.png"});
    EXPECT_TRUE(f.imaImagen.Visible()) << "the first layout shows the image";
    // The busy flag is set by hand to stand for an operation in progress and is cleared again
    // before the minimised case, so each call meets one condition at a time.
    Ocupado = true;
    f.Form_Resize();
    EXPECT_TRUE(f.imaImagen.Visible());
    Ocupado = false;
    f.setWindowState(tk::vbMinimized);
    f.Form_Resize();
    EXPECT_TRUE(f.imaImagen.Visible());
    f.setWindowState(tk::vbNormal);
    f.Form_Resize();
    EXPECT_TRUE(f.imaImagen.Visible());
    // After the last call, with the window normal and the program idle, no layout may be left
    // waiting.
    EXPECT_FALSE(f.AjustePendiente);
}

} // namespace
