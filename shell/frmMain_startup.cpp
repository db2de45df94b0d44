// The main window's life: start-up (the settings, the command line, the start-up option),
// the first layout, and shut-down with the save-changes prompt and the settings written.
#include "browse/CargaImagen.h"
#include "browse/modRecientes.h"
#include "edit/modDeshacer.h"
#include "imaging/DecodeAhead.h"
#include "shell/Globals.h"
#include "shell/StartupRules.h"
#include "shell/WindowPlacement.h"
#include "shell/frmMain.h"
#include "shell/frmMenuBotonView.h"
#include "shell/modIni.h"
#include "shell/modMain.h"
#include "shell/modMenus.h"
#include "toolkit/DoEvents.h"
#include "toolkit/MsgBox.h"
#include "toolkit/Runtime.h"
#include "toolkit/Screen.h"

#include <QCoreApplication>
#include <QMainWindow>

namespace {

// No user input runs in the middle of start-up or shut-down.
void letPendingEventsRun() { tk::DoEvents(tk::UserInput::Excluded); }

QRect pixelsOf(const TipoPosicionVentana &r)
{
    const auto px = [](float twips, float perPixel) {
        return perPixel > 0 ? tk::CLng(static_cast<double>(twips) / perPixel) : 0;
    };
    return QRect(px(r.Izquierda, TwipsPorPixelX), px(r.Arriba, TwipsPorPixelY),
                 px(r.Ancho, TwipsPorPixelX), px(r.Alto, TwipsPorPixelY));
}

} // namespace

// The common controls need no initialising here.
void FrmMain::Form_Initialize() {}

void FrmMain::Form_Load()
{
    Form_Initialize();
    Ocupado = true;
    letPendingEventsRun();

    PonFuente(*this);

    const float screenWidth = tk::Screen::Width();
    for (int i = 0; i <= 2; ++i) {
        if (tk::Line *l = linArriba.at(i)) {
            l->setX2(screenWidth);
            l->setVisible(i == 2);
            l->Refresh();
        }
    }
    if (tk::Line *l = linAbajo.at(0)) {
        l->setX2(screenWidth);
        l->setVisible(true);
        l->Refresh();
    }

    CreaToolbar();

    LeeTwipsPorPixel();
    PonOpcionesPorDefecto();
    LeeIni();

    HayImagen = false;
    QuitaSeleccion();
    ItemCargado = 0;
    PaginaActual = 1;
    ZoomSeleccionPendiente = false;
    ZoomCambiado = false;
    AjustePendiente = false;
    ClicDesdeCodigo = false;
    Zoom = 100;
    VaciaDeshacer();

    AjustaPosicion(PosicionVentana);
    if (!placement_)
        placement_ = new WindowPlacement(window());
    placement_->restore(pixelsOf(PosicionVentana));
    if (VentanaMaximizada)
        setWindowState(tk::vbMaximized);

    PonBitmapsMenu();
    frmMenuBotonView.Load();

    // Out of sight until the first layout.
    lisLista.setTop(tk::Screen::Height());
    picFondo.setTop(tk::Screen::Height());
    picFondo.setBackColor(ColorFondoImagen);

    imaImagen.setVisible(false);
    imaImagen.setBackColor(tk::RGB(255, 255, 255));
    MuestraSeleccion();

    const QString s = CommandLinePath(LineaComandos);
    if (!s.isEmpty()) {
        OpenCommandLineArgs(s);
    } else if (!ApplyStartOption()) {
        return; // the Open Folder dialog has run and the window is already shown
    }

    ActualizaMenus();
    letPendingEventsRun();
    Ocupado = false;
    PunteroNormal();
}

void FrmMain::OpenCommandLineArgs(const QString &s)
{
    if (EsCarpeta(s)) {
        ArchivoActual.clear();
        CarpetaActual = s;
        ModoArchivo = AbiertoCarpeta;
        ModoVista = VistaListaImagen;
        AnadeReciente(CarpetaActual);
        ShowFirstOfFolder();
        return;
    }
    ArchivoActual = s;
    CarpetaActual.clear();
    ModoArchivo = AbiertoArchivo;
    ModoVista = VistaImagen;
    // The test load's picture is kept for the load that follows: the file is decoded once.
    img::DecodeAhead::Want({s});
    if (!IsRegularFile(s) || !CargaImagen(imaMain, s)) {
        img::DecodeAhead::Clear();
        ArchivoActual.clear();
        ModoArchivo = AbiertoNada;
        PunteroNormal();
        tk::MsgBox(QStringLiteral("Can't open file"), tk::vbExclamation, Caption());
        return;
    }
    // The work control's test picture is the shown one's twin, kept by the look-ahead for the
    // load that follows; let go before that load, so that a file that must be read again is
    // never held twice.
    imaMain.setPicture(QImage());
    ShowCurrentFile();
}

// Start-up option 1 shows the recorded file directly; so does a command-line file once its
// test load has passed. A failure here is silent.
void FrmMain::ShowCurrentFile()
{
    const bool cargada = IsRegularFile(ArchivoActual) && CargaImagen(imaImagen, ArchivoActual);
    // One file is open: nothing else is worth decoding ahead.
    img::DecodeAhead::Clear();
    if (!cargada) {
        ArchivoActual.clear();
        ModoArchivo = AbiertoNada;
        return;
    }
    imaImagen.setWidth(SacaAnchoImagen(imaImagen));
    imaImagen.setHeight(SacaAltoImagen(imaImagen));
    HayImagen = true;
    AnadeDeshacer(imaImagen, QString());
}

void FrmMain::ShowFirstOfFolder()
{
    LlenaLista();
    if (lisLista.ListItems().Count() < 1)
        return;
    tk::ListItem &first = lisLista.ListItems()(1);
    lisLista.setSelectedItem(&first);
    first.EnsureVisible();
    ClicDesdeCodigo = true;
    lisLista_ItemClick(first);
    ClicDesdeCodigo = false;
}

bool FrmMain::ApplyStartOption()
{
    const auto nothingOpen = [] {
        ArchivoActual.clear();
        CarpetaActual.clear();
        ModoArchivo = AbiertoNada;
        ModoVista = VistaImagen;
    };
    switch (OpcionInicio) {
    case InicioUltimo:
        if (ModoArchivo == AbiertoArchivo) {
            ModoVista = VistaImagen;
            ShowCurrentFile();
        } else if (ModoArchivo == AbiertoCarpeta) {
            if (!EsCarpeta(CarpetaActual)) {
                nothingOpen();
            } else {
                ModoVista = VistaListaImagen;
                ShowFirstOfFolder();
            }
        } else {
            ModoVista = VistaImagen;
        }
        return true;
    case InicioAbrirCarpeta:
        nothingOpen();
        Ocupado = false;
        ColocaControles();
        PunteroNormal();
        Show();
        Refresh();
        mnuFileOpenFolder_Click();
        return false;
    default:
        nothingOpen();
        return true;
    }
}

void FrmMain::AjustaPosicion(TipoPosicionVentana &r)
{
    ClampWindowRect(r, tk::Screen::Width(), tk::Screen::Height());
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
    PunteroEspera();
    Hide();
    Refresh();
    letPendingEventsRun();

    frmMenuBotonView.Unload();
    letPendingEventsRun();

    GuardaIni();

    PunteroNormal();
    QCoreApplication::quit();
}

void FrmMain::mnuFileExit_Click() { tk::Unload(this); }

IniWindowPlacement FrmMain::WindowPlacementNow() const
{
    IniWindowPlacement p;
    QRect r = placement_ ? placement_->normalOuter() : window()->normalGeometry();
    p.left = r.left();
    p.top = r.top();
    p.width = r.width();
    p.height = r.height();
    p.maximised = placement_ ? placement_->maximised() : WindowState() == tk::vbMaximized;
    return p;
}
