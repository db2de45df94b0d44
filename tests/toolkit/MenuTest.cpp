// Menus: captions and separators, a top-level menu's Click as it opens, pop-ups of a
// menu owned by another (hidden) form, and the check mark only code changes.
#include "tests/support/Dialogs.h"
#include "toolkit/Form.h"
#include "toolkit/Menu.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QMenuBar>
#include <gtest/gtest.h>

namespace {

class FrmMenus : public tk::Form {
public:
    tk::Menu mnuFile{this, "&File"};
    tk::Menu mnuFileOpen{&mnuFile, "&Open..."};
    tk::Menu mnuFileSep{&mnuFile, "-"};
    tk::Menu mnuFileRecent{&mnuFile, "&Recent"};
    tk::Menu mnuFileRecent1{&mnuFileRecent, "one"};
    tk::Menu mnuList{this, "List"};
    tk::Menu mnuListOpen{&mnuList, "&Open"};
    int fileClicks = 0, opened = 0, listOpened = 0;
    FrmMenus()
    {
        mnuList.setVisible(false); // shown only as a pop-up
        mnuFile.Click = [this] { ++fileClicks; };
        mnuFileOpen.Click = [this] { ++opened; };
        mnuListOpen.Click = [this] { ++listOpened; };
    }
};

TEST(Menu, TreeSeparatorsAndOpeningRaisesTheMenusClick)
{
    FrmMenus f;
    EXPECT_TRUE(f.mnuFileSep.IsSeparator());
    EXPECT_TRUE(f.mnuFileSep.action()->isSeparator());
    EXPECT_EQ(f.mnuFile.Items().size(), 3u);
    EXPECT_EQ(f.mnuFileRecent.Items().size(), 1u);
    ASSERT_NE(f.menuBar(), nullptr);
    EXPECT_EQ(f.menuBar()->actions().size(), 2);
    f.Show();
    f.mnuFile.menu()->popup(QPoint(0, 0));
    EXPECT_EQ(f.fileClicks, 1);
    f.mnuFile.menu()->hide();
    f.mnuFileOpen.action()->trigger();
    EXPECT_EQ(f.opened, 1);
    f.mnuFileOpen.setEnabled(false);
    f.mnuFileOpen.click();
    EXPECT_EQ(f.opened, 1);
    f.Hide();
}

TEST(Menu, CheckMarkChangesOnlyFromCode)
{
    FrmMenus f;
    f.mnuFileOpen.setChecked(true);
    EXPECT_TRUE(f.mnuFileOpen.action()->isChecked());
    f.mnuFileOpen.action()->trigger(); // a user's choice does not toggle it
    EXPECT_TRUE(f.mnuFileOpen.Checked());
    EXPECT_TRUE(f.mnuFileOpen.action()->isChecked());
    f.mnuFileOpen.setChecked(false);
    EXPECT_FALSE(f.mnuFileOpen.action()->isChecked());
}

// Radio-style items in an exclusive group: a click whose command refuses leaves the mark
// where the program put it, on the item that had it.
TEST(Menu, RadioGroupKeepsTheMarkWhenTheCommandRefuses)
{
    class FrmRadio : public tk::Form {
    public:
        tk::Menu mnuView{this, "&View"};
        tk::Menu mnuA{&mnuView, "&A"};
        tk::Menu mnuB{&mnuView, "&B"};
    };
    FrmRadio f;
    auto *group = new QActionGroup(f.mnuA.action()->parent());
    group->setExclusionPolicy(QActionGroup::ExclusionPolicy::Exclusive);
    for (tk::Menu *m : {&f.mnuA, &f.mnuB}) {
        m->action()->setCheckable(true);
        group->addAction(m->action());
    }
    f.mnuA.setChecked(true);
    int clicks = 0;
    f.mnuB.Click = [&] { ++clicks; }; // refuses: changes no mark
    f.mnuB.action()->trigger();
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(f.mnuA.action()->isChecked());
    EXPECT_FALSE(f.mnuB.action()->isChecked());
    f.mnuB.Click = [&] { f.mnuA.setChecked(false); f.mnuB.setChecked(true); };
    f.mnuB.action()->trigger();
    EXPECT_FALSE(f.mnuA.action()->isChecked());
    EXPECT_TRUE(f.mnuB.action()->isChecked());
}

TEST(Menu, PopupOfAnotherFormsMenuRaisesItsClickAndTheChosenItem)
{
    FrmMenus owner; // hidden
    FrmMenus shown;
    shown.Show();
    zt::choosePopupItem(&owner.mnuListOpen);
    shown.PopupMenu(owner.mnuList);
    ASSERT_EQ(zt::shownPopups().size(), 1u);
    EXPECT_EQ(zt::shownPopups()[0], &owner.mnuList);
    EXPECT_EQ(owner.listOpened, 1);
    EXPECT_EQ(shown.listOpened, 0);
    shown.Hide();
}

TEST(Menu, PopupAtAPointAsksTheHookToo)
{
    FrmMenus owner; // hidden
    FrmMenus shown;
    shown.Show();
    zt::choosePopupItem(&owner.mnuListOpen);
    shown.PopupMenu(owner.mnuList, 1500, 300); // returns at once: the hook answered
    ASSERT_EQ(zt::shownPopups().size(), 1u);
    EXPECT_EQ(zt::shownPopups()[0], &owner.mnuList);
    EXPECT_EQ(owner.listOpened, 1);
    EXPECT_FALSE(owner.mnuList.menu()->isVisible());
    shown.Hide();
}

TEST(Menu, FormRunsAShortcutsCommand)
{
    FrmMenus f;
    f.mnuFileOpen.setShortcut(QKeySequence(Qt::Key_F9));
    EXPECT_TRUE(f.RunShortcut(tk::vbKeyF9, 0));
    EXPECT_EQ(f.opened, 1);
    EXPECT_FALSE(f.RunShortcut(tk::vbKeyF8, 0));
    f.mnuFile.setEnabled(false); // a disabled menu disables its items' keys too
    EXPECT_TRUE(f.RunShortcut(tk::vbKeyF9, 0));
    EXPECT_EQ(f.opened, 1);
}

} // namespace
