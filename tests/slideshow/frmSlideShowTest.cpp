// The set-up dialog, driven through its own handlers.
#include "tests/slideshow/SlideShowFixture.h"

#include "shell/Help.h"
#include "toolkit/Keys.h"
#include "toolkit/MsgBox.h"

#include <QTest>

namespace zt {
namespace {

// Compared whole with the recorded style, so a changed icon or button set fails the test.
const int kWarningStyle = tk::vbExclamation | tk::vbOKOnly;
const QString kNoFolderMessage = QStringLiteral(
    "No images. You may:\r\n\r\n1. Close this dialog and click 'File | Open Folder' menu\r\nor\r\n"
    "2. Click 'Open...' to open a slideshow file");
const QString kIntervalMessage = QStringLiteral("Please enter a number between 0.1 and 9999.9 seconds");

using SetUpDialogTest = SlideShowTest;

// Reads what the user sees, not the Tag. The list counts from 1, so the loop runs from 1 up to and
// including Count.
QStringList Texts(const tk::ListView &l)
{
    QStringList out;
    for (int i = 1; i <= l.ListItems().Count(); ++i)
        out << l.ListItems()(i).Text();
    return out;
}

// One character per item in list order, so three items with the middle one clear read "x.x". An
// empty list gives an empty string.
QString Marks(const tk::ListView &l)
{
    QString out;
    for (int i = 1; i <= l.ListItems().Count(); ++i)
        out += l.ListItems()(i).Checked() ? u'x' : u'.';
    return out;
}

TEST_F(SetUpDialogTest, LoadsTheMainWindowsFolderAllCheckedWithItsSelection)
{
    openFolderOf({"a.png", "b.png", "C.PNG", "d.png"}, 3);
    FrmSlideShow &d = dialog();
    EXPECT_EQ(d.Caption(), QStringLiteral("Slide Show"));
    EXPECT_FLOAT_EQ(d.ScaleWidth(), 6600);
    EXPECT_FLOAT_EQ(d.ScaleHeight(), 6120);
    EXPECT_EQ(d.Carpeta, carpeta);
    EXPECT_EQ(d.lblCarpeta.Caption(), tk::LiteralCaption(QStringLiteral("Folder: ") + carpeta));
    // Only the extension is lowered for display: C.PNG shows as C.png and keeps its capital C.
    EXPECT_EQ(Texts(d.lisLista), (QStringList{"a.png", "b.png", "C.png", "d.png"}));
    EXPECT_EQ(d.lisLista.ListItems()(3).Tag(), QStringLiteral("C.PNG")); // the real name beside the shown one
    EXPECT_EQ(Marks(d.lisLista), QStringLiteral("xxxx"));
    ASSERT_NE(d.lisLista.SelectedItem(), nullptr);
    EXPECT_EQ(d.lisLista.SelectedItem()->Index(), 3);
    // The selected image is previewed, fitted into the square.
    EXPECT_EQ(d.imaPreview.Picture().size(), QSize(100, 50));
    // A small picture is not enlarged: at zoom 1 its 100 pixels take 1500 units, 15 for each
    // pixel.
    EXPECT_FLOAT_EQ(d.imaPreview.ZoomFactor(), 1);
    EXPECT_FLOAT_EQ(d.imaPreview.Width(), 1500);
    // Ocupado has to be down once the dialog has filled itself, since the mode buttons' handler
    // does nothing while it is up.
    EXPECT_FALSE(Ocupado);
    // The defaults of every opening.
    for (int i = 0; i <= 3; ++i)
        EXPECT_EQ(d.chkOpcion[i].Value(), tk::vbUnchecked) << i;
    EXPECT_TRUE(d.optModo[0].Value());
    EXPECT_FALSE(d.txtVelocidad.Enabled());
    EXPECT_EQ(d.txtVelocidad.Text(), QStringLiteral("3"));
    EXPECT_EQ(d.txtVelocidad.MaxLength(), 7);
    EXPECT_EQ(d.chkOpcion[3].Caption(), QStringLiteral("&Show file name"));
    EXPECT_EQ(d.optModo[1].Caption(), QStringLiteral("&Automatic advance"));
    EXPECT_TRUE(d.cmdCerrar.Cancel());
}

TEST_F(SetUpDialogTest, WithoutAFolderTheListIsEmptyAndStartExplains)
{
    for (int modo : {AbiertoNada, AbiertoArchivo}) {
        ModoArchivo = modo;
        FrmSlideShow &d = dialog();
        EXPECT_EQ(d.lblCarpeta.Caption(), QStringLiteral("Folder: (None)"));
        EXPECT_EQ(d.lisLista.ListItems().Count(), 0);
        EXPECT_TRUE(d.imaPreview.Picture().isNull());
        // Queued before the click, because the box is answered while the handler is still running.
        expectMsgBox(kNoFolderMessage, tk::vbOK);
        d.cmdStart_Click();
        ASSERT_NE(lastAsked(), nullptr);
        EXPECT_EQ(lastAsked()->style, kWarningStyle);
        EXPECT_EQ(lastAsked()->title, QStringLiteral("Slide Show"));
        // Save does nothing at all.
        const size_t antes = askedDialogs().size();
        // A box or file dialog opened here would be added to the record, so an unchanged count
        // shows that Save stayed silent.
        d.cmdGuardar_Click();
        EXPECT_EQ(askedDialogs().size(), antes);
        frmSlideShow.Unload();
    }
}

TEST_F(SetUpDialogTest, AFolderWithoutImagesSaysNoImageSelected)
{
    openFolderOf({});
    FrmSlideShow &d = dialog();
    EXPECT_EQ(d.lisLista.ListItems().Count(), 0);
    // An open folder without images gets a different message from no folder at all, though the
    // list is empty in both cases.
    expectMsgBox(QStringLiteral("No image selected"), tk::vbOK);
    d.cmdStart_Click();
}

TEST_F(SetUpDialogTest, UpAndDownMoveTheNameWithItsMark)
{
    // Each row starts from "abcde" marked "x.xxx". Moving 3 up puts c, checked, in place 2 and b,
    // unchecked, in place 3: "acbde", "xx.xx". Moving 3 down trades two checked items, so the
    // order changes and the marks do not.
    struct Case {
        int selected;
        bool up;
        const char *order;
        const char *marks;
        int selectedAfter;
    } cases[] = {
        {3, true, "acbde", "xx.xx", 2}, // item 2 unchecked, 3 checked: they trade both
        {3, false, "abdce", "x.xxx", 4},
        {1, true, "abcde", "x.xxx", 1}, // the first cannot go up
        {5, false, "abcde", "x.xxx", 5}, // the last cannot go down
        {0, true, "abcde", "x.xxx", 0}, // nothing selected
    };
    openFolderOf({"a.png", "b.png", "c.png", "d.png", "e.png"});
    for (const Case &c : cases) {
        FrmSlideShow &d = dialog();
        // One item has to differ from the rest, or a move that left the marks behind would go
        // unnoticed.
        d.lisLista.ListItems()(2).setChecked(false);
        // The row's 0 means no selection, and is turned into a null item because the list has no
        // item 0.
        d.lisLista.setSelectedItem(c.selected ? d.lisLista.ListItems().Item(c.selected) : nullptr);
        c.up ? d.cmdArriba_Click() : d.cmdAbajo_Click();
        QString order;
        for (const QString &t : Texts(d.lisLista))
            order += t.at(0);
        EXPECT_EQ(order, QString::fromLatin1(c.order)) << c.selected << c.up;
        EXPECT_EQ(Marks(d.lisLista), QString::fromLatin1(c.marks)) << c.selected << c.up;
        // The real names move with the shown ones.
        for (int i = 1; i <= 5; ++i)
            EXPECT_EQ(d.lisLista.ListItems()(i).Tag(), d.lisLista.ListItems()(i).Text());
        const tk::ListItem *sel = d.lisLista.SelectedItem();
        EXPECT_EQ(sel ? sel->Index() : 0, c.selectedAfter) << c.selected << c.up;
        // Without this the next row would start from the order and marks this one left.
        frmSlideShow.Unload();
    }
}

TEST_F(SetUpDialogTest, SelectAllAndNoneLeaveNothingSelectedAndNoPreview)
{
    // Starts with an item selected, so that there is a preview for the buttons to clear.
    openFolderOf({"a.png", "b.png", "c.png"}, 2);
    FrmSlideShow &d = dialog();
    ASSERT_FALSE(d.imaPreview.Picture().isNull());
    d.cmdNinguno_Click();
    EXPECT_EQ(Marks(d.lisLista), QStringLiteral("..."));
    EXPECT_EQ(d.lisLista.SelectedItem(), nullptr);
    EXPECT_TRUE(d.imaPreview.Picture().isNull());
    expectMsgBox(QStringLiteral("No image selected"), tk::vbOK);
    d.cmdStart_Click();
    d.lisLista.setSelectedItem(d.lisLista.ListItems().Item(1));
    // The handler is called by hand after the selection is set, and it is the handler that loads
    // the preview.
    d.lisLista_ItemClick(*d.lisLista.SelectedItem());
    EXPECT_FALSE(d.imaPreview.Picture().isNull());
    d.cmdTodos_Click();
    EXPECT_EQ(Marks(d.lisLista), QStringLiteral("xxx"));
    EXPECT_EQ(d.lisLista.SelectedItem(), nullptr);
    EXPECT_TRUE(d.imaPreview.Picture().isNull());
    EXPECT_FALSE(Ocupado);
}

TEST_F(SetUpDialogTest, TheClickPreviewsTheSelectedItemNotTheOnePassed)
{
    openFolderOf({"a.png", "b.png"});
    // The large size tells by itself which of the two pictures the preview has read.
    writePicture(QStringLiteral("b.png"), 3400, 1700);
    FrmSlideShow &d = dialog();
    d.lisLista.setSelectedItem(d.lisLista.ListItems().Item(2));
    // Item 2 is selected while item 1 is passed, so a handler that used its argument would load
    // a.png.
    d.lisLista_ItemClick(d.lisLista.ListItems()(1));
    EXPECT_EQ(d.imaPreview.Picture().size(), QSize(3400, 1700));
    // Larger than the square: the whole image, centred.
    EXPECT_FLOAT_EQ(d.imaPreview.ZoomFactor(), 1695.0f / 51000);
    EXPECT_FLOAT_EQ(d.imaPreview.Width(), 1695);
    // Half as high as wide, the picture is 847.5 high. The 847.5 left over is split in two, 423.75
    // on each side, and the square starts at 15, so the top is about 438.75.
    EXPECT_NEAR(d.imaPreview.Top(), 15 + (1695 - 847.5f) / 2, 1);
    // A name that is not in the folder previews nothing; the item stays.
    d.lisLista.ListItems()(2).setTag(QStringLiteral("gone.png"));
    // Only the Tag was changed and the text still says b.png, so an empty preview shows that the
    // file is looked up by its Tag.
    d.lisLista_ItemClick(d.lisLista.ListItems()(2));
    EXPECT_TRUE(d.imaPreview.Picture().isNull());
    EXPECT_EQ(d.lisLista.ListItems().Count(), 2);
}

TEST_F(SetUpDialogTest, ModeButtonsEnableTheIntervalBox)
{
    openFolderOf({"a.png"});
    FrmSlideShow &d = dialog();
    d.txtVelocidad.setText(QStringLiteral("12.5"));
    d.optModo[1].setValue(true);
    EXPECT_TRUE(d.txtVelocidad.Enabled());
    EXPECT_EQ(d.txtVelocidad.SelStart(), 0);
    // Turning automatic advance on selects the whole text, here the four characters of "12.5", so
    // that typing replaces it.
    EXPECT_EQ(d.txtVelocidad.SelLength(), 4);
    d.optModo[0].setValue(true);
    EXPECT_FALSE(d.txtVelocidad.Enabled());
    EXPECT_EQ(d.txtVelocidad.Text(), QStringLiteral("12.5"));
    // While the dialog fills itself the clicks do nothing.
    Ocupado = true;
    // Mode 0 is still the one chosen and the handler is called directly. Without the Ocupado check
    // it would enable the box.
    d.optModo_Click(1);
    EXPECT_FALSE(d.txtVelocidad.Enabled());
    // The flag lives outside the dialog, so it has to be lowered by hand.
    Ocupado = false;
}

TEST_F(SetUpDialogTest, IntervalKeyFilter)
{
    // A default-built QLocale takes the current default, which is put back at the end because
    // setDefault acts on the whole process.
    const QLocale antes;
    for (const QLocale &l : {QLocale(QLocale::English, QLocale::UnitedStates), QLocale(QLocale::German)}) {
        QLocale::setDefault(l);
        FrmSlideShow &d = dialog();
        const QChar sep = l.decimalPoint().at(0);
        // The other locale's separator has to be refused: the comma in English, the point in
        // German.
        const QChar otro = sep == u'.' ? u',' : u'.';
        for (QChar c : QStringLiteral("0123456789+-") + sep) {
            int k = c.unicode();
            // The handler takes the key code by reference. Leaving it alone lets the key through,
            // and setting it to 0 swallows it.
            d.txtVelocidad_KeyPress(k);
            EXPECT_EQ(k, int(c.unicode())) << QString(c).toStdString();
        }
        // The letter e is among the refused keys, so a number with an exponent cannot be typed.
        for (QChar c : QStringLiteral("a Ze*/") + otro) {
            int k = c.unicode();
            d.txtVelocidad_KeyPress(k);
            EXPECT_EQ(k, 0) << QString(c).toStdString();
        }
        // Control codes pass untouched. If Backspace were swallowed, a typing mistake could not be
        // erased with it.
        for (int control : {tk::vbKeyBack, 3, 22, 24}) {
            int k = control;
            d.txtVelocidad_KeyPress(k);
            EXPECT_EQ(k, control);
        }
        frmSlideShow.Unload();
    }
    QLocale::setDefault(antes);
}

TEST_F(SetUpDialogTest, StartRefusesIntervalsOutOfRangeInAutomaticAdvance)
{
    openFolderOf({"a.png"});
    // The limits apply to the value rounded to one decimal: 0.04 becomes 0.0 and 9999.95 becomes
    // 10000.0, both out of range. The empty text and "abc" are no numbers at all.
    for (const char *t : {"", "abc", "0.04", "10000", "-1", "9999.95"}) {
        FrmSlideShow &d = dialog();
        setAutomatic(QString::fromLatin1(t));
        expectMsgBox(kIntervalMessage, tk::vbOK);
        d.cmdStart_Click();
        // Shows that the box really came up. A Start that went ahead in silence would leave the
        // expectation waiting.
        EXPECT_TRUE(unmetExpectations().isEmpty()) << t;
        ASSERT_NE(lastAsked(), nullptr);
        EXPECT_EQ(lastAsked()->style, kWarningStyle);
        EXPECT_EQ(lastAsked()->title, QStringLiteral("Slide Show"));
        // The box's text is selected for typing over, and left as it was.
        EXPECT_EQ(d.txtVelocidad.Text(), QString::fromLatin1(t));
        EXPECT_EQ(d.txtVelocidad.SelLength(), d.txtVelocidad.Text().size()) << t;
        EXPECT_FALSE(frmSlideShow2.IsLoaded());
        frmSlideShow.Unload();
    }
}

TEST_F(SetUpDialogTest, StartAcceptsTheEdgesAndManualIgnoresTheBox)
{
    openFolderOf({"a.png"});
    // 0.05 is under the lower limit as typed but rounds to 0.1, and 9999.94 comes down to 9999.9.
    // 2.25 gives 2.3, so halves go up and not to the even digit.
    const std::pair<const char *, double> accepted[] = {{"0.05", 0.1}, {"9999.94", 9999.9}, {"2.25", 2.3}};
    for (const auto &[t, intervalo] : accepted) {
        setAutomatic(QString::fromLatin1(t));
        // The interval is read from the player while it is up.
        runShow([&](FrmSlideShow2 &p) { EXPECT_DOUBLE_EQ(p.Intervalo, intervalo) << t; });
        EXPECT_EQ(dialog().txtVelocidad.Text(), QString::fromLatin1(t)); // not rewritten
    }
    dialog().optModo[0].setValue(true);
    dialog().txtVelocidad.setText(QStringLiteral("junk"));
    // In manual advance the interval is -1 and the text is never checked, so junk in the box does
    // not stop Start.
    runShow([](FrmSlideShow2 &p) { EXPECT_DOUBLE_EQ(p.Intervalo, -1); });
}

TEST_F(SetUpDialogTest, StartHidesTheMainImageAndShowsItAgainAfter)
{
    openFolderOf({"a.png", "b.png"}, 1);
    f->lisLista_ItemClick(*f->lisLista.SelectedItem());
    // Both have to hold before the show, or finding the image hidden during it would prove
    // nothing.
    ASSERT_TRUE(HayImagen);
    ASSERT_TRUE(f->imaImagen.Visible());
    FrmSlideShow &d = dialog();
    d.chkOpcion[1].setValue(tk::vbChecked);
    d.lisLista.ListItems()(2).setChecked(false);
    runShow([this](FrmSlideShow2 &) {
        EXPECT_FALSE(f->imaImagen.Visible());
        EXPECT_EQ(CarpetaElegida, carpeta);
    });
    EXPECT_TRUE(f->imaImagen.Visible());
    // The dialog is as it was, ready to start again.
    EXPECT_TRUE(frmSlideShow.IsLoaded());
    EXPECT_EQ(d.chkOpcion[1].Value(), tk::vbChecked);
    EXPECT_EQ(Marks(d.lisLista), QStringLiteral("x."));
    // Left up, this flag would make the dialog ignore the next Start, which the following show
    // depends on.
    EXPECT_FALSE(d.Iniciando);
    runShow([](FrmSlideShow2 &p) { EXPECT_TRUE(p.Repetir); });

    // Without an image shown before, none is shown after.
    HayImagen = false;
    // With HayImagen down and the image hidden, a Start that always showed the image on return
    // would be caught.
    f->imaImagen.setVisible(false);
    runShow([](FrmSlideShow2 &) {});
    EXPECT_FALSE(f->imaImagen.Visible());
}

TEST_F(SetUpDialogTest, ASecondStartWhileOneRunsIsIgnored)
{
    openFolderOf({"a.png"});
    FrmSlideShow &d = dialog();
    // The script runs inside the first Start, which has not returned yet, so the calls in it are
    // true second starts.
    runShow([&d](FrmSlideShow2 &) {
        EXPECT_TRUE(d.Iniciando);
        d.cmdStart_Click(); // would show a second player: the harness fails on an unexpected one
        // Enter starts the show too, so it has to be held back in the same way as the button.
        int kc = tk::vbKeyReturn;
        d.Form_KeyDown(kc, 0);
    });
    EXPECT_FALSE(d.Iniciando);
}

TEST_F(SetUpDialogTest, KeysEnterEscapeAndHelp)
{
    openFolderOf({"a.png"});
    FrmSlideShow &d = dialog();
    // Only one Help is queued, so Shift+F1 opening it again would be reported as unexpected.
    expectHelp();
    int kc = tk::vbKeyF1;
    d.Form_KeyDown(kc, 0);
    ASSERT_NE(lastAsked(), nullptr);
    EXPECT_EQ(lastAsked()->helpKey, QStringLiteral("Slide Show"));
    kc = tk::vbKeyF1;
    d.Form_KeyDown(kc, tk::vbShiftMask);
    kc = tk::vbKeyReturn;
    d.Form_KeyDown(kc, tk::vbCtrlMask); // nothing
    // Queued after Ctrl+Enter was sent, so a player opened by that key would have found no
    // expectation. The script has to end the show itself.
    expectModal<FrmSlideShow2>([](FrmSlideShow2 &p) { p.Termina(); });
    kc = tk::vbKeyReturn;
    d.Form_KeyDown(kc, 0);
    // The codes of Enter and Escape are zeroed here, although Enter has already done its work in
    // KeyDown. Ordinary characters pass.
    for (int k : {13, 27}) {
        int ka = k;
        d.Form_KeyPress(ka);
        EXPECT_EQ(ka, 0);
    }
    int ka = 'a';
    d.Form_KeyPress(ka);
    EXPECT_EQ(ka, 'a');
    // Escape runs the cancel button, Close.
    d.Show();
    // A real key event sent to the list, not a handler call, so Escape has to find its own way to
    // the button marked as Cancel.
    QTest::keyClick(d.lisLista.widget(), Qt::Key_Escape);
    EXPECT_FALSE(frmSlideShow.IsLoaded());
    // The close box simply unloads.
    FrmSlideShow &e = dialog();
    e.UnloadForm(tk::vbFormControlMenu);
    EXPECT_FALSE(frmSlideShow.IsLoaded());
}

TEST_F(SetUpDialogTest, ToolsSlideShowAsksToSaveFirst)
{
    openFolderOf({"a.png", "b.png"}, 1);
    f->lisLista_ItemClick(*f->lisLista.SelectedItem());
    Modificado = 1;
    // Only the question is queued. Should the dialog open in spite of the Cancel answer, the
    // missing modal expectation would fail the test too.
    expectMsgBox(QStringLiteral("'a.png' has changed. Do you want to save changes?"), tk::vbCancel);
    f->mnuToolsSlideShow_Click();
    EXPECT_FALSE(frmSlideShow.IsLoaded());

    Modificado = 0;
    expectModal<FrmSlideShow>([](FrmSlideShow &d) {
        EXPECT_EQ(d.lisLista.ListItems().Count(), 2);
        // The script has to close the dialog, since a modal form still shown when its script ends
        // counts as a failure.
        d.cmdCerrar_Click();
    });
    f->mnuToolsSlideShow_Click();
    EXPECT_FALSE(frmSlideShow.IsLoaded());
}

TEST_F(SetUpDialogTest, ClosingTheDialogForgetsItsState)
{
    openFolderOf({"a.png", "b.png"});
    // Changes one option and one mark, so that both kinds of state are seen to return to their
    // defaults when the dialog is opened again.
    dialog().chkOpcion[0].setValue(tk::vbChecked);
    dialog().lisLista.ListItems()(1).setChecked(false);
    dialog().cmdCerrar_Click();
    EXPECT_FALSE(frmSlideShow.IsLoaded());
    EXPECT_EQ(dialog().chkOpcion[0].Value(), tk::vbUnchecked);
    EXPECT_EQ(Marks(dialog().lisLista), QStringLiteral("xx"));
}

} // namespace
} // namespace zt
