// The folder tree reports the selected folder and raises Change when it changes.
#include "tests/support/Sandbox.h"
#include "toolkit/FolderTree.h"
#include "toolkit/Form.h"

#include <QDir>
#include <gtest/gtest.h>

namespace {

// Drives a folder tree on a form through setPath and counts its Change calls. Setting the current
// folder again succeeds without raising Change, a trailing slash is cleaned away, and a missing
// folder returns false and leaves the selection where it was.
TEST(FolderTree, PathSelectsAnExistingFolderAndRaisesChangeOnce)
{
    tk::Form f;
    tk::FolderTree fol(&f);
    int changes = 0;
    fol.Change = [&] { ++changes; };
    const QString a = zt::currentSandbox().dir("pics/a");
    const QString b = zt::currentSandbox().dir("pics/b");
    EXPECT_TRUE(fol.setPath(a));
    EXPECT_EQ(fol.Path(), QDir::cleanPath(a));
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(fol.setPath(a));
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(fol.setPath(b + "/"));
    EXPECT_EQ(fol.Path(), QDir::cleanPath(b));
    EXPECT_EQ(changes, 2);
    EXPECT_FALSE(fol.setPath(b + "/missing"));
    EXPECT_EQ(fol.Path(), QDir::cleanPath(b));
}

} // namespace
