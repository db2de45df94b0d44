// The menu tree and the enabling computed by the top-level menus as they open.
#include "tests/shell/FrmMainFixture.h"

#include "browse/CargaImagen.h"
#include "edit/modDeshacer.h"
#include "shell/frmMenuBotonView.h"
#include "shell/modMenus.h"
#include "toolkit/Screen.h"

#include <QAction>
#include <QActionGroup>
#include <QImage>
#include <QTest>

namespace zt {
namespace {

// Lists the names of the enabled entries in menu order, a parent before its own children. It looks
// one level down only, so entries nested deeper would go unseen.
std::vector<std::string> enabledItems(tk::Menu &top)
{
    std::vector<std::string> out;
    for (tk::Menu *m : top.Items()) {
        // A separator has no command, so it is left out whatever its enabled state.
        if (m->IsSeparator())
            continue;
        if (m->Enabled())
            out.push_back(m->Name().toStdString());
        // The children are asked even when their parent is disabled. A child left enabled under a
        // disabled parent therefore still shows up in the result.
        for (tk::Menu *s : m->Items())
            if (s->Enabled())
                out.push_back(s->Name().toStdString());
    }
    return out;
}

using Names = std::vector<std::string>;

// What enabledItems gives for the Image menu when an image can be edited. Names are compared as
// ordered vectors, so this list must follow the menu's order, with the filters right after
// mnuImageFilters. Moving an item in the menu means moving it here.
const Names kImageItems{"mnuImageFlip", "mnuImageMirror", "mnuImageRotate", "mnuImageCrop",
                        "mnuImageResize", "mnuImageFilters", "mnuImageFiltersBlend",
                        "mnuImageFiltersBlur", "mnuImageFiltersDiffuse", "mnuImageFiltersDilate",
                        "mnuImageFiltersErode", "mnuImageFiltersMedian", "mnuImageFiltersMosaic",
                        "mnuImageFiltersMotionBlur", "mnuImageFiltersNoise",
                        "mnuImageFiltersSharpen", "mnuImageFiltersSoften", "mnuImagePinch",
                        "mnuImagePerspective", "mnuImageRipple", "mnuImageSwirl"};

TEST_F(FrmMainTest, MenuBarHasTheSevenMenusAndTheirCaptions)
{
    EXPECT_EQ(f->mnuFile.Caption(), "&File");
    EXPECT_EQ(f->mnuColors.Caption(), "&Colors");
    EXPECT_EQ(f->mnuFileSaveAs.Caption(), "S&ave As...");
    EXPECT_EQ(f->mnuColorsColorDepth8Bits.Caption(), "2&56 Colors (8 Bits)");
    EXPECT_EQ(f->mnuSlideShowManualNext.Caption(), "&Next   [Page Down]");
    EXPECT_EQ(f->mnuFileSave.Shortcut(), QKeySequence(Qt::CTRL | Qt::Key_S));
    EXPECT_EQ(f->mnuFileDelete.Shortcut(), QKeySequence(Qt::Key_Delete));
    EXPECT_EQ(f->mnuViewFullScreen.Shortcut(), QKeySequence(Qt::Key_F5));
    // Items() holds separators as well as commands, so adding either one changes this count.
    EXPECT_EQ(f->mnuFile.Items().size(), 18u);
}

// The starting point for the enabling tests: no file, no folder and no image. The expected lists
// are complete, so an item that becomes enabled by mistake fails as surely as one that is missing.
TEST_F(FrmMainTest, NothingOpenLeavesOnlyTheAlwaysAvailableItems)
{
    f->LlamaMenuClick();
    EXPECT_EQ(enabledItems(f->mnuFile), (Names{"mnuFileOpenFile", "mnuFileOpenFolder", "mnuFileExit"}));
    EXPECT_EQ(enabledItems(f->mnuEdit), Names{});
    EXPECT_EQ(enabledItems(f->mnuView), Names{"mnuViewAlwaysFit"});
    // A submenu's parent stays enabled while its children are all off, so the parent's name stands
    // alone here. The Colors menu does the same with mnuColorsColorDepth.
    EXPECT_EQ(enabledItems(f->mnuImage), Names{"mnuImageFilters"});
    EXPECT_EQ(enabledItems(f->mnuColors), Names{"mnuColorsColorDepth"});
    EXPECT_EQ(enabledItems(f->mnuTools),
              (Names{"mnuToolsSlideShow", "mnuToolsRemoveWallpaper", "mnuToolsBorrarListaReciente",
                     "mnuToolsTiposArchivo", "mnuToolsOptions"}));
    EXPECT_EQ(enabledItems(f->mnuHelp),
              (Names{"mnuHelpHelpTopics", "mnuHelpHomepage", "mnuHelpAbout"}));
    // The List pop-up does not follow what is open: its eight commands are enabled even now.
    EXPECT_EQ(enabledItems(f->mnuList).size(), 8u);
}

// A path is set but HayImagen is not. The File commands depend on the path, so twelve stay
// enabled, while Edit needs the picture and stays empty.
TEST_F(FrmMainTest, SingleFileWithoutALoadedImageKeepsTheFileItems)
{
    ModoArchivo = AbiertoArchivo;
    ArchivoActual = QStringLiteral("/fotos/a.jpg");
    f->mnuFile.click();
    EXPECT_EQ(enabledItems(f->mnuFile).size(), 12u);
    f->mnuEdit.click();
    EXPECT_EQ(enabledItems(f->mnuEdit), Names{});
}

// The same file as in the test above, now with HayImagen set. That flag is what brings in the
// Image commands and Copy.
TEST_F(FrmMainTest, SingleFileShownEnablesTheImageCommands)
{
    ModoArchivo = AbiertoArchivo;
    ArchivoActual = QStringLiteral("/fotos/a.jpg");
    HayImagen = true;
    f->LlamaMenuClick();
    Names image = kImageItems;
    EXPECT_EQ(enabledItems(f->mnuImage), image);
    EXPECT_EQ(enabledItems(f->mnuEdit), Names{"mnuEditCopy"});
    EXPECT_TRUE(f->mnuViewZoomIn.Enabled());
    EXPECT_TRUE(f->mnuViewFullScreen.Enabled());
    // Changing the view needs a folder, so this stays off for a single file even with its image
    // shown.
    EXPECT_FALSE(f->mnuViewImage.Enabled());
    EXPECT_TRUE(f->mnuToolsSetWallpaper.Enabled());
}

// The extension is in upper case on purpose: a metafile must be recognised whatever the case. Its
// selection still counts for Edit, which offers mnuEditSelectNone, but does not bring back
// mnuImageCrop.
TEST_F(FrmMainTest, MetafileDisablesImageAndColorsButNotEdit)
{
    ModoArchivo = AbiertoArchivo;
    ArchivoActual = QStringLiteral("/fotos/dibujo.WMF");
    HayImagen = true;
    HaySeleccion = true;
    f->LlamaMenuClick();
    EXPECT_EQ(enabledItems(f->mnuImage), Names{"mnuImageFilters"});
    EXPECT_EQ(enabledItems(f->mnuColors), Names{"mnuColorsColorDepth"});
    EXPECT_EQ(enabledItems(f->mnuEdit), (Names{"mnuEditCopy", "mnuEditSelectNone"}));
}

// An open folder can be closed, but with no item selected there is no file for Copy To, Delete or
// the wallpaper to act on.
TEST_F(FrmMainTest, FolderListWithoutASelectedItemKeepsOnlyClose)
{
    openFolder(3, false);
    ModoVista = VistaListaImagen;
    f->LlamaMenuClick();
    EXPECT_EQ(enabledItems(f->mnuFile),
              (Names{"mnuFileOpenFile", "mnuFileOpenFolder", "mnuFileClose", "mnuFileExit"}));
    EXPECT_TRUE(f->mnuViewThumbnails.Enabled());
    EXPECT_FALSE(f->mnuToolsSetWallpaper.Enabled());
}

TEST_F(FrmMainTest, FolderWithTheSelectedItemLoaded)
{
    openFolder(3, true);
    ModoVista = VistaListaImagen;
    HayImagen = true;
    f->LlamaMenuClick();
    // The same count as for a single file: a selected and loaded item enables as many File
    // entries.
    EXPECT_EQ(enabledItems(f->mnuFile).size(), 12u);
    EXPECT_TRUE(f->mnuToolsSetWallpaper.Enabled());
    EXPECT_EQ(enabledItems(f->mnuImage), kImageItems);
}

// In the thumbnails view the File commands follow IndiceActual. HayImagen is true throughout, yet
// Edit and Image stay off, so the loaded image does not count in this view.
TEST_F(FrmMainTest, ThumbnailsFollowTheCurrentThumbnail)
{
    openFolder(3, true);
    ModoVista = VistaThumbnails;
    HayImagen = true;
    IndiceActual = 2;
    f->LlamaMenuClick();
    EXPECT_EQ(enabledItems(f->mnuFile),
              (Names{"mnuFileOpenFile", "mnuFileOpenFolder", "mnuFileClose", "mnuFileCopyTo",
                     "mnuFileMoveTo", "mnuFileRename", "mnuFileDelete", "mnuFilePrint",
                     "mnuFileProperties", "mnuFileExit"}));
    EXPECT_EQ(enabledItems(f->mnuEdit), Names{});
    EXPECT_EQ(enabledItems(f->mnuImage), Names{"mnuImageFilters"});
    EXPECT_FALSE(f->mnuViewZoom.Enabled());
    EXPECT_TRUE(f->mnuViewFullScreen.Enabled());
    EXPECT_TRUE(f->mnuToolsSetWallpaper.Enabled());

    // Zero means no current thumbnail. Nothing else changes, so the loss of the file commands
    // comes from the index alone.
    IndiceActual = 0;
    f->LlamaMenuClick();
    EXPECT_EQ(enabledItems(f->mnuFile),
              (Names{"mnuFileOpenFile", "mnuFileOpenFolder", "mnuFileClose", "mnuFileExit"}));
    EXPECT_FALSE(f->mnuViewFullScreen.Enabled());
    EXPECT_FALSE(f->mnuToolsSetWallpaper.Enabled());
}

// LlamaMenuClick recomputes the menus without anyone opening them, so a busy pointer must survive
// it. A real click on a menu puts the default pointer back.
TEST_F(FrmMainTest, OpeningAMenuRestoresTheNormalPointerButTheRefreshDoesNot)
{
    tk::Screen::setMousePointer(tk::vbHourglass);
    f->LlamaMenuClick();
    EXPECT_EQ(tk::Screen::MousePointer(), tk::vbHourglass);
    // The flag must be down again when the refresh returns, before the real click below.
    EXPECT_FALSE(RefrescandoMenus);
    f->mnuView.click();
    EXPECT_EQ(tk::Screen::MousePointer(), tk::vbDefault);
}

// ActualizaMenus derives the check marks from ModoVista and sets them in both the View menu and
// the toolbar drop-down, so the two must agree.
TEST_F(FrmMainTest, ActualizaMenusChecksTheViewOfAnOpenFolderOnly)
{
    openFolder(2, true);
    ModoVista = VistaThumbnails;
    AjustarSiempre = true;
    ActualizaMenus();
    EXPECT_FALSE(f->mnuViewImage.Checked());
    EXPECT_FALSE(f->mnuViewListAndImage.Checked());
    EXPECT_TRUE(f->mnuViewThumbnails.Checked());
    EXPECT_TRUE(frmMenuBotonView->mnuBotonViewThumbnails.Checked());
    EXPECT_FALSE(frmMenuBotonView->mnuBotonViewImage.Checked());
    EXPECT_TRUE(f->mnuViewAlwaysFit.Checked());
    // The QAction is what Qt draws, so it has to carry the same mark as the menu object.
    EXPECT_TRUE(f->mnuViewThumbnails.action()->isChecked());

    // VistaImagen would check mnuViewImage for a folder. With a single file no view is checked,
    // and the earlier thumbnails mark must go too.
    ModoArchivo = AbiertoArchivo;
    ModoVista = VistaImagen;
    AjustarSiempre = false;
    ActualizaMenus();
    for (tk::Menu *m : {&f->mnuViewImage, &f->mnuViewListAndImage, &f->mnuViewThumbnails,
                        &f->mnuViewAlwaysFit})
        EXPECT_FALSE(m->Checked()) << m->Name().toStdString();
    EXPECT_FALSE(f->mnuViewThumbnails.action()->isChecked());
    EXPECT_FALSE(frmMenuBotonView->mnuBotonViewThumbnails.Checked());
}

// An exclusive action group makes Qt draw the three views as alternatives. Always Fit is an
// independent switch, so it belongs to no group.
TEST_F(FrmMainTest, ViewModeItemsHaveTheRadioLook)
{
    for (tk::Menu *m : {&f->mnuViewImage, &f->mnuViewListAndImage, &f->mnuViewThumbnails}) {
        ASSERT_NE(m->action()->actionGroup(), nullptr);
        EXPECT_TRUE(m->action()->actionGroup()->isExclusive());
    }
    EXPECT_EQ(f->mnuViewAlwaysFit.action()->actionGroup(), nullptr);
}

// A shortcut's command sees its menu's enabling as if the menu had just opened.
TEST_F(FrmMainTest, ShortcutRunsOnFreshEnabling)
{
    // Leaves Save disabled from the empty state. Nothing below refreshes the menus before the key
    // is sent, so the key itself has to cause it.
    f->LlamaMenuClick();
    ASSERT_FALSE(f->mnuFileSave.Enabled());
    ModoArchivo = AbiertoArchivo;
    ArchivoActual = QStringLiteral("/fotos/a.jpg");
    HayImagen = true;
    bool saved = false;
    // Replaces the command, so the test sees whether it ran without saving a file.
    f->mnuFileSave.Click = [&] { saved = true; };
    // The key goes to the list's widget, not to the menu: the shortcut has to work from wherever
    // the focus is in the window.
    QTest::keyClick(f->lisLista.widget(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_TRUE(saved);
    EXPECT_TRUE(f->mnuFileSave.Enabled());

    // And the other way: a key whose command is no longer possible does not run it.
    ModoArchivo = AbiertoNada;
    saved = false;
    // Save is still enabled from the last key press. The refresh must turn it off before the
    // command is reached.
    QTest::keyClick(f->lisLista.widget(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_FALSE(saved);
}

TEST_F(FrmMainTest, UndoShortcutWorksRightAfterAnEdit)
{
    ModoArchivo = AbiertoArchivo;
    ArchivoActual = QStringLiteral("/fotos/a.jpg");
    HayImagen = true;
    QImage img(4, 4, QImage::Format_RGB32);
    img.fill(Qt::blue);
    f->imaImagen.setPicture(img);
    f->imaImagen.setTag(TagTamano(60, 60));
    // Empties the undo store first, so the entry added next is known to be its only one.
    VaciaDeshacer();
    AnadeDeshacer(f->imaImagen, QString());
    f->LlamaMenuClick();
    // One entry, the starting picture, leaves nothing to go back to. Undo becomes possible with
    // the second entry below, and no menu is opened between that and the key.
    ASSERT_FALSE(f->mnuEditUndo.Enabled());
    AnadeDeshacer(f->imaImagen, QStringLiteral("Negative"));
    bool undone = false;
    f->mnuEditUndo.Click = [&] { undone = true; };
    QTest::keyClick(f->lisLista.widget(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(undone);
}

} // namespace
} // namespace zt
