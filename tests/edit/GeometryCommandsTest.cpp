// Image > Rotate and Resize, driven through the main window's handlers with the parameter
// dialog answered by the test: the image, its size, the zoom, the Tag and the selection
// after the command and after Undo and Redo.
#include "tests/edit/CallValues.h"
#include "tests/edit/EditFixture.h"
#include "tests/support/LocaleScope.h"

#include "edit/frmDiseno.h"
#include "imaging/Turn.h"
#include "toolkit/Runtime.h"

namespace zt {
namespace {

// Each test queues an answer for the dialog first and only then calls the handler that opens it,
// since the click returns after the dialog is closed. The result on screen is compared with one
// that a second control, f->imaMain, makes from original, and that control is emptied again after
// use. The zoom is moved away from 100 before most commands, so that a return to full size is a
// visible change. Calling show() starts a picture over, which lets one test run several cases and
// still expect a single edit in each.
class GeometryCommands : public EditTest {
protected:
    // The angle is captured by value because the lambda runs later, when the handler opens the
    // dialog.
    void answerRotate(const QString &angle)
    {
        expectModal<FrmDiseno>([angle](FrmDiseno &d) {
            d.txtTexto[1].setText(angle);
            d.cmdAceptar_Click();
        });
    }
    // Resize's dialog: the new width typed (the aspect box makes the height follow), or
    // both when keep is false.
    void answerResize(const QString &width, const QString &height, bool keep)
    {
        expectModal<FrmDiseno>([this, width, height, keep](FrmDiseno &d) {
            // These compare the dialog's current size with original, so this helper only fits
            // while the picture on screen still has the size of original. answerRotate has no such
            // condition and can follow a Resize.
            EXPECT_EQ(d.txtTexto[1].Text(), QString::number(original.width()));
            EXPECT_EQ(d.txtTexto[2].Text(), QString::number(original.height()));
            // The box is set before the width is typed, because the typing is what makes the
            // height follow: 20 typed for a 40 x 30 image gives 15.
            d.cheCheck[1].setValue(keep ? tk::vbChecked : tk::vbUnchecked);
            d.txtTexto[3].setText(width);
            if (!keep)
                d.txtTexto[4].setText(height);
            d.cmdAceptar_Click();
        });
    }
    // What the component makes of the image as it was.
    QImage rotated(double degrees)
    {
        f->imaMain.setPicture(original);
        // Turns such as 33 degrees leave corners that the image does not cover, so both controls
        // need the same back colour for the results to compare equal.
        f->imaMain.setBackColor(f->imaImagen.BackColor());
        f->imaMain.Rotate(degrees);
        const QImage out = f->imaMain.Picture();
        f->imaMain.setPicture(QImage());
        return out;
    }
    QImage resized(int w, int h)
    {
        f->imaMain.setPicture(original);
        // The component takes 16-bit sizes, so w and h must not exceed 32767.
        f->imaMain.ResizeImage(int16_t(w), int16_t(h));
        const QImage out = f->imaMain.Picture();
        f->imaMain.setPicture(QImage());
        return out;
    }
    // The typed "12.5" needs a locale with a decimal point. As a member it is in place before
    // SetUp and lasts through the test.
    LocaleScope locale_{UnitedStates()};
};

TEST_F(GeometryCommands, RotateTurnsByMinusTheAngleTyped)
{
    struct Case {
        const char *typed;
        double degrees;  // what the component is asked for
    };
    // The buttons give -90, 90 and 180; a pasted decimal keeps its fraction.
    const Case cases[] = {{"90", -90}, {"-90", 90}, {"180", -180}, {"-45", 45}, {"33", -33}, {"12.5", -12.5}, {"+", 0}};
    // "+" holds no number: it counts as 0 degrees and still records a Rotate edit.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        show(TestPicture(40, 30));
        zoomTo(300);
        answerRotate(QString::fromLatin1(c.typed));
        f->mnuImageRotate_Click();
        const QImage want = rotated(c.degrees);
        EXPECT_EQ(shown(), want);
        expectShownAtFullSize(want.width(), want.height());
        expectOneEdit(QStringLiteral("Rotate"));
    }
    // 90 to the right: the top left corner goes to the top right.
    show(TestPicture(40, 30));
    answerRotate(QStringLiteral("90"));
    f->mnuImageRotate_Click();
    // The loop takes its expected images from Rotate itself. This check uses TurnQuarters instead,
    // so the direction of the turn is confirmed independently.
    EXPECT_EQ(shown(), img::TurnQuarters(original, -1));
}

TEST_F(GeometryCommands, RotateWithASelectionTurnsItInPlaceAndRemovesIt)
{
    select(5, 4, 20, 20);
    answerRotate(QStringLiteral("30"));
    f->mnuImageRotate_Click();
    f->imaMain.setPicture(original);
    f->imaMain.setBackColor(f->imaImagen.BackColor());
    // rotated() cannot be used here, because the area has to be set after the picture is loaded
    // and before it is turned.
    f->imaMain.ProcessArea(true, 5, 4, 20, 20);
    f->imaMain.Rotate(-30);
    EXPECT_EQ(shown(), f->imaMain.Picture());
    f->imaMain.setPicture(QImage());
    // Without this the test would also pass if neither control had turned anything.
    EXPECT_NE(shown(), original);
    expectShownAtFullSize(40, 30);
    EXPECT_FALSE(f->imaImagen.engine().hasProcessArea()) << "Select None opened the area again";
    expectOneEdit(QStringLiteral("Rotate"));
}

TEST_F(GeometryCommands, ResizeGivesTheNewSizeAtFullSizeWithoutTheSelection)
{
    struct Case {
        const char *w, *h;
        bool keep;
        QSize size;
    };
    const Case cases[] = {
        {"20", nullptr, true, QSize(20, 15)},   // the height follows the width
        {"100", "7", false, QSize(100, 7)},
        {"2048", nullptr, true, QSize(2048, 1536)},
        {"1", "1", false, QSize(1, 1)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.w);
        show(TestPicture(40, 30));
        zoomTo(50);
        select(5, 4, 10, 10);
        // A null height becomes an empty text, which answerResize never types because keep is true
        // in those rows.
        answerResize(QString::fromLatin1(c.w), QString::fromLatin1(c.h ? c.h : ""), c.keep);
        f->mnuImageResize_Click();
        expectShownAtFullSize(c.size.width(), c.size.height());
        EXPECT_EQ(shown(), resized(c.size.width(), c.size.height())) << "the whole image";
        EXPECT_FALSE(f->imaImagen.engine().hasProcessArea());
        expectOneEdit(QStringLiteral("Resize"));
    }
}

TEST_F(GeometryCommands, ResizeLargerThanThePaneStaysAt100WithScrollBarsEvenWhenAlwaysFitting)
{
    AjustarSiempre = true;
    // Both sides are made larger than the pane, so that each direction needs its own scroll bar.
    const QSize big(tk::CLng(paneW() / 15) + 200, tk::CLng(paneH() / 15) + 100);
    ASSERT_LE(big.width(), 2048);
    answerResize(QString::number(big.width()), QString::number(big.height()), false);
    f->mnuImageResize_Click();
    expectShownAtFullSize(big.width(), big.height());
    EXPECT_TRUE(f->hscImagen.Visible());
    EXPECT_TRUE(f->vscImagen.Visible());
}

TEST_F(GeometryCommands, UndoAndRedoBringBackEachSizeAtFullSize)
{
    zoomTo(200);
    answerResize(QStringLiteral("60"), QString(), true);
    f->mnuImageResize_Click();
    const QImage bigger = shown();
    answerRotate(QStringLiteral("90"));
    f->mnuImageRotate_Click();
    const QImage turned = shown();
    // 60 wide gives 60 * 30 / 40 = 45 high, and the quarter turn swaps the two.
    ASSERT_EQ(turned.size(), QSize(45, 60));

    // A new zoom and a selection are set before undoing, to show that neither hinders the return
    // to full size.
    zoomTo(300);
    select(1, 1, 5, 5);
    f->mnuEditUndo_Click();
    expectShownAtFullSize(60, 45);
    EXPECT_EQ(shown(), bigger);
    EXPECT_EQ(f->mnuEditRedo.Caption(), QStringLiteral("&Redo Rotate"));
    f->mnuEditUndo_Click();
    expectShownAtFullSize(40, 30);
    EXPECT_EQ(shown(), original);
    EXPECT_EQ(f->mnuEditRedo.Caption(), QStringLiteral("&Redo Resize"));

    zoomTo(50);
    f->mnuEditRedo_Click();
    expectShownAtFullSize(60, 45);
    f->mnuEditRedo_Click();
    expectShownAtFullSize(45, 60);
    EXPECT_EQ(shown(), turned);
    EXPECT_EQ(f->mnuEditUndo.Caption(), QStringLiteral("&Undo Rotate"));
}

} // namespace
} // namespace zt
