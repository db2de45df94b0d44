// View > Image, View > List and Image, the toolbar drop-down's entry and the List pop-up.
#include "tests/shell/FrmMainFixture.h"

#include "shell/frmMenuBotonView.h"

namespace zt {
namespace {

// Covers the two cases where the command must do nothing: a single file in another view, and a
// folder already in this view.
TEST_F(FrmMainTest, ViewImageNeedsAFolderAndAnotherView)
{
    ModoArchivo = AbiertoArchivo;
    ModoVista = VistaListaImagen;
    f->AjustePendiente = false;
    f->mnuViewImage_Click();
    EXPECT_EQ(ModoVista, VistaListaImagen);

    openFolder(3, true);
    ModoVista = VistaImagen;
    f->ZoomCambiado = true; // a layout would clear it
    f->mnuViewImage_Click();
    EXPECT_EQ(ModoVista, VistaImagen);
    EXPECT_TRUE(f->ZoomCambiado);
}

TEST_F(FrmMainTest, SwitchingViewsKeepsTheSelectedItemAndRelaysOut)
{
    openFolder(3, false);
    // Selects an item by hand, so the end of the test can tell a kept selection from a lost one.
    f->lisLista.setSelectedItem(f->lisLista.ListItems().Item(2));
    ModoVista = VistaListaImagen;
    // Lays out the list view first, so that hiding the list below is a real change.
    f->ColocaControles();
    ASSERT_TRUE(f->lisLista.Visible());

    f->mnuViewImage_Click();
    EXPECT_EQ(ModoVista, VistaImagen);
    EXPECT_FALSE(f->lisLista.Visible());
    EXPECT_FLOAT_EQ(f->picFondo.Left(), 0);
    EXPECT_TRUE(f->mnuViewImage.Checked());
    EXPECT_TRUE(frmMenuBotonView->mnuBotonViewImage.Checked());
    EXPECT_FALSE(f->mnuViewListAndImage.Checked());

    f->mnuViewListAndImage_Click();
    EXPECT_EQ(ModoVista, VistaListaImagen);
    EXPECT_TRUE(f->lisLista.Visible());
    // The picture area starts to the right of the list again, where it was at 0 with the list
    // hidden.
    EXPECT_FLOAT_EQ(f->picFondo.Left(), 2040);
    EXPECT_TRUE(f->mnuViewListAndImage.Checked());
    EXPECT_FALSE(f->mnuViewImage.Checked());
    ASSERT_NE(f->lisLista.SelectedItem(), nullptr);
    EXPECT_EQ(f->lisLista.SelectedItem()->Index(), 2);
}

// ZoomCambiado serves as a probe here too: it stays set only if no layout ran.
TEST_F(FrmMainTest, ViewListAndImageDoesNothingInThatViewAlready)
{
    openFolder(2, true);
    ModoVista = VistaListaImagen;
    f->ZoomCambiado = true;
    f->mnuViewListAndImage_Click();
    EXPECT_TRUE(f->ZoomCambiado);
}

TEST_F(FrmMainTest, ToolbarDropDownRunsTheViewCommands)
{
    openFolder(2, true);
    ModoVista = VistaListaImagen;
    frmMenuBotonView->mnuBotonViewImage.click();
    EXPECT_EQ(ModoVista, VistaImagen);
    // The handler takes the index of the entry: 1 is List and Image, and 7 matches no entry, so
    // the view stays as it was.
    f->mnuBotonViewImage(1);
    EXPECT_EQ(ModoVista, VistaListaImagen);
    f->mnuBotonViewImage(7);
    EXPECT_EQ(ModoVista, VistaListaImagen);
}

TEST_F(FrmMainTest, RightReleaseOnTheListPopsUpTheListMenu)
{
    f->lisLista_MouseUp(tk::vbLeftButton, 0, 100, 100);
    EXPECT_TRUE(shownPopups().empty());
    f->lisLista_MouseUp(tk::vbRightButton, 0, 100, 100);
    // Stops here if no pop-up was recorded, because the next line reads the first one.
    ASSERT_EQ(shownPopups().size(), 1u);
    EXPECT_EQ(shownPopups()[0], &f->mnuList);
}

// mnuFileDelete is disabled with nothing open, yet opening the pop-up must leave its own items
// enabled.
TEST_F(FrmMainTest, ListPopUpItemsStayEnabledWhereTheFileMenuDisablesThem)
{
    f->LlamaMenuClick();
    ASSERT_FALSE(f->mnuFileDelete.Enabled());
    f->mnuList_Click();
    for (tk::Menu *m : f->mnuList.Items()) {
        if (!m->IsSeparator()) {
            EXPECT_TRUE(m->Enabled()) << m->Name().toStdString();
        }
    }
    // These menus open only as pop-ups, so they must not show in the menu bar.
    EXPECT_FALSE(f->mnuList.Visible());
    EXPECT_FALSE(f->mnuSlideShowManual.Visible());
    EXPECT_FALSE(f->mnuSlideShowAuto.Visible());
}

} // namespace
} // namespace zt
