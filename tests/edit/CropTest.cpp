// Image > Crop, driven through the main window's handler.
#include "tests/edit/EditFixture.h"

#include "browse/CargaImagen.h"
#include "edit/modDeshacer.h"
#include "toolkit/MsgBox.h"
#include "toolkit/Runtime.h"
#include "toolkit/Screen.h"

#include <QImage>

namespace zt {
namespace {

// Runs Image > Crop on a 40 x 30 pixel picture and checks the pixels, the size kept in the Tag,
// the zoom and the undo stack together. A crop cuts the selection out of the picture, shows the
// result at full size and adds one undo state. When it is refused, the picture and the undo stack
// stay as they were. Sizes in the Tag and in SeleccionImagen are in twips, 15 to a pixel.
class Crop : public EditTest {};

TEST_F(Crop, WithoutASelectionItAsksForOneAndChangesNothing)
{
    zoomTo(200);
    expectMsgBox(QStringLiteral("Select an area before cropping"), tk::vbOK);
    f->mnuImageCrop_Click();
    ASSERT_NE(lastAsked(), nullptr);
    EXPECT_EQ(lastAsked()->style, tk::vbInformation | tk::vbOKOnly);
    EXPECT_EQ(lastAsked()->title, QStringLiteral("Crop"));
    EXPECT_EQ(f->imaImagen.Picture(), original);
    EXPECT_EQ(f->Zoom, 200);
    EXPECT_FLOAT_EQ(f->imaImagen.ZoomFactor(), 2.0f);
    EXPECT_EQ(f->imaImagen.Tag(), TagTamano(40 * 15, 30 * 15));
    EXPECT_EQ(CuentaDeshacer, 1);
    EXPECT_EQ(Modificado, 0);
    EXPECT_EQ(f->mnuEditUndo.Caption(), QStringLiteral("&Undo"));
    EXPECT_EQ(tk::Screen::MousePointer(), tk::vbDefault);
}

TEST_F(Crop, IsRefusedSilentlyWhereEditingDoesNotApply)
{
    // A valid selection is in place, so the refusals come from the state each case applies.
    select(2, 3, 10, 20);
    for (const EditRefusal &c : kEditRefusals) {
        SCOPED_TRACE(c.archivo);
        c.apply();
        f->mnuImageCrop_Click();
        EXPECT_EQ(f->imaImagen.Picture(), original);
        EXPECT_TRUE(HaySeleccion);
        EXPECT_EQ(CuentaDeshacer, 1);
        EXPECT_EQ(tk::Screen::MousePointer(), tk::vbDefault);
    }
    EXPECT_TRUE(askedDialogs().empty());
}

TEST_F(Crop, CutsTheSelectionAndShowsItAtFullSizeWhateverTheZoom)
{
    struct TableCase {
        int zoom;
        bool ajustar;
    } casos[] = {{100, false}, {300, false}, {50, true}};
    for (const TableCase &c : casos) {
        SCOPED_TRACE(c.zoom);
        // The previous case left a 10 x 20 picture, so the picture and its Tag come back before
        // the stack records them as its base state.
        f->imaImagen.setPicture(original);
        f->imaImagen.setTag(TagTamano(40 * 15, 30 * 15));
        VaciaDeshacer();
        AnadeDeshacer(f->imaImagen, QString());
        // Emptying the stack does not reset Modificado; left at 1, the next crop would raise it to
        // 2.
        Modificado = 0;
        AjustarSiempre = c.ajustar;
        zoomTo(c.zoom);
        select(2, 3, 10, 20);

        f->mnuImageCrop_Click();
        expectShownAtFullSize(10, 20);
        EXPECT_EQ(f->imaImagen.Picture(), original.copy(2, 3, 10, 20));
        EXPECT_EQ(CuentaDeshacer, 2);
        EXPECT_EQ(Modificado, 1);
        EXPECT_EQ(f->mnuEditUndo.Caption(), QStringLiteral("&Undo Crop"));
    }
}

TEST_F(Crop, TakesTheRectangleDraggedOnTheImage)
{
    zoomTo(200);
    // At 200 % a drag from (8, 6) screen pixels starts the selection at image pixel (4, 3).
    drag(8 * 15, 6 * 15, 28 * 15, 26 * 15);
    ASSERT_TRUE(HaySeleccion);
    // The expected size is read back from the selection, so only the corner is fixed: 8 / 2 = 4
    // and 6 / 2 = 3.
    const QRect sel(tk::CLng(SeleccionImagen.SelX / 15), tk::CLng(SeleccionImagen.SelY / 15),
                    tk::CLng(SeleccionImagen.SelAncho / 15), tk::CLng(SeleccionImagen.SelAlto / 15));
    ASSERT_FALSE(sel.isEmpty());
    EXPECT_EQ(sel.topLeft(), QPoint(4, 3));
    f->mnuImageCrop_Click();
    expectShownAtFullSize(sel.width(), sel.height());
    EXPECT_EQ(f->imaImagen.Picture(), original.copy(sel));
}

TEST_F(Crop, ASelectionPastTheEdgeKeepsWhatLiesInsideAndTheTagFollows)
{
    // The selection runs to column 50 and row 45 of a 40 x 30 picture, so 40 - 30 = 10 columns and
    // 30 - 25 = 5 rows remain.
    select(30, 25, 20, 20);
    f->mnuImageCrop_Click();
    expectShownAtFullSize(10, 5);
    EXPECT_EQ(f->imaImagen.Picture(), original.copy(30, 25, 10, 5));
}

TEST_F(Crop, UndoRestoresTheImageBeforeAtFullSizeAndRedoCropsAgain)
{
    zoomTo(300);
    select(2, 3, 10, 20);
    f->mnuImageCrop_Click();
    const QImage recorte = f->imaImagen.Picture();

    // A zoom other than 100 % before the Undo, and again before the Redo, shows that each of them
    // sets full size itself.
    zoomTo(250);
    f->mnuEditUndo_Click();
    expectShownAtFullSize(40, 30);
    EXPECT_EQ(f->imaImagen.Picture(), original);
    EXPECT_EQ(f->mnuEditRedo.Caption(), QStringLiteral("&Redo Crop"));
    EXPECT_EQ(Modificado, 1); // closing still asks

    zoomTo(50);
    f->mnuEditRedo_Click();
    expectShownAtFullSize(10, 20);
    EXPECT_EQ(f->imaImagen.Picture(), recorte);
    EXPECT_EQ(f->mnuEditUndo.Caption(), QStringLiteral("&Undo Crop"));
}

} // namespace
} // namespace zt
