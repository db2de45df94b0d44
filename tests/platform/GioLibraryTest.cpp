// GIO opened when the desktop's services are first used: its functions are there, and without
// the library every service fails as it does when GIO refuses, with nothing changed.
#include "platform/DesktopApps.h"
#include "platform/GioLibrary.h"
#include "platform/Trash.h"
#include "platform/Wallpaper.h"
#include "tests/support/Sandbox.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

TEST(GioLibrary, TheFunctionsAreLoadedOnce)
{
    const plat::GioFunctions *gio = plat::Gio();
    ASSERT_NE(gio, nullptr);
    // The same pointer must come back, so a second call hands out the table already loaded instead
    // of opening the library again.
    EXPECT_EQ(plat::Gio(), gio);
    EXPECT_TRUE(gio->library.ok()) << gio->library.error().toStdString();
    EXPECT_NE(gio->file_trash, nullptr);
    EXPECT_NE(gio->object_unref, nullptr);
    EXPECT_NE(gio->settings_sync, nullptr);
}

TEST(GioLibrary, WithoutTheLibraryEveryServiceFailsAndNothingChanges)
{
    const QString file = zt::currentSandbox().root() + QStringLiteral("/keep.png");
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("png");
    }
    // The load fails for this name, so Gio() gives null, and the calls below show each service
    // turning that into its ordinary failure: false, an empty string or no value.
    plat::UseGioLibrary("libzindora-no-gio.so.0");
    EXPECT_EQ(plat::Gio(), nullptr);
    EXPECT_FALSE(plat::moveToTrash(file));
    EXPECT_TRUE(plat::DefaultApplication(QStringLiteral("image/png")).isEmpty());
    EXPECT_FALSE(plat::SetDefaultApplication(QStringLiteral("zindora.desktop"), QStringLiteral("image/png")));
    EXPECT_FALSE(plat::AddSupportedType(QStringLiteral("zindora.desktop"), QStringLiteral("image/png")));
    EXPECT_FALSE(plat::InstalledDesktopEntry(QStringLiteral("zindora.desktop")).has_value());
    EXPECT_FALSE(plat::SetGSettingsWallpaper(plat::DesktopKind::Gnome, file));
    // The choice of library belongs to the process, not to this test, so the real name has to be
    // put back. The last expectation shows that a failed load is not remembered once the name
    // changes.
    plat::UseGioLibrary(plat::kGioLibrary);
    EXPECT_TRUE(QFile::exists(file));
    EXPECT_NE(plat::Gio(), nullptr);
}

} // namespace
