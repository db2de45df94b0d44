// The view modes Image and List and Image, the toolbar drop-down's entry into them, and the
// List pop-up, whose items run the main menu's commands of the same names.
#include "shell/Globals.h"
#include "shell/frmMain.h"
#include "shell/modMain.h"
#include "shell/modMenus.h"

// Switches the main window between its view modes. The two handlers here that change the mode hide
// the image, store the new ModoVista, raise AjustePendiente and only then call ColocaControles,
// with ActualizaMenus last, so both calls run with the new state in place. The drop-down and the
// list's pop-up items only forward to menu handlers, so the guards in those handlers apply to them
// as well.
void FrmMain::mnuViewImage_Click()
{
    if (ModoArchivo != AbiertoCarpeta || ModoVista == VistaImagen)
        return;
    imaImagen.setVisible(false);
    ModoVista = VistaImagen;
    AjustePendiente = true;
    ColocaControles();
    ActualizaMenus();
}

void FrmMain::mnuViewListAndImage_Click()
{
    // Unlike the Image mode, this one sets no condition on ModoArchivo; only a repeat of the
    // current mode is ignored.
    if (ModoVista == VistaListaImagen)
        return;
    imaImagen.setVisible(false);
    ModoVista = VistaListaImagen;
    AjustePendiente = true;
    ColocaControles();
    lisLista.SetFocus();
    ActualizaMenus();
}

void FrmMain::mnuBotonViewImage(int32_t i)
{
    switch (i) {
    case VistaImagen:
        mnuViewImage_Click();
        break;
    case VistaListaImagen:
        mnuViewListAndImage_Click();
        break;
    case VistaThumbnails:
        mnuViewThumbnails_Click();
        break;
    // An index other than the three modes changes nothing.
    default:
        break;
    }
}

void FrmMain::lisLista_MouseUp(int Button, int, float, float)
{
    if (Button != tk::vbRightButton)
        return;
    PunteroNormal();
    PopupMenu(mnuList);
}

void FrmMain::mnuListCopyTo_Click() { mnuFileCopyTo_Click(); }
void FrmMain::mnuListMoveTo_Click() { mnuFileMoveTo_Click(); }
void FrmMain::mnuListRename_Click() { mnuFileRename_Click(); }
void FrmMain::mnuListDelete_Click() { mnuFileDelete_Click(); }
void FrmMain::mnuListPrint_Click() { mnuFilePrint_Click(); }
void FrmMain::mnuListProperties_Click() { mnuFileProperties_Click(); }
void FrmMain::mnuListFullScreen_Click() { mnuViewFullScreen_Click(); }
void FrmMain::mnuListSetWallpaper_Click() { mnuToolsSetWallpaper_Click(); }
