// The parameter dialog built from its descriptions and driven through its own handlers,
// over the main window with a generated picture shown.
#include "tests/browse/ViewFixture.h"

#include "edit/Descriptions.h"
#include "edit/frmDiseno.h"
#include "shell/modMain.h"
#include "tests/support/LocaleScope.h"
#include "toolkit/Keys.h"
#include "toolkit/MsgBox.h"
#include "toolkit/Screen.h"

#include <QFontMetrics>
#include <QLineEdit>
#include <QSlider>
#include <QTest>

namespace zt {
namespace {

// Fixture for the dialog tests: an 80 x 60 picture is shown, and the dialog is built on demand
// from a description. The dialog stays loaded until it is unloaded, so a test that opens several
// has to call Unload between them.
class FrmDisenoTest : public ViewTest {
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        showPicture(80, 60);
    }
    // The dialog of a class, loaded (built) as a command's show would load it.
    FrmDiseno &open(const QString &clase)
    {
        // The description has to be stored before frmDiseno is used, because that first use loads
        // the form and the load reads it. With a dialog still loaded, the new description would
        // build nothing.
        DescripcionDiseno = DescriptionOf(clase);
        return *frmDiseno;
    }
    // Like open(), but for a description written by the test, for layouts and class names that the
    // real ones don't have.
    FrmDiseno &openDescription(const QString &description)
    {
        DescripcionDiseno = description;
        return *frmDiseno;
    }
    // A selection in image pixels, as the selection tool leaves it.
    void select(int x, int y, int w, int h)
    {
        // 15 twips to a pixel at 100 %: select(5, 5, 10, 10) stores {75, 75, 150, 150}.
        HaySeleccion = true;
        SeleccionImagen = {x * 15.0f, y * 15.0f, w * 15.0f, h * 15.0f};
    }
    // What the preview must show: the call run on a fresh copy of the shown image.
    QImage expectedPreview(const std::optional<PreviewCall> &call, const std::optional<QRect> &area = std::nullopt)
    {
        // Every call starts again from the shown image, so results never add up. The area is set
        // after the picture and before the call it limits. Without a call the result is the
        // unprocessed image, which is what an incomplete set of values must show. The picture in
        // imaMain is overwritten on the way.
        f->imaMain.setPicture(f->imaImagen.Picture());
        if (area)
            f->imaMain.ProcessArea(true, area->x(), area->y(), area->width(), area->height());
        if (call)
            RunPreviewCall(f->imaMain, *call);
        return f->imaMain.Picture();
    }
    static void type(tk::TextBox &box, const QString &keys)
    {
        // Keys go to the inner line edit one at a time, so the key filter and the correction run
        // after each character, which a single setText would not show.
        box.SetFocus();
        QTest::keyClicks(box.lineEdit(), keys);
    }
    // A member, so the locale is set before SetUp runs and lasts until the fixture is destroyed,
    // after the test body.
    LocaleScope locale_{UnitedStates()};
};

TEST_F(FrmDisenoTest, BrightnessIsBuiltWhereItsDescriptionSays)
{
    FrmDiseno &d = open(QStringLiteral("Brightness"));
    EXPECT_EQ(d.Clase, "Brightness");
    EXPECT_EQ(d.Caption(), "Brightness");
    // The start positions reached the boxes without asking for a preview of their own:
    // the load made the one preview itself.
    EXPECT_FALSE(d.Cargando);
    EXPECT_FALSE(d.tmrPreview.TimerEnabled());
    EXPECT_FALSE(d.imaPreview.Picture().isNull());
    EXPECT_FALSE(Ocupado);
    EXPECT_EQ(tk::Screen::MousePointer(), tk::vbDefault);
    EXPECT_TRUE(d.KeyPreview());
    EXPECT_EQ(d.BorderStyle(), tk::vbFixedDialog);
    // Outer size 40 x 27 grid units, centred on the screen.
    EXPECT_NEAR(d.Width(), 4800, 15);
    // A grid unit is 120 twips, so 40 x 27 units are 4800 x 3240. The tolerance of 15 is one
    // pixel.
    EXPECT_NEAR(d.Height(), 3240, 15);
    EXPECT_NEAR(d.Left(), (tk::Screen::Width() - 4800) / 2, 15);
    EXPECT_NEAR(d.Top(), (tk::Screen::Height() - 3240) / 2, 15);

    // Three labels, one box, one slider, numbered from 1 after their templates.
    EXPECT_EQ(d.lblLetras.Count(), 4);
    // Counts include the hidden template at index 0, so 2 means one real box, and the counts of 1
    // below mean that the description asks for no control of that kind.
    EXPECT_EQ(d.txtTexto.Count(), 2);
    EXPECT_EQ(d.sliControl.Count(), 2);
    EXPECT_EQ(d.cheCheck.Count(), 1);
    EXPECT_EQ(d.optOption.Count(), 1);
    EXPECT_EQ(d.cmdBoton.Count(), 1);
    for (tk::Control *t : std::initializer_list<tk::Control *>{&d.lblLetras[0], &d.txtTexto[0], &d.sliControl[0],
                                                                &d.cheCheck[0], &d.optOption[0], &d.cmdBoton[0]})
        EXPECT_FALSE(t->Visible()) << t->Name().toStdString();

    // Expected place in twips and position in the tab order; a tab of -1 means that the order is
    // not checked.
    struct Placed {
        tk::Control *c;
        float left, top, width, height;
        int tab;
    };
    // Grid positions times 120, while the two buttons are measured from the inner right and bottom
    // edges: 120 of margin, 855 x 375 each, with 120 between them. The preview image sits 15
    // inside its frame on every side, so 1725 leaves 1695.
    const Placed placed[] = {
        {&d.txtTexto[1], 120, 360, 480, 315, 1},
        {&d.sliControl[1], 720, 360, 1920, 495, 4},
        {&d.picPreview, 2880, 120, 1725, 1725, -1},
        {&d.imaPreview, 15, 15, 1695, 1695, -1},
        {&d.cmdAceptar, d.ScaleWidth() - 855 - 120 - 855 - 120, d.ScaleHeight() - 375 - 120, 855, 375, 5},
        {&d.cmdCancelar, d.ScaleWidth() - 855 - 120, d.ScaleHeight() - 375 - 120, 855, 375, 6},
    };
    for (const Placed &p : placed) {
        EXPECT_FLOAT_EQ(p.c->Left(), p.left) << p.c->Name().toStdString();
        EXPECT_FLOAT_EQ(p.c->Top(), p.top) << p.c->Name().toStdString();
        EXPECT_FLOAT_EQ(p.c->Width(), p.width) << p.c->Name().toStdString();
        EXPECT_FLOAT_EQ(p.c->Height(), p.height) << p.c->Name().toStdString();
        EXPECT_TRUE(p.c->Visible()) << p.c->Name().toStdString();
        if (p.tab >= 0) {
            EXPECT_EQ(p.c->TabIndex(), p.tab) << p.c->Name().toStdString();
        }
    }
    // "-100" stands at 720 unless the caption before it reaches there in this font.
    const float blank = float(QFontMetrics(d.lblLetras[1].Font()).horizontalAdvance(' ')) * 15;
    // The label moves right only when it has to. If the first caption were 700 wide and a blank
    // 45, it would end at 120 + 700 + 45 = 865 and push the label there; if it were 500 wide, the
    // sum would be 665 and the label would stay at 720.
    const float minLeft = std::max(720.0f, d.lblLetras[1].Left() + d.lblLetras[1].Width() + blank);
    const struct {
        int index;
        float left;
        const char *caption;
        int tab;
    } labels[] = {{1, 120, "&Value:", 0}, {2, minLeft, "-100", 2}, {3, 2400, "100", 3}};
    for (const auto &l : labels) {
        EXPECT_FLOAT_EQ(d.lblLetras[l.index].Left(), l.left);
        EXPECT_FLOAT_EQ(d.lblLetras[l.index].Top(), 120);
        EXPECT_EQ(d.lblLetras[l.index].Caption(), l.caption);
        EXPECT_EQ(d.lblLetras[l.index].TabIndex(), l.tab);
        EXPECT_TRUE(d.lblLetras[l.index].AutoSize());
        EXPECT_TRUE(d.lblLetras[l.index].Visible());
    }

    tk::TextBox &box = d.txtTexto[1];
    tk::Slider &slider = d.sliControl[1];
    EXPECT_EQ(box.MaxLength(), 10);
    // The tags link the pair: the box's Tag holds its slider's number and the slider's Tag its
    // box's number.
    EXPECT_EQ(box.Tag(), "1");
    EXPECT_EQ(slider.Tag(), "1");
    EXPECT_EQ(slider.Min(), -100);
    EXPECT_EQ(slider.Max(), 100);
    EXPECT_EQ(slider.TickFrequency(), 50);
    EXPECT_EQ(slider.Value(), 0);
    // The slider's start position reached its box; the box has the focus, all selected.
    EXPECT_EQ(box.Text(), "0");
    EXPECT_TRUE(box.HasFocus());
    EXPECT_EQ(box.SelLength(), 1);
    EXPECT_EQ(d.cmdCancelar.Cancel(), true);
    // Neither button is Default, so Enter has to reach OK through the form's own key handling.
    EXPECT_FALSE(d.cmdAceptar.Default());
    EXPECT_FALSE(d.cmdCancelar.Default());
    EXPECT_EQ(d.cmdAceptar.Caption(), "OK");
    EXPECT_EQ(d.cmdCancelar.Caption(), "Cancel");
    // The label's access key moves the focus to the box after it.
    d.cmdAceptar.SetFocus();
    // A label can't take the focus, so it passes to the next control in tab order: the label has 0
    // and the box 1.
    d.lblLetras[1].activateAccessKey();
    EXPECT_TRUE(box.HasFocus());
}

TEST_F(FrmDisenoTest, ACaptionNeverRunsIntoTheLabelAfterItOnItsLine)
{
    FrmDiseno &d = openDescription(QStringLiteral("let,1,1,A caption far longer than the grid allows,let,3,1,X,"
                                                  "let,1,3,Y,let,30,1,Z,let,2,1,W,"));
    const tk::Label &longer = d.lblLetras[1], &x = d.lblLetras[2], &y = d.lblLetras[3], &z = d.lblLetras[4],
                    &w = d.lblLetras[5];
    const float blank = float(QFontMetrics(longer.Font()).horizontalAdvance(' ')) * 15;
    // Guards the test itself: column 30 is at 3600 and the caption starts at 120, so it must be
    // wider than 3480 to run into the label there. With a narrow font the checks below would prove
    // nothing.
    ASSERT_GT(longer.Width(), 30 * 120 - 120) << "the caption must reach past the label at 30";
    EXPECT_FLOAT_EQ(x.Left(), longer.Left() + longer.Width() + blank);
    EXPECT_FLOAT_EQ(y.Left(), 120) << "another line";
    // Pushed past each label it would run into in turn, left to right.
    EXPECT_FLOAT_EQ(z.Left(), x.Left() + x.Width() + blank);
    // W asks for 240, left of X's 360, but it comes last in the description. Pushed past the long
    // caption it meets X, then Z, and so ends up rightmost.
    EXPECT_FLOAT_EQ(w.Left(), z.Left() + z.Width() + blank);
    // Only the left side gives way; the line, 1 x 120, stays.
    EXPECT_FLOAT_EQ(x.Top(), 120);
}

TEST_F(FrmDisenoTest, StartValuesReachTheirBoxesAndTheClassesStartTheirOptions)
{
    // The expected texts of boxes 1 and up in order, and the number of the option that starts
    // selected.
    struct Case {
        const char *clase;
        std::vector<const char *> texts;
        int selectedOption; // 0: none
    };
    const Case cases[] = {
        {"Gamma", {"100"}, 0},          {"Mosaic", {"1"}, 0},      {"Hsl", {"0", "0", "0"}, 0},
        {"MotionBlur", {"0", "0", "1"}, 0}, {"Noise", {"1", "1"}, 0}, {"Perspective", {"0"}, 1},
        {"Ripple", {"1", "1"}, 1},     {"Rotate", {"0"}, 0},      {"Swirl", {"0"}, 0},
    };
    for (const Case &c : cases) {
        FrmDiseno &d = open(QString::fromUtf8(c.clase));
        // One more than the expected texts, for the template at index 0.
        ASSERT_EQ(d.txtTexto.Count(), int(c.texts.size()) + 1) << c.clase;
        for (size_t i = 0; i < c.texts.size(); ++i)
            EXPECT_EQ(d.txtTexto[int(i) + 1].Text(), QString::fromUtf8(c.texts[i])) << c.clase;
        // Option numbers start at 1, so a selectedOption of 0 matches none and each option must be
        // off.
        for (int i = 1; i < d.optOption.Count(); ++i)
            EXPECT_EQ(d.optOption[i].Value(), i == c.selectedOption) << c.clase << " option " << i;
        EXPECT_TRUE(d.txtTexto[1].HasFocus()) << c.clase;
        // Without this the next open() would return the dialog of the class before.
        frmDiseno.Unload();
    }
}

TEST_F(FrmDisenoTest, TypingIntoBrightnessKeepsBoxAndSliderInStep)
{
    FrmDiseno &d = open(QStringLiteral("Brightness"));
    tk::TextBox &box = d.txtTexto[1];
    tk::Slider &slider = d.sliControl[1];
    struct Case {
        const char *typed;
        const char *text;
        int32_t position;
    };
    // Numbers beyond the range are rewritten to the nearest limit, so 150 becomes 100. An empty
    // box or a lone sign stays as typed, since a number may still follow, while the slider goes to
    // its minimum of -100.
    const Case cases[] = {
        {"150", "100", 100}, {"-150", "-100", -100}, {"42", "42", 42}, {"", "", -100},
        {"-", "-", -100},    {"+", "+", -100},       {"-7", "-7", -7}, {"100", "100", 100},
    };
    for (const Case &c : cases) {
        box.setText(QString::fromUtf8(c.typed));
        EXPECT_EQ(box.Text(), QString::fromUtf8(c.text)) << c.typed;
        EXPECT_EQ(slider.Value(), c.position) << c.typed;
        EXPECT_FALSE(Ocupado);
    }
    // Typed key by key over the selected text: the caret ends after the corrected text.
    box.setText(QStringLiteral("0"));
    // With the old "0" selected the first key replaces it. The text then grows through 1 and 15,
    // both in range, and only the third key makes 150, which is corrected to 100 with the caret
    // after the third character.
    SeleccionaTexto(box);
    type(box, QStringLiteral("150"));
    EXPECT_EQ(box.Text(), "100");
    EXPECT_EQ(box.SelStart(), 3);
    EXPECT_EQ(slider.Value(), 100);
    // Moving the slider writes its position into the box.
    slider.setValue(-33);
    // The other direction of the link: no typing is involved, and the box still follows.
    EXPECT_EQ(box.Text(), "-33");
    EXPECT_EQ(tk::Screen::MousePointer(), tk::vbDefault);
}

TEST_F(FrmDisenoTest, GammaClampsToItsRange)
{
    FrmDiseno &d = open(QStringLiteral("Gamma"));
    EXPECT_EQ(d.txtTexto[1].Text(), "100");
    // Gamma runs from 1 to 1000, so 0 is corrected up to 1 and 5000 down to 1000, and the slider
    // follows the corrected text.
    d.txtTexto[1].setText(QStringLiteral("0"));
    EXPECT_EQ(d.txtTexto[1].Text(), "1");
    EXPECT_EQ(d.sliControl[1].Value(), 1);
    d.txtTexto[1].setText(QStringLiteral("5000"));
    EXPECT_EQ(d.txtTexto[1].Text(), "1000");
}

TEST_F(FrmDisenoTest, TheKeyFilterLetsDigitsSignsAndControlCharactersThrough)
{
    FrmDiseno &d = open(QStringLiteral("Brightness"));
    struct Case {
        int key;
        bool passes;
    };
    // The codes 8, 3, 22 and 24 lie below the blank (32): Backspace and the characters of Ctrl+C,
    // Ctrl+V and Ctrl+X. Stopping them would take deleting and the clipboard away from the box.
    // 0xE9 stands for the characters beyond ASCII, which are refused.
    const Case cases[] = {{'0', true}, {'9', true}, {'+', true}, {'-', true}, {'a', false}, {'Z', false},
                          {'.', false}, {',', false}, {' ', false}, {8, true},    {3, true},   {22, true},
                          {24, true},  {0xE9, false}};
    for (const Case &c : cases) {
        int k = c.key;
        // The key is passed by reference, and the handler refuses a character by setting it to 0.
        d.txtTexto_KeyPress(1, k);
        EXPECT_EQ(k, c.passes ? c.key : 0) << c.key;
    }
    // Typed through the widget: letters never arrive.
    d.txtTexto[1].setText(QString());
    type(d.txtTexto[1], QStringLiteral("1a2b"));
    EXPECT_EQ(d.txtTexto[1].Text(), "12");
}

TEST_F(FrmDisenoTest, RotatesButtonsSetTheAngle)
{
    FrmDiseno &d = open(QStringLiteral("Rotate"));
    // The template and three buttons.
    ASSERT_EQ(d.cmdBoton.Count(), 4);
    const char *captions[] = {"-90", "90", "180"};
    for (int i = 1; i <= 3; ++i) {
        EXPECT_EQ(d.cmdBoton[i].Caption(), captions[i - 1]);
        // The click puts the caption's number into the box, and the slider follows through the
        // usual link, so both must show the same angle.
        d.cmdBoton[i].Click();
        EXPECT_EQ(d.txtTexto[1].Text(), captions[i - 1]);
        EXPECT_EQ(d.sliControl[1].Value(), QString::fromUtf8(captions[i - 1]).toInt());
    }
    EXPECT_EQ(d.lblLetras[2].Caption(), "Left");
    EXPECT_EQ(d.lblLetras[3].Caption(), "Right");
}

TEST_F(FrmDisenoTest, ButtonsOfOtherClassesDoNothing)
{
    // A made-up class with one box linked to no slider (0) and one button. The 7 must survive the
    // click, as the button's effect belongs to Rotate and not to the control.
    FrmDiseno &d = openDescription(QStringLiteral("cla,Other,tex,1,1,4,0,bot,1,5,5,Go,"));
    d.txtTexto[1].setText(QStringLiteral("7"));
    d.cmdBoton[1].Click();
    EXPECT_EQ(d.txtTexto[1].Text(), "7");
}

// ---- Resize

class ResizeDialog : public FrmDisenoTest {
protected:
    void SetUp() override
    {
        FrmDisenoTest::SetUp();
        // Replaces the 80 x 60 picture. 800 x 600 is 4:3 and below the limit of 2048 both ways, so
        // the expected sizes come out as whole numbers.
        showPicture(800, 600);
    }
};

TEST_F(ResizeDialog, OpensWithTheActualSizeAndFocusInTheNewWidth)
{
    FrmDiseno &d = open(QStringLiteral("Resize"));
    // Boxes 1 and 2 hold the actual size and are disabled; boxes 3 and 4 take the new width and
    // height.
    ASSERT_EQ(d.txtTexto.Count(), 5);
    const char *texts[] = {"800", "600", "800", "600"};
    for (int i = 1; i <= 4; ++i) {
        EXPECT_EQ(d.txtTexto[i].Text(), texts[i - 1]);
        EXPECT_EQ(d.txtTexto[i].Enabled(), i >= 3);
        // Tag 0 links no slider: this dialog has none, so the limits on its boxes can't come from
        // one.
        EXPECT_EQ(d.txtTexto[i].Tag(), "0");
    }
    EXPECT_EQ(d.cheCheck[1].Value(), tk::vbChecked);
    EXPECT_EQ(d.cheCheck[1].Caption(), "&Keep aspect ratio");
    EXPECT_EQ(d.sliControl.Count(), 1);
    EXPECT_FALSE(d.picPreview.Visible());
    EXPECT_TRUE(d.txtTexto[3].HasFocus());
    EXPECT_EQ(d.txtTexto[3].SelLength(), 3);
    EXPECT_NEAR(d.Width(), 3240, 15);
    EXPECT_EQ(d.SacaTemaAyuda(), "Image Menu");
}

TEST_F(ResizeDialog, TheNewSizeKeepsTheImagesProportion)
{
    FrmDiseno &d = open(QStringLiteral("Resize"));
    tk::TextBox &w = d.txtTexto[3], &h = d.txtTexto[4];
    struct Step {
        int box;
        const char *typed;
        const char *width, *height;
    };
    // Each edit rewrites the other box in the ratio 4:3: width 400 gives 400 x 600 / 800 = 300,
    // and height 150 gives width 200. 3000 is first cut to 2048, and the height, 1536, follows the
    // cut value. Text without a number empties both boxes, and a negative number becomes 0, which
    // stays allowed while typing and is refused at OK.
    const Step steps[] = {
        {3, "400", "400", "300"}, {3, "3000", "2048", "1536"}, {4, "150", "200", "150"},
        {3, "+", "", ""},         {3, "640", "640", "480"},    {3, "", "", ""},
        {4, "-5", "0", "0"},      {4, "0", "0", "0"},
    };
    for (const Step &s : steps) {
        (s.box == 3 ? w : h).setText(QString::fromUtf8(s.typed));
        EXPECT_EQ(w.Text(), QString::fromUtf8(s.width)) << s.box << " " << s.typed;
        EXPECT_EQ(h.Text(), QString::fromUtf8(s.height)) << s.box << " " << s.typed;
    }
    // Typed key by key: the corrected width has its caret at the end.
    w.setText(QString());
    // 3, 30 and 300 are within the limit; the fourth key makes 3000, which is cut to 2048.
    type(w, QStringLiteral("3000"));
    EXPECT_EQ(w.Text(), "2048");
    EXPECT_EQ(w.SelStart(), 4);
    EXPECT_EQ(h.Text(), "1536");
    // Without the aspect box the height stays; checking it again follows the width.
    d.cheCheck[1].setValue(tk::vbUnchecked);
    w.setText(QStringLiteral("100"));
    EXPECT_EQ(h.Text(), "1536");
    w.setText(QString());
    // With the aspect box off, even an emptied width leaves the height alone.
    EXPECT_EQ(h.Text(), "1536");
    w.setText(QStringLiteral("100"));
    d.cheCheck[1].setValue(tk::vbChecked);
    // Checking the box recomputes at once from the width, not from the height: 100 x 600 / 800 =
    // 75, in place of 1536.
    EXPECT_EQ(h.Text(), "75");
    // The actual size never changes; no preview is made.
    EXPECT_EQ(d.txtTexto[1].Text(), "800");
    EXPECT_EQ(d.txtTexto[2].Text(), "600");
    EXPECT_TRUE(d.imaPreview.Picture().isNull());
    EXPECT_FALSE(d.tmrPreview.TimerEnabled());
}

TEST_F(ResizeDialog, OkRefusesSizesOutsideOneTo2048)
{
    FrmDiseno &d = open(QStringLiteral("Resize"));
    // With the aspect box on, filling in the height would rewrite the width set just before, and
    // the pairs below could not be entered.
    d.cheCheck[1].setValue(tk::vbUnchecked);
    struct Case {
        const char *width, *height;
        const char *message; // nullptr: accepted
        int box;
    };
    // An empty box and a zero get different messages. The last field is the box that must have the
    // focus afterwards.
    const Case cases[] = {
        {"400", "0", "Please enter a value greater than zero", 4},
        {"0", "300", "Please enter a value greater than zero", 3},
        {"", "300", "Please enter a value", 3},
        {"-5", "300", "Please enter a value greater than zero", 3},
        {"400", "", "Please enter a value", 4},
    };
    for (const Case &c : cases) {
        d.txtTexto[3].setText(QString::fromUtf8(c.width));
        d.txtTexto[4].setText(QString::fromUtf8(c.height));
        // The focus is moved away from the boxes first, so finding it in the faulty one shows that
        // the refusal put it there.
        d.cmdAceptar.SetFocus();
        // The answer has to be waiting before the click, because the message box is shown inside
        // the handler.
        expectMsgBox(QString::fromUtf8(c.message), tk::vbOK);
        d.cmdAceptar_Click();
        ASSERT_NE(lastAsked(), nullptr);
        EXPECT_EQ(lastAsked()->prompt, QString::fromUtf8(c.message));
        EXPECT_EQ(lastAsked()->style, tk::vbExclamation);
        EXPECT_EQ(lastAsked()->title, "Resize");
        EXPECT_TRUE(d.txtTexto[c.box].HasFocus()) << c.width << " x " << c.height;
        // A refused OK must not look accepted to the command that reads this flag.
        EXPECT_TRUE(Cancelado);
    }
    // Both limits are themselves allowed: 2048 is the largest size and 1 the smallest.
    d.txtTexto[3].setText(QStringLiteral("2048"));
    d.txtTexto[4].setText(QStringLiteral("1"));
    d.cmdAceptar_Click();
    EXPECT_FALSE(Cancelado);
    EXPECT_FALSE(d.Visible());
    // OK only hides the dialog, since the command still has to read the boxes; unloading here
    // would lose them.
    EXPECT_TRUE(frmDiseno.IsLoaded());
}

TEST_F(FrmDisenoTest, AWideImagesStartingWidthIsRefusedAtOnce)
{
    showPicture(3000, 20);
    FrmDiseno &d = open(QStringLiteral("Resize"));
    // The starting size is written as it is, unlike a typed 3000, which is cut to 2048. A width
    // over the limit can therefore still be there when OK is clicked, and OK needs its own check
    // of the upper limit.
    EXPECT_EQ(d.txtTexto[3].Text(), "3000");
    expectMsgBox(QStringLiteral("Please enter a value smaller than 2049"), tk::vbOK);
    d.cmdAceptar_Click();
    EXPECT_TRUE(d.txtTexto[3].HasFocus());
    EXPECT_TRUE(frmDiseno.IsLoaded());
}

// ---- Closing

TEST_F(FrmDisenoTest, OkWantsEveryBoxFilled)
{
    FrmDiseno &d = open(QStringLiteral("Hsl"));
    d.txtTexto[2].setText(QString());
    // The emptied box sends its slider to the minimum, yet OK goes by the text and still refuses.
    EXPECT_EQ(d.sliControl[2].Value(), -100);
    d.cmdAceptar.SetFocus();
    expectMsgBox(QStringLiteral("Please enter a value"), tk::vbOK);
    d.cmdAceptar_Click();
    EXPECT_EQ(lastAsked()->style, tk::vbExclamation);
    EXPECT_EQ(lastAsked()->title, "Hue / Saturation / Luminance");
    EXPECT_TRUE(d.txtTexto[2].HasFocus());
    EXPECT_TRUE(Cancelado);
    // A lone sign is something: OK takes it.
    d.txtTexto[2].setText(QStringLiteral("-"));
    d.cmdAceptar_Click();
    EXPECT_FALSE(Cancelado);
    // The sign is handed on unchanged, so whoever reads the box must cope with text that is not a
    // number.
    EXPECT_EQ(d.txtTexto[2].Text(), "-");
}

TEST_F(FrmDisenoTest, KeysRunOkCancelAndHelp)
{
    struct Case {
        const char *what;
        std::function<QWidget *(FrmDiseno &)> target;
        int key;
        bool cancelled;
    };
    const Case cases[] = {
        {"Enter in the box", [](FrmDiseno &d) { return d.txtTexto[1].widget(); }, Qt::Key_Return, false},
        {"Enter on the slider", [](FrmDiseno &d) { return d.sliControl[1].widget(); }, Qt::Key_Return, false},
        {"Enter on an option", [](FrmDiseno &d) { return d.optOption[3].widget(); }, Qt::Key_Enter, false},
        {"Escape in the box", [](FrmDiseno &d) { return d.txtTexto[1].widget(); }, Qt::Key_Escape, true},
        {"Escape on the slider", [](FrmDiseno &d) { return d.sliControl[1].widget(); }, Qt::Key_Escape, true},
    };
    for (const Case &c : cases) {
        FrmDiseno &d = open(QStringLiteral("Perspective"));
        d.Show();
        // Set to the opposite of what is expected, so the check passes only if the key's handler
        // really wrote the flag.
        Cancelado = !c.cancelled;
        // The key goes to the control with no form handler called directly, so the form has to
        // catch it on its way.
        QTest::keyClick(c.target(d), Qt::Key(c.key));
        EXPECT_EQ(Cancelado, c.cancelled) << c.what;
        EXPECT_FALSE(d.Visible()) << c.what;
        // Enter and Escape both just hide the dialog; unloading is left to the command, here the
        // next line.
        EXPECT_TRUE(frmDiseno.IsLoaded()) << c.what;
        frmDiseno.Unload();
    }
    // Shift+Enter is no OK.
    FrmDiseno &d = open(QStringLiteral("Perspective"));
    d.Show();
    QTest::keyClick(d.txtTexto[1].widget(), Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_TRUE(d.Visible());
    // The characters of Enter and Escape are swallowed.
    for (int k : {13, 27}) {
        int key = k;
        // As in the key filter, 0 means that the character goes no further.
        d.Form_KeyPress(key);
        EXPECT_EQ(key, 0);
    }
}

TEST_F(FrmDisenoTest, F1OpensTheClassesHelpTopic)
{
    for (const char *clase : {"Brightness", "Noise", "Swirl"}) {
        FrmDiseno &d = open(QString::fromUtf8(clase));
        // Called before the key, because help is asked for inside the handler.
        expectHelp();
        int key = tk::vbKeyF1;
        d.Form_KeyDown(key, 0);
        ASSERT_NE(lastAsked(), nullptr);
        EXPECT_EQ(lastAsked()->kind, AskedDialog::Help);
        EXPECT_EQ(lastAsked()->helpKey, HelpTopicOf(QString::fromUtf8(clase)));
        // The first call may have changed key, which is passed by reference, so it is set again
        // before the second.
        key = tk::vbKeyF1;
        d.Form_KeyDown(key, tk::vbShiftMask); // nothing with Shift held
        frmDiseno.Unload();
    }
    // A class in the wrong case has no topic: F1 does nothing.
    FrmDiseno &d = openDescription(DescriptionOf(QStringLiteral("Brightness")).replace("cla,Brightness", "cla,brightness"));
    // The class name is kept as the description spells it, and the topic lookup is case-sensitive.
    EXPECT_EQ(d.Clase, "brightness");
    // Earlier requests are still in the list, so the check compares its length before and after
    // the key.
    const size_t asked = askedDialogs().size();
    int key = tk::vbKeyF1;
    d.Form_KeyDown(key, 0);
    EXPECT_EQ(askedDialogs().size(), asked);
}

TEST_F(FrmDisenoTest, TheCloseBoxCancelsAndUnloadsAndClosingAfterwardsDoesNothing)
{
    FrmDiseno &d = open(QStringLiteral("Brightness"));
    d.Show();
    // Cleared first, so the true below can come only from the closing.
    Cancelado = false;
    d.window()->close();
    EXPECT_TRUE(Cancelado);
    // Unlike Enter and Escape, which only hide, the close box unloads the form, so its boxes can't
    // be read afterwards.
    EXPECT_FALSE(frmDiseno.IsLoaded());
    // The command's hide and unload that follow must not build the dialog anew.
    CloseDesignDialog();
    EXPECT_FALSE(frmDiseno.IsLoaded());
}

TEST_F(FrmDisenoTest, TheCommandsDialogStep)
{
    // OK: the dialog stays loaded, hidden, for reading; closing unloads it.
    expectModal<FrmDiseno>([](FrmDiseno &d) {
        // Runs while ShowDesignDialog is waiting on the modal dialog, in place of the user. It is
        // registered first, as that call returns only once the dialog is closed.
        d.txtTexto[1].setText(QStringLiteral("50"));
        d.cmdAceptar_Click();
    });
    ASSERT_TRUE(ShowDesignDialog(QStringLiteral("Brightness")));
    EXPECT_EQ(DescripcionDiseno, DescriptionOf(QStringLiteral("Brightness")));
    ASSERT_TRUE(frmDiseno.IsLoaded());
    EXPECT_FALSE(frmDiseno->Visible());
    // Read after the dialog has been hidden, as a command reads its parameters between the two
    // calls.
    EXPECT_EQ(frmDiseno->txtTexto[1].Text(), "50");
    CloseDesignDialog();
    EXPECT_FALSE(frmDiseno.IsLoaded());

    // Cancel, Escape and the close box: closed, nothing to read.
    const std::function<void(FrmDiseno &)> closings[] = {
        [](FrmDiseno &d) { d.cmdCancelar_Click(); },
        [](FrmDiseno &d) { QTest::keyClick(d.txtTexto[1].widget(), Qt::Key_Escape); },
        [](FrmDiseno &d) { d.window()->close(); },
    };
    for (const auto &closing : closings) {
        expectModal<FrmDiseno>(closing);
        // On a cancel ShowDesignDialog unloads the dialog itself, so the caller needs
        // CloseDesignDialog only after true. With the close box the form is already gone by then
        // and must not be built again.
        EXPECT_FALSE(ShowDesignDialog(QStringLiteral("Rotate")));
        EXPECT_TRUE(Cancelado);
        EXPECT_FALSE(frmDiseno.IsLoaded());
    }
}

// ---- Preview

TEST_F(FrmDisenoTest, ThePreviewShowsTheOperationOnACopyOfTheShownImage)
{
    FrmDiseno &d = open(QStringLiteral("Brightness"));
    EXPECT_TRUE(d.imaPreview.Visible());
    EXPECT_TRUE(d.imaPreview.FitToControl());
    EXPECT_EQ(d.imaPreview.BackColor(), tk::RGB(255, 255, 255));
    // Without a selection the operation has to cover the whole image.
    EXPECT_FALSE(d.imaPreview.engine().hasProcessArea());
    // The load's own preview, made with the starting value and before any timer.
    EXPECT_EQ(d.imaPreview.Picture(), expectedPreview(PreviewCallOf("Brightness", d.CurrentPreviewValues())));
    // Back and forth: each time from the shown image, never from the last preview.
    for (const char *v : {"50", "-50", "50"}) {
        d.txtTexto[1].setText(QString::fromUtf8(v));
        // The timer's handler is called directly, so the test doesn't depend on the real delay.
        d.tmrPreview_Timer();
        const std::optional<PreviewCall> call = PreviewCallOf("Brightness", d.CurrentPreviewValues());
        ASSERT_TRUE(call.has_value());
        EXPECT_EQ(call->args[0], QString::fromUtf8(v).toInt());
        // A preview built on the one before would show 50 and -50 combined in the second round;
        // each must equal the call run on a fresh image.
        EXPECT_EQ(d.imaPreview.Picture(), expectedPreview(call)) << v;
    }
    // The main window's image is never touched.
    EXPECT_EQ(f->imaImagen.Picture(), TestPicture(80, 60).convertToFormat(QImage::Format_ARGB32));
}

TEST_F(FrmDisenoTest, ThePreviewKeepsToTheSelection)
{
    // Selected before the dialog opens, as a user would have done.
    select(5, 5, 10, 10);
    FrmDiseno &d = open(QStringLiteral("Brightness"));
    d.txtTexto[1].setText(QStringLiteral("50"));
    d.tmrPreview_Timer();
    EXPECT_TRUE(d.imaPreview.engine().hasProcessArea());
    // Back in image pixels: 75 / 15 = 5 and 150 / 15 = 10.
    EXPECT_EQ(d.imaPreview.engine().processArea(), QRect(5, 5, 10, 10));
    EXPECT_EQ(d.imaPreview.Picture(),
              expectedPreview(PreviewCallOf("Brightness", d.CurrentPreviewValues()), QRect(5, 5, 10, 10)));
}

TEST_F(FrmDisenoTest, AnEmptiedBoxShowsTheUnprocessedImage)
{
    FrmDiseno &d = open(QStringLiteral("Hsl"));
    d.txtTexto[1].setText(QStringLiteral("40"));
    d.txtTexto[3].setText(QStringLiteral("20"));
    d.txtTexto[2].setText(QString());
    d.tmrPreview_Timer();
    // One missing value is enough for no call, although the other two boxes hold numbers. The
    // preview then falls back to the plain image and doesn't keep the last result.
    EXPECT_FALSE(PreviewCallOf("Hsl", d.CurrentPreviewValues()).has_value());
    EXPECT_EQ(d.imaPreview.Picture(), f->imaImagen.Picture());
}

TEST_F(FrmDisenoTest, ResizeAndUnknownClassesLeaveThePreviewAlone)
{
    // The wrong case spoils only the class name. Controls and links come from the rest of the
    // description and work as usual, but no preview belongs to "swirl".
    const QString lower = DescriptionOf(QStringLiteral("Swirl")).replace("cla,Swirl", "cla,swirl");
    for (const QString &description : {DescriptionOf(QStringLiteral("Resize")), lower}) {
        FrmDiseno &d = openDescription(description);
        EXPECT_TRUE(d.imaPreview.Picture().isNull());
        // Tells the two dialogs apart: Resize has a third box, Swirl only one.
        if (d.txtTexto.at(3)) {
            d.txtTexto[3].setText(QStringLiteral("10"));
        } else {
            d.txtTexto[1].setText(QStringLiteral("10"));
            EXPECT_EQ(d.sliControl[1].Value(), 10);
        }
        EXPECT_FALSE(d.tmrPreview.TimerEnabled());
        // Even when the handler is called without a request, it must not make a preview for these
        // classes.
        d.tmrPreview_Timer();
        EXPECT_TRUE(d.imaPreview.Picture().isNull());
        frmDiseno.Unload();
    }
}

TEST_F(FrmDisenoTest, ChangesWaitingAreCoalescedIntoOnePreview)
{
    FrmDiseno &d = open(QStringLiteral("Swirl"));
    // The cache key identifies the image data, so an equal key later means that no new preview was
    // put in, where equal pixels could also come from a recomputation.
    const QImage first = d.imaPreview.Picture();
    ASSERT_FALSE(first.isNull());
    // A new shown image tells a recomputation apart from none.
    f->imaImagen.setPicture(TestPicture(60, 40));
    // Five changes in a row, four by slider and one by text, which must lead to a single preview
    // with the last value, 55.
    for (int v : {10, 20, 30, 40})
        d.sliControl[1].setValue(v);
    d.txtTexto[1].setText(QStringLiteral("55"));
    EXPECT_EQ(d.imaPreview.Picture().cacheKey(), first.cacheKey()) << "nothing computed while changes arrive";
    EXPECT_TRUE(d.tmrPreview.TimerEnabled());
    EXPECT_EQ(tk::Screen::MousePointer(), tk::vbDefault);
    d.tmrPreview_Timer();
    EXPECT_FALSE(d.tmrPreview.TimerEnabled());
    // The new size shows that the preview was computed now, from the image shown at this moment
    // and not from a copy kept since the load.
    EXPECT_EQ(d.imaPreview.Picture().size(), QSize(60, 40));
    EXPECT_EQ(d.imaPreview.Picture(), expectedPreview(PreviewCallOf("Swirl", d.CurrentPreviewValues())));
    EXPECT_EQ(tk::Screen::MousePointer(), tk::vbDefault);
    // The same values again, as a slider's release reports them: nothing more to do.
    const qint64 shown = d.imaPreview.Picture().cacheKey();
    // The slider already stands at 55 through its box, so the values are those of the last preview
    // and the key must stay the same.
    d.sliControl[1].setValue(55);
    d.tmrPreview_Timer();
    EXPECT_EQ(d.imaPreview.Picture().cacheKey(), shown);
    // An option click asks for a preview too; hiding forgets what was asked.
    frmDiseno.Unload();
    FrmDiseno &p = open(QStringLiteral("Perspective"));
    p.optOption[2].setValue(true);
    EXPECT_TRUE(p.tmrPreview.TimerEnabled());
    p.cmdCancelar_Click();
    // A request left running after the dialog is hidden would compute a preview nobody sees.
    EXPECT_FALSE(p.tmrPreview.TimerEnabled());
}

TEST_F(FrmDisenoTest, ThePreviewReadsTheOptions)
{
    FrmDiseno &d = open(QStringLiteral("Perspective"));
    d.txtTexto[1].setText(QStringLiteral("30"));
    d.optOption[3].setValue(true);
    d.tmrPreview_Timer();
    const std::optional<PreviewCall> call = PreviewCallOf("Perspective", d.CurrentPreviewValues());
    ASSERT_TRUE(call.has_value());
    // The call does not get the controls' raw values: option 3 arrives as 2, as the options are
    // numbered from 1 and the argument from 0, and the 30 in the box arrives as 70.
    EXPECT_EQ(call->args[0], 2);
    EXPECT_EQ(call->args[1], 70);
    EXPECT_EQ(d.imaPreview.Picture(), expectedPreview(call));
}

TEST_F(FrmDisenoTest, TheDescriptionsQuirksBuildTheDialog)
{
    // Three boxes numbered in order whatever stands between them; a last field swallows
    // the keyword "pre", and as no number it leaves the link carried from the box before.
    FrmDiseno &d = openDescription(
            QStringLiteral("cla,X,ven,30,20,Quirks,tex,1,1,4,1,con,6,1,10,0,10,5,1,tex,1,3,4,5,tex,1,3,4,pre"));
    EXPECT_EQ(d.Caption(), "Quirks");
    ASSERT_EQ(d.txtTexto.Count(), 4);
    EXPECT_EQ(d.sliControl.Count(), 2);
    // The slider's start position, 5, reaches box 1 through the link, although the description
    // names the box before the slider.
    EXPECT_EQ(d.txtTexto[1].Text(), "5");
    EXPECT_EQ(d.txtTexto[2].Tag(), "5");
    // "pre" stands where the third box's link belongs, so it is read as that field. It gives no
    // number, and the 5 of the second box stays in force.
    EXPECT_EQ(d.txtTexto[3].Tag(), "5");
    // The swallowed keyword never counts as one of its own, so no preview is laid out.
    EXPECT_FALSE(d.picPreview.Visible());
    // A link naming a slider that does not exist links nothing.
    d.txtTexto[2].setText(QStringLiteral("99"));
    // Only slider 1 exists, so the link to 5 finds nothing: 99 is not limited to 10, and slider 1
    // keeps its position.
    EXPECT_EQ(d.txtTexto[2].Text(), "99");
    EXPECT_EQ(d.sliControl[1].Value(), 5);
    // An empty description builds nothing and names no class.
    frmDiseno.Unload();
    FrmDiseno &e = openDescription(QString());
    EXPECT_EQ(e.Clase, "");
    // The template alone.
    EXPECT_EQ(e.txtTexto.Count(), 1);
    EXPECT_EQ(e.Caption(), "");
    // The buttons don't depend on the description, so even an empty dialog can be closed.
    EXPECT_TRUE(e.cmdAceptar.Visible());
}

} // namespace
} // namespace zt
