// The wallpaper on each desktop: GSettings against the memory and keyfile backends with
// schemas of our own (the system's are kept out), Plasma and XFCE against a stand-in
// service on a private session bus. Each of those runs in a process of its own: GSettings
// keeps its backend and Qt its bus connection for the life of a process.
#include "platform/GioInclude.h"
#include "platform/Wallpaper.h"
#include "tests/support/FreshProcess.h"
#include "tests/support/Sandbox.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QUrl>

#include <gtest/gtest.h>

namespace zt {
namespace {

using plat::DesktopKind;

// The list is split at colons and read from the left, and letter case does not matter. In
// "foo:XFCE:GNOME" the name foo is unknown and passed over, XFCE matches, and GNOME is not
// reached. The list "::" holds only empty names, so like an empty variable it gives Unknown.
TEST(WallpaperTest, TheDesktopIsTheFirstKnownNameOfTheList)
{
    const struct {
        const char *env;
        DesktopKind kind;
    } cases[] = {{"GNOME", DesktopKind::Gnome},          {"ubuntu:GNOME", DesktopKind::Gnome},
                 {"Unity", DesktopKind::Gnome},          {"Budgie:GNOME", DesktopKind::Gnome},
                 {"X-Cinnamon", DesktopKind::Cinnamon},  {"MATE", DesktopKind::Mate},
                 {"KDE", DesktopKind::Kde},              {"XFCE", DesktopKind::Xfce},
                 {"kde", DesktopKind::Kde},              {"LXQt", DesktopKind::Unknown},
                 {"", DesktopKind::Unknown},             {"foo:XFCE:GNOME", DesktopKind::Xfce},
                 {"::", DesktopKind::Unknown}};
    for (const auto &c : cases)
        EXPECT_EQ(plat::DesktopFromName(QString::fromLatin1(c.env)), c.kind) << c.env;
}

TEST(WallpaperTest, NoKnownDesktopTakesNothing)
{
    // The variable has to go first: in a developer's own session it names the real desktop, and
    // the two calls below would then change that desktop's wallpaper.
    qunsetenv("XDG_CURRENT_DESKTOP");
    EXPECT_EQ(plat::RunningDesktop(), DesktopKind::Unknown);
    EXPECT_FALSE(plat::SetDesktopWallpaper(QStringLiteral("/tmp/x.bmp")));
    EXPECT_FALSE(plat::SetDesktopWallpaper(QString()));
}

// The path ends up inside JavaScript source, so a quote or backslash that is not escaped would end
// the string early or change the path. The test cuts the literal out of the script, decodes it and
// compares the result with the path it started from.
TEST(WallpaperTest, PlasmasScriptCarriesThePathAsOneStringLiteral)
{
    const QString path = QStringLiteral("/home/u/a \"quoted\"\\ \u2028 dir/Zindora Wallpaper.bmp");
    const QString s = plat::PlasmaWallpaperScript(path);
    EXPECT_TRUE(s.contains(QLatin1String("d.wallpaperPlugin = \"org.kde.image\";")));
    // The literal runs from just after this text to the next ");" at a line end. JSON writes a
    // newline as an escape, so the path cannot bring a line end of its own into the literal.
    const qsizetype at = s.indexOf(QLatin1String("writeConfig(\"Image\", "));
    ASSERT_GE(at, 0) << s.toStdString();
    const qsizetype from = at + int(qstrlen("writeConfig(\"Image\", "));
    const qsizetype to = s.indexOf(QLatin1String(");\n"), from);
    const QString literal = s.mid(from, to - from);
    // This needs its own check, because JSON allows a raw U+2028 and the reader below would accept
    // it, while older JavaScript engines take it for a line end inside the string.
    EXPECT_FALSE(literal.contains(QChar(0x2028)));
    // The literal is a JSON string, so a JSON reader gives back the URI of the path.
    const QJsonDocument d = QJsonDocument::fromJson(("[" + literal + "]").toUtf8());
    // QJsonDocument is read here with an array at the top, hence the brackets around the literal.
    // If the literal is malformed the document is null and isArray() is false.
    ASSERT_TRUE(d.isArray()) << literal.toStdString();
    EXPECT_EQ(QUrl(d.array().at(0).toString()).toLocalFile(), path);
    // A null path means no wallpaper: the script switches to the plain colour plugin and writes no
    // image.
    const QString none = plat::PlasmaWallpaperScript(QString());
    EXPECT_TRUE(none.contains(QLatin1String("d.wallpaperPlugin = \"org.kde.color\";")));
    EXPECT_FALSE(none.contains(QLatin1String("writeConfig")));
}

TEST(WallpaperTest, XfceChangesEveryMonitorsPicture)
{
    // The map covers each case once: a style of 0, a style the user chose (3), a workspace with no
    // style at all, and a property that belongs to no monitor.
    const QVariantMap backdrop{
            {"/backdrop/screen0/monitorHDMI-1/workspace0/last-image", "/old.png"},
            {"/backdrop/screen0/monitorHDMI-1/workspace0/image-style", 0},
            {"/backdrop/screen0/monitorDP-2/workspace0/last-image", "/old.png"},
            {"/backdrop/screen0/monitorDP-2/workspace0/image-style", 3},
            {"/backdrop/screen0/monitorDP-2/workspace1/last-image", "/old.png"},
            {"/backdrop/single-workspace-mode", true},
    };
    // Each last-image takes the new path. A style is written only where it was 0, which would hide
    // the picture: HDMI-1 goes from 0 to 5, DP-2 keeps its 3, and workspace1 gets no style entry.
    // The monitor name passed in is not used, since the backdrop already lists pictures.
    const QVariantMap set = plat::XfceWallpaperChanges(backdrop, "/w.bmp", {"ignored"});
    const QVariantMap wantSet{
            {"/backdrop/screen0/monitorHDMI-1/workspace0/last-image", "/w.bmp"},
            {"/backdrop/screen0/monitorHDMI-1/workspace0/image-style", 5},
            {"/backdrop/screen0/monitorDP-2/workspace0/last-image", "/w.bmp"},
            {"/backdrop/screen0/monitorDP-2/workspace1/last-image", "/w.bmp"},
    };
    EXPECT_EQ(set, wantSet);
    // Removing sets style 0 for each workspace that has a last-image, even workspace1, which had
    // no style before. The picture paths stay as they are, so they do not appear among the
    // changes.
    const QVariantMap removed = plat::XfceWallpaperChanges(backdrop, QString(), {});
    const QVariantMap wantRemoved{
            {"/backdrop/screen0/monitorHDMI-1/workspace0/image-style", 0},
            {"/backdrop/screen0/monitorDP-2/workspace0/image-style", 0},
            {"/backdrop/screen0/monitorDP-2/workspace1/image-style", 0},
    };
    EXPECT_EQ(removed, wantRemoved);
    // A desktop without properties yet: one per screen, or the first monitor.
    EXPECT_EQ(plat::XfceWallpaperChanges({}, "/w.bmp", {"eDP-1"}),
              (QVariantMap{{"/backdrop/screen0/monitoreDP-1/workspace0/last-image", "/w.bmp"}}));
    EXPECT_EQ(plat::XfceWallpaperChanges({}, "/w.bmp", {}),
              (QVariantMap{{"/backdrop/screen0/monitor0/workspace0/last-image", "/w.bmp"}}));
}

// ---- GSettings

// Our schemas only: the system's are left out so that a missing schema is really missing.
void useTestSchemas(const char *backend)
{
    // GLib builds its default schema source once, on first use, so these variables must be set
    // before the first GSettings call in the process.
    qputenv("GSETTINGS_SCHEMA_DIR", ZINDORA_TEST_SCHEMA_DIR);
    // GSETTINGS_SCHEMA_DIR only adds a place to search. The system's schemas are found through
    // XDG_DATA_DIRS, so that has to point elsewhere as well.
    qputenv("XDG_DATA_DIRS", currentSandbox().dir(QStringLiteral("no-system-data")).toUtf8());
    qputenv("GSETTINGS_BACKEND", backend);
}

QString setting(const char *schema, const char *key)
{
    // g_settings_new ends the process when the schema is not installed, so this helper and
    // putSetting are only for schemas in the test directory.
    GSettings *s = g_settings_new(schema);
    gchar *v = g_settings_get_string(s, key);
    const QString out = QString::fromUtf8(v);
    // g_settings_get_string hands over a newly allocated string. It is copied into the QString
    // first and then freed here.
    g_free(v);
    g_object_unref(s);
    return out;
}

void putSetting(const char *schema, const char *key, const char *value)
{
    GSettings *s = g_settings_new(schema);
    g_settings_set_string(s, key, value);
    // Writes may still be on their way to the backend when the setter returns; the sync waits
    // until they are done.
    g_settings_sync();
    g_object_unref(s);
}

TEST(WallpaperTest, GnomeGetsBothUrisAndAVisiblePicture)
{
    // The process for which this is false runs the body. The environment must be set after this
    // line, so that it takes effect there before GSettings is first used.
    if (RunInFreshProcess())
        return;
    useTestSchemas("memory");
    qputenv("XDG_CURRENT_DESKTOP", "ubuntu:GNOME");
    const QString path = QStringLiteral("/home/u/my pics/Zindora Wallpaper.bmp");
    // Starting from "none" proves that setting a wallpaper also makes it visible: the option must
    // become "zoom", while "centered", set further down, must survive the same call.
    putSetting("org.gnome.desktop.background", "picture-options", "none");
    ASSERT_TRUE(plat::SetDesktopWallpaper(path));
    const char *bg = "org.gnome.desktop.background";
    EXPECT_EQ(setting(bg, "picture-uri"), "file:///home/u/my%20pics/Zindora%20Wallpaper.bmp");
    EXPECT_EQ(setting(bg, "picture-uri-dark"), "file:///home/u/my%20pics/Zindora%20Wallpaper.bmp");
    EXPECT_EQ(setting(bg, "picture-options"), "zoom") << "a picture under 'none' would not show";
    putSetting(bg, "picture-options", "centered");
    ASSERT_TRUE(plat::SetDesktopWallpaper(path));
    EXPECT_EQ(setting(bg, "picture-options"), "centered") << "the user's choice stays";

    // Removal only switches the option to "none". The URI from the earlier call stays in place, as
    // the last check shows.
    ASSERT_TRUE(plat::SetDesktopWallpaper(QString()));
    EXPECT_EQ(setting(bg, "picture-options"), "none");
    EXPECT_EQ(setting(bg, "picture-uri"), "file:///home/u/my%20pics/Zindora%20Wallpaper.bmp");
}

TEST(WallpaperTest, MateGetsAPathAndAMissingSchemaIsSkipped)
{
    if (RunInFreshProcess())
        return;
    useTestSchemas("memory");
    // The desktop is passed in, so XDG_CURRENT_DESKTOP plays no part. MATE's key holds a plain
    // file path, so the space stays a space, where GNOME's URI has %20.
    ASSERT_TRUE(plat::SetDesktopWallpaper(QStringLiteral("/w/Zindora Wallpaper.bmp"), DesktopKind::Mate));
    EXPECT_EQ(setting("org.mate.background", "picture-filename"), "/w/Zindora Wallpaper.bmp");
    ASSERT_TRUE(plat::SetDesktopWallpaper(QString(), DesktopKind::Mate));
    EXPECT_EQ(setting("org.mate.background", "picture-options"), "none");
    // Cinnamon's schema is not installed here.
    EXPECT_FALSE(plat::SetDesktopWallpaper(QStringLiteral("/w/x.bmp"), DesktopKind::Cinnamon));
    EXPECT_FALSE(plat::SetDesktopWallpaper(QString(), DesktopKind::Cinnamon));
    // GNOME's schema is among the test schemas, so what is refused here is the relative path and
    // not the desktop.
    EXPECT_FALSE(plat::SetDesktopWallpaper(QStringLiteral("relative.bmp"), DesktopKind::Gnome));
}

TEST(WallpaperTest, TheKeyfileBackendIsWrittenBeforeTheCallReturns)
{
    if (RunInFreshProcess())
        return;
    useTestSchemas("keyfile");
    ASSERT_TRUE(plat::SetDesktopWallpaper(QStringLiteral("/w/Zindora Wallpaper.bmp"), DesktopKind::Gnome));
    // The file is opened with no sync or event loop in between, so the text must already be on
    // disk when SetDesktopWallpaper returns.
    QFile f(currentSandbox().configHome() + "/glib-2.0/settings/keyfile");
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray text = f.readAll();
    // The keyfile backend names a group after the schema's path without its outer slashes, and
    // writes values as GVariant text, which is why the URI below stands in single quotes.
    EXPECT_TRUE(text.contains("[org/gnome/desktop/background]")) << text.constData();
    EXPECT_TRUE(text.contains("picture-uri='file:///w/Zindora%20Wallpaper.bmp'")) << text.constData();
}

// dconf out of reach (no session bus): every set is taken and dropped later, with only a
// warning on stderr. The wallpaper must not be reported as set.
TEST(WallpaperTest, ASettingsServiceThatCannotCommitIsAFailure)
{
    if (RunInFreshProcess())
        return;
    useTestSchemas("dconf");
    // No socket exists at this address, so dconf cannot reach its service to commit a change.
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent.sock");
    qputenv("XDG_CURRENT_DESKTOP", "GNOME");
    EXPECT_FALSE(plat::SetDesktopWallpaper(QStringLiteral("/w/Zindora Wallpaper.bmp")));
    EXPECT_FALSE(plat::SetDesktopWallpaper(QString()));
    EXPECT_FALSE(plat::SetDesktopWallpaper(QStringLiteral("/w/x.bmp"), DesktopKind::Mate));
}

// ---- D-Bus

// As the stand-in writes an argument on its one line.
QString escaped(QString s)
{
    // Backslashes must be doubled first. A newline then becomes \n with one backslash; in the
    // other order that new backslash would be doubled too, and the text would no longer match the
    // recorded line.
    return s.replace(QLatin1Char('\\'), QLatin1String("\\\\")).replace(QLatin1Char('\n'), QLatin1String("\\n"));
}

// The stand-in service on the child's private bus, started and stopped by the test.
class StandIn {
public:
    // Returns once the service has printed "ready", or after a failure or timeout, which leaves
    // started() false. Tests assert started() before they make a call. Reading the line here also
    // keeps "ready" out of the recorded calls.
    explicit StandIn(const QStringList &args)
    {
        proc_.start(QStringLiteral(ZINDORA_BUS_STAND_IN), args);
        started_ = proc_.waitForStarted() && proc_.waitForReadyRead(10000) &&
                   proc_.readLine().trimmed() == "ready";
    }
    // Covers a test that leaves early through a failed ASSERT. After an explicit stop() it finds
    // the process ended and has nothing more to do.
    ~StandIn() { stop(); }
    bool started() const { return started_; }
    // Stops the service; the calls it recorded, one line each.
    QStringList stop()
    {
        if (proc_.state() != QProcess::NotRunning) {
            proc_.terminate();
            proc_.waitForFinished(10000);
        }
        // Read after the process has ended, so that its last lines are included. The list is kept
        // in the object, so a second stop() adds nothing and returns the same calls.
        calls_ += QString::fromUtf8(proc_.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        return calls_;
    }

private:
    QProcess proc_;
    bool started_ = false;
    QStringList calls_;
};

TEST(WallpaperTest, PlasmaIsGivenItsScript)
{
    if (RunInFreshProcess(Bus::Private))
        return;
    StandIn service({"--plasma"});
    ASSERT_TRUE(service.started());
    qputenv("XDG_CURRENT_DESKTOP", "KDE");
    ASSERT_TRUE(plat::SetDesktopWallpaper(QStringLiteral("/w/Zindora Wallpaper.bmp")));
    ASSERT_TRUE(plat::SetDesktopWallpaper(QString()));
    const QStringList calls = service.stop();
    // One script call for each wallpaper call and nothing else; the size is asserted first because
    // the checks below index into the list.
    ASSERT_EQ(calls.size(), 2) << calls.join('\n').toStdString();
    EXPECT_EQ(calls[0],
              "org.kde.PlasmaShell.evaluateScript|" + escaped(plat::PlasmaWallpaperScript("/w/Zindora Wallpaper.bmp")));
    EXPECT_EQ(calls[1], "org.kde.PlasmaShell.evaluateScript|" + escaped(plat::PlasmaWallpaperScript(QString())));
}

TEST(WallpaperTest, XfceGetsEveryMonitorsPicture)
{
    if (RunInFreshProcess(Bus::Private))
        return;
    // Each argument is a property path, then a type letter and a value: s for a string, i for an
    // integer. Monitor B has no image-style, so only its last-image may be written.
    StandIn service({"--xfconf", "/backdrop/screen0/monitorA/workspace0/last-image=s:/old.png",
                     "/backdrop/screen0/monitorA/workspace0/image-style=i:0",
                     "/backdrop/screen0/monitorB/workspace0/last-image=s:/old.png"});
    ASSERT_TRUE(service.started());
    qputenv("XDG_CURRENT_DESKTOP", "XFCE");
    ASSERT_TRUE(plat::SetDesktopWallpaper(QStringLiteral("/w/Zindora Wallpaper.bmp")));
    const QStringList calls = service.stop();
    // The properties are read once before anything is written. The writes then come in the sorted
    // key order of a QVariantMap, so image-style precedes last-image for monitor A.
    const QStringList want{
            "org.xfce.Xfconf.GetAllProperties|xfce4-desktop|/backdrop",
            "org.xfce.Xfconf.SetProperty|xfce4-desktop|/backdrop/screen0/monitorA/workspace0/image-style|int:5",
            "org.xfce.Xfconf.SetProperty|xfce4-desktop|/backdrop/screen0/monitorA/workspace0/last-image|"
            "QString:/w/Zindora Wallpaper.bmp",
            "org.xfce.Xfconf.SetProperty|xfce4-desktop|/backdrop/screen0/monitorB/workspace0/last-image|"
            "QString:/w/Zindora Wallpaper.bmp",
    };
    EXPECT_EQ(calls, want) << calls.join('\n').toStdString();
}

TEST(WallpaperTest, ADesktopServiceThatIsNotThereIsSkipped)
{
    if (RunInFreshProcess(Bus::Private))
        return;
    StandIn service({"--plasma"});
    ASSERT_TRUE(service.started());
    // The bus is up but only the Plasma service is on it, so the XFCE calls find nobody to answer.
    EXPECT_FALSE(plat::SetDesktopWallpaper(QStringLiteral("/w/x.bmp"), DesktopKind::Xfce));
    EXPECT_FALSE(plat::SetDesktopWallpaper(QString(), DesktopKind::Xfce));
    // A process that exits loses its names on the bus, so the same check now holds for Plasma.
    service.stop();
    EXPECT_FALSE(plat::SetDesktopWallpaper(QStringLiteral("/w/x.bmp"), DesktopKind::Kde));
}

} // namespace
} // namespace zt
