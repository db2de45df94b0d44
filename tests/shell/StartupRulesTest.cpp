// Start-up's window-free rules: the command-line text, the path it names, the clamped
// window rectangle, and the normal rectangle kept across maximising.
#include "shell/StartupRules.h"
#include "shell/WindowPlacement.h"
#include "Version.h"
#include "tests/support/Sandbox.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QWidget>
#include <QWindow>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

// The first --help or --version decides, even after an unknown option, and leaves path and option
// empty. Otherwise the first unknown option is reported together with the first path, as in
// "/a.jpg -x -y", which gives "/a.jpg" and "-x". After "--" everything is a path, a second "--"
// included, and a lone "-" is a path too. Further paths are neither joined nor opened, and quotes
// stay in the text at this stage.
TEST(CommandLine, OptionsComeBeforeTheDoubleDashAndTheFirstPathIsOpened)
{
    using A = CommandLine::Action;
    struct Case {
        QStringList args;
        A action;
        const char *path;
        const char *option;
    } cases[] = {
        {{}, A::Open, "", ""},
        {{"/a.jpg"}, A::Open, "/a.jpg", ""},
        {{"/my pics/"}, A::Open, "/my pics/", ""},
        {{"/my", "pics/"}, A::Open, "/my", ""},
        {{"/a.jpg", "/b.png", "/c.gif"}, A::Open, "/a.jpg", ""},
        {{"\"/a b/\""}, A::Open, "\"/a b/\"", ""},
        {{"--help"}, A::Help, "", ""},
        {{"-h"}, A::Help, "", ""},
        {{"--version"}, A::Version, "", ""},
        {{"/a.jpg", "--version"}, A::Version, "", ""},
        {{"--version", "--help"}, A::Version, "", ""},
        {{"--bogus", "--help"}, A::Help, "", ""},
        {{"--", "--help"}, A::Open, "--help", ""},
        {{"--", "-x.jpg", "/b.png"}, A::Open, "-x.jpg", ""},
        {{"--", "--"}, A::Open, "--", ""},
        {{"-"}, A::Open, "-", ""},
        {{"--bogus"}, A::BadOption, "", "--bogus"},
        {{"/a.jpg", "-x", "-y"}, A::BadOption, "/a.jpg", "-x"},
        {{"--helpme"}, A::BadOption, "", "--helpme"},
        {{""}, A::Open, "", ""},
    };
    for (const Case &c : cases) {
        const CommandLine got = ParseCommandLine(c.args);
        const std::string what = c.args.join(u'|').toStdString();
        EXPECT_EQ(got.action, c.action) << what;
        EXPECT_EQ(got.path, QString::fromUtf8(c.path)) << what;
        EXPECT_EQ(got.option, QString::fromUtf8(c.option)) << what;
        // The shortcut function must agree with the full parse on every row, bad options and
        // --help included.
        EXPECT_EQ(CommandLineText(c.args), got.path) << what;
    }
}

TEST(CommandLine, HelpAndVersionAreLinesOfText)
{
    EXPECT_EQ(CommandLineVersion(), QStringLiteral("Zindora ") + kVersion + "\n");
    // At least two groups of digits joined by dots: "1.2" matches, "1" or "1.2-beta" does not.
    EXPECT_TRUE(QString::fromLatin1(kVersion).contains(QRegularExpression("^[0-9]+(\\.[0-9]+)+$"))) << kVersion;
    const QString help = CommandLineHelp();
    EXPECT_TRUE(help.startsWith("Usage: zindora ")) << help.toStdString();
    EXPECT_TRUE(help.endsWith("\n"));
    for (const char *option : {"--help", "--version", "--"})
        EXPECT_TRUE(help.contains(QString::fromLatin1(option))) << option;
}

// The order of steps shows in the results: outer spaces go first, then one quote at each end, then
// spaces again, then trailing slashes. "\" /my pics/ \"" passes through " /my pics/ " and "/my
// pics/" to "/my pics". A path made of slashes alone keeps one, so the root survives. A lone quote
// gives an empty text, and tabs, backslashes and inner quotes stay.
TEST(CommandLine, CleaningRemovesOneQuoteAtEachEndAndTheTrailingSeparators)
{
    struct Case {
        const char *in;
        const char *out;
    } cases[] = {
        {"", ""},
        {"   ", ""},
        {"/pics", "/pics"},
        {"  \"/pics/\"  ", "/pics"},
        {"\" /my pics/ \"", "/my pics"},
        {"\"/a.jpg\" \"/b.jpg\"", "/a.jpg\" \"/b.jpg"},
        {"\"\"/x\"\"", "\"/x\""},
        {"\"", ""},
        {"\"\"", ""},
        {"/pics///", "/pics"},
        {"/", "/"},
        {"\"/\"", "/"},
        {"///", "/"},
        {"/x\\", "/x\\"},
        {"\t/x", "\t/x"},
        {"\"/open", "/open"},
        {"/close\"", "/close"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(CleanCommandLine(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
}

TEST(CommandLine, RelativePathsBecomeAbsolute)
{
    const QString base = zt::currentSandbox().dir("work");
    const QString old = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(base));
    // Read back instead of using base, because the system may report the same directory under
    // another spelling, for example with symbolic links resolved.
    const QString here = QDir::currentPath();
    EXPECT_EQ(AbsolutePath("pics"), here + "/pics");
    EXPECT_EQ(AbsolutePath("./pics/../a.jpg"), here + "/a.jpg");
    // A path that is already absolute is returned as it stands, double slash included, and an
    // empty one stays empty instead of turning into the current directory.
    EXPECT_EQ(AbsolutePath("/abs//x"), "/abs//x");
    EXPECT_EQ(AbsolutePath(""), "");
    // The current directory belongs to the whole process, so it is put back for later tests. The
    // checks above are EXPECTs because a failing ASSERT would return before this line.
    QDir::setCurrent(old);
}

TEST(CommandLine, OnlyARegularFileIsAFile)
{
    const QString dir = zt::currentSandbox().dir("kinds");
    QFile f(dir + "/plain.jpg");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("x");
    f.close();
    // A pipe with an image's extension shows that the kind of file decides, not the name. Opening
    // a pipe for reading can block until someone writes to it.
    ASSERT_EQ(::mkfifo(QFile::encodeName(dir + "/pipe.jpg").constData(), 0600), 0);
    ASSERT_TRUE(QFile::link(dir + "/plain.jpg", dir + "/link.jpg"));
    EXPECT_TRUE(IsRegularFile(dir + "/plain.jpg"));
    // Links are followed: this one counts as a file because its target is one.
    EXPECT_TRUE(IsRegularFile(dir + "/link.jpg"));
    EXPECT_FALSE(IsRegularFile(dir + "/pipe.jpg"));
    EXPECT_FALSE(IsRegularFile(dir));
    EXPECT_FALSE(IsRegularFile("/dev/null"));
    EXPECT_FALSE(IsRegularFile(dir + "/missing.jpg"));
    EXPECT_FALSE(IsRegularFile(""));
}

// Size comes first, held between a tenth of the screen and all of it: 1536 to 15360 wide, 1152 to
// 11520 high. Left and top are then held between 0 and nine tenths of the screen, and at most half
// the window may hang over the edge. For a width of 9000 that puts left at 15360 - 4500 = 10860 at
// most; for 1536 the nine tenths limit, 13824, is the tighter one.
TEST(AjustaPosicion, ClampsEachSideInOrder)
{
    const float W = 15360, H = 11520; // 1024 x 768 at 15 twips a pixel
    struct Case {
        TipoPosicionVentana in, out;
    } cases[] = {
        {{1000, 800, 9075, 6570}, {1000, 800, 9075, 6570}},
        {{-120, -5, 100, 50}, {0, 0, 1536, 1152}},
        // Half the window stays on the screen at least, title bar included.
        {{20000, 20000, 99999, 99999}, {7680, 5760, 15360, 11520}},
        {{13824, 10368, 15360, 11520}, {7680, 5760, 15360, 11520}},
        {{13825, 10369, 1535, 1151}, {13824, 10368, 1536, 1152}},
        {{13824, 10368, 9000, 6000}, {10860, 8520, 9000, 6000}},
    };
    for (const Case &c : cases) {
        // Clamping changes the rectangle in place, so it works on a copy of the row.
        TipoPosicionVentana r = c.in;
        ClampWindowRect(r, W, H);
        EXPECT_FLOAT_EQ(r.Izquierda, c.out.Izquierda);
        EXPECT_FLOAT_EQ(r.Arriba, c.out.Arriba);
        EXPECT_FLOAT_EQ(r.Ancho, c.out.Ancho);
        EXPECT_FLOAT_EQ(r.Alto, c.out.Alto);
    }
    // A tenth of an odd width is rounded to a Single, not left in double precision.
    TipoPosicionVentana r{-1, 0, 1, 1};
    ClampWindowRect(r, 12345, 6789);
    // EXPECT_EQ compares exactly, where EXPECT_FLOAT_EQ would accept a neighbouring value.
    EXPECT_EQ(r.Ancho, static_cast<float>(0.1 * 12345.0f));
    EXPECT_EQ(r.Izquierda, 0);
}

TEST(WindowPlacement, TheRestoredRectangleComesBackUnchanged)
{
    // The outer rectangle, frame included, survives run after run without growing by
    // the frame (the offscreen platform gives its windows a frame too).
    QRect saved(30, 40, 640, 480);
    for (int run = 0; run < 3; ++run) {
        QWidget w;
        // Declared after the widget it points to, so it is destroyed before it.
        WindowPlacement p(&w);
        p.restore(saved);
        EXPECT_EQ(p.normalOuter(), QRect(30, 40, 640, 480)) << run;
        w.show();
        // Showing and moving take effect through events, so they must be processed before the
        // geometry is read.
        QApplication::processEvents();
        EXPECT_EQ(w.frameGeometry(), QRect(30, 40, 640, 480)) << run;
        EXPECT_FALSE(p.maximised());
        saved = p.normalOuter();
        EXPECT_EQ(saved, QRect(30, 40, 640, 480)) << run;
        w.hide();
    }
}

TEST(WindowPlacement, AMovedWindowIsSavedByItsFrame)
{
    QWidget w;
    WindowPlacement p(&w);
    p.restore(QRect(30, 40, 640, 480));
    w.show();
    QApplication::processEvents();
    // setGeometry sets the area inside the frame, while the saved rectangle includes the frame;
    // the two differ by the frame's margins.
    w.setGeometry(100, 110, 500, 300);
    QApplication::processEvents();
    EXPECT_EQ(p.normalOuter(), w.frameGeometry());
    EXPECT_EQ(p.normalOuter().size(), w.frameGeometry().size());
    const QRect saved = p.normalOuter();
    // Taken before hiding, to show that hiding the window does not disturb the remembered
    // rectangle.
    w.hide();
    EXPECT_EQ(p.normalOuter(), saved);

    QWidget again;
    WindowPlacement q(&again);
    q.restore(saved);
    again.show();
    QApplication::processEvents();
    EXPECT_EQ(again.frameGeometry(), saved);
    // Restoring by the outer rectangle must also bring back the inner one set on the first window,
    // which shows that the frame is taken off exactly once.
    EXPECT_EQ(again.geometry(), QRect(100, 110, 500, 300));
    again.hide();
}

TEST(WindowPlacement, MaximisedAndMinimisedWindowsKeepTheirNormalRectangle)
{
    QWidget w;
    WindowPlacement p(&w);
    p.restore(QRect(10, 20, 400, 300));
    w.setWindowState(Qt::WindowMaximized);
    w.show();
    QApplication::processEvents();
    EXPECT_TRUE(p.maximised());
    EXPECT_EQ(p.normalOuter(), QRect(10, 20, 400, 300));
    // With both states set the window counts as not maximised, and the normal rectangle must still
    // be the one restored at the start.
    w.setWindowState(Qt::WindowMaximized | Qt::WindowMinimized);
    QApplication::processEvents();
    EXPECT_FALSE(p.maximised());
    EXPECT_EQ(p.normalOuter(), QRect(10, 20, 400, 300));
    w.hide();
}

// A window manager that maps a window maximised may never have heard of its normal
// rectangle and take it out of maximised to wherever it likes: the first time the window is
// normal it goes to the rectangle it was saved with. Here the platform window is maximised
// before the rectangle is restored, so that it hears of it only while maximised and comes
// out of it at its own first rectangle.
TEST(WindowPlacement, AWindowRestoredMaximisedIsNormalAtItsSavedRectangle)
{
    const QRect saved(30, 40, 640, 480);
    QWidget w;
    w.resize(200, 100);
    // winId forces the platform window into existence; before that windowHandle would return null.
    w.winId();
    w.windowHandle()->setWindowStates(Qt::WindowMaximized);
    WindowPlacement p(&w);
    p.restore(saved);
    w.setWindowState(Qt::WindowMaximized);
    w.show();
    QApplication::processEvents();
    // An ASSERT, because going back to normal proves nothing unless the window really was
    // maximised.
    ASSERT_TRUE(p.maximised());
    w.setWindowState(Qt::WindowNoState);
    // Several rounds, since handling one event can queue another, such as a move that follows the
    // state change.
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
    EXPECT_EQ(w.frameGeometry(), saved);
    EXPECT_EQ(p.normalOuter(), saved);
    w.hide();
}

} // namespace

namespace {

// Each global first gets a value other than its start value, so a reset that skipped it would
// show. Start values are not all zero: VentanaMaximizada goes back to true and ColorFondoImagen to
// 0x999999, so clearing everything would not do. Recientes is sampled at one entry, index 3.
TEST(Globals, ResetPutsEveryKindBackToItsStartValue)
{
    ModoArchivo = AbiertoCarpeta;
    CarpetaActual = QStringLiteral("/x");
    Recientes[3] = QStringLiteral("/y");
    Margenes.Izquierda = 3;
    SeleccionImagen.SelAncho = 9;
    VentanaMaximizada = false;
    ColorFondoImagen = 1;
    ResetGlobals();
    EXPECT_EQ(ModoArchivo, AbiertoNada);
    EXPECT_TRUE(CarpetaActual.isEmpty());
    EXPECT_TRUE(Recientes[3].isEmpty());
    EXPECT_FLOAT_EQ(Margenes.Izquierda, 0);
    EXPECT_FLOAT_EQ(SeleccionImagen.SelAncho, 0);
    EXPECT_TRUE(VentanaMaximizada);
    EXPECT_EQ(ColorFondoImagen, 0x999999);
}

} // namespace
