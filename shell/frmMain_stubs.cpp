// The shell's handlers until their own work is in. Form_Load does only what showing the
// window needs; the start-up work replaces it (and Form_Resize, Form_Activate,
// Form_Unload, File > Exit) in shell/frmMain_startup.cpp. Replace a handler here by its
// real one.
#include "edit/modDeshacer.h"
#include "shell/Globals.h"
#include "shell/ToolbarButtons.h"
#include "shell/frmMain.h"
#include "shell/frmMenuBotonView.h"
#include "shell/modMain.h"
#include "shell/modMenus.h"

void FrmMain::Form_Load()
{
    Ocupado = true;
    CreaToolbar();
    LeeTwipsPorPixel();
    HayImagen = false;
    ItemCargado = 0;
    PaginaActual = 1;
    ZoomSeleccionPendiente = false;
    ZoomCambiado = false;
    AjustePendiente = false;
    ClicDesdeCodigo = false;
    Zoom = 100;
    VaciaDeshacer();
    PonBitmapsMenu();
    frmMenuBotonView.Load();
    picFondo.setBackColor(ColorFondoImagen);
    picFondo.Cls();
    imaImagen.setVisible(false);
    ActualizaMenus();
    Ocupado = false;
}

void FrmMain::Form_Resize()
{
    if (Ocupado || WindowState() == tk::vbMinimized)
        return;
    imaImagen.setVisible(false);
    AjustePendiente = true;
    ColocaControles();
}

void FrmMain::Form_Activate()
{
    PunteroNormal();
    if (ModoVista == VistaListaImagen)
        lisLista.SetFocus();
}

void FrmMain::Form_Unload(int &Cancel)
{
    if (!PreguntaGuardar()) {
        Cancel = 1;
        return;
    }
    frmMenuBotonView.Unload();
}

void FrmMain::mnuFileExit_Click() { tk::Unload(this); }

void FrmMain::PintaEstado(const QString &) { Abriendo = false; }

void FrmMain::CreaToolbar()
{
    tooMain.Ini();
    for (const EntradaToolbar &e : kEntradasToolbar)
        tooMain.AnadeBoton(e.ancho, kAltoToolbar, QString::fromLatin1(e.texto));
    tooMain.AnadeFin();
}

void FrmMain::tooMain_ClicBoton(int32_t Numero)
{
    switch (Numero) {
    case BotonAbrirCarpeta: mnuFileOpenFolder_Click(); break;
    case BotonGuardar: mnuFileSave_Click(); break;
    case BotonDeshacer: mnuEditUndo_Click(); break;
    case BotonRehacer: mnuEditRedo_Click(); break;
    case BotonVista: {
        FrmMenuBotonView &v = *frmMenuBotonView;
        const bool carpeta = ModoArchivo == AbiertoCarpeta;
        v.mnuBotonViewImage.setEnabled(carpeta);
        v.mnuBotonViewListAndImage.setEnabled(carpeta);
        v.mnuBotonViewThumbnails.setEnabled(carpeta);
        PunteroNormal();
        PopupMenu(v.mnuBotonView, tooMain.Left() + tooMain.xBoton(BotonVista) * TwipsPorPixelX,
                  tooMain.Top() + tooMain.Height());
        break;
    }
    case BotonTamanoOriginal: mnuViewOriginalSize_Click(); break;
    case BotonAjustar: mnuViewFit_Click(); break;
    case BotonAjustarSiempre: mnuViewAlwaysFit_Click(); break;
    case BotonAmpliar: mnuViewZoomIn_Click(); break;
    case BotonReducir: mnuViewZoomOut_Click(); break;
    case BotonZoomSeleccion: mnuViewZoomToSelection_Click(); break;
    case BotonPantallaCompleta: mnuViewFullScreen_Click(); break;
    case BotonSlideShow: mnuToolsSlideShow_Click(); break;
    case BotonWallpaper: mnuToolsSetWallpaper_Click(); break;
    default: break;
    }
}

void FrmMain::mnuHelpHelpTopics_Click() {}
void FrmMain::mnuHelpHomepage_Click() {}
void FrmMain::mnuHelpAbout_Click() {}
