// The recent folders: move to the front, the oldest dropped, exact comparison, the
// switch, and clearing with its confirmation.
#include "browse/modRecientes.h"

#include "tests/support/Dialogs.h"
#include "toolkit/MsgBox.h"

#include <gtest/gtest.h>

namespace {

using Lista = std::array<QString, kMaxRecientes>;

// Entries past the given ones stay null and compare equal to empty strings, so comparing whole
// arrays also checks that nothing is left behind further down. At most kMaxRecientes paths may be
// given, since the index is not checked.
Lista Of(std::initializer_list<const char *> l)
{
    Lista r;
    size_t i = 0;
    for (const char *s : l)
        r[i++] = QString::fromUtf8(s);
    return r;
}

class RecientesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Both are globals that outlive a test, so every test starts with an empty list and
        // recording switched on.
        Recientes = Lista();
        RecientesActivo = true;
    }
    void TearDown() override { Recientes = Lista(); }
};

TEST_F(RecientesTest, ANewFolderGoesOnTop)
{
    Recientes = Of({"/a", "/b"});
    AnadeReciente("/c");
    EXPECT_EQ(Recientes, Of({"/c", "/a", "/b"}));
}

TEST_F(RecientesTest, AKnownFolderMovesToTheFrontAndTheOthersKeepTheirOrder)
{
    Recientes = Of({"/a", "/b", "/photos", "/d"});
    // The blanks around the path are dropped before comparing, so it matches the third entry; /a
    // and /b slide down one place and /d stays where it was.
    AnadeReciente("  /photos ");
    EXPECT_EQ(Recientes, Of({"/photos", "/a", "/b", "/d"}));
}

TEST_F(RecientesTest, FoldersDifferingInCaseAreTwoFolders)
{
    Recientes = Of({"/a", "/Photos"});
    AnadeReciente("/photos");
    EXPECT_EQ(Recientes, Of({"/photos", "/a", "/Photos"}));
}

TEST_F(RecientesTest, TheTwentyFirstDropsTheOldest)
{
    // Exactly fills the list: the last one added sits at index 0 and the first at index 19.
    for (int i = 1; i <= 20; ++i)
        AnadeReciente(QStringLiteral("/f%1").arg(i));
    EXPECT_EQ(Recientes[0], "/f20");
    EXPECT_EQ(Recientes[19], "/f1");
    AnadeReciente("/f21");
    EXPECT_EQ(Recientes[0], "/f21");
    EXPECT_EQ(Recientes[19], "/f2");
    EXPECT_EQ(std::count(Recientes.begin(), Recientes.end(), QStringLiteral("/f1")), 0);
    // The oldest of a full list moved to the front loses nothing.
    AnadeReciente("/f2");
    EXPECT_EQ(Recientes[0], "/f2");
    EXPECT_EQ(Recientes[1], "/f21");
    EXPECT_EQ(Recientes[19], "/f3");
}

TEST_F(RecientesTest, NothingIsRecordedWhileSwitchedOffOrForBlanks)
{
    Recientes = Of({"/a"});
    RecientesActivo = false;
    AnadeReciente("/b");
    EXPECT_EQ(Recientes, Of({"/a"}));
    RecientesActivo = true;
    AnadeReciente("   ");
    AnadeReciente("");
    EXPECT_EQ(Recientes, Of({"/a"}));
}

TEST_F(RecientesTest, GapsFromTheSettingsFileMoveAlong)
{
    // The empty entry counts as a place of its own: taking /c from index 2 slides both /a and the
    // gap down by one.
    Lista l = Of({"/a", "", "/c"});
    PutRecentFirst(l, "/c");
    EXPECT_EQ(l, Of({"/c", "/a", ""}));
}

TEST_F(RecientesTest, ClearingAsksFirst)
{
    Recientes = Of({"/a", "/b"});
    // The answer has to be queued before the call. Answering No must return false and leave the
    // list as it was.
    zt::expectMsgBox("Are you sure you want to clear the list of recent folders?", tk::vbNo);
    EXPECT_FALSE(BorraRecientes("Open Folder"));
    EXPECT_EQ(Recientes, Of({"/a", "/b"}));
    ASSERT_NE(zt::lastAsked(), nullptr);
    EXPECT_EQ(zt::lastAsked()->style, tk::vbYesNo + tk::vbExclamation);
    // The title is whatever the caller passed in.
    EXPECT_EQ(zt::lastAsked()->title, "Open Folder");

    zt::expectMsgBox("Are you sure you want to clear the list of recent folders?", tk::vbYes);
    EXPECT_TRUE(BorraRecientes("Clear List of Recent Folders"));
    EXPECT_EQ(Recientes, Lista());
}

} // namespace
