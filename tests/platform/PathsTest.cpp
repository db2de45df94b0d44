/*
 * Checks where the program's config and data folders lie for set, unset, empty and relative XDG
 * variables, and that GLib then names the same base folders. The tests change the environment of
 * their own process and compare the results with the sandbox's folders. The comparison with GLib
 * needs a process of its own.
 */
#include "platform/Paths.h"
#include "platform/GioInclude.h"
#include "tests/support/FreshProcess.h"
#include "tests/support/Sandbox.h"

#include <QFile>
#include <gtest/gtest.h>

namespace zt {
namespace {

TEST(ConfigFolder, FollowsXdgConfigHome)
{
    EXPECT_EQ(plat::configFolder(), currentSandbox().configHome() + QStringLiteral("/zindora"));
    EXPECT_EQ(plat::dataFolder(), currentSandbox().dataHome() + QStringLiteral("/zindora"));
}

// A value is taken when it is an absolute path; relative or empty ones fall back to the home.
TEST(UserDirs, RelativeValuesAreIgnored)
{
    const QString home = currentSandbox().home();
    const QString abs = currentSandbox().dir(QStringLiteral("elsewhere"));
    const struct {
        const char *value; // nullptr: unset
        QString config, data;
    } cases[] = {
            {nullptr, home + "/.config", home + "/.local/share"},
            {"", home + "/.config", home + "/.local/share"},
            {"rel/config", home + "/.config", home + "/.local/share"},
            {"./x", home + "/.config", home + "/.local/share"},
            {"~/x", home + "/.config", home + "/.local/share"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.value ? c.value : "(unset)");
        // Both variables take the same value in each round, so one row checks the config and the
        // data folder together.
        for (const char *v : {"XDG_CONFIG_HOME", "XDG_DATA_HOME"}) {
            if (c.value)
                qputenv(v, c.value);
            else
                qunsetenv(v);
        }
        EXPECT_EQ(plat::UserConfigDir(), c.config);
        EXPECT_EQ(plat::UserDataDir(), c.data);
        EXPECT_EQ(plat::configFolder(), c.config + "/zindora");
    }
    // Only the first value ends in a slash, and both must come back without one: "/x/" and "/x"
    // name the same folder.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(abs + "/"));
    qputenv("XDG_DATA_HOME", QFile::encodeName(abs));
    EXPECT_EQ(plat::UserConfigDir(), abs);
    EXPECT_EQ(plat::UserDataDir(), abs);
}

TEST(UserDirs, RelativeValuesLeaveTheEnvironmentSoGLibAgrees)
{
    // GLib works out its user folders once per process and keeps them, so an earlier call would
    // hide the values set here.
    if (RunInFreshProcess())
        return;
    const QString abs = currentSandbox().dir(QStringLiteral("sys"));
    qputenv("XDG_CONFIG_HOME", "rel/config");
    qputenv("XDG_DATA_HOME", "rel/data");
    qputenv("XDG_CACHE_HOME", "rel/cache");
    // The list holds four entries: "rel", the absolute folder, an empty one and "also/rel". Only
    // the absolute one may stay, with no stray colons.
    qputenv("XDG_DATA_DIRS", QFile::encodeName("rel:" + abs + "::also/rel"));
    qputenv("XDG_CONFIG_DIRS", "rel/only");
    plat::IgnoreRelativeXdgValues();
    EXPECT_FALSE(qEnvironmentVariableIsSet("XDG_CONFIG_HOME"));
    EXPECT_FALSE(qEnvironmentVariableIsSet("XDG_DATA_HOME"));
    EXPECT_FALSE(qEnvironmentVariableIsSet("XDG_CACHE_HOME"));
    EXPECT_EQ(qEnvironmentVariable("XDG_DATA_DIRS"), abs);
    // A list with no absolute entry is unset, not left as an empty string.
    EXPECT_FALSE(qEnvironmentVariableIsSet("XDG_CONFIG_DIRS"));
    EXPECT_EQ(QFile::decodeName(g_get_user_config_dir()), plat::UserConfigDir());
    EXPECT_EQ(QFile::decodeName(g_get_user_data_dir()), plat::UserDataDir());
    EXPECT_EQ(plat::UserConfigDir(), currentSandbox().home() + "/.config");
}

} // namespace
} // namespace zt
