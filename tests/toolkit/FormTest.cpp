// The form object: load on first use, unload and reload, modal shows through the hook,
// QueryUnload modes, key preview and swallowing, Enter/Escape/close box on a dialog.
#include "tests/support/Dialogs.h"
#include "toolkit/CommandButton.h"
#include "toolkit/Form.h"
#include "toolkit/Menu.h"
#include "toolkit/PictureBox.h"
#include "toolkit/TextBox.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QTest>
#include <QTimer>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

namespace {

// Tests the life of a form and the way keys, focus and closing pass through it. Two shared
// instances, frmProbe and frmDialog, load their form when first used, and a later use after an
// unload builds a new one; FrmSwallowing is created locally instead. Handlers are plain callable
// members that a test may replace, and those taking references steer the form by writing to them:
// a key set to 0 goes no further, and Cancel set to 1 stops an unload. Modal tests arrange what
// happens inside the form before calling Show, because Show returns only once the form is hidden
// or unloaded.
int g_loads = 0;

class FrmProbe : public tk::Form {
public:
    FrmProbe()
    {
        setCaption("Probe");
        // Load runs after construction, so its 42 replaces the initial 0 and shows that the
        // handler really ran.
        Load = [this] { ++g_loads; loadedValue = 42; };
        Move(0, 0, 4800, 3600);
    }
    int loadedValue = 0;
};
// Reaching the form through -> or get() loads it if need be; IsLoaded() only asks and loads
// nothing.
tk::FormInstance<FrmProbe> frmProbe;

// A dialog wired the way the program's dialogs are: key preview on, Enter runs OK and
// Escape runs Cancel from KeyDown, KeyPress swallows both, the close box runs Cancel.
class FrmDialog : public tk::Form {
public:
    tk::TextBox txtValor{this};
    tk::CommandButton cmdAceptar{this};
    tk::CommandButton cmdCancelar{this};
    int ok = 0, cancel = 0;
    std::vector<int> queryModes;
    FrmDialog()
    {
        setBorderStyle(tk::vbFixedDialog);
        setKeyPreview(true);
        Move(0, 0, 4500, 2400);
        txtValor.Move(120, 120, 2000, 300);
        cmdAceptar.setCaption("OK");
        cmdAceptar.Move(120, 600, 1200, 360);
        cmdCancelar.setCaption("Cancel");
        cmdCancelar.Move(1440, 600, 1200, 360);
        cmdAceptar.Click = [this] { ++ok; Hide(); };
        cmdCancelar.Click = [this] { ++cancel; Hide(); };
        // Enter counts only without modifiers, while Escape runs Cancel whatever Shift holds.
        // KeyCode is left as it was, so the key goes on to KeyPress.
        KeyDown = [this](int &KeyCode, int Shift) {
            if (KeyCode == tk::vbKeyReturn && Shift == 0)
                cmdAceptar.Click();
            else if (KeyCode == tk::vbKeyEscape)
                cmdCancelar.Click();
        };
        // 13 and 27 are the characters of Enter and Escape. Setting them to 0 keeps them from the
        // focused control after KeyDown has dealt with the key.
        KeyPress = [](int &KeyAscii) {
            if (KeyAscii == 13 || KeyAscii == 27)
                KeyAscii = 0;
        };
        QueryUnload = [this](int &Cancel, int UnloadMode) {
            queryModes.push_back(UnloadMode);
            // Only the close box is turned into Cancel. An unload from code must pass, or the form
            // could never be unloaded.
            if (UnloadMode == tk::vbFormControlMenu) {
                Cancel = 1;
                cmdCancelar.Click();
            }
        };
    }
};
tk::FormInstance<FrmDialog> frmDialog;

TEST(Form, LoadsOnFirstUseAndAnewAfterUnload)
{
    // The counter is global and other tests load the probe too, so it starts from 0 here.
    g_loads = 0;
    EXPECT_FALSE(frmProbe.IsLoaded());
    EXPECT_EQ(frmProbe->loadedValue, 42);
    EXPECT_EQ(g_loads, 1);
    frmProbe->loadedValue = 7;
    EXPECT_EQ(frmProbe->loadedValue, 7); // the same instance
    EXPECT_EQ(g_loads, 1);
    EXPECT_TRUE(frmProbe.Unload());
    EXPECT_FALSE(frmProbe.IsLoaded());
    EXPECT_EQ(frmProbe->loadedValue, 42); // loaded anew
    EXPECT_EQ(g_loads, 2);
}

TEST(Form, UnloadInsideOwnHandlerKeepsObjectUntilHandlersReturn)
{
    FrmProbe *f = frmProbe.get();
    // raise runs the handler, so the form is unloaded while its own handler is still on the stack.
    // The test keeps the raw pointer because going through frmProbe again would load a new form.
    f->Click = [f] {
        tk::Unload(f);
        f->loadedValue = 5; // still a live object after Unload Me
    };
    tk::raise(f->Click);
    EXPECT_FALSE(frmProbe.IsLoaded());
    QApplication::processEvents();
    EXPECT_EQ(f->loadedValue, 5);
}

TEST(Form, QueryUnloadTellsCloseBoxFromCode)
{
    FrmDialog *d = frmDialog.get();
    d->Show();
    // Close box: the handler cancels and runs Cancel, which only hides.
    d->window()->close();
    // The size is asserted first because the next line indexes the vector.
    ASSERT_EQ(d->queryModes.size(), 1u);
    EXPECT_EQ(d->queryModes[0], tk::vbFormControlMenu);
    EXPECT_EQ(d->cancel, 1);
    EXPECT_TRUE(frmDialog.IsLoaded());
    EXPECT_FALSE(d->Visible());
    EXPECT_TRUE(frmDialog.Unload());
    ASSERT_EQ(d->queryModes.size(), 2u);
    EXPECT_EQ(d->queryModes[1], tk::vbFormCode);
    // Still 1: the unload from code went through QueryUnload without running Cancel.
    EXPECT_EQ(d->cancel, 1);
}

TEST(Form, UnloadCancelledKeepsFormLoaded)
{
    // Unload on the form is the handler, while Unload() on the instance is the request that raises
    // it.
    frmProbe->Unload = [](int &Cancel) { Cancel = 1; };
    EXPECT_FALSE(frmProbe.Unload());
    EXPECT_TRUE(frmProbe.IsLoaded());
    // The refusing handler has to go before the form can be unloaded; otherwise it would stay
    // loaded for later tests.
    frmProbe->Unload = nullptr;
    EXPECT_TRUE(frmProbe.Unload());
}

// One key press and the number of times OK and Cancel should have run after it.
struct KeyCase {
    const char *name;
    Qt::Key key;
    Qt::KeyboardModifiers mods;
    int ok, cancel;
};

class DialogKeys : public ::testing::TestWithParam<KeyCase> {};

// The button roles and the form's KeyDown both answer these keys here, so a count of 2 would mean
// that one press was handled twice. The counts run from the form's load, so each case needs a
// freshly loaded dialog.
TEST_P(DialogKeys, EnterAndEscapeRunOneHandlerOnce)
{
    const KeyCase c = GetParam();
    FrmDialog *d = frmDialog.get();
    d->cmdAceptar.setDefault(true);
    d->cmdCancelar.setCancel(true);
    d->Show();
    d->txtValor.SetFocus();
    QTest::keyClick(d->txtValor.widget(), c.key, c.mods);
    EXPECT_EQ(d->ok, c.ok) << c.name;
    EXPECT_EQ(d->cancel, c.cancel) << c.name;
    d->Hide();
}

// The keypad's Enter carries a modifier of its own in Qt, which must not count as Shift. Enter
// with a real Shift runs neither button.
INSTANTIATE_TEST_SUITE_P(Form, DialogKeys,
                         ::testing::Values(KeyCase{"Enter", Qt::Key_Return, Qt::NoModifier, 1, 0},
                                           KeyCase{"KeypadEnter", Qt::Key_Enter, Qt::KeypadModifier, 1, 0},
                                           KeyCase{"Escape", Qt::Key_Escape, Qt::NoModifier, 0, 1},
                                           KeyCase{"ShiftEnter", Qt::Key_Return, Qt::ShiftModifier, 0, 0}));

TEST(Form, DefaultButtonRunsOnEnterWhenNoHandlerSwallows)
{
    FrmDialog *d = frmDialog.get();
    // With both handlers gone, only the default and cancel roles of the buttons can answer the
    // keys.
    d->KeyDown = nullptr;
    d->KeyPress = nullptr;
    d->cmdAceptar.setDefault(true);
    d->cmdCancelar.setCancel(true);
    d->Show();
    d->txtValor.SetFocus();
    QTest::keyClick(d->txtValor.widget(), Qt::Key_Return);
    EXPECT_EQ(d->ok, 1);
    // OK has hidden the form, so it is shown again before Escape is sent.
    d->Show();
    QTest::keyClick(d->txtValor.widget(), Qt::Key_Escape);
    EXPECT_EQ(d->cancel, 1);
    EXPECT_EQ(d->ok, 1);
}

// The form sees KeyDown and KeyPress before the text box and can change or stop the character.
// KeyDown gives the key, 88 for x, and KeyPress the character, 120.
TEST(Form, KeyPreviewSeesKeysFirstAndSwallowsThem)
{
    FrmDialog *d = frmDialog.get();
    std::vector<std::string> order;
    d->KeyDown = [&](int &KeyCode, int) { order.push_back("form down " + std::to_string(KeyCode)); };
    d->KeyPress = [&](int &KeyAscii) {
        order.push_back("form press " + std::to_string(KeyAscii));
        if (KeyAscii == 'x')
            KeyAscii = 0;
        else if (KeyAscii == 'a')
            KeyAscii = 'B';
    };
    d->txtValor.KeyDown = [&](int &KeyCode, int) { order.push_back("text down " + std::to_string(KeyCode)); };
    d->txtValor.KeyPress = [&](int &KeyAscii) { order.push_back("text press " + std::to_string(KeyAscii)); };
    d->Show();
    d->txtValor.SetFocus();
    QTest::keyClicks(d->txtValor.widget(), "xa1");
    EXPECT_EQ(d->txtValor.Text(), "B1");
    // x is set to 0 by the form, so the text box gets no press and no letter. a arrives as 97 and
    // goes on as 66, which types B. 1 passes untouched, leaving "B1".
    const std::vector<std::string> want = {"form down 88", "text down 88", "form press 120",
                                           "form down 65", "text down 65", "form press 97", "text press 66",
                                           "form down 49", "text down 49", "form press 49", "text press 49"};
    EXPECT_EQ(order, want);
    d->Hide();
}

TEST(Form, KeyDownZeroKeepsKeyFromControl)
{
    FrmDialog *d = frmDialog.get();
    // Only Home is zeroed, so the caret stays at 3; Left still reaches the text box and moves it
    // to 2, which shows that the handler blocks no other key.
    d->KeyDown = [](int &KeyCode, int) {
        if (KeyCode == tk::vbKeyHome)
            KeyCode = 0;
    };
    d->Show();
    d->txtValor.setText("abc");
    d->txtValor.setSelStart(3);
    QTest::keyClick(d->txtValor.widget(), Qt::Key_Home);
    EXPECT_EQ(d->txtValor.SelStart(), 3);
    QTest::keyClick(d->txtValor.widget(), Qt::Key_Left);
    EXPECT_EQ(d->txtValor.SelStart(), 2);
    d->Hide();
}

// A key that the focused control leaves alone travels up through the controls that hold
// it; the form's preview and the control's own events still see it once.
TEST(Form, KeyPassedUpThroughContainersIsPreviewedOnce)
{
    tk::Form form;
    form.setKeyPreview(true);
    form.Move(0, 0, 6000, 4500);
    tk::PictureBox fondo(&form);
    fondo.Move(0, 0, 4500, 3000);
    tk::PictureBox lienzo(&fondo);
    lienzo.Move(0, 0, 3000, 2000);
    tk::PictureBox boton(&lienzo);
    boton.Move(0, 0, 900, 300);
    std::vector<int> downs, ups, own;
    form.KeyDown = [&](int &KeyCode, int) { downs.push_back(KeyCode); };
    form.KeyUp = [&](int &KeyCode, int) { ups.push_back(KeyCode); };
    boton.KeyDown = [&](int &KeyCode, int) { own.push_back(KeyCode); };
    form.Show();
    // The focus sits first on the innermost box, with two containers above it, and then on the
    // middle one. Either way the form must see each key once, not once per level.
    for (tk::Control *foco : {static_cast<tk::Control *>(&boton), static_cast<tk::Control *>(&lienzo)}) {
        downs.clear();
        ups.clear();
        foco->SetFocus();
        QTest::keyClick(foco->widget(), Qt::Key_PageDown);
        QTest::keyClick(foco->widget(), Qt::Key_Right);
        EXPECT_EQ(downs, (std::vector<int>{tk::vbKeyPageDown, tk::vbKeyRight})) << foco->Name().toStdString();
        EXPECT_EQ(ups, (std::vector<int>{tk::vbKeyPageDown, tk::vbKeyRight})) << foco->Name().toStdString();
    }
    // Not cleared between the rounds: the keys sent to lienzo travel up and never down to boton,
    // so only the first round adds to it.
    EXPECT_EQ(own, (std::vector<int>{tk::vbKeyPageDown, tk::vbKeyRight}));

    // A handler that lets pending events run may route the key's own release, or other
    // keys, before the key has finished travelling up (keys of the window system, stamped).
    const auto send = [](QWidget *w, QEvent::Type tipo, Qt::Key tecla, quint64 hora) {
        QKeyEvent ev(tipo, tecla, Qt::NoModifier);
        ev.setTimestamp(hora);
        QApplication::sendEvent(w, &ev);
    };
    downs.clear();
    ups.clear();
    form.KeyDown = [&](int &KeyCode, int) {
        downs.push_back(KeyCode);
        // The Left press sent below comes back into this same handler; without this test it would
        // send more keys and never end.
        if (KeyCode == tk::vbKeyPageDown) {
            send(boton.widget(), QEvent::KeyRelease, Qt::Key_PageDown, 1001);
            send(lienzo.widget(), QEvent::KeyPress, Qt::Key_Left, 1002);
        }
    };
    boton.SetFocus();
    send(boton.widget(), QEvent::KeyPress, Qt::Key_PageDown, 1000);
    // PageDown goes on travelling up after the nested keys are done, and it must still be known as
    // already previewed: a second PageDown here would mean that the nested keys had wiped that
    // out.
    EXPECT_EQ(downs, (std::vector<int>{tk::vbKeyPageDown, tk::vbKeyLeft}));
    EXPECT_EQ(ups, (std::vector<int>{tk::vbKeyPageDown}));
    form.Hide();
}

TEST(Form, ModalShowAsksTheHookAndReturnsAfterHide)
{
    int seen = 0;
    // Registered before Show, since the hook runs it while Show is still in progress. The click on
    // OK hides the form, and that ends the modal show.
    zt::expectModal<FrmDialog>([&](FrmDialog &f) {
        EXPECT_TRUE(f.Visible());
        EXPECT_TRUE(f.IsModal());
        ++seen;
        f.txtValor.setText("12");
        f.cmdAceptar.Click();
    });
    frmDialog->Show(tk::vbModal, frmProbe.get());
    EXPECT_EQ(seen, 1);
    // Hiding does not unload, so the caller can still read what was entered.
    EXPECT_EQ(frmDialog->ok, 1);
    EXPECT_EQ(frmDialog->txtValor.Text(), "12");
    EXPECT_FALSE(frmDialog->Visible());
}

TEST(Form, ModalShowWithoutExpectationFailsTheTest)
{
    // With nothing expected the hook reports a failure, and Show still returns with the form
    // hidden rather than waiting for an answer.
    EXPECT_NONFATAL_FAILURE(frmDialog->Show(tk::vbModal), "Unexpected modal form");
    EXPECT_FALSE(frmDialog->Visible());
}

// Without the hook, as in production: a nested event loop that ends when the form is
// hidden or unloaded from inside it.
TEST(Form, ModalShowRunsANestedLoopUntilHiddenOrUnloaded)
{
    tk::setModalHook(nullptr);
    FrmDialog *d = frmDialog.get();
    bool ranInside = false;
    // Queued first because Show blocks; the timer then fires inside the nested loop, where the
    // form has to be visible and modal.
    QTimer::singleShot(0, [&] {
        ranInside = d->Visible() && d->IsModal();
        d->cmdAceptar.Click();
    });
    d->Show(tk::vbModal);
    EXPECT_TRUE(ranInside);
    EXPECT_EQ(d->ok, 1);
    EXPECT_FALSE(d->Visible());
    EXPECT_FALSE(d->IsModal());
    // The second way out of the loop: the form is unloaded, not just hidden. The checks after it
    // use d, as frmDialog-> would load a new form.
    QTimer::singleShot(0, [&] { frmDialog.Unload(); });
    d->Show(tk::vbModal);
    EXPECT_FALSE(frmDialog.IsLoaded());
    EXPECT_TRUE(d->IsUnloaded()); // the object itself lives until the handlers are done
    zt::installDialogHook();
}

TEST(Form, ShortcutRunsEnabledItemOnly)
{
    class FrmMenus : public tk::Form {
    public:
        tk::Menu mnuFile{this, "&File"};
        tk::Menu mnuFileOpen{&mnuFile, "&Open..."};
        tk::TextBox txt{this};
        int opened = 0, fileClicks = 0;
        FrmMenus()
        {
            mnuFileOpen.setShortcut(QKeySequence("Ctrl+O"));
            mnuFileOpen.Click = [this] { ++opened; };
            mnuFile.Click = [this] { ++fileClicks; };
            setKeyPreview(true);
        }
    };
    FrmMenus f;
    f.Show();
    f.txt.SetFocus();
    QTest::keyClick(f.txt.widget(), Qt::Key_O, Qt::ControlModifier);
    EXPECT_EQ(f.opened, 1);
    EXPECT_EQ(f.fileClicks, 0); // the item keeps the state its menu computed last
    // A disabled item does not run, but its shortcut still uses up the key.
    f.mnuFileOpen.setEnabled(false);
    QTest::keyClick(f.txt.widget(), Qt::Key_O, Qt::ControlModifier);
    EXPECT_EQ(f.opened, 1);
    EXPECT_EQ(f.txt.Text(), ""); // the key did not reach the text box either
    f.Hide();
}

TEST(Form, TwipsGeometryAtFifteenTwipsAPixel)
{
    FrmDialog *d = frmDialog.get();
    EXPECT_FLOAT_EQ(d->cmdAceptar.Left(), 120);
    // 120 / 15 = 8, 600 / 15 = 40, 1200 / 15 = 80 and 360 / 15 = 24. The test values are multiples
    // of 15, so no rounding gets in the way.
    EXPECT_EQ(d->cmdAceptar.widget()->geometry(), QRect(8, 40, 80, 24));
    d->txtValor.Move(150, 300, 1500, 315);
    EXPECT_EQ(d->txtValor.widget()->geometry(), QRect(10, 20, 100, 21));
    EXPECT_FLOAT_EQ(d->txtValor.Width(), 1500);
    d->setBorderStyle(tk::vbSizable);
    d->Move(0, 0, 6000, 4500);
    // The size given to Move is the inner area: a sizable border takes nothing off it.
    EXPECT_FLOAT_EQ(d->ScaleWidth(), 6000);
    EXPECT_FLOAT_EQ(d->ScaleHeight(), 4500);
}

TEST(Form, WindowStateAndBorderStyles)
{
    FrmProbe *f = frmProbe.get();
    f->Show();
    f->setWindowState(tk::vbMaximized);
    EXPECT_EQ(f->WindowState(), tk::vbMaximized);
    f->setWindowState(tk::vbNormal);
    EXPECT_EQ(f->WindowState(), tk::vbNormal);
    f->setBorderStyle(tk::vbBSNone);
    EXPECT_TRUE(f->window()->windowFlags() & Qt::FramelessWindowHint);
    f->setBorderStyle(tk::vbFixedDialog);
    // A fixed border is made by giving the window equal minimum and maximum sizes.
    EXPECT_EQ(f->window()->minimumSize(), f->window()->maximumSize()); // fixed size
    f->Hide();
}

TEST(Form, ResizeOnShowAndOnceForEachNewSize)
{
    FrmProbe *f = frmProbe.get();
    int resizes = 0;
    f->Resize = [&] { ++resizes; };
    f->Show();
    // Show raises Resize once even though the size was set at load; code that lays out its
    // controls in Resize depends on that first call.
    EXPECT_EQ(resizes, 1);
    f->Move(0, 0, 6000, 4000);
    EXPECT_EQ(resizes, 2);
    f->Move(150, 150, 6000, 4000); // moved, same size
    // Lets late window events arrive, so that a Resize raised by the move alone would be counted.
    QApplication::processEvents();
    EXPECT_EQ(resizes, 2);
    f->Hide();
}

TEST(Form, FocusMovesRaiseGotFocusAndLostFocus)
{
    FrmDialog *d = frmDialog.get();
    std::vector<std::string> ev;
    d->txtValor.GotFocus = [&] { ev.push_back("txt got"); };
    d->txtValor.LostFocus = [&] { ev.push_back("txt lost"); };
    d->cmdAceptar.GotFocus = [&] { ev.push_back("ok got"); };
    d->Show();
    QApplication::processEvents(); // the window system's activation arrives
    d->txtValor.SetFocus();
    d->cmdAceptar.SetFocus();
    // The control that loses the focus is told before the one that gains it.
    EXPECT_EQ(ev, (std::vector<std::string>{"txt got", "txt lost", "ok got"}));
    EXPECT_EQ(d->ActiveControl(), &d->cmdAceptar);
    d->Hide();
}

} // namespace

// The program's own dialogs: no default button, Enter runs OK from KeyDown, Escape reaches
// the cancel button although KeyPress swallows the characters of both keys, and the close
// box runs Cancel.
class FrmSwallowing : public tk::Form {
public:
    tk::TextBox txtValor{this};
    tk::CommandButton cmdAceptar{this};
    tk::CommandButton cmdCancelar{this};
    // escapeDowns counts the Escapes that get as far as the form's KeyDown.
    int ok = 0, cancel = 0, escapeDowns = 0;
    FrmSwallowing()
    {
        setBorderStyle(tk::vbFixedDialog);
        setKeyPreview(true);
        Move(0, 0, 4500, 2400);
        txtValor.Move(120, 120, 2000, 300);
        cmdAceptar.Move(120, 600, 1200, 360);
        cmdCancelar.Move(1440, 600, 1200, 360);
        // The only button role set here. Enter has no default button behind it and relies on
        // KeyDown.
        cmdCancelar.setCancel(true);
        cmdAceptar.Click = [this] { ++ok; Hide(); };
        cmdCancelar.Click = [this] { ++cancel; Hide(); };
        // Escape is only counted, never acted on, so Cancel can run for it through the button's
        // role alone.
        KeyDown = [this](int &KeyCode, int Shift) {
            if (KeyCode == tk::vbKeyEscape)
                ++escapeDowns;
            if (Shift == 0 && KeyCode == tk::vbKeyReturn)
                cmdAceptar.Click();
        };
        KeyPress = [](int &KeyAscii) {
            if (KeyAscii == 13 || KeyAscii == 27)
                KeyAscii = 0;
        };
        QueryUnload = [this](int &Cancel, int UnloadMode) {
            if (UnloadMode == tk::vbFormControlMenu) {
                Cancel = 1;
                cmdCancelar.Click();
            }
        };
    }
};

// focusOnCancel chooses where the key is typed, on the cancel button or in the text box.
struct SwallowCase {
    const char *name;
    Qt::Key key;
    bool focusOnCancel;
    int ok, cancel;
};

class SwallowingDialogKeys : public ::testing::TestWithParam<SwallowCase> {};

// A focused button takes Enter before the form's KeyDown, so Enter on Cancel runs Cancel and not
// OK. With the text box focused the same key reaches KeyDown and runs OK. The form is local, so
// its counters start at 0 for each case.
TEST_P(SwallowingDialogKeys, ButtonsTakeTheirKeysBeforeKeyPress)
{
    const SwallowCase c = GetParam();
    FrmSwallowing d;
    d.Show();
    // The casts give both branches one common type, as a button and a text box have none of their
    // own.
    tk::Control &focus = c.focusOnCancel ? static_cast<tk::Control &>(d.cmdCancelar)
                                         : static_cast<tk::Control &>(d.txtValor);
    focus.SetFocus();
    QTest::keyClick(focus.widget(), c.key);
    EXPECT_EQ(d.ok, c.ok) << c.name;
    EXPECT_EQ(d.cancel, c.cancel) << c.name;
    EXPECT_EQ(d.escapeDowns, 0) << c.name; // the cancel button took Escape first
    d.Hide();
}

INSTANTIATE_TEST_SUITE_P(
    Form, SwallowingDialogKeys,
    ::testing::Values(SwallowCase{"EnterInText", Qt::Key_Return, false, 1, 0},
                      SwallowCase{"EscapeInText", Qt::Key_Escape, false, 0, 1},
                      SwallowCase{"EnterOnCancelButton", Qt::Key_Return, true, 0, 1},
                      SwallowCase{"EscapeOnCancelButton", Qt::Key_Escape, true, 0, 1}));

TEST(Form, SwallowingDialogCloseBoxRunsCancelOnce)
{
    FrmSwallowing d;
    d.Show();
    d.window()->close();
    // QueryUnload cancels the close and clicks Cancel, which hides the form; hiding must not start
    // a second round.
    EXPECT_EQ(d.cancel, 1);
    EXPECT_EQ(d.ok, 0);
    EXPECT_FALSE(d.Visible());
}

TEST(Form, DisabledCancelButtonLeavesEscapeToTheForm)
{
    FrmSwallowing d;
    d.cmdCancelar.setEnabled(false);
    d.Show();
    d.txtValor.SetFocus();
    QTest::keyClick(d.txtValor.widget(), Qt::Key_Escape);
    // A disabled button gives up its claim on Escape. The key then reaches KeyDown, which counts
    // it once but does not run Cancel.
    EXPECT_EQ(d.cancel, 0);
    EXPECT_EQ(d.escapeDowns, 1);
    d.Hide();
}
