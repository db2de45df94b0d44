#pragma once
// The main window. Its controls are declared container first (a control is built inside the
// one declared before it); their design-time settings and the wiring of their events to the
// handlers below are in shell/frmMain_designer.cpp. The handlers live beside the area that
// owns them (shell/, browse/, edit/, files/, print/, slideshow/), one file per area.
//
// Each area has its own section below; add your members to your section.
#include "imaging/ImagingControl.h"
#include "shell/ctlToolbar.h"
#include "shell/modMain_paths.h"
#include "toolkit/CommonDialog.h"
#include "toolkit/ControlArray.h"
#include "toolkit/Form.h"
#include "toolkit/ImageList.h"
#include "toolkit/Label.h"
#include "toolkit/Line.h"
#include "toolkit/ListView.h"
#include "toolkit/Menu.h"
#include "toolkit/PictureBox.h"
#include "toolkit/ScrollBar.h"
#include "toolkit/Shape.h"
#include "toolkit/Timer.h"

#include <QKeySequence>
#include <QString>
#include <cstdint>
#include <vector>

struct MainLayout;
struct MainLayoutInput;
struct MenuState;
struct ThumbnailRequest;
struct TipoPosicionVentana;
struct IniWindowPlacement;
class WindowPlacement;

class FrmMain : public tk::Form, private CurrentFileList {
public:
    FrmMain();
    ~FrmMain() override;

    // ======== Controls (frmMain_designer.cpp) ========

    // Toolbar area, docked to the top, with the toolbar and the lines under it.
    tk::PictureBox picArriba{this};
    ctlToolbar tooMain{&picArriba};
    tk::ControlArray<tk::Line> linArriba{&picArriba};
    // One-line strip shown instead of the toolbar area.
    tk::PictureBox picArribaLin{this};
    tk::ControlArray<tk::Line> linArribaLin{&picArribaLin};
    // Status bar, docked to the bottom.
    tk::PictureBox picEstado{this};
    tk::ControlArray<tk::Line> linAbajo{&picEstado};

    // File list, splitter and the drag bar shown while the splitter moves.
    tk::ListView lisLista{this};
    tk::PictureBox picSepa{this};
    tk::PictureBox picLinea{this};
    tk::Shape shaLinea{&picLinea};

    // Image pane: the shown image, its selection rectangle, scroll bars and corner box.
    tk::PictureBox picFondo{this};
    img::ImagingControl imaImagen{&picFondo};
    tk::Shape shaSel{&imaImagen};
    tk::VScrollBar vscImagen{&picFondo};
    tk::HScrollBar hscImagen{&picFondo};
    tk::PictureBox picCuadro{&picFondo};

    // Thumbnails pane: the canvas with its paging bar, scroll bars and corner box.
    tk::PictureBox picFondoThumbnails{this};
    tk::PictureBox picThumbnails{&picFondoThumbnails};
    tk::PictureBox picPagina{&picThumbnails};
    tk::ControlArray<tk::PictureBox> picBoton{&picPagina};
    tk::Label lblPagina{&picPagina};
    tk::HScrollBar hscThumbnails{&picFondoThumbnails};
    tk::VScrollBar vscThumbnails{&picFondoThumbnails};
    tk::PictureBox picCuadroThumbnails{&picFondoThumbnails};

    // Hidden work controls: test loads, thumbnails, properties, printing, the clipboard;
    // metafiles, cursors, icons, GIF and RLE files; metafiles redrawn at the shown size;
    // the eight undo states; the view items' two marks.
    img::ImagingControl imaMain{this};
    tk::PictureBox picAbreArchivo{this};
    tk::PictureBox picDespuesZoom{this};
    tk::ControlArray<tk::PictureBox> picUndo{this};
    tk::ControlArray<tk::PictureBox> picMenu{this};

    // Selection auto-scroll, 100 ms, always running.
    tk::Timer tmrSel{this};

    // Non-visual: common dialog and image lists.
    tk::CommonDialog comMain;
    tk::ImageList imaEstado;
    tk::ImageList imaToolbarColor;
    tk::ImageList imaToolbarBW;
    tk::ImageList imaToolbarViewColor;
    tk::ImageList imaToolbarViewBw;

    // ======== Menus (the tree in display order; captions in frmMain_designer.cpp) ========

    tk::Menu mnuFile{this};
    tk::Menu mnuFileOpenFile{&mnuFile};
    tk::Menu mnuFileOpenFolder{&mnuFile};
    tk::Menu mnuFileClose{&mnuFile};
    tk::Menu mnuFileSep1{&mnuFile};
    tk::Menu mnuFileSave{&mnuFile};
    tk::Menu mnuFileSaveAs{&mnuFile};
    tk::Menu mnuFileSep2{&mnuFile};
    tk::Menu mnuFileCopyTo{&mnuFile};
    tk::Menu mnuFileMoveTo{&mnuFile};
    tk::Menu mnuFileSep3{&mnuFile};
    tk::Menu mnuFileRename{&mnuFile};
    tk::Menu mnuFileDelete{&mnuFile};
    tk::Menu mnuFileSep4{&mnuFile};
    tk::Menu mnuFilePrint{&mnuFile};
    tk::Menu mnuFileSep5{&mnuFile};
    tk::Menu mnuFileProperties{&mnuFile};
    tk::Menu mnuFileSep6{&mnuFile};
    tk::Menu mnuFileExit{&mnuFile};

    tk::Menu mnuEdit{this};
    tk::Menu mnuEditUndo{&mnuEdit};
    tk::Menu mnuEditRedo{&mnuEdit};
    tk::Menu mnuEditSep1{&mnuEdit};
    tk::Menu mnuEditCopy{&mnuEdit};
    tk::Menu mnuEditSep2{&mnuEdit};
    tk::Menu mnuEditSelectNone{&mnuEdit};

    tk::Menu mnuView{this};
    tk::Menu mnuViewImage{&mnuView};
    tk::Menu mnuViewListAndImage{&mnuView};
    tk::Menu mnuViewThumbnails{&mnuView};
    tk::Menu mnuViewSep1{&mnuView};
    tk::Menu mnuViewOriginalSize{&mnuView};
    tk::Menu mnuViewFit{&mnuView};
    tk::Menu mnuViewSep2{&mnuView};
    tk::Menu mnuViewAlwaysFit{&mnuView};
    tk::Menu mnuViewSep3{&mnuView};
    tk::Menu mnuViewZoomIn{&mnuView};
    tk::Menu mnuViewZoomOut{&mnuView};
    tk::Menu mnuViewZoomToSelection{&mnuView};
    tk::Menu mnuViewZoom{&mnuView};
    tk::Menu mnuViewSep4{&mnuView};
    tk::Menu mnuViewFullScreen{&mnuView};

    tk::Menu mnuImage{this};
    tk::Menu mnuImageFlip{&mnuImage};
    tk::Menu mnuImageMirror{&mnuImage};
    tk::Menu mnuImageRotate{&mnuImage};
    tk::Menu mnuImageSep1{&mnuImage};
    tk::Menu mnuImageCrop{&mnuImage};
    tk::Menu mnuImageResize{&mnuImage};
    tk::Menu mnuImageSep2{&mnuImage};
    tk::Menu mnuImageFilters{&mnuImage};
    tk::Menu mnuImageFiltersBlend{&mnuImageFilters};
    tk::Menu mnuImageFiltersBlur{&mnuImageFilters};
    tk::Menu mnuImageFiltersDiffuse{&mnuImageFilters};
    tk::Menu mnuImageFiltersDilate{&mnuImageFilters};
    tk::Menu mnuImageFiltersErode{&mnuImageFilters};
    tk::Menu mnuImageFiltersMedian{&mnuImageFilters};
    tk::Menu mnuImageFiltersMosaic{&mnuImageFilters};
    tk::Menu mnuImageFiltersMotionBlur{&mnuImageFilters};
    tk::Menu mnuImageFiltersNoise{&mnuImageFilters};
    tk::Menu mnuImageFiltersSharpen{&mnuImageFilters};
    tk::Menu mnuImageFiltersSoften{&mnuImageFilters};
    tk::Menu mnuImageSep3{&mnuImage};
    tk::Menu mnuImagePinch{&mnuImage};
    tk::Menu mnuImagePerspective{&mnuImage};
    tk::Menu mnuImageRipple{&mnuImage};
    tk::Menu mnuImageSwirl{&mnuImage};

    tk::Menu mnuColors{this};
    tk::Menu mnuColorsBrightness{&mnuColors};
    tk::Menu mnuColorsContrast{&mnuColors};
    tk::Menu mnuColorsGamma{&mnuColors};
    tk::Menu mnuColorsHSL{&mnuColors};
    tk::Menu mnuColorsRGB{&mnuColors};
    tk::Menu mnuColorsSep1{&mnuColors};
    tk::Menu mnuColorsColorDepth{&mnuColors};
    tk::Menu mnuColorsColorDepth1Bit{&mnuColorsColorDepth};
    tk::Menu mnuColorsColorDepth4Bits{&mnuColorsColorDepth};
    tk::Menu mnuColorsColorDepth8Bits{&mnuColorsColorDepth};
    tk::Menu mnuColorsColorDepth24Bits{&mnuColorsColorDepth};
    tk::Menu mnuColorsSep2{&mnuColors};
    tk::Menu mnuColorsConcaveParabolic{&mnuColors};
    tk::Menu mnuColorsConvexParabolic{&mnuColors};
    tk::Menu mnuColorsEqualize{&mnuColors};
    tk::Menu mnuColorsGrayScale{&mnuColors};
    tk::Menu mnuColorsNegative{&mnuColors};
    tk::Menu mnuColorsRedEye{&mnuColors};
    tk::Menu mnuColorsSolarize{&mnuColors};

    tk::Menu mnuTools{this};
    tk::Menu mnuToolsSlideShow{&mnuTools};
    tk::Menu mnuToolsSep1{&mnuTools};
    tk::Menu mnuToolsSetWallpaper{&mnuTools};
    tk::Menu mnuToolsRemoveWallpaper{&mnuTools};
    tk::Menu mnuToolsSep2{&mnuTools};
    tk::Menu mnuToolsBorrarListaReciente{&mnuTools};
    tk::Menu mnuToolsSep3{&mnuTools};
    tk::Menu mnuToolsTiposArchivo{&mnuTools};
    tk::Menu mnuToolsSep4{&mnuTools};
    tk::Menu mnuToolsOptions{&mnuTools};

    tk::Menu mnuHelp{this};
    tk::Menu mnuHelpHelpTopics{&mnuHelp};
    tk::Menu mnuHelpSep1{&mnuHelp};
    tk::Menu mnuHelpHomepage{&mnuHelp};
    tk::Menu mnuHelpSep2{&mnuHelp};
    tk::Menu mnuHelpAbout{&mnuHelp};

    // Hidden menus, shown only as pop-ups.
    tk::Menu mnuList{this};
    tk::Menu mnuListCopyTo{&mnuList};
    tk::Menu mnuListMoveTo{&mnuList};
    tk::Menu mnuListSep1{&mnuList};
    tk::Menu mnuListRename{&mnuList};
    tk::Menu mnuListDelete{&mnuList};
    tk::Menu mnuListSep2{&mnuList};
    tk::Menu mnuListPrint{&mnuList};
    tk::Menu mnuListSep3{&mnuList};
    tk::Menu mnuListProperties{&mnuList};
    tk::Menu mnuListSep4{&mnuList};
    tk::Menu mnuListFullScreen{&mnuList};
    tk::Menu mnuListSep5{&mnuList};
    tk::Menu mnuListSetWallpaper{&mnuList};

    tk::Menu mnuSlideShowManual{this};
    tk::Menu mnuSlideShowManualPrevious{&mnuSlideShowManual};
    tk::Menu mnuSlideShowManualNext{&mnuSlideShowManual};
    tk::Menu mnuSlideShowManualSep1{&mnuSlideShowManual};
    tk::Menu mnuSlideShowManualExit{&mnuSlideShowManual};

    tk::Menu mnuSlideShowAuto{this};
    tk::Menu mnuSlideShowAutoPause{&mnuSlideShowAuto};
    tk::Menu mnuSlideShowAutoSep1{&mnuSlideShowAuto};
    tk::Menu mnuSlideShowAutoExit{&mnuSlideShowAuto};

    // ======== Layout (shell/frmMain_layout.cpp) ========

    void ColocaControles();
    void picSepa_MouseDown(int Button, int Shift, float X, float Y);
    void picSepa_MouseMove(int Button, int Shift, float X, float Y);
    void picSepa_MouseUp(int Button, int Shift, float X, float Y);

    // One-shot layout flags, set by a command just before it calls ColocaControles.
    bool AjustePendiente = false;
    bool ZoomCambiado = false;
    bool ZoomSeleccionPendiente = false;
    // A splitter drag: the list width and the cursor's screen x (twips) when it started.
    float AnchoListaInicio = 0;
    float XCursorInicio = 0;

    // ======== Menus and command enabling (shell/frmMain_menus.cpp) ========

    void mnuFile_Click();
    void mnuEdit_Click();
    void mnuView_Click();
    void mnuImage_Click();
    void mnuColors_Click();
    void mnuTools_Click();
    void mnuHelp_Click();
    void mnuList_Click();
    void LlamaMenuClick();
    void PonBitmapsMenu();
    // The state the enabling rules read.
    MenuState MenuStateNow();
    // Before a shortcut runs its command: the enabling of the item's top-level menu is
    // computed as if that menu had opened. False when no menu item has the key.
    bool RefreshMenuOfShortcut(const QKeySequence &atajo);

    // ======== View modes and pop-up menus (browse/frmMain_views.cpp) ========

    void mnuViewImage_Click();
    void mnuViewListAndImage_Click();
    void mnuBotonViewImage(int32_t i);
    void lisLista_MouseUp(int Button, int Shift, float X, float Y);
    void mnuListCopyTo_Click();
    void mnuListMoveTo_Click();
    void mnuListRename_Click();
    void mnuListDelete_Click();
    void mnuListPrint_Click();
    void mnuListProperties_Click();
    void mnuListFullScreen_Click();
    void mnuListSetWallpaper_Click();

    // ======== Status bar (shell/frmMain_status.cpp) ========

    void PintaEstado(const QString &sTexto);
    // One etched line over the status bar's height at X (twips).
    void PintaSeparadorEstado(float X);
    // "Opening..." in place of the image count while a folder is scanned.
    bool Abriendo = false;

    // ======== Toolbar (shell/frmMain_toolbar.cpp) ========

    void CreaToolbar();
    void tooMain_ClicBoton(int32_t Numero);
    void tooMain_PintaFondo(tk::PictureBox &Pic, int32_t An, int32_t Al);
    void tooMain_PintaBoton(int32_t Numero, bool Sel, bool Hundido, tk::PictureBox &Pic, int32_t x, int32_t y,
                            int32_t An, int32_t Al, const QString &Texto);
    void tooMain_PintaSeparador(int32_t Numero, tk::PictureBox &Pic, int32_t x, int32_t y, int32_t An,
                                int32_t Al, const QString &Texto);
    // One face: the vertical gradient, and a raised or sunken frame (pixels).
    void PintaDegradado(bool bBorde, bool bPulsado, tk::PictureBox &pic, int32_t X, int32_t Y, int32_t Ancho,
                        int32_t Alto);

    // ======== Start-up and shut-down (shell/frmMain_startup.cpp) ========

    void Form_Initialize();
    void Form_Load();
    void Form_Resize();
    void Form_Activate();
    void Form_Unload(int &Cancel);
    void mnuFileExit_Click();
    // Clamps the saved window rectangle (twips) to the screen.
    void AjustaPosicion(TipoPosicionVentana &r);
    // The normal outer rectangle and the maximised state, as Ini.in records them.
    IniWindowPlacement WindowPlacementNow() const;
    // Opening what the command line names, and what the start-up option reopens; false
    // when the Open Folder dialog ended the start-up early.
    void OpenCommandLineArgs(const QString &s);
    bool ApplyStartOption();
    void ShowCurrentFile();
    void ShowFirstOfFolder();
    WindowPlacement *placement_ = nullptr;

    // ======== Help and About (shell/frmMain_help.cpp) ========

    void mnuHelpHelpTopics_Click();
    void mnuHelpHomepage_Click();
    void mnuHelpAbout_Click();

    // ======== File list and open commands (browse/frmMain_list.cpp, browse/frmMain_open.cpp) ========

    void lisLista_ItemClick(tk::ListItem &Item);
    // Fills lisLista from CarpetaActual.
    void LlenaLista();
    // Sizes the list's column for its texts, the selected item counted as sNuevoNombre
    // when that is not empty.
    void AjustaColumna(const QString &sNuevoNombre);
    void mnuFileOpenFile_Click();
    void mnuFileOpenFolder_Click();
    void mnuFileClose_Click();
    // Loads `ruta` into imaImagen and shows it at the fitting zoom (Always Fit) or 100 %;
    // HayImagen tells whether it could be read.
    void LoadAndShowImage(const QString &ruta);
    void mnuToolsBorrarListaReciente_Click();
    // List index of the folder item whose image was last loaded, 0 for none.
    int32_t ItemCargado = 0;
    // A list click simulated by code: the item click loads but does not lay out.
    bool ClicDesdeCodigo = false;
    // After item `cargado` is loaded: the pictures the next step is likely to show are
    // decoded ahead (its neighbours, and in the thumbnails view the next page's first item).
    void DecodeNeighboursAhead(int32_t cargado);
    // The picture shown from its reduced level could not be decoded after all: the window is
    // left as the failed load of `ruta` leaves it.
    void EndFailedLoad(const QString &ruta);

    // ======== Zoom and scroll (browse/frmMain_zoom.cpp, browse/frmMain_scroll.cpp) ========

    void ColocaBarras();
    // The zoom percentage that fits the image into the pane.
    int32_t CalculaZoomAjuste();
    void mnuViewOriginalSize_Click();
    void mnuViewFit_Click();
    void mnuViewAlwaysFit_Click();
    void mnuViewZoomIn_Click();
    void mnuViewZoomOut_Click();
    void mnuViewZoomToSelection_Click();
    void mnuViewZoom_Click();
    // Zoom percentage of the shown image, 10 to 1000.
    int32_t Zoom = 100;
    // The zoom-to-selection percentage.
    int32_t CalculaZoomSeleccion();
    void hscImagen_Change();
    void vscImagen_Change();
    // The zoom sequence shared by the zoom commands: the new percentage, then the hint
    // the next layout reads.
    enum class ZoomHint { Ninguna, Cambiado, Seleccion };
    void AplicaZoom(int32_t nuevo, ZoomHint pista);

    // ======== Selection (browse/frmMain_selection.cpp) ========

    void QuitaSeleccion();
    void MuestraSeleccion();
    // After a zoom change: the view rectangle follows the new zoom.
    void ReescalaSeleccion();
    void tmrSel_Timer();
    // The selection in view space: twips relative to imaImagen at the current zoom.
    float SelXVista = 0;
    float SelYVista = 0;
    float SelAnchoVista = 0;
    float SelAltoVista = 0;
    void CalculaSeleccion();
    void RecuerdaSeleccion();
    void imaImagen_MouseDown(int Button, int Shift, float X, float Y);
    void imaImagen_MouseMove(int Button, int Shift, float X, float Y);
    void imaImagen_MouseUp(int Button, int Shift, float X, float Y);
    // One auto-scroll step for the pointer at cx, cy (twips in picFondo); tmrSel_Timer
    // reads the pointer and runs it.
    void AutoScrollSelection(float cx, float cy);
    // The view rectangle as last drawn and the zoom it was drawn at: the base of rescales.
    float SelXAnt = 0;
    float SelYAnt = 0;
    float SelAnchoAnt = 0;
    float SelAltoAnt = 0;
    int32_t ZoomAnt = 0;
    // Where the left button went down (view space), and whether it is still down.
    float SelXInicio = 0;
    float SelYInicio = 0;
    bool Seleccionando = false;

    // ======== Thumbnails (browse/frmMain_thumbnails.cpp) ========

    void mnuViewThumbnails_Click();
    void ColocaBarrasThumbnails();
    float CalculaFactorPantalla();
    void PintaThumbnails(int32_t Pagina);
    void MarcaThumbnail(int32_t Pagina, int32_t Indice, bool Seleccionado);
    int32_t CuentaPaginas();
    void MuestraPagina();
    void picBoton_Click(int Index);
    void picThumbnails_MouseDown(int Button, int Shift, float X, float Y);
    void picThumbnails_MouseUp(int Button, int Shift, float X, float Y);
    void picThumbnails_DblClick();
    void hscThumbnails_Change();
    void vscThumbnails_Change();
    // Worker threads decoding a page's files: 0 one per core, 1 as a single thread.
    int ThumbnailThreads = 0;
    // The files of page Pagina as its cells load them, in cell order (empty paths for
    // empty cells), boxes of the present screen's size.
    std::vector<ThumbnailRequest> PageRequests(int32_t Pagina);
    // Lets go the pages decoded ahead of their paint (the list was refilled, the window goes).
    void DropPageDecodes();
    // Cell and thumbnail sizes, whole pixels.
    int32_t AnchoCelda = 0;
    int32_t AltoCelda = 0;
    int32_t AnchoThumb = 0;
    int32_t AltoThumb = 0;

    // ======== Full screen (browse/frmMain_fullscreen.cpp) ========

    void mnuViewFullScreen_Click();
    void imaImagen_DblClick();
    void picFondo_DblClick();

    // ======== Keys (browse/frmMain_keys.cpp) ========

    void Form_KeyDown(int &KeyCode, int Shift);

    // ======== Edit: undo, copy and the image operations (edit/) ========

    // Limits the processing of imaImagen to the selection, or lifts the limit.
    void PonArea();
    void mnuEditUndo_Click();
    void mnuEditRedo_Click();
    void mnuEditCopy_Click();
    void mnuEditSelectNone_Click();
    void mnuImageFlip_Click();
    void mnuImageMirror_Click();
    void mnuImageRotate_Click();
    void mnuImageCrop_Click();
    void mnuImageResize_Click();
    void mnuImageFiltersBlend_Click();
    void mnuImageFiltersBlur_Click();
    void mnuImageFiltersDiffuse_Click();
    void mnuImageFiltersDilate_Click();
    void mnuImageFiltersErode_Click();
    void mnuImageFiltersMedian_Click();
    void mnuImageFiltersMosaic_Click();
    void mnuImageFiltersMotionBlur_Click();
    void mnuImageFiltersNoise_Click();
    void mnuImageFiltersSharpen_Click();
    void mnuImageFiltersSoften_Click();
    void mnuImagePinch_Click();
    void mnuImagePerspective_Click();
    void mnuImageRipple_Click();
    void mnuImageSwirl_Click();
    void mnuColorsBrightness_Click();
    void mnuColorsContrast_Click();
    void mnuColorsGamma_Click();
    void mnuColorsHSL_Click();
    void mnuColorsRGB_Click();
    void mnuColorsColorDepth1Bit_Click();
    void mnuColorsColorDepth4Bits_Click();
    void mnuColorsColorDepth8Bits_Click();
    void mnuColorsColorDepth24Bits_Click();
    void mnuColorsConcaveParabolic_Click();
    void mnuColorsConvexParabolic_Click();
    void mnuColorsEqualize_Click();
    void mnuColorsGrayScale_Click();
    void mnuColorsNegative_Click();
    void mnuColorsRedEye_Click();
    void mnuColorsSolarize_Click();

    // ======== Files: save, file commands, wallpaper, options (files/) ========

    // The save-changes prompt; true when the caller may go on (files/frmMain_prompt.cpp).
    bool PreguntaGuardar();
    void mnuFileSave_Click();
    void mnuFileSaveAs_Click();
    // File > Save and Save As with their outcome: true when the image was written
    // (files/frmMain_save.cpp).
    bool SaveCurrentFile();
    bool SaveCurrentFileAs();
    // The file Save writes the shown image to and the prompt names; "" when none is loaded.
    QString LoadedPath() const;
    // Folder mode, after a Save As outside the open folder: the file just written, which
    // stays the shown image's file while that image is shown (undo generation below).
    QString FileOutsideFolder;
    int64_t GenerationOutsideFolder = -1;
    void mnuFileCopyTo_Click();
    void mnuFileMoveTo_Click();
    void mnuFileRename_Click();
    void mnuFileDelete_Click();
    void mnuFileProperties_Click();
    void lisLista_AfterLabelEdit(int &Cancel, QString &NewString);
    // Copy To and Move To share one sequence (files/frmMain_copymove.cpp).
    void CopyOrMoveTo(bool move);
    // After Copy To in folder mode: the list refilled, the item named `sourceName` selected
    // again and the loaded item found again (files/frmMain_relist.cpp).
    void RelistKeepingItem(const QString &sourceName);
    // After Move To or Delete in folder mode: the shown image dropped, the list refilled,
    // and the item now at `position` (or the last) selected and shown.
    void RelistShowingPosition(int32_t position);
    void mnuToolsSetWallpaper_Click();
    void mnuToolsRemoveWallpaper_Click();
    void mnuToolsTiposArchivo_Click();
    void mnuToolsOptions_Click();

    // ======== Print (print/) ========

    void mnuFilePrint_Click();
    // The full path of list item `indice` (1-based) under its real name; "" for none.
    QString ItemPath(int32_t indice) const;

    // ======== Slide show (slideshow/) ========

    void mnuToolsSlideShow_Click();
    void mnuSlideShowManualPrevious_Click();
    void mnuSlideShowManualNext_Click();
    void mnuSlideShowManualExit_Click();
    void mnuSlideShowAutoPause_Click();
    void mnuSlideShowAutoExit_Click();

private:
    // frmMain_designer.cpp
    void InitializeComponent();
    void WireEvents();
    // frmMain_menus.cpp: watches the keys reaching the window, ahead of the shortcuts.
    void WatchShortcuts();

    // The list as the current-file rule reads it (real names on disk).
    std::optional<QString> selectedItemName() const override;
    std::optional<QString> itemName(int32_t index) const override;

    // ColocaControles is not entered again while it runs (it lets pending events run);
    // a call made meanwhile is run once the running layout has finished.
    void layOutOnce();
    // Its steps: the toolbar, line strip and status bar with their rules; what the layout
    // reads from the window; the list, splitter and pane backgrounds; the picture in its pane.
    void placeBarsAndRules();
    MainLayoutInput layoutInput();
    void placePanes(const MainLayout &out);
    void placeImagePane();
    bool colocando_ = false;
    bool layOutAgain_ = false;
};

inline tk::FormInstance<FrmMain> frmMain;
