// Design-time settings of the main window's controls and menus, and the wiring of their
// events to the form's handlers.
#include "shell/frmMain.h"

#include "edit/modDeshacer.h"
#include "imaging/DecodeAhead.h"
#include "shell/Artwork.h"
#include "shell/Globals.h"
#include "toolkit/Designer.h"
#include "toolkit/Screen.h"

#include <QApplication>
#include <QKeySequence>
#include <QTimer>
#include <algorithm>
#include <iterator>

namespace {

// One row of the menu table below. It holds pointers to members of FrmMain, not to one window's
// menus, so the table can stand as constant data outside the class and be applied to whichever
// form runs the loops. InitializeComponent takes the name, caption and shortcut from a row, and
// WireEvents takes the handler. Both members named in a row must stay public in FrmMain, because
// the table is not part of the class.
struct MenuDesign {
    // Resolved with this->*. The menu's parent is not stored here: it was given to the menu's
    // constructor in frmMain.h, so moving a row in the table does not move the item to another
    // menu.
    tk::Menu FrmMain::*menu;
    const char *name;
    // An ampersand marks the letter that follows as the access key, and a lone "-" stands for a
    // separator line. The text is converted with fromLatin1, so a character outside Latin-1 would
    // come out wrong.
    const char *caption;
    // A default-built QKeySequence is empty and means that the item has no shortcut.
    QKeySequence shortcut;
    // Null for rows that run nothing when chosen: the separators, the two submenu headings
    // (Filters and Color Depth) and the two slide show pop-ups. WireEvents tests for null before
    // it assigns a handler.
    void (FrmMain::*click)();
};

// The menu tree in display order: name, caption (with its access key), shortcut, handler.
const MenuDesign kMenus[] = {
        {&FrmMain::mnuFile, "mnuFile", "&File", QKeySequence(), &FrmMain::mnuFile_Click},
        {&FrmMain::mnuFileOpenFile, "mnuFileOpenFile", "&Open File...", QKeySequence(Qt::CTRL | Qt::Key_O), &FrmMain::mnuFileOpenFile_Click},
        {&FrmMain::mnuFileOpenFolder, "mnuFileOpenFolder", "O&pen Folder...", QKeySequence(Qt::Key_F9), &FrmMain::mnuFileOpenFolder_Click},
        {&FrmMain::mnuFileClose, "mnuFileClose", "&Close", QKeySequence(), &FrmMain::mnuFileClose_Click},
        {&FrmMain::mnuFileSep1, "mnuFileSep1", "-", QKeySequence(), nullptr},
        {&FrmMain::mnuFileSave, "mnuFileSave", "&Save", QKeySequence(Qt::CTRL | Qt::Key_S), &FrmMain::mnuFileSave_Click},
        {&FrmMain::mnuFileSaveAs, "mnuFileSaveAs", "S&ave As...", QKeySequence(), &FrmMain::mnuFileSaveAs_Click},
        {&FrmMain::mnuFileSep2, "mnuFileSep2", "-", QKeySequence(), nullptr},
        {&FrmMain::mnuFileCopyTo, "mnuFileCopyTo", "Cop&y To...", QKeySequence(), &FrmMain::mnuFileCopyTo_Click},
        {&FrmMain::mnuFileMoveTo, "mnuFileMoveTo", "&Move To...", QKeySequence(), &FrmMain::mnuFileMoveTo_Click},
        {&FrmMain::mnuFileSep3, "mnuFileSep3", "-", QKeySequence(), nullptr},
        {&FrmMain::mnuFileRename, "mnuFileRename", "&Rename", QKeySequence(Qt::Key_F6), &FrmMain::mnuFileRename_Click},
        {&FrmMain::mnuFileDelete, "mnuFileDelete", "&Delete", QKeySequence(Qt::Key_Delete), &FrmMain::mnuFileDelete_Click},
        {&FrmMain::mnuFileSep4, "mnuFileSep4", "-", QKeySequence(), nullptr},
        {&FrmMain::mnuFilePrint, "mnuFilePrint", "Pr&int...", QKeySequence(Qt::CTRL | Qt::Key_P), &FrmMain::mnuFilePrint_Click},
        {&FrmMain::mnuFileSep5, "mnuFileSep5", "-", QKeySequence(), nullptr},
        {&FrmMain::mnuFileProperties, "mnuFileProperties", "Prop&erties...", QKeySequence(Qt::Key_F4), &FrmMain::mnuFileProperties_Click},
        {&FrmMain::mnuFileSep6, "mnuFileSep6", "-", QKeySequence(), nullptr},
        {&FrmMain::mnuFileExit, "mnuFileExit", "E&xit", QKeySequence(Qt::CTRL | Qt::Key_Q), &FrmMain::mnuFileExit_Click},
        {&FrmMain::mnuEdit, "mnuEdit", "&Edit", QKeySequence(), &FrmMain::mnuEdit_Click},
        {&FrmMain::mnuEditUndo, "mnuEditUndo", "&Undo", QKeySequence(Qt::CTRL | Qt::Key_Z), &FrmMain::mnuEditUndo_Click},
        {&FrmMain::mnuEditRedo, "mnuEditRedo", "&Redo", QKeySequence(Qt::CTRL | Qt::Key_Y), &FrmMain::mnuEditRedo_Click},
        {&FrmMain::mnuEditSep1, "mnuEditSep1", "-", QKeySequence(), nullptr},
        {&FrmMain::mnuEditCopy, "mnuEditCopy", "&Copy", QKeySequence(Qt::CTRL | Qt::Key_C), &FrmMain::mnuEditCopy_Click},
        {&FrmMain::mnuEditSep2, "mnuEditSep2", "-", QKeySequence(), nullptr},
        {&FrmMain::mnuEditSelectNone, "mnuEditSelectNone", "&Select None", QKeySequence(), &FrmMain::mnuEditSelectNone_Click},
        {&FrmMain::mnuView, "mnuView", "&View", QKeySequence(), &FrmMain::mnuView_Click},
        {&FrmMain::mnuViewImage, "mnuViewImage", "&Image", QKeySequence(), &FrmMain::mnuViewImage_Click},
        {&FrmMain::mnuViewListAndImage, "mnuViewListAndImage", "&List and Image", QKeySequence(), &FrmMain::mnuViewListAndImage_Click},
        {&FrmMain::mnuViewThumbnails, "mnuViewThumbnails", "&Thumbnails", QKeySequence(), &FrmMain::mnuViewThumbnails_Click},
        {&FrmMain::mnuViewSep1, "mnuViewSep1", "-", QKeySequence(), nullptr},
        {&FrmMain::mnuViewOriginalSize, "mnuViewOriginalSize", "&Original Size", QKeySequence(Qt::Key_F2), &FrmMain::mnuViewOriginalSize_Click},
        {&FrmMain::mnuViewFit, "mnuViewFit", "&Fit to Window", QKeySequence(Qt::Key_F3), &FrmMain::mnuViewFit_Click},
        {&FrmMain::mnuViewSep2, "mnuViewSep2", "-", QKeySequence(), nullptr},
        {&FrmMain::mnuViewAlwaysFit, "mnuViewAlwaysFit", "&Always Fit to Window", QKeySequence(), &FrmMain::mnuViewAlwaysFit_Click},
        {&FrmMain::mnuViewSep3, "mnuViewSep3", "-", QKeySequence(), nullptr},
        {&FrmMain::mnuViewZoomIn, "mnuViewZoomIn", "Zoom &In", QKeySequence(), &FrmMain::mnuViewZoomIn_Click},
        {&FrmMain::mnuViewZoomOut, "mnuViewZoomOut", "Zoo&m Out", QKeySequence(), &FrmMain::mnuViewZoomOut_Click},
        {&FrmMain::mnuViewZoomToSelection, "mnuViewZoomToSelection", "Zoom to &Selection", QKeySequence(), &FrmMain::mnuViewZoomToSelection_Click},
        {&FrmMain::mnuViewZoom, "mnuViewZoom", "&Zoom...", QKeySequence(), &FrmMain::mnuViewZoom_Click},
        {&FrmMain::mnuViewSep4, "mnuViewSep4", "-", QKeySequence(), nullptr},
        {&FrmMain::mnuViewFullScreen, "mnuViewFullScreen", "F&ull Screen", QKeySequence(Qt::Key_F5), &FrmMain::mnuViewFullScreen_Click},
        {&FrmMain::mnuImage, "mnuImage", "&Image", QKeySequence(), &FrmMain::mnuImage_Click},
        {&FrmMain::mnuImageFlip, "mnuImageFlip", "&Flip", QKeySequence(), &FrmMain::mnuImageFlip_Click},
        {&FrmMain::mnuImageMirror, "mnuImageMirror", "&Mirror", QKeySequence(), &FrmMain::mnuImageMirror_Click},
        {&FrmMain::mnuImageRotate, "mnuImageRotate", "&Rotate...", QKeySequence(), &FrmMain::mnuImageRotate_Click},
        {&FrmMain::mnuImageSep1, "mnuImageSep1", "-", QKeySequence(), nullptr},
        {&FrmMain::mnuImageCrop, "mnuImageCrop", "&Crop", QKeySequence(), &FrmMain::mnuImageCrop_Click},
        {&FrmMain::mnuImageResize, "mnuImageResize", "R&esize...", QKeySequence(), &FrmMain::mnuImageResize_Click},
        {&FrmMain::mnuImageSep2, "mnuImageSep2", "-", QKeySequence(), nullptr},
        {&FrmMain::mnuImageFilters, "mnuImageFilters", "F&ilters", QKeySequence(), nullptr},
        {&FrmMain::mnuImageFiltersBlend, "mnuImageFiltersBlend", "&Blend...", QKeySequence(), &FrmMain::mnuImageFiltersBlend_Click},
        {&FrmMain::mnuImageFiltersBlur, "mnuImageFiltersBlur", "B&lur", QKeySequence(), &FrmMain::mnuImageFiltersBlur_Click},
        {&FrmMain::mnuImageFiltersDiffuse, "mnuImageFiltersDiffuse", "&Diffuse", QKeySequence(), &FrmMain::mnuImageFiltersDiffuse_Click},
        {&FrmMain::mnuImageFiltersDilate, "mnuImageFiltersDilate", "D&ilate", QKeySequence(), &FrmMain::mnuImageFiltersDilate_Click},
        {&FrmMain::mnuImageFiltersErode, "mnuImageFiltersErode", "&Erode", QKeySequence(), &FrmMain::mnuImageFiltersErode_Click},
        {&FrmMain::mnuImageFiltersMedian, "mnuImageFiltersMedian", "&Median", QKeySequence(), &FrmMain::mnuImageFiltersMedian_Click},
        {&FrmMain::mnuImageFiltersMosaic, "mnuImageFiltersMosaic", "M&osaic...", QKeySequence(), &FrmMain::mnuImageFiltersMosaic_Click},
        {&FrmMain::mnuImageFiltersMotionBlur, "mnuImageFiltersMotionBlur", "Mo&tion Blur...", QKeySequence(), &FrmMain::mnuImageFiltersMotionBlur_Click},
        {&FrmMain::mnuImageFiltersNoise, "mnuImageFiltersNoise", "&Noise...", QKeySequence(), &FrmMain::mnuImageFiltersNoise_Click},
        {&FrmMain::mnuImageFiltersSharpen, "mnuImageFiltersSharpen", "&Sharpen...", QKeySequence(), &FrmMain::mnuImageFiltersSharpen_Click},
        {&FrmMain::mnuImageFiltersSoften, "mnuImageFiltersSoften", "So&ften...", QKeySequence(), &FrmMain::mnuImageFiltersSoften_Click},
        {&FrmMain::mnuImageSep3, "mnuImageSep3", "-", QKeySequence(), nullptr},
        {&FrmMain::mnuImagePinch, "mnuImagePinch", "&Pinch...", QKeySequence(), &FrmMain::mnuImagePinch_Click},
        {&FrmMain::mnuImagePerspective, "mnuImagePerspective", "Per&spective...", QKeySequence(), &FrmMain::mnuImagePerspective_Click},
        {&FrmMain::mnuImageRipple, "mnuImageRipple", "Ripp&le...", QKeySequence(), &FrmMain::mnuImageRipple_Click},
        {&FrmMain::mnuImageSwirl, "mnuImageSwirl", "S&wirl...", QKeySequence(), &FrmMain::mnuImageSwirl_Click},
        {&FrmMain::mnuColors, "mnuColors", "&Colors", QKeySequence(), &FrmMain::mnuColors_Click},
        {&FrmMain::mnuColorsBrightness, "mnuColorsBrightness", "&Brightness...", QKeySequence(), &FrmMain::mnuColorsBrightness_Click},
        {&FrmMain::mnuColorsContrast, "mnuColorsContrast", "&Contrast...", QKeySequence(), &FrmMain::mnuColorsContrast_Click},
        {&FrmMain::mnuColorsGamma, "mnuColorsGamma", "&Gamma...", QKeySequence(), &FrmMain::mnuColorsGamma_Click},
        {&FrmMain::mnuColorsHSL, "mnuColorsHSL", "&Hue / Saturation / Luminance...", QKeySequence(), &FrmMain::mnuColorsHSL_Click},
        {&FrmMain::mnuColorsRGB, "mnuColorsRGB", "&Red / Green / Blue...", QKeySequence(), &FrmMain::mnuColorsRGB_Click},
        {&FrmMain::mnuColorsSep1, "mnuColorsSep1", "-", QKeySequence(), nullptr},
        {&FrmMain::mnuColorsColorDepth, "mnuColorsColorDepth", "C&olor Depth", QKeySequence(), nullptr},
        {&FrmMain::mnuColorsColorDepth1Bit, "mnuColorsColorDepth1Bit", "&2 Colors (1 Bit)", QKeySequence(), &FrmMain::mnuColorsColorDepth1Bit_Click},
        {&FrmMain::mnuColorsColorDepth4Bits, "mnuColorsColorDepth4Bits", "&16 Colors (4 Bits)", QKeySequence(), &FrmMain::mnuColorsColorDepth4Bits_Click},
        {&FrmMain::mnuColorsColorDepth8Bits, "mnuColorsColorDepth8Bits", "2&56 Colors (8 Bits)", QKeySequence(), &FrmMain::mnuColorsColorDepth8Bits_Click},
        {&FrmMain::mnuColorsColorDepth24Bits, "mnuColorsColorDepth24Bits", "&True Color (24 Bits)", QKeySequence(), &FrmMain::mnuColorsColorDepth24Bits_Click},
        {&FrmMain::mnuColorsSep2, "mnuColorsSep2", "-", QKeySequence(), nullptr},
        {&FrmMain::mnuColorsConcaveParabolic, "mnuColorsConcaveParabolic", "Co&ncave Parabolic", QKeySequence(), &FrmMain::mnuColorsConcaveParabolic_Click},
        {&FrmMain::mnuColorsConvexParabolic, "mnuColorsConvexParabolic", "Con&vex Parabolic", QKeySequence(), &FrmMain::mnuColorsConvexParabolic_Click},
        {&FrmMain::mnuColorsEqualize, "mnuColorsEqualize", "&Equalize", QKeySequence(), &FrmMain::mnuColorsEqualize_Click},
        {&FrmMain::mnuColorsGrayScale, "mnuColorsGrayScale", "Gr&ay Scale", QKeySequence(), &FrmMain::mnuColorsGrayScale_Click},
        {&FrmMain::mnuColorsNegative, "mnuColorsNegative", "Nega&tive", QKeySequence(), &FrmMain::mnuColorsNegative_Click},
        {&FrmMain::mnuColorsRedEye, "mnuColorsRedEye", "Re&d Eye Removal", QKeySequence(), &FrmMain::mnuColorsRedEye_Click},
        {&FrmMain::mnuColorsSolarize, "mnuColorsSolarize", "&Solarize...", QKeySequence(), &FrmMain::mnuColorsSolarize_Click},
        {&FrmMain::mnuTools, "mnuTools", "&Tools", QKeySequence(), &FrmMain::mnuTools_Click},
        {&FrmMain::mnuToolsSlideShow, "mnuToolsSlideShow", "&Slide Show...", QKeySequence(), &FrmMain::mnuToolsSlideShow_Click},
        {&FrmMain::mnuToolsSep1, "mnuToolsSep1", "-", QKeySequence(), nullptr},
        {&FrmMain::mnuToolsSetWallpaper, "mnuToolsSetWallpaper", "Se&t Wallpaper", QKeySequence(), &FrmMain::mnuToolsSetWallpaper_Click},
        {&FrmMain::mnuToolsRemoveWallpaper, "mnuToolsRemoveWallpaper", "&Remove Wallpaper", QKeySequence(), &FrmMain::mnuToolsRemoveWallpaper_Click},
        {&FrmMain::mnuToolsSep2, "mnuToolsSep2", "-", QKeySequence(), nullptr},
        {&FrmMain::mnuToolsBorrarListaReciente, "mnuToolsBorrarListaReciente", "&Clear List of Recent Folders", QKeySequence(), &FrmMain::mnuToolsBorrarListaReciente_Click},
        {&FrmMain::mnuToolsSep3, "mnuToolsSep3", "-", QKeySequence(), nullptr},
        {&FrmMain::mnuToolsTiposArchivo, "mnuToolsTiposArchivo", "&Associate File Types with Zindora...", QKeySequence(), &FrmMain::mnuToolsTiposArchivo_Click},
        {&FrmMain::mnuToolsSep4, "mnuToolsSep4", "-", QKeySequence(), nullptr},
        {&FrmMain::mnuToolsOptions, "mnuToolsOptions", "&Options...", QKeySequence(), &FrmMain::mnuToolsOptions_Click},
        {&FrmMain::mnuHelp, "mnuHelp", "&Help", QKeySequence(), &FrmMain::mnuHelp_Click},
        {&FrmMain::mnuHelpHelpTopics, "mnuHelpHelpTopics", "&Help Topics...", QKeySequence(), &FrmMain::mnuHelpHelpTopics_Click},
        {&FrmMain::mnuHelpSep1, "mnuHelpSep1", "-", QKeySequence(), nullptr},
        {&FrmMain::mnuHelpHomepage, "mnuHelpHomepage", "&Zindora Homepage", QKeySequence(), &FrmMain::mnuHelpHomepage_Click},
        {&FrmMain::mnuHelpSep2, "mnuHelpSep2", "-", QKeySequence(), nullptr},
        {&FrmMain::mnuHelpAbout, "mnuHelpAbout", "&About Zindora...", QKeySequence(), &FrmMain::mnuHelpAbout_Click},
        {&FrmMain::mnuList, "mnuList", "&List", QKeySequence(), &FrmMain::mnuList_Click},
        {&FrmMain::mnuListCopyTo, "mnuListCopyTo", "&Copy To...", QKeySequence(), &FrmMain::mnuListCopyTo_Click},
        {&FrmMain::mnuListMoveTo, "mnuListMoveTo", "&Move To...", QKeySequence(), &FrmMain::mnuListMoveTo_Click},
        {&FrmMain::mnuListSep1, "mnuListSep1", "-", QKeySequence(), nullptr},
        {&FrmMain::mnuListRename, "mnuListRename", "&Rename", QKeySequence(), &FrmMain::mnuListRename_Click},
        {&FrmMain::mnuListDelete, "mnuListDelete", "&Delete", QKeySequence(), &FrmMain::mnuListDelete_Click},
        {&FrmMain::mnuListSep2, "mnuListSep2", "-", QKeySequence(), nullptr},
        {&FrmMain::mnuListPrint, "mnuListPrint", "&Print...", QKeySequence(), &FrmMain::mnuListPrint_Click},
        {&FrmMain::mnuListSep3, "mnuListSep3", "-", QKeySequence(), nullptr},
        {&FrmMain::mnuListProperties, "mnuListProperties", "Pr&operties...", QKeySequence(), &FrmMain::mnuListProperties_Click},
        {&FrmMain::mnuListSep4, "mnuListSep4", "-", QKeySequence(), nullptr},
        {&FrmMain::mnuListFullScreen, "mnuListFullScreen", "&Full Screen", QKeySequence(), &FrmMain::mnuListFullScreen_Click},
        {&FrmMain::mnuListSep5, "mnuListSep5", "-", QKeySequence(), nullptr},
        {&FrmMain::mnuListSetWallpaper, "mnuListSetWallpaper", "&Set Wallpaper", QKeySequence(), &FrmMain::mnuListSetWallpaper_Click},
        {&FrmMain::mnuSlideShowManual, "mnuSlideShowManual", "Slide Show Manual", QKeySequence(), nullptr},
        {&FrmMain::mnuSlideShowManualPrevious, "mnuSlideShowManualPrevious", "&Previous   [Page Up]", QKeySequence(), &FrmMain::mnuSlideShowManualPrevious_Click},
        {&FrmMain::mnuSlideShowManualNext, "mnuSlideShowManualNext", "&Next   [Page Down]", QKeySequence(), &FrmMain::mnuSlideShowManualNext_Click},
        {&FrmMain::mnuSlideShowManualSep1, "mnuSlideShowManualSep1", "-", QKeySequence(), nullptr},
        {&FrmMain::mnuSlideShowManualExit, "mnuSlideShowManualExit", "&Exit   [Esc]", QKeySequence(), &FrmMain::mnuSlideShowManualExit_Click},
        {&FrmMain::mnuSlideShowAuto, "mnuSlideShowAuto", "Slide Show Auto", QKeySequence(), nullptr},
        {&FrmMain::mnuSlideShowAutoPause, "mnuSlideShowAutoPause", "&Pause", QKeySequence(), &FrmMain::mnuSlideShowAutoPause_Click},
        {&FrmMain::mnuSlideShowAutoSep1, "mnuSlideShowAutoSep1", "-", QKeySequence(), nullptr},
        {&FrmMain::mnuSlideShowAutoExit, "mnuSlideShowAutoExit", "&Exit   [Esc]", QKeySequence(), &FrmMain::mnuSlideShowAutoExit_Click},
};

// Sizes here are in twips, 15 to a pixel at 96 dpi. The 390 add up from the parts placed in
// InitializeComponent: 15 for the line above the toolbar, 360 for the toolbar and 15 for the line
// at y 375. A change to one of these needs the others changed too.
constexpr float kTopAreaHeight = 390;     // toolbar area, 26 px
// Exactly one pixel at 15 twips per pixel, enough for the single line drawn in picArribaLin.
constexpr float kTopLineHeight = 15;   // one-line strip
constexpr float kStatusBarHeight = 315;     // status bar, 21 px
constexpr float kSplitterWidth = 90;       // splitter and drag bar, 6 px
// 17 px at 15 twips per pixel. It is the width of the vertical bars, the height of the horizontal
// ones and both sides of the corner boxes, so a box fills the square where two bars meet.
constexpr float kBarThickness = 255;    // scroll bar thickness

} // namespace

// The controls and menus are members, so they already exist when this body runs; it only sets them
// up. Settings come first and handlers second: while InitializeComponent moves, sizes and hides
// things, no handler is assigned yet, so none of those changes can reach code such as Form_Resize.
// The QApplication must exist by now, because the screen size and the device pixel ratio are read
// on the way.
FrmMain::FrmMain()
{
    InitializeComponent();
    WireEvents();
    // Comes last, so that whoever asks for the current file finds a list that is already set up.
    // The conversion to CurrentFileList compiles here only because this is a member: the base is
    // private, and code outside the class cannot make it.
    SetCurrentFileList(this);
}

// Runs while the controls are still alive, since members are destroyed after this body, in the
// reverse of their declaration order. The registration made in the constructor is withdrawn first,
// so that selectedItemName and itemName are not called through that pointer on a window whose list
// is going away.
FrmMain::~FrmMain()
{
    SetCurrentFileList(nullptr);
    // What was decoded ahead was for this window's list.
    img::DecodeAhead::Clear();
    // Has to be called from here and not later, as it is a member function and may use members
    // that are destroyed once this body ends.
    DropPageDecodes();
}

// Gives the controls their starting names, styles, sizes and visibility, then fills the image
// lists and applies the menu table. Positions are in twips relative to the container. Those of the
// panes, bars and picture are only a starting point, as ColocaControles lays them out for the real
// window. Nothing is wired here, and the method is meant to run once, from the constructor: a
// second run would load array elements and add pictures again.
void FrmMain::InitializeComponent()
{
    setName(QStringLiteral("frmMain"));
    setCaption(QStringLiteral("Zindora"));
    // Lets the form see key presses ahead of the control that has the focus, which Form_KeyDown
    // needs if its keys are to work while the list or another control is focused.
    setKeyPreview(true);
    // 640 x 480 px at 15 twips per pixel.
    Move(0, 0, 9600, 7200);

    // The horizontal lines below are drawn this long, and not as long as the form, so that a line
    // already spans a window of up to the screen's width.
    const float screenWidth = tk::Screen::Width();

    picArriba.setName(QStringLiteral("picArriba"));
    picArriba.setBorderStyle(0);
    picArriba.setAlign(tk::vbAlignTop);
    picArriba.setHeight(kTopAreaHeight);
    // Starts one pixel down, leaving y 0 to the line above it, and ends at 15 + 360 = 375, where
    // linArriba[2] is drawn.
    tk::Design(tooMain, "tooMain", {0, 15, 9600, 360});
    // Element 0 of a control array is there from the start, as linArribaLin[0] and linAbajo[0]
    // show by being used without a Load. Only the further elements have to be loaded, and that
    // must happen before they are indexed.
    linArriba.Load(1);
    linArriba.Load(2);
    linArriba[0].setPoints(0, 0, screenWidth, 0);
    linArriba[0].setBorderColor(tk::vb3DHighlight);
    linArriba[1].setPoints(0, 0, screenWidth, 0);
    linArriba[1].setBorderColor(tk::vbButtonShadow);
    linArriba[2].setPoints(0, 375, screenWidth, 375);
    linArriba[2].setBorderColor(tk::vbButtonShadow);

    picArribaLin.setName(QStringLiteral("picArribaLin"));
    picArribaLin.setBorderStyle(0);
    picArribaLin.setAlign(tk::vbAlignTop);
    picArribaLin.setHeight(kTopLineHeight);
    // Hidden at first because it is docked to the same edge as picArriba; with both visible, the
    // two would share the top of the window.
    picArribaLin.setVisible(false);
    linArribaLin[0].setPoints(0, 0, screenWidth, 0);
    linArribaLin[0].setBorderColor(tk::vbButtonShadow);

    picEstado.setName(QStringLiteral("picEstado"));
    picEstado.setBorderStyle(0);
    picEstado.setAlign(tk::vbAlignBottom);
    picEstado.setHeight(kStatusBarHeight);
    // The bar's texts and separators are drawn by code, in PintaEstado and PintaSeparadorEstado.
    // With AutoRedraw on, the drawing is kept and put back after the window was covered, with no
    // new call.
    picEstado.setAutoRedraw(true);
    linAbajo[0].setPoints(0, 0, screenWidth, 0);
    linAbajo[0].setBorderColor(tk::vb3DHighlight);

    lisLista.setName(QStringLiteral("lisLista"));
    // Report view with its headers hidden and the full row selectable gives a plain one-column
    // list of names. The column does not follow the texts by itself; AjustaColumna sizes it.
    lisLista.setView(tk::lvwReport);
    lisLista.setHideColumnHeaders(true);
    // A click on the selected name must not start an edit; editing begins when code asks for it.
    // The result comes back through lisLista_AfterLabelEdit.
    lisLista.setLabelEdit(tk::lvwManual);
    // Keeps the selected item marked while the focus is elsewhere, so the user still sees which
    // file the commands refer to.
    lisLista.setHideSelection(false);
    lisLista.setFullRowSelect(true);
    // AnchoLista is the list's width and also the left edge of the splitter and the drag bar, so
    // the three start edge to edge. With a width of 3000, the list covers 0 to 3000 and the
    // splitter 3000 to 3090. It is read here, so it needs its value before the form is built.
    lisLista.Move(0, kTopAreaHeight, AnchoLista, 4800);
    lisLista.setVisible(false);

    picSepa.setName(QStringLiteral("picSepa"));
    picSepa.setBorderStyle(0);
    picSepa.Move(AnchoLista, kTopAreaHeight, kSplitterWidth, 4800);
    picSepa.setMousePointer(tk::vbSizeWE);
    picSepa.setVisible(false);

    picLinea.setName(QStringLiteral("picLinea"));
    picLinea.setBorderStyle(0);
    // Dark enough to be seen over the list and over any image background.
    picLinea.setBackColor(tk::RGB(80, 80, 80));
    // Same rectangle as picSepa, so the drag bar appears exactly over the splitter when a drag
    // begins.
    picLinea.Move(AnchoLista, kTopAreaHeight, kSplitterWidth, 4800);
    picLinea.setVisible(false);
    // No outline and a solid fill in the colour of the container, so the shape and picLinea look
    // like one bar. The shape does not grow with its container: code that changes the height of
    // picLinea has to change this one as well.
    shaLinea.setBorderStyle(tk::vbBSTransparent);
    shaLinea.setFillStyle(tk::vbFSSolid);
    shaLinea.setFillColor(tk::RGB(80, 80, 80));
    shaLinea.Move(0, 0, kSplitterWidth, 4800);

    // The image pane is the one pane left visible here; the list, the splitter and the thumbnails
    // pane start hidden. It therefore takes the full width from x 0.
    picFondo.setName(QStringLiteral("picFondo"));
    picFondo.setBorderStyle(0);
    picFondo.Move(0, kTopAreaHeight, 9600, 4800);
    tk::Design(imaImagen, "imaImagen", {0, 0, 4800, 3600});
    // Stays hidden until there is a picture to show; the 4800 x 3600 above is only a placeholder
    // size.
    imaImagen.setVisible(false);
    shaSel.setName(QStringLiteral("shaSel"));
    shaSel.setBorderStyle(tk::vbBSDash);
    shaSel.setVisible(false);
    tk::Design(vscImagen, "vscImagen", {0, 0, kBarThickness, 3600});
    vscImagen.setVisible(false);
    tk::Design(hscImagen, "hscImagen", {0, 0, 4800, kBarThickness});
    hscImagen.setVisible(false);
    picCuadro.setName(QStringLiteral("picCuadro"));
    picCuadro.setBorderStyle(0);
    picCuadro.Move(0, 0, kBarThickness, kBarThickness);
    picCuadro.setVisible(false);

    picFondoThumbnails.setName(QStringLiteral("picFondoThumbnails"));
    picFondoThumbnails.setBorderStyle(0);
    // The same rectangle as picFondo: the two panes take each other's place, so this one starts
    // hidden.
    picFondoThumbnails.Move(0, kTopAreaHeight, 9600, 4800);
    picFondoThumbnails.setVisible(false);
    picThumbnails.setName(QStringLiteral("picThumbnails"));
    picThumbnails.setBorderStyle(0);
    // PintaThumbnails and MarcaThumbnail draw straight onto this canvas. Keeping the drawing
    // spares a repaint of the whole page when the canvas is scrolled or uncovered.
    picThumbnails.setAutoRedraw(true);
    picThumbnails.Move(0, 0, 9000, 4800);
    picPagina.setName(QStringLiteral("picPagina"));
    picPagina.setBorderStyle(0);
    picPagina.Move(0, 0, 9000, 900);
    // Element 0 gets its settings before the others are loaded, so it is complete by the time Load
    // runs. Put further settings meant for all the buttons above the loop too. picUndo follows the
    // same order.
    picBoton[0].setBorderStyle(0);
    picBoton[0].setAutoRedraw(true);
    picBoton[0].setVisible(false);
    // With element 0 this makes five buttons, indices 0 to 4. The index is what picBoton_Click
    // receives.
    for (int i = 1; i <= 4; ++i)
        picBoton.Load(i);
    lblPagina.setName(QStringLiteral("lblPagina"));
    lblPagina.setBackStyle(tk::vbTransparent);
    // The label takes the size of its text, so its width can be read back when the paging bar is
    // arranged. The transparent background lets picPagina show through around the letters.
    lblPagina.setAutoSize(true);
    tk::Design(hscThumbnails, "hscThumbnails", {0, 0, 4800, kBarThickness});
    hscThumbnails.setVisible(false);
    tk::Design(vscThumbnails, "vscThumbnails", {0, 0, kBarThickness, 3600});
    vscThumbnails.setVisible(false);
    picCuadroThumbnails.setName(QStringLiteral("picCuadroThumbnails"));
    picCuadroThumbnails.setBorderStyle(0);
    picCuadroThumbnails.Move(0, 0, kBarThickness, kBarThickness);
    picCuadroThumbnails.setVisible(false);

    imaMain.setName(QStringLiteral("imaMain"));
    imaMain.setVisible(false);
    picAbreArchivo.setName(QStringLiteral("picAbreArchivo"));
    picAbreArchivo.setBorderStyle(0);
    picAbreArchivo.setAutoRedraw(true);
    picAbreArchivo.setAutoSize(true); // its Image must be the whole loaded picture
    picAbreArchivo.setVisible(false);
    // Unlike picAbreArchivo, this one gets no AutoSize: a metafile is redrawn here at the shown
    // size, so the box has to keep the size that code gives it.
    picDespuesZoom.setName(QStringLiteral("picDespuesZoom"));
    picDespuesZoom.setBorderStyle(0);
    picDespuesZoom.setAutoRedraw(true);
    picDespuesZoom.setVisible(false);
    picUndo[0].setBorderStyle(0);
    picUndo[0].setAutoRedraw(true);
    picUndo[0].setVisible(false);
    // Seven loaded elements and element 0 make the eight undo states, indices 0 to 7. The undo
    // code must not use an index beyond 7 unless this loop is extended.
    for (int i = 1; i <= 7; ++i)
        picUndo.Load(i);
    picMenu[0].setBorderStyle(0);
    picMenu[0].setVisible(false);
    picMenu.Load(1);
    for (int i = 0; i <= 1; ++i) {
        // 13 px each way, turned into twips with the screen's own factors: 13 * 15 = 195 at 96
        // dpi. The picture for index 0 is made with false and the one for index 1 with true, so
        // the index alone picks the mark.
        picMenu[i].Move(0, 0, 13 * tk::Screen::TwipsPerPixelX(), 13 * tk::Screen::TwipsPerPixelY());
        picMenu[i].setPicture(art::MenuCheckMark(i == 1));
    }

    tmrSel.setName(QStringLiteral("tmrSel"));
    // Nothing here ties the timer to a shown image or a running selection, so tmrSel_Timer has to
    // find out on each tick whether there is anything to scroll.
    tmrSel.setInterval(100);

    imaEstado.setImageSize(16, 16);
    // Added in the order of their numbers, so a picture's place in the list follows its number in
    // art::StatusIcon. Inserting one in the middle would shift those after it.
    for (int i = 1; i <= 5; ++i)
        imaEstado.Add(art::StatusIcon(i));
    // The toolbar's pictures are drawn for the sharpest screen; its buttons follow theirs.
    const qreal ratio = std::clamp(qApp->devicePixelRatio(), 1.0, 8.0);
    // The list size stays 16 x 16 whatever the ratio, which is only handed on to the drawing
    // functions. The clamp leaves 1.5 as it is, lifts anything below 1 to 1 and cuts 10 to 8. The
    // ratio is read once, at this point.
    imaToolbarColor.setImageSize(16, 16);
    imaToolbarBW.setImageSize(16, 16);
    // Both lists are filled in the same pass, so one index means the same button in colour and in
    // black and white. A picture added to one list has to be added to the other.
    for (int i = 1; i <= 14; ++i) {
        imaToolbarColor.Add(art::ToolbarIcon(i, true, ratio));
        imaToolbarBW.Add(art::ToolbarIcon(i, false, ratio));
    }
    // The view button's picture is wider, and an image list has a single picture size, so it gets
    // lists of its own, again one in colour and one in black and white.
    imaToolbarViewColor.setImageSize(24, 16);
    imaToolbarViewColor.Add(art::ToolbarViewIcon(true, ratio));
    imaToolbarViewBw.setImageSize(24, 16);
    imaToolbarViewBw.Add(art::ToolbarViewIcon(false, ratio));

    // A menu declared in frmMain.h but absent from the table would keep an empty name and caption
    // here and get no handler in WireEvents. Separators pass through the same steps as the other
    // rows.
    for (const MenuDesign &d : kMenus) {
        tk::Menu &m = this->*(d.menu);
        m.setName(QString::fromLatin1(d.name));
        m.setCaption(QString::fromLatin1(d.caption));
        // Only items of the menu bar carry a key. The pop-up copies of the same commands have
        // none: mnuFileRename has F6, mnuListRename nothing. Qt treats one key given to two active
        // shortcuts in a window as ambiguous and runs neither in the normal way.
        if (!d.shortcut.isEmpty())
            m.setShortcut(d.shortcut);
    }
    // Shown only through PopupMenu.
    mnuList.setVisible(false);
    mnuSlideShowManual.setVisible(false);
    mnuSlideShowAuto.setVisible(false);
}

// Connects the events of the form, its controls and its menus to the member functions. An event
// takes one callable, so assigning it again elsewhere replaces the handler set here. The lambdas
// capture this, which holds good because the controls are members and go when the form goes.
void FrmMain::WireEvents()
{
    Load = [this] { Form_Load(); };
    Resize = [this] { Form_Resize(); };
    Activate = [this] { Form_Activate(); };
    // Cancel is passed on by reference. Form_Unload refuses the closing by writing to it, and a
    // copy would lose that answer.
    Unload = [this](int &Cancel) { Form_Unload(Cancel); };
    // KeyCode is a reference too, so a change made by Form_KeyDown reaches the code that raised
    // the event.
    KeyDown = [this](int &KeyCode, int Shift) { Form_KeyDown(KeyCode, Shift); };
    // Enabling is worked out when a top-level menu opens, so a shortcut pressed with the menus
    // closed could meet an outdated state. Watching the keys first lets RefreshMenuOfShortcut
    // bring it up to date: for Ctrl+Z, the rules of the Edit menu run before Undo does.
    WatchShortcuts();

    tooMain.ClicBoton = [this](int32_t Numero) { tooMain_ClicBoton(Numero); };

    lisLista.ItemClick = [this](tk::ListItem &Item) { lisLista_ItemClick(Item); };
    lisLista.MouseUp = [this](int Button, int Shift, float X, float Y) {
        lisLista_MouseUp(Button, Shift, X, Y);
    };
    // Both arguments are references: the handler can turn the new name down through Cancel or
    // alter the text in NewString.
    lisLista.AfterLabelEdit = [this](int &Cancel, QString &NewString) {
        lisLista_AfterLabelEdit(Cancel, NewString);
    };

    // The three splitter handlers belong together: they share the start values in AnchoListaInicio
    // and XCursorInicio, which describe the drag under way. They are wired to picSepa and not to
    // picLinea, which only marks the position and gets no mouse events of its own here.
    picSepa.MouseDown = [this](int Button, int Shift, float X, float Y) {
        picSepa_MouseDown(Button, Shift, X, Y);
    };
    picSepa.MouseMove = [this](int Button, int Shift, float X, float Y) {
        picSepa_MouseMove(Button, Shift, X, Y);
    };
    picSepa.MouseUp = [this](int Button, int Shift, float X, float Y) {
        picSepa_MouseUp(Button, Shift, X, Y);
    };

    tmrSel.Timer = [this] { tmrSel_Timer(); };

    // Press, move and release form one selection drag and share SelXInicio, SelYInicio and
    // Seleccionando. X and Y are relative to imaImagen, the same space as the view rectangle, so
    // they change meaning when the zoom changes.
    imaImagen.MouseDown = [this](int Button, int Shift, float X, float Y) {
        imaImagen_MouseDown(Button, Shift, X, Y);
    };
    imaImagen.MouseMove = [this](int Button, int Shift, float X, float Y) {
        imaImagen_MouseMove(Button, Shift, X, Y);
    };
    imaImagen.MouseUp = [this](int Button, int Shift, float X, float Y) {
        imaImagen_MouseUp(Button, Shift, X, Y);
    };
    imaImagen.DblClick = [this] { imaImagen_DblClick(); };
    // A neighbour decoded ahead shows at once from its reduced level; its pixels follow.
    imaImagen.setShowsLevelFirst(true);
    // Raised when the full pixels follow the reduced level that was shown first. Code that needs
    // the real pixels cannot count on them before this point.
    imaImagen.PictureArrived = [this] { KeepArrivedPicture(imaImagen); };
    // The path is copied into ruta at the moment of the failure, so EndFailedLoad gets the file
    // that failed even if another one has been loaded before the event loop runs the call. Passing
    // window() as the context makes Qt drop the pending call when that object is destroyed, so the
    // captured this is not used after that.
    imaImagen.PictureFailed = [this] {
        // Left for the event loop: the failure may be met inside a paint or an edit.
        QTimer::singleShot(0, window(), [this, ruta = imaImagen.LoadFileName()] { EndFailedLoad(ruta); });
    };
    // The picture and the background around it are separate controls, so both need a double-click
    // handler for the whole pane to respond.
    picFondo.DblClick = [this] { picFondo_DblClick(); };
    hscImagen.Change = [this] { hscImagen_Change(); };
    // The index is copied into the button's own handler, so a click on element 3 calls
    // picBoton_Click(3). The reference p is used only while wiring and is not captured.
    picBoton.setWiring([this](int i, tk::PictureBox &p) { p.Click = [this, i] { picBoton_Click(i); }; });
    picThumbnails.MouseDown = [this](int Button, int Shift, float X, float Y) {
        picThumbnails_MouseDown(Button, Shift, X, Y);
    };
    picThumbnails.MouseUp = [this](int Button, int Shift, float X, float Y) {
        picThumbnails_MouseUp(Button, Shift, X, Y);
    };
    picThumbnails.DblClick = [this] { picThumbnails_DblClick(); };
    hscThumbnails.Change = [this] { hscThumbnails_Change(); };
    vscThumbnails.Change = [this] { vscThumbnails_Change(); };
    vscImagen.Change = [this] { vscImagen_Change(); };

    // Second pass over the table that InitializeComponent read, so an item's caption and its
    // command stay together in one row. For a top-level menu such as mnuEdit the handler is not a
    // command: it works out which of the menu's items are enabled.
    for (const MenuDesign &d : kMenus) {
        if (d.click) {
            // Copied to a local so that the lambda holds the member pointer itself and no
            // reference to the loop's row. The test above matters because calling through a null
            // member pointer is undefined behaviour.
            auto handler = d.click;
            (this->*(d.menu)).Click = [this, handler] { (this->*handler)(); };
        }
    }
}
