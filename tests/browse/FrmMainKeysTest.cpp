// The main window's keys in each view: F1, Escape, the paging keys, Enter and the arrows,
// with the Shift and busy rules; no key is ever swallowed.
#include "browse/frmFull.h"
#include "tests/browse/ThumbnailsFixture.h"
#include "toolkit/Keys.h"

#include <QApplication>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QTest>

namespace zt {
namespace {

class FrmMainKeysTest : public ThumbnailsTest {
protected:
    // Presses the key and checks that it was handed on unchanged.
    void key(int code, int shift = 0)
    {
        int kc = code;
        f->Form_KeyDown(kc, shift);
        EXPECT_EQ(kc, code);
    }
    int selectedIndex() const
    {
        const tk::ListItem *s = f->lisLista.SelectedItem();
        return s ? s->Index() : 0;
    }
};

TEST_F(FrmMainKeysTest, F1OpensTheHelpContentsInEveryViewWithoutModifiers)
{
    makeFolder(3);
    for (int vista : {VistaImagen, VistaListaImagen, VistaThumbnails}) {
        ModoVista = vista;
        expectHelp();
        key(tk::vbKeyF1);
        ASSERT_NE(lastAsked(), nullptr);
        EXPECT_EQ(lastAsked()->helpCommand, 15) << vista;
        EXPECT_EQ(lastAsked()->helpKey, QString()) << vista;
    }
    const size_t n = askedDialogs().size();
    for (int shift : {tk::vbShiftMask, tk::vbCtrlMask, tk::vbAltMask})
        key(tk::vbKeyF1, shift);
    Ocupado = true;
    key(tk::vbKeyF1);
    Ocupado = false;
    EXPECT_EQ(askedDialogs().size(), n);
}

TEST_F(FrmMainKeysTest, EscapeRemovesTheSelectionInTheImageViewsOnly)
{
    makeFolder(3);
    for (int vista : {VistaImagen, VistaListaImagen}) {
        ModoVista = vista;
        HaySeleccion = true;
        key(tk::vbKeyEscape);
        EXPECT_FALSE(HaySeleccion) << vista;
        EXPECT_FALSE(Ocupado);
    }
    ModoVista = VistaImagen;
    HaySeleccion = true;
    key(tk::vbKeyEscape, tk::vbShiftMask);
    EXPECT_TRUE(HaySeleccion);
    enter(1);
    HaySeleccion = true;
    key(tk::vbKeyEscape);
    EXPECT_TRUE(HaySeleccion);
    HaySeleccion = false;
}

TEST_F(FrmMainKeysTest, ArrowsMoveWithinThePage)
{
    makeFolder(30);
    enter(1);
    struct KeyStep {
        int tecla, shift;
        int32_t indice;
    };
    const KeyStep pasos[] = {
            {tk::vbKeyLeft, 0, 1},  {tk::vbKeyUp, 0, 1},    {tk::vbKeyRight, 0, 2}, {tk::vbKeyRight, 0, 3},
            {tk::vbKeyRight, 0, 4}, {tk::vbKeyRight, 0, 4}, // column 4: no wrap
            {tk::vbKeyDown, 0, 8},  {tk::vbKeyDown, 0, 12}, {tk::vbKeyDown, 0, 12}, // row 3: no next page
            {tk::vbKeyRight, tk::vbCtrlMask, 12},           {tk::vbKeyUp, tk::vbShiftMask, 12},
            {tk::vbKeyLeft, 0, 11}, {tk::vbKeyUp, 0, 7},
    };
    for (const KeyStep &p : pasos) {
        key(p.tecla, p.shift);
        EXPECT_EQ(IndiceActual, p.indice) << p.tecla;
        EXPECT_EQ(selectedIndex(), p.indice) << p.tecla;
        EXPECT_EQ(f->ItemCargado, p.indice) << p.tecla;
        EXPECT_FALSE(Ocupado);
        EXPECT_FALSE(f->ClicDesdeCodigo);
    }
    const QColor alto = tk::ToQColor(tk::vbHighlight);
    EXPECT_GT(countInNameBand(2, 3, alto), 0);
    EXPECT_EQ(countInNameBand(3, 3, alto), 0);
}

// Typed on the canvas or on a page button, a key passes up through the controls that hold
// them, and still moves the cell or turns the page only once.
TEST_F(FrmMainKeysTest, TypedKeysActOnceFromTheCanvasAndTheButtons)
{
    makeFolder(40);
    enter(1);
    QTest::keyClick(f->picThumbnails.widget(), Qt::Key_Right);
    EXPECT_EQ(IndiceActual, 2);
    QTest::keyClick(f->picThumbnails.widget(), Qt::Key_Down);
    EXPECT_EQ(IndiceActual, 6);
    QTest::keyClick(f->picBoton[2].widget(), Qt::Key_PageDown);
    EXPECT_EQ(PaginaActual, 2);
    EXPECT_EQ(IndiceActual, 13);
    QTest::keyClick(f->picThumbnails.widget(), Qt::Key_PageDown);
    EXPECT_EQ(PaginaActual, 3);
    QTest::keyClick(f->picBoton[0].widget(), Qt::Key_PageUp);
    EXPECT_EQ(PaginaActual, 2);
    // A key of the window system whose release already waits: the page paint lets the
    // release run while the press is still on its way up.
    auto *suelta = new QKeyEvent(QEvent::KeyRelease, Qt::Key_PageDown, Qt::NoModifier);
    suelta->setTimestamp(5001);
    QCoreApplication::postEvent(f->picThumbnails.widget(), suelta);
    QKeyEvent pulsa(QEvent::KeyPress, Qt::Key_PageDown, Qt::NoModifier);
    pulsa.setTimestamp(5000);
    QApplication::sendEvent(f->picThumbnails.widget(), &pulsa);
    EXPECT_EQ(PaginaActual, 3);
}

TEST_F(FrmMainKeysTest, PagingKeysAndTheEdgesOfAPartlyFilledLastPage)
{
    makeFolder(18);
    enter(1);
    key(tk::vbKeyPageUp);
    EXPECT_EQ(PaginaActual, 1);
    key(tk::vbKeyPageDown);
    EXPECT_EQ(PaginaActual, 2);
    EXPECT_EQ(IndiceActual, 13);
    key(tk::vbKeyPageDown);
    EXPECT_EQ(PaginaActual, 2);
    // Items 13 to 18: row 1 full, row 2 holds 17 and 18.
    key(tk::vbKeyDown);
    EXPECT_EQ(IndiceActual, 17);
    key(tk::vbKeyRight);
    EXPECT_EQ(IndiceActual, 18);
    key(tk::vbKeyRight); // the last item
    EXPECT_EQ(IndiceActual, 18);
    key(tk::vbKeyUp);
    key(tk::vbKeyRight);
    key(tk::vbKeyRight);
    EXPECT_EQ(IndiceActual, 16);
    key(tk::vbKeyDown); // the cell below is empty
    EXPECT_EQ(IndiceActual, 16);
    key(tk::vbKeyHome);
    EXPECT_EQ(PaginaActual, 1);
    EXPECT_EQ(IndiceActual, 1);
    key(tk::vbKeyEnd);
    EXPECT_EQ(PaginaActual, 2);
    EXPECT_EQ(IndiceActual, 13);
    key(tk::vbKeyPageUp, tk::vbShiftMask);
    EXPECT_EQ(PaginaActual, 2);
}

TEST_F(FrmMainKeysTest, WithoutACurrentCellOnlyThePagingKeysAct)
{
    makeFolder(14);
    enter(1);
    key(tk::vbKeyPageDown);
    press(1, 3); // an empty cell of page 2
    ASSERT_EQ(IndiceActual, 0);
    for (int k : {tk::vbKeyLeft, tk::vbKeyRight, tk::vbKeyUp, tk::vbKeyDown})
        key(k);
    EXPECT_EQ(IndiceActual, 0);
    EXPECT_EQ(f->lisLista.SelectedItem(), nullptr);
    key(tk::vbKeyReturn); // full screen refuses without a current cell
    EXPECT_TRUE(askedDialogs().empty());
    key(tk::vbKeyPageUp);
    EXPECT_EQ(IndiceActual, 1);
    // A current cell that is not on the page shown: the arrows do nothing.
    IndiceActual = 20;
    key(tk::vbKeyLeft);
    EXPECT_EQ(IndiceActual, 20);
}

TEST_F(FrmMainKeysTest, EnterShowsTheCurrentCellFullScreen)
{
    makeFolder(4);
    enter(2);
    int shown = 0;
    expectFullScreenClosedWithEscape(shown);
    key(tk::vbKeyReturn);
    EXPECT_EQ(shown, 1);
    // Enter in the image views does nothing here.
    ModoVista = VistaImagen;
    key(tk::vbKeyReturn);
    EXPECT_EQ(askedDialogs().size(), 1u);
}

TEST_F(FrmMainKeysTest, KeysAreIgnoredWhileBusy)
{
    makeFolder(20);
    enter(1);
    Ocupado = true;
    for (int k : {tk::vbKeyRight, tk::vbKeyDown, tk::vbKeyPageDown, tk::vbKeyEnd, tk::vbKeyReturn})
        key(k);
    Ocupado = false;
    EXPECT_EQ(PaginaActual, 1);
    EXPECT_EQ(IndiceActual, 1);
    EXPECT_TRUE(askedDialogs().empty());
}

} // namespace
} // namespace zt
