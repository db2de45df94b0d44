/*
 * Checks the about box by calling its handlers and by typing real keys: its layout, its place over
 * the main window, help, closing and the home page link. frmAcercaDe loads the form on first use
 * through get() or the arrow, and the fixture unloads it after each test so that the next one
 * starts afresh. Help requests are recorded by the test harness instead of opening a viewer,
 * except in the one test that takes the harness hook away.
 */
#include "shell/Help.h"
#include "shell/HelpWindow.h"
#include "toolkit/ModalHook.h"
#include "shell/frmAcercaDe.h"
#include "shell/frmMain.h"
#include "tests/support/Dialogs.h"
#include "tests/support/Grab.h"
#include "tests/support/KeyboardNavigator.h"
#include "tests/support/Sandbox.h"
#include "toolkit/Keys.h"

#include <QLabel>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

using zt::KeyboardNavigator;

class AcercaDe : public ::testing::Test {
protected:
    // Also runs after tests that have closed the box themselves, so Unload has to accept a form
    // that is not loaded.
    void TearDown() override { frmAcercaDe.Unload(); }
};

TEST_F(AcercaDe, ShowsLogoVersionDescriptionAndLink)
{
    FrmAcercaDe *f = frmAcercaDe.get();
    EXPECT_EQ(f->Caption(), QStringLiteral("About Zindora"));
    EXPECT_FLOAT_EQ(f->ScaleWidth(), 4680);
    EXPECT_FLOAT_EQ(f->ScaleHeight(), 3465);
    EXPECT_EQ(f->picDentro.Picture().size(), QSize(160, 40));
    EXPECT_EQ(f->lblAcercaDe[0].Caption(), QStringLiteral("Zindora 6.2"));
    EXPECT_FALSE(f->lblAcercaDe[1].Caption().isEmpty());
    EXPECT_EQ(f->lblHomepage.Caption(), QString::fromLatin1(kHomePage));
    EXPECT_TRUE(f->lblHomepage.Font().underline());
    ASSERT_NE(f->lblHomepage.widget(), nullptr);
    EXPECT_EQ(f->lblHomepage.widget()->cursor().hotSpot(), QPoint(12, 5));
    EXPECT_EQ(f->cmdCerrar.Caption(), QStringLiteral("Close"));
    // This is what lets Escape reach the button, as the typed keys below need.
    EXPECT_TRUE(f->cmdCerrar.Cancel());

    // Stacked without overlap, each label under the one above.
    float bottom = 0;
    // bottom carries the lower edge of one label to the next; labels may touch but not overlap.
    for (int i = 0; i <= 3; ++i) {
        EXPECT_GE(f->lblAcercaDe[i].Top(), bottom) << i;
        EXPECT_GT(f->lblAcercaDe[i].Height(), 0) << i;
        bottom = f->lblAcercaDe[i].Top() + f->lblAcercaDe[i].Height();
    }
    EXPECT_GE(f->lblHomepage.Top(), bottom);

    f->Show();
    const QString png = zt::currentSandbox().root() + QStringLiteral("/about.png");
    EXPECT_TRUE(zt::grabToPng(*f, png));
    // The variable names a folder that receives a second copy of the picture, outside the sandbox.
    if (qEnvironmentVariableIsSet("ZINDORA_KEEP_GRABS"))
        zt::grabToPng(*f, qEnvironmentVariable("ZINDORA_KEEP_GRABS") + QStringLiteral("/about.png"));
    // The handler unloads the form, so f is not used past this point.
    f->cmdCerrar_Click();
    EXPECT_FALSE(frmAcercaDe.IsLoaded());
}

TEST_F(AcercaDe, StandsOverTheMiddleOfTheMainWindow)
{
    // Moved before the box is loaded. The centre to match is 1500 + 4800 = 6300 across and 1200 +
    // 3600 = 4800 down, give or take 15 twips.
    frmMain->Move(1500, 1200, 9600, 7200);
    FrmAcercaDe *f = frmAcercaDe.get();
    EXPECT_NEAR(f->Left() + f->Width() / 2, 1500 + 9600 / 2, 15);
    EXPECT_NEAR(f->Top() + f->Height() / 2, 1200 + 7200 / 2, 15);
    EXPECT_FLOAT_EQ(f->ScaleWidth(), 4680);
    EXPECT_FLOAT_EQ(f->ScaleHeight(), 3465);
    frmAcercaDe.Unload();
    // The main window was loaded here too, and TearDown unloads only the about box.
    tk::Form::DestroyAll();
}

TEST_F(AcercaDe, KeysOpenHelpAndClose)
{
    FrmAcercaDe *f = frmAcercaDe.get();
    int k = tk::vbKeyF1;
    f->Form_KeyDown(k, tk::vbShiftMask);
    EXPECT_TRUE(zt::askedDialogs().empty()); // Shift+F1 does nothing
    zt::expectHelp();
    // Set again before each call, so that nothing an earlier call did to k matters.
    k = tk::vbKeyF1;
    f->Form_KeyDown(k, 0);
    ASSERT_NE(zt::lastAsked(), nullptr);
    EXPECT_EQ(zt::lastAsked()->helpCommand, 257);
    EXPECT_EQ(zt::lastAsked()->helpKey, QStringLiteral("About Zindora"));

    int a = 13;
    f->Form_KeyPress(a);
    // The handler sets the code to 0 to swallow the character; 13 and 27 are swallowed, 'x' passes
    // unchanged.
    EXPECT_EQ(a, 0);
    a = 27;
    f->Form_KeyPress(a);
    EXPECT_EQ(a, 0);
    a = 'x';
    f->Form_KeyPress(a);
    EXPECT_EQ(a, 'x');

    k = tk::vbKeyReturn;
    // Enter closes the box only without a modifier; with Ctrl it stays loaded.
    f->Form_KeyDown(k, tk::vbCtrlMask);
    EXPECT_TRUE(frmAcercaDe.IsLoaded());
    k = tk::vbKeyReturn;
    f->Form_KeyDown(k, 0);
    EXPECT_FALSE(frmAcercaDe.IsLoaded());
}

// The keys as the user presses them: the box swallows the characters of Enter and Escape,
// yet Escape still reaches the cancel button and Enter still closes the box.
TEST_F(AcercaDe, EnterAndEscapeTypedCloseTheBox)
{
    for (const Qt::Key key : {Qt::Key_Escape, Qt::Key_Return}) {
        // The first key has closed the box, so the second pass gets a newly loaded one.
        FrmAcercaDe *f = frmAcercaDe.get();
        f->Show();
        f->cmdCerrar.SetFocus();
        QTest::keyClick(f->cmdCerrar.widget(), key);
        EXPECT_FALSE(frmAcercaDe.IsLoaded()) << int(key);
        EXPECT_TRUE(zt::askedDialogs().empty());
    }
}

TEST_F(AcercaDe, F1OpensTheAboutPageInTheHelpWindow)
{
    tk::ModalHook *harness = tk::modalHook();
    tk::setModalHook(nullptr); // the real help viewer this time
    int k = tk::vbKeyF1;
    frmAcercaDe->Form_KeyDown(k, 0);
    // Put back before the checks, so that later tests have their help requests recorded again.
    tk::setModalHook(harness);
    HelpWindow *w = HelpWindow::instance();
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->currentPage(), QUrl(QStringLiteral("qrc:/help/about.html")));
    w->close();
}

TEST_F(AcercaDe, TheLinkOpensTheHomePage)
{
    // Has to exist before the click: it collects the addresses that would otherwise go to the
    // browser.
    KeyboardNavigator n;
    frmAcercaDe->lblHomepage_Click();
    ASSERT_EQ(n.abiertas.size(), 1);
    EXPECT_EQ(n.abiertas[0], QUrl(QString::fromLatin1(kHomePage)));
    OpenHomePage();
    EXPECT_EQ(n.abiertas.size(), 2);
}

} // namespace
