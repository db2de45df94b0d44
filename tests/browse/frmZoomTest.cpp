// The Zoom dialog, driven through its own handlers.
#include "browse/frmZoom.h"
#include "shell/Help.h"
#include "shell/modMain_interface.h"
#include "tests/browse/ViewFixture.h"
#include "toolkit/Keys.h"
#include "toolkit/MsgBox.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QTest>

namespace zt {
namespace {

// Drives the Zoom dialog by calling its handlers and, where the handling of real keys matters, by
// sending key events. The dialog and its caller share two globals: ZoomDialogo carries the zoom in
// and the accepted value out, and Cancelado tells whether the user gave up. Each test opens the
// form, acts on it and checks both the globals and whether the form is still loaded. A test that
// leaves the dialog open closes it with cmdCancelar_Click, so that the next open loads it afresh.
class ZoomDialogTest : public ViewTest {
protected:
    FrmZoom &open(int32_t zoom)
    {
        // The globals go first: using frmZoom loads the form, which takes its text from
        // ZoomDialogo, so 37 shows as "37%".
        ZoomDialogo = zoom;
        Cancelado = false;
        return *frmZoom;
    }
    void expectRefusal()
    {
        expectMsgBox(QStringLiteral("Please enter a value between 10% and 1000%"), tk::vbOK);
    }
};

TEST_F(ZoomDialogTest, LoadsPresetsAndTheCurrentZoom)
{
    FrmZoom &d = open(37);
    EXPECT_EQ(d.Caption(), QStringLiteral("Zoom"));
    EXPECT_EQ(d.cboZoom.Text(), QStringLiteral("37%"));
    const QStringList presets{"10%", "20%", "50%", "100%", "200%", "500%", "1000%"};
    ASSERT_EQ(d.cboZoom.ListCount(), presets.size());
    for (int i = 0; i < presets.size(); ++i)
        EXPECT_EQ(d.cboZoom.List(i), presets[i]);
    EXPECT_FLOAT_EQ(d.ScaleWidth(), 2520);
    EXPECT_FLOAT_EQ(d.ScaleHeight(), 1800);
    EXPECT_EQ(d.Label1.Caption(), QStringLiteral("&Zoom:"));
    // The whole caption shows in the font that stands in for Tahoma.
    const QFontMetricsF fm(d.Label1.Font());
    // Width is in twips, 15 to a pixel, with half a pixel allowed for rounding. The text is
    // measured without the ampersand, which only marks the access key.
    EXPECT_GE(d.Label1.Width() / 15.0f + 0.5f, fm.horizontalAdvance(QStringLiteral("Zoom:")));
    EXPECT_TRUE(d.cmdCancelar.Cancel());
    d.cmdAceptar_Click();
    EXPECT_EQ(ZoomDialogo, 37);
    EXPECT_FALSE(Cancelado);
    EXPECT_FALSE(frmZoom.IsLoaded());
}

TEST_F(ZoomDialogTest, ChoosingAPreset)
{
    FrmZoom &d = open(100);
    // The list counts from 0, so index 4 is "200%".
    d.cboZoom.setListIndex(4);
    d.cmdAceptar_Click();
    EXPECT_EQ(ZoomDialogo, 200);
}

TEST_F(ZoomDialogTest, AcceptedTexts)
{
    // Both limits are accepted, and the percent sign is optional. Reading stops at the sign, so
    // "15%0" gives 15, not 150.
    const std::pair<const char *, int32_t> cases[] = {
        {"1000%", 1000}, {"10%", 10}, {"150%", 150}, {"150", 150}, {"15%0", 15}};
    for (const auto &[text, z] : cases) {
        FrmZoom &d = open(100);
        d.cboZoom.setText(QString::fromLatin1(text));
        d.cmdAceptar_Click();
        EXPECT_EQ(ZoomDialogo, z) << text;
        EXPECT_FALSE(frmZoom.IsLoaded()) << text;
    }
}

TEST_F(ZoomDialogTest, RefusedTextsKeepTheDialogOpenWithTheTextSelected)
{
    // One past each limit, then texts with no number before the percent sign.
    for (const char *text : {"1001%", "9%", "%", "%50", ""}) {
        FrmZoom &d = open(100);
        d.cboZoom.setText(QString::fromLatin1(text));
        // The expected message has to be registered before the click that raises it.
        expectRefusal();
        d.cmdAceptar_Click();
        EXPECT_TRUE(unmetExpectations().isEmpty()) << text;
        ASSERT_NE(lastAsked(), nullptr);
        EXPECT_EQ(lastAsked()->style, tk::vbExclamation) << text;
        EXPECT_EQ(lastAsked()->title, QStringLiteral("Zoom")) << text;
        EXPECT_TRUE(frmZoom.IsLoaded()) << text;
        EXPECT_EQ(ZoomDialogo, 100) << text;
        EXPECT_EQ(d.cboZoom.SelStart(), 0) << text;
        EXPECT_EQ(d.cboZoom.SelLength(), d.cboZoom.Text().size()) << text;
        d.cmdCancelar_Click();
    }
}

TEST_F(ZoomDialogTest, KeyFilter)
{
    FrmZoom &d = open(100);
    d.cboZoom.setText(QStringLiteral("123456"));
    d.cboZoom.setSelStart(6);
    d.cboZoom.setSelLength(0);
    int k = '7';
    d.cboZoom_KeyPress(k);
    EXPECT_EQ(k, 0); // full
    // With two of the six characters selected, a typed digit leaves the length at six, so the key
    // passes.
    d.cboZoom.setSelStart(2);
    d.cboZoom.setSelLength(2);
    k = '7';
    d.cboZoom_KeyPress(k);
    EXPECT_EQ(k, '7'); // replaces the selection
    // The selection is still there, so these keys are refused for what they are and not for lack
    // of room.
    for (const char c : QByteArray("aZ -.,")) {
        k = c;
        d.cboZoom_KeyPress(k);
        EXPECT_EQ(k, 0) << c;
    }
    // Backspace has to get through even when the box is full and nothing is selected.
    k = tk::vbKeyBack;
    d.cboZoom.setSelLength(0);
    d.cboZoom_KeyPress(k);
    EXPECT_EQ(k, tk::vbKeyBack);
    d.cmdCancelar_Click();
}

TEST_F(ZoomDialogTest, TypedDigitsAreNotCompletedToAPreset)
{
    // "5" typed over the selected text stays "5" (not "50%") and is refused.
    const std::pair<const char *, const char *> cases[] = {{"5", "5"}, {"2", "2"}, {"15", "15"}, {"1000", "1000"}};
    for (const auto &[typed, text] : cases) {
        FrmZoom &d = open(37);
        d.Show();
        QApplication::setActiveWindow(d.window());
        d.cboZoom.SetFocus();
        QCoreApplication::processEvents();
        SeleccionaTexto(d.cboZoom);
        // The keys go to the inner widget that has the focus, if there is one, since that is where
        // typing lands.
        QTest::keyClicks(d.cboZoom.widget()->focusWidget() ? d.cboZoom.widget()->focusWidget() : d.cboZoom.widget(),
                         QString::fromLatin1(typed));
        EXPECT_EQ(d.cboZoom.Text(), QString::fromLatin1(text)) << typed;
        d.cmdCancelar_Click();
    }
}

TEST_F(ZoomDialogTest, EnterEscapeCloseBoxAndHelp)
{
    {
        FrmZoom &d = open(250);
        // Shift+Return is ignored; Return alone accepts.
        int kc = tk::vbKeyReturn;
        d.Form_KeyDown(kc, tk::vbShiftMask);
        EXPECT_TRUE(frmZoom.IsLoaded());
        d.Form_KeyDown(kc, 0);
        EXPECT_FALSE(frmZoom.IsLoaded());
        EXPECT_FALSE(Cancelado);
        EXPECT_EQ(ZoomDialogo, 250);
    }
    {
        FrmZoom &d = open(250);
        // Form_KeyPress swallows the Enter and Escape characters by zeroing them, and the dialog
        // stays open.
        int ka = 13;
        d.Form_KeyPress(ka);
        EXPECT_EQ(ka, 0);
        ka = 27;
        d.Form_KeyPress(ka);
        EXPECT_EQ(ka, 0);
        d.Show();
        QTest::keyClick(d.cboZoom.widget(), Qt::Key_Escape);
        EXPECT_FALSE(frmZoom.IsLoaded());
        EXPECT_TRUE(Cancelado);
    }
    {
        FrmZoom &d = open(250);
        // The window's close box counts as a cancel.
        d.UnloadForm(tk::vbFormControlMenu);
        EXPECT_FALSE(frmZoom.IsLoaded());
        EXPECT_TRUE(Cancelado);
    }
    {
        FrmZoom &d = open(250);
        int kc = tk::vbKeyF1;
        d.Form_KeyDown(kc, tk::vbCtrlMask);
        // Ctrl+F1 opens nothing; only plain F1 asks for help, and the dialog stays open behind it.
        EXPECT_TRUE(askedDialogs().empty());
        expectHelp();
        d.Form_KeyDown(kc, 0);
        ASSERT_EQ(askedDialogs().size(), 1u);
        EXPECT_EQ(lastAsked()->helpCommand, kHelpKeyword);
        EXPECT_EQ(lastAsked()->helpKey, QStringLiteral("Zoom Functions"));
        EXPECT_TRUE(frmZoom.IsLoaded());
        d.cmdCancelar_Click();
    }
}

} // namespace
} // namespace zt
