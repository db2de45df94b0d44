/*
 * Checks that the config folder is zindora under the sandbox's configHome.
 */
#include "platform/Paths.h"
#include "tests/support/Sandbox.h"
#include <gtest/gtest.h>

TEST(ConfigFolder, FollowsXdgConfigHome)
{
    EXPECT_EQ(plat::configFolder(), zt::currentSandbox().configHome() + QStringLiteral("/zindora"));
}
