// The enabling of the menu items, computed by the top-level menus' Click handlers as they
// open, and recomputed from code by LlamaMenuClick and ActualizaMenus.
#include "edit/modDeshacer.h"
#include "shell/Globals.h"
#include "shell/MenuRules.h"
#include "shell/ToolbarButtons.h"
#include "shell/frmMain.h"
#include "shell/frmMenuBotonView.h"
#include "shell/modMain.h"
#include "shell/modMenus.h"
#include "toolkit/DoEvents.h"

#include <QAction>
#include <QActionGroup>
#include <QCoreApplication>
#include <QKeyEvent>

namespace {

// Watches the keys that reach the main window before the toolkit's key logic runs the
// shortcuts, so that the shortcut's item is enabled as its menu would show it now.
class ShortcutWatcher : public QObject {
public:
    // The form is only pointed to, not owned; the parent object owns the watcher.
    ShortcutWatcher(FrmMain *form, QObject *parent) : QObject(parent), form_(form) {}
    // Returns false on every path, so the key always goes on to its usual handling. The filter
    // only brings the menu items up to date beforehand.
    bool eventFilter(QObject *obj, QEvent *e) override
    {
        if (e->type() != QEvent::KeyPress)
            return false;
        // An application-wide filter also sees events sent to objects that are not widgets; for
        // those the cast gives null and the key is ignored.
        auto *w = qobject_cast<QWidget *>(obj);
        tk::Control *c = w ? tk::controlOf(w) : nullptr;
        // Keys pressed in controls of other forms do not touch this form's menus.
        if (!c || c->Parent() != form_)
            return false;
        const auto *ke = static_cast<QKeyEvent *>(e);
        // The combination carries the modifiers along with the key, so it can be compared directly
        // with a menu item's shortcut.
        form_->RefreshMenuOfShortcut(QKeySequence(ke->keyCombination()));
        return false;
    }

private:
    FrmMain *form_;
};

// Climbs to the menu that has no parent. A top-level menu gives itself, and null gives null.
tk::Menu *topMenuOf(tk::Menu *m)
{
    while (m && m->ParentMenu())
        m = m->ParentMenu();
    return m;
}

// Searches depth first, each item before its submenu, and returns the first match. Items without a
// shortcut are passed over, so an empty sequence matches nothing.
tk::Menu *findShortcut(const std::vector<tk::Menu *> &items, const QKeySequence &k)
{
    for (tk::Menu *m : items) {
        if (!m->Shortcut().isEmpty() && m->Shortcut() == k)
            return m;
        if (tk::Menu *sub = findShortcut(m->Items(), k))
            return sub;
    }
    return nullptr;
}

} // namespace

// Takes one snapshot of the program's state for the enabling rules, so that the handlers below
// decide nothing themselves and only copy the results to the items. The plain fields are filled
// first because imageEditable is handed the same structure further down.
MenuState FrmMain::MenuStateNow()
{
    MenuState s;
    s.fileMode = ModoArchivo;
    s.viewMode = ModoVista;
    s.imageShown = HayImagen;
    s.selectionShown = HaySeleccion;
    s.currentThumbnail = IndiceActual;
    s.listHasSelection = lisLista.SelectedItem() != nullptr;
    // The metafile test is made only when an image is editable at all.
    s.metafileShown = imageEditable(s) && EsMetarchivoActual();
    s.canUndo = PuedeDeshacer();
    s.canRedo = PuedeRehacer();
    return s;
}

// Runs when the menu opens, and also from LlamaMenuClick and RefreshMenuOfShortcut, which set
// RefrescandoMenus. The pointer is reset only in the first case; a refresh from code leaves it as
// it is. The other top-level handlers follow the same pattern.
void FrmMain::mnuFile_Click()
{
    if (!RefrescandoMenus)
        PunteroNormal();
    const FileMenuEnabled f = fileMenuEnabled(MenuStateNow());
    mnuFileClose.setEnabled(f.close);
    mnuFileSave.setEnabled(f.save);
    mnuFileSaveAs.setEnabled(f.saveAs);
    mnuFileCopyTo.setEnabled(f.copyTo);
    mnuFileMoveTo.setEnabled(f.moveTo);
    mnuFileRename.setEnabled(f.rename);
    mnuFileDelete.setEnabled(f.del);
    mnuFilePrint.setEnabled(f.print);
    mnuFileProperties.setEnabled(f.properties);
}

void FrmMain::mnuEdit_Click()
{
    if (!RefrescandoMenus)
        PunteroNormal();
    const EditMenuEnabled e = editMenuEnabled(MenuStateNow());
    mnuEditUndo.setEnabled(e.undo);
    mnuEditRedo.setEnabled(e.redo);
    mnuEditCopy.setEnabled(e.copy);
    mnuEditSelectNone.setEnabled(e.selectNone);
}

void FrmMain::mnuView_Click()
{
    if (!RefrescandoMenus)
        PunteroNormal();
    const ViewMenuEnabled v = viewMenuEnabled(MenuStateNow());
    // The three view modes are enabled or disabled together, as are the six zoom items after them.
    mnuViewImage.setEnabled(v.viewModes);
    mnuViewListAndImage.setEnabled(v.viewModes);
    mnuViewThumbnails.setEnabled(v.viewModes);
    for (tk::Menu *m : {&mnuViewOriginalSize, &mnuViewFit, &mnuViewZoomIn, &mnuViewZoomOut,
                        &mnuViewZoomToSelection, &mnuViewZoom})
        m->setEnabled(v.zoom);
    mnuViewFullScreen.setEnabled(v.fullScreen);
}

void FrmMain::mnuImage_Click()
{
    if (!RefrescandoMenus)
        PunteroNormal();
    // One answer serves the whole list, so a new image command needs only its entry there. The
    // Colors menu asks the same rule, which keeps the two menus in step.
    const bool m = imageCommandsEnabled(MenuStateNow());
    for (tk::Menu *item :
         {&mnuImageFlip, &mnuImageMirror, &mnuImageRotate, &mnuImageCrop, &mnuImageResize,
          &mnuImageFiltersBlend, &mnuImageFiltersBlur, &mnuImageFiltersDiffuse,
          &mnuImageFiltersDilate, &mnuImageFiltersErode, &mnuImageFiltersMedian,
          &mnuImageFiltersMosaic, &mnuImageFiltersMotionBlur, &mnuImageFiltersNoise,
          &mnuImageFiltersSharpen, &mnuImageFiltersSoften, &mnuImagePinch,
          &mnuImagePerspective, &mnuImageRipple, &mnuImageSwirl})
        item->setEnabled(m);
}

void FrmMain::mnuColors_Click()
{
    if (!RefrescandoMenus)
        PunteroNormal();
    const bool m = imageCommandsEnabled(MenuStateNow());
    for (tk::Menu *item :
         {&mnuColorsBrightness, &mnuColorsContrast, &mnuColorsGamma, &mnuColorsHSL,
          &mnuColorsRGB, &mnuColorsColorDepth1Bit, &mnuColorsColorDepth4Bits,
          &mnuColorsColorDepth8Bits, &mnuColorsColorDepth24Bits, &mnuColorsConcaveParabolic,
          &mnuColorsConvexParabolic, &mnuColorsEqualize, &mnuColorsGrayScale,
          &mnuColorsNegative, &mnuColorsRedEye, &mnuColorsSolarize})
        item->setEnabled(m);
}

void FrmMain::mnuTools_Click()
{
    if (!RefrescandoMenus)
        PunteroNormal();
    mnuToolsSetWallpaper.setEnabled(setWallpaperEnabled(MenuStateNow()));
}

// No item here depends on the program's state, so opening the menu only resets the pointer. The
// List menu is alike.
void FrmMain::mnuHelp_Click()
{
    if (!RefrescandoMenus)
        PunteroNormal();
}

void FrmMain::mnuList_Click()
{
    if (!RefrescandoMenus)
        PunteroNormal();
}

// Recomputes the items as if each top-level menu had been opened, with the flag raised so that the
// pointer is not touched.
void FrmMain::LlamaMenuClick()
{
    RefrescandoMenus = true;
    mnuFile_Click();
    mnuEdit_Click();
    mnuView_Click();
    mnuImage_Click();
    mnuColors_Click();
    mnuTools_Click();
    mnuHelp_Click();
    mnuList_Click();
    RefrescandoMenus = false;
}

// Finds the item that owns the shortcut and recomputes its whole top-level menu, since the rules
// work per menu and not per item. True means that an item has this shortcut, not that it ended up
// enabled.
bool FrmMain::RefreshMenuOfShortcut(const QKeySequence &atajo)
{
    std::vector<tk::Menu *> tops{&mnuFile, &mnuEdit, &mnuView, &mnuImage, &mnuColors,
                                 &mnuTools, &mnuHelp, &mnuList};
    tk::Menu *item = findShortcut(tops, atajo);
    if (!item)
        return false;
    tk::Menu *top = topMenuOf(item);
    // As the menu's own opening would, but the pointer stays as the command finds it.
    const bool antes = RefrescandoMenus;
    RefrescandoMenus = true;
    // A menu may have no handler, so Click is tested before the call.
    if (top && top->Click)
        top->Click();
    // The earlier value is put back rather than false, so that a key arriving during a wider
    // refresh does not end that refresh's hold on the pointer.
    RefrescandoMenus = antes;
    return true;
}

// Needs the application object and the form's window, and does nothing without them. The window
// owns the watcher, which goes away with it. One call is enough: each further call would add
// another watcher and repeat the refresh for every key.
void FrmMain::WatchShortcuts()
{
    QCoreApplication *app = QCoreApplication::instance();
    if (!app || !window())
        return;
    app->installEventFilter(new ShortcutWatcher(this, window()));
}

void FrmMain::PonBitmapsMenu()
{
    SetRadioLook(mnuViewImage, mnuViewListAndImage, mnuViewThumbnails);
}

// Joins the three items in an exclusive group, so that they behave as radio choices. The first
// item's group tells whether this was done before, which makes a repeated call harmless.
void SetRadioLook(tk::Menu &imagen, tk::Menu &listaImagen, tk::Menu &thumbnails)
{
    QAction *primera = imagen.action();
    if (!primera || primera->actionGroup())
        return;
    auto *grupo = new QActionGroup(primera->parent());
    grupo->setExclusionPolicy(QActionGroup::ExclusionPolicy::Exclusive);
    for (tk::Menu *m : {&imagen, &listaImagen, &thumbnails}) {
        m->action()->setCheckable(true);
        // The mark is copied before the action joins, so the group starts out with the marked item
        // as its current one.
        m->action()->setChecked(m->Checked());
        grupo->addAction(m->action());
    }
}

// Brings the marks of the main menu and of the view button's menu into line with the current
// modes, then the toolbar button and the enabling of the items.
void ActualizaMenus()
{
    FrmMain &f = *frmMain;
    FrmMenuBotonView &v = *frmMenuBotonView;
    // All marks are dropped first, because a view mode is marked only while a folder is open; in
    // any other file mode the three stay clear.
    for (tk::Menu *m : {&f.mnuViewImage, &f.mnuViewListAndImage, &f.mnuViewThumbnails,
                        &f.mnuViewAlwaysFit, &v.mnuBotonViewImage, &v.mnuBotonViewListAndImage,
                        &v.mnuBotonViewThumbnails})
        m->setChecked(false);
    if (ModoArchivo == AbiertoCarpeta) {
        switch (ModoVista) {
        case VistaImagen:
            f.mnuViewImage.setChecked(true);
            v.mnuBotonViewImage.setChecked(true);
            break;
        case VistaListaImagen:
            f.mnuViewListAndImage.setChecked(true);
            v.mnuBotonViewListAndImage.setChecked(true);
            break;
        case VistaThumbnails:
            f.mnuViewThumbnails.setChecked(true);
            v.mnuBotonViewThumbnails.setChecked(true);
            break;
        default:
            break;
        }
    }
    // Always-fit is a setting of its own and is marked in every file mode.
    f.mnuViewAlwaysFit.setChecked(AjustarSiempre);
    f.tooMain.PintaBoton(BotonAjustarSiempre);
    f.LlamaMenuClick();
    // Lets the changes be painted without letting the user start another command in the middle of
    // this one.
    tk::DoEvents(tk::UserInput::Excluded);
}
