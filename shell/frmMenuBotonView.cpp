/*
 * Sets up the View drop-down and passes its choices on to the main window. The constructor names
 * the entries and connects their clicks; loading the form gives the three entries their radio
 * look. The main toolbar enables the entries and pops the menu up, so no state of the view is kept
 * here.
 */
#include "shell/frmMenuBotonView.h"

#include "shell/frmMain.h"
#include "shell/modMenus.h"

FrmMenuBotonView::FrmMenuBotonView()
{
    setName(QStringLiteral("frmMenuBotonView"));
    setCaption(QStringLiteral("MenuBotonView"));
    mnuBotonView.setName(QStringLiteral("mnuBotonView"));
    mnuBotonView.setCaption(QStringLiteral("Boton View"));
    mnuBotonViewImage.setName(QStringLiteral("mnuBotonViewImage"));
    mnuBotonViewImage.setCaption(QStringLiteral("&Image"));
    mnuBotonViewListAndImage.setName(QStringLiteral("mnuBotonViewListAndImage"));
    mnuBotonViewListAndImage.setCaption(QStringLiteral("&List and Image"));
    mnuBotonViewThumbnails.setName(QStringLiteral("mnuBotonViewThumbnails"));
    mnuBotonViewThumbnails.setCaption(QStringLiteral("&Thumbnails"));

    // Start-up calls Load on this form, and this connection is what makes that reach Form_Load.
    Load = [this] { Form_Load(); };
    mnuBotonViewImage.Click = [this] { mnuBotonViewImage_Click(); };
    mnuBotonViewListAndImage.Click = [this] { mnuBotonViewListAndImage_Click(); };
    mnuBotonViewThumbnails.Click = [this] { mnuBotonViewThumbnails_Click(); };
}

void FrmMenuBotonView::Form_Load()
{
    SetRadioLook(mnuBotonViewImage, mnuBotonViewListAndImage, mnuBotonViewThumbnails);
}

// The argument tells the main window's single handler which entry was chosen: 0, 1 or 2 in menu
// order.
void FrmMenuBotonView::mnuBotonViewImage_Click() { frmMain->mnuBotonViewImage(0); }

void FrmMenuBotonView::mnuBotonViewListAndImage_Click() { frmMain->mnuBotonViewImage(1); }

void FrmMenuBotonView::mnuBotonViewThumbnails_Click() { frmMain->mnuBotonViewImage(2); }
