// Edit > Undo, Redo, Copy and Select None, driven through the main window's handlers.
#include "tests/browse/ViewFixture.h"

#include "browse/CargaImagen.h"
#include "edit/modDeshacer.h"
#include "toolkit/Clipboard.h"
#include "toolkit/Screen.h"

#include <QImage>

namespace zt {
namespace {

// A picture of one colour, told apart by its shade.
QImage Plain(int w, int h, int shade)
{
    // ARGB32 is the format the tests convert to before comparing, since QImage's == also needs
    // equal formats.
    QImage img(w, h, QImage::Format_ARGB32);
    // Shade 10 gives (10, 245, 70) and shade 200 gives (200, 55, 120), so one pixel is enough to
    // tell which edit is shown.
    img.fill(qRgb(shade, 255 - shade, (shade * 7) % 256));
    return img;
}

// Each test starts with a stack of one unlabelled state, the 40 x 30 test picture. edit() and
// crop() change the viewer first and record afterwards, so a state holds the result of the edit
// its label names.
class EditCommands : public ViewTest {
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        showPicture(40, 30);
        // Emptied before the base state is added, so that the count starts at 1 and undo can go
        // back to this picture but not past it.
        VaciaDeshacer();
        AnadeDeshacer(f->imaImagen, QString());
    }
    // An edit that keeps the size: the picture changes to shade, then the state is recorded.
    void edit(int shade, const QString &label)
    {
        f->imaImagen.setPicture(Plain(40, 30, shade));
        AnadeDeshacer(f->imaImagen, label);
    }
    // An edit that changes the size, as Crop leaves the viewer.
    void crop(int w, int h)
    {
        f->imaImagen.Crop(0, 0, static_cast<int16_t>(w), static_cast<int16_t>(h));
        // The tag and both zoom values are brought in line with the new size before the state is
        // recorded.
        WriteSizeTag(f->imaImagen);
        f->Zoom = 100;
        f->imaImagen.ZoomFactor(1.0f);
        AnadeDeshacer(f->imaImagen, QStringLiteral("Crop"));
    }
    // Pixel (5, 5) lies inside the 40 x 30 picture and also inside the 10 x 8 crop.
    QRgb shown() const { return f->imaImagen.Picture().pixel(5, 5); }
};

TEST_F(EditCommands, UndoAndRedoWalkTheStatesAndRewriteTheCaptions)
{
    edit(10, QStringLiteral("Contrast"));
    edit(20, QStringLiteral("Brightness"));
    EXPECT_EQ(Modificado, 2);

    f->mnuEditUndo_Click();
    // The stack now stands on the Contrast state. Undo is captioned with the label of the shown
    // state, Redo with the label of the state after it.
    EXPECT_EQ(shown(), Plain(1, 1, 10).pixel(0, 0));
    EXPECT_EQ(f->mnuEditUndo.Caption(), QStringLiteral("&Undo Contrast"));
    EXPECT_EQ(f->mnuEditRedo.Caption(), QStringLiteral("&Redo Brightness"));
    EXPECT_EQ(Modificado, 2);

    f->mnuEditUndo_Click();
    // Back on the base state, whose label is empty, so the Undo caption carries no edit name.
    EXPECT_EQ(f->imaImagen.Picture(), TestPicture(40, 30).convertToFormat(QImage::Format_ARGB32));
    EXPECT_FALSE(PuedeDeshacer());
    EXPECT_EQ(f->mnuEditUndo.Caption(), QStringLiteral("&Undo"));
    EXPECT_EQ(f->mnuEditRedo.Caption(), QStringLiteral("&Redo Contrast"));
    EXPECT_EQ(Modificado, 2); // still asks on close

    f->mnuEditRedo_Click();
    f->mnuEditRedo_Click();
    EXPECT_EQ(shown(), Plain(1, 1, 20).pixel(0, 0));
    EXPECT_FALSE(PuedeRehacer());
    EXPECT_EQ(f->mnuEditRedo.Caption(), QStringLiteral("&Redo"));
}

TEST_F(EditCommands, EightEditsThenSevenUndosReachTheFirstEditAndNoFurther)
{
    // Edit i has shade i * 10. With the base state that makes nine states, one more than the stack
    // keeps, so the base state drops out and Edit 1 moves to position 0.
    for (int i = 1; i <= 8; ++i)
        edit(i * 10, QStringLiteral("Edit %1").arg(i));
    for (int i = 0; i < 7; ++i)
        f->mnuEditUndo_Click();
    EXPECT_EQ(shown(), Plain(1, 1, 10).pixel(0, 0));
    EXPECT_EQ(PosDeshacer, 0);
    EXPECT_FALSE(PuedeDeshacer());
    // One undo too many must leave both the picture and the Redo caption alone.
    f->mnuEditUndo_Click();
    EXPECT_EQ(shown(), Plain(1, 1, 10).pixel(0, 0));
    EXPECT_EQ(f->mnuEditRedo.Caption(), QStringLiteral("&Redo Edit 2"));
}

TEST_F(EditCommands, ANewEditAfterUndoDropsRedoAndUndoReturnsToTheStateBeforeIt)
{
    for (int i = 1; i <= 8; ++i)
        edit(i * 10, QStringLiteral("Edit %1").arg(i));
    f->mnuEditUndo_Click();
    // Undo went from Edit 8 to Edit 7, so this edit takes the place of Edit 8.
    edit(200, QStringLiteral("Negative"));
    EXPECT_FALSE(PuedeRehacer());
    EXPECT_EQ(f->mnuEditRedo.Caption(), QStringLiteral("&Redo"));
    EXPECT_EQ(f->mnuEditUndo.Caption(), QStringLiteral("&Undo Negative"));
    f->mnuEditUndo_Click();
    // Shade 70 is Edit 7, the state that was shown when the new edit was made.
    EXPECT_EQ(shown(), Plain(1, 1, 70).pixel(0, 0));
    f->mnuEditRedo_Click();
    EXPECT_EQ(shown(), Plain(1, 1, 200).pixel(0, 0));
}

TEST_F(EditCommands, UndoingACropRestoresTheSizeAtFullZoomAndRedoCropsAgain)
{
    // With this setting on, a change of size must still end at 100 %.
    AjustarSiempre = true;
    crop(10, 8);
    // Zoom is moved off 100 after the crop; otherwise the checks below would hold even if undo
    // left it alone.
    f->Zoom = 300;
    f->imaImagen.ZoomFactor(3.0f);
    f->mnuEditUndo_Click();
    EXPECT_EQ(f->Zoom, 100);
    EXPECT_FLOAT_EQ(f->imaImagen.ZoomFactor(), 1.0f);
    EXPECT_EQ(f->imaImagen.Picture().size(), QSize(40, 30));
    // Sizes here are in twips, 15 to a pixel at 100 %: 40 x 30 pixels give 600 x 450.
    EXPECT_EQ(f->imaImagen.Tag(), TagTamano(40 * 15, 30 * 15));
    EXPECT_FLOAT_EQ(f->imaImagen.Width(), 40 * 15);
    EXPECT_FLOAT_EQ(f->imaImagen.Height(), 30 * 15);
    EXPECT_TRUE(f->imaImagen.Visible());
    EXPECT_EQ(f->mnuEditRedo.Caption(), QStringLiteral("&Redo Crop"));

    // Now from below 100 %, so that redo too has a zoom to reset.
    f->Zoom = 50;
    f->imaImagen.ZoomFactor(0.5f);
    f->mnuEditRedo_Click();
    EXPECT_EQ(f->Zoom, 100);
    EXPECT_EQ(f->imaImagen.Picture().size(), QSize(10, 8));
    EXPECT_EQ(f->imaImagen.Tag(), TagTamano(10 * 15, 8 * 15));
    EXPECT_FLOAT_EQ(f->imaImagen.Width(), 10 * 15);
    // The redone picture is the top left 10 x 8 pixels of the test picture, not a scaled copy.
    EXPECT_EQ(f->imaImagen.Picture(), TestPicture(40, 30).convertToFormat(QImage::Format_ARGB32).copy(0, 0, 10, 8));
}

TEST_F(EditCommands, UndoOfAnEditThatKeepsTheSizeKeepsTheZoom)
{
    edit(30, QStringLiteral("Brightness"));
    f->Zoom = 50;
    f->imaImagen.ZoomFactor(0.5f);
    f->mnuEditUndo_Click();
    EXPECT_EQ(f->Zoom, 50);
    EXPECT_FLOAT_EQ(f->imaImagen.ZoomFactor(), 0.5f);
    // 600 twips at 50 % are 300: the width follows the kept zoom.
    EXPECT_FLOAT_EQ(f->imaImagen.Width(), 40 * 15 / 2);
}

TEST_F(EditCommands, UndoRemovesTheSelectionAndKeepsTheDepthTheStateHad)
{
    // SetUp recorded its state before this change of depth, so the stack is emptied and the
    // picture recorded again, this time with 8 bits.
    f->imaImagen.engine().setBitsPerPixel(8);
    VaciaDeshacer();
    AnadeDeshacer(f->imaImagen, QString());
    edit(30, QStringLiteral("Brightness"));
    // Setting a new picture put the viewer at 24 bits, so the 8 found after the undo must come
    // from the state.
    EXPECT_EQ(f->imaImagen.BitsPerPixel(), 24);
    HaySeleccion = true;
    f->mnuEditUndo_Click();
    EXPECT_FALSE(HaySeleccion);
    EXPECT_EQ(f->imaImagen.BitsPerPixel(), 8);
}

TEST_F(EditCommands, UndoAndRedoDoNothingWhereTheyDoNotApply)
{
    edit(30, QStringLiteral("Brightness"));
    // Each case breaks one condition: the first has an image but the wrong view, the second the
    // right view but no image.
    struct TableCase {
        int32_t vista;
        bool imagen;
    } casos[] = {{VistaThumbnails, true}, {VistaImagen, false}};
    for (const TableCase &c : casos) {
        ModoVista = c.vista;
        HayImagen = c.imagen;
        f->mnuEditUndo_Click();
        EXPECT_EQ(PosDeshacer, 1);
    }
    // Both conditions hold again, which leaves the lack of a newer state as the reason for redo to
    // do nothing.
    ModoVista = VistaImagen;
    HayImagen = true;
    f->mnuEditRedo_Click(); // nothing to redo
    EXPECT_EQ(PosDeshacer, 1);
    EXPECT_EQ(shown(), Plain(1, 1, 30).pixel(0, 0));
    EXPECT_EQ(tk::Screen::MousePointer(), tk::vbDefault);
}

TEST_F(EditCommands, AfterEmptyingTheCaptionStillNamesTheEditButUndoDoesNothing)
{
    edit(30, QStringLiteral("Brightness"));
    // Emptying the stack does not touch the menu, so the caption can name an edit that can no
    // longer be undone.
    VaciaDeshacer();
    EXPECT_EQ(f->mnuEditUndo.Caption(), QStringLiteral("&Undo Brightness"));
    f->mnuEditUndo_Click();
    EXPECT_EQ(shown(), Plain(1, 1, 30).pixel(0, 0));
}

TEST_F(EditCommands, CopyPutsTheSelectionOrTheWholeImageOnTheClipboard)
{
    const QImage shownPicture = f->imaImagen.Picture();
    f->mnuEditCopy_Click();
    EXPECT_EQ(tk::Clipboard::GetData().convertToFormat(QImage::Format_ARGB32), shownPicture);

    HaySeleccion = true;
    // Left, top, width and height in twips: 30, 45, 150 and 300 stand for the pixels (2, 3) and 10
    // x 20.
    SeleccionImagen = {2 * 15, 3 * 15, 10 * 15, 20 * 15};
    f->mnuEditCopy_Click();
    const QImage copia = tk::Clipboard::GetData().convertToFormat(QImage::Format_ARGB32);
    EXPECT_EQ(copia.size(), QSize(10, 20));
    EXPECT_EQ(copia, shownPicture.copy(2, 3, 10, 20));
    // The viewer, the selection and the stack stay as they were.
    EXPECT_TRUE(HaySeleccion);
    EXPECT_EQ(f->imaImagen.Picture(), shownPicture);
    EXPECT_EQ(CuentaDeshacer, 1);
    EXPECT_EQ(Modificado, 0);
    // Copying a part must not leave a picture behind in imaMain.
    EXPECT_TRUE(f->imaMain.Picture().isNull());
}

TEST_F(EditCommands, CopyInTheThumbnailsViewOrWithoutAnImageLeavesTheClipboard)
{
    // A 3 x 3 marker cannot be mistaken for the 40 x 30 picture, so its size alone shows whether a
    // copy took place.
    tk::Clipboard::SetData(Plain(3, 3, 1));
    ModoVista = VistaThumbnails;
    f->mnuEditCopy_Click();
    ModoVista = VistaImagen;
    HayImagen = false;
    f->mnuEditCopy_Click();
    EXPECT_EQ(tk::Clipboard::GetData().size(), QSize(3, 3));
}

TEST_F(EditCommands, SelectNoneRemovesTheSelection)
{
    HaySeleccion = true;
    f->mnuEditSelectNone_Click();
    EXPECT_FALSE(HaySeleccion);
    EXPECT_EQ(tk::Screen::MousePointer(), tk::vbDefault);
    f->mnuEditSelectNone_Click(); // none: nothing happens
    EXPECT_FALSE(HaySeleccion);
}

} // namespace
} // namespace zt
