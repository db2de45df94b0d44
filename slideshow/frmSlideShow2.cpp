// The player: its state, play list, timing, keys, mouse, pop-up menus, start and end.
#include "slideshow/frmSlideShow2.h"

#include "files/FileListItems.h"
#include "shell/Globals.h"
#include "shell/frmMain.h"
#include "shell/modDialogos.h"
#include "shell/modMain.h"
#include "shell/modMain_paths.h"
#include "slideshow/frmSlideShow.h"
#include "toolkit/Designer.h"
#include "toolkit/DoEvents.h"
#include "toolkit/Keys.h"

#include <limits>

// Both pictures and their backgrounds pass their clicks on to Form_MouseDown, so a click acts the
// same whichever of them it lands on.
FrmSlideShow2::FrmSlideShow2()
{
    InitializeComponent();
    Load = [this] { Form_Load(); };
    Resize = [this] { Form_Resize(); };
    Unload = [this](int &Cancel) { Form_Unload(Cancel); };
    KeyDown = [this](int &KeyCode, int Shift) { Form_KeyDown(KeyCode, Shift); };
    MouseDown = [this](int Button, int Shift, float X, float Y) { Form_MouseDown(Button, Shift, X, Y); };
    picFondo.setWiring([this](int i, tk::PictureBox &p) {
        p.MouseDown = [this, i](int Button, int Shift, float X, float Y) { picFondo_MouseDown(i, Button, Shift, X, Y); };
    });
    for (int i = 0; i <= 1; ++i)
        imaImagen(i).MouseDown = [this, i](int Button, int Shift, float X, float Y) {
            imaImagen_MouseDown(i, Button, Shift, X, Y);
        };
    tmrPlay.Timer = [this] { tmrPlay_Timer(); };
    tmrInfo.Timer = [this] { tmrInfo_Timer(); };
}

void FrmSlideShow2::InitializeComponent()
{
    setName(QStringLiteral("frmSlideShow2"));
    setBorderStyle(tk::vbBSNone);
    setKeyPreview(true);
    for (int i = 0; i <= 1; ++i) {
        tk::PictureBox &p = picFondo[i];
        p.setName(QStringLiteral("picFondo"));
        p.setBorderStyle(0);
        p.setVisible(false);
        imaImagen(i).setName(QStringLiteral("imaImagen"));
    }
    picEstado.setName(QStringLiteral("picEstado"));
    picEstado.setBorderStyle(0);
    picEstado.Move(0, 0, 4800, 300);
    picEstado.setVisible(false);
    lblEstado.setName(QStringLiteral("lblEstado"));
    lblEstado.setAutoSize(true);
    lblEstado.setBackStyle(tk::vbTransparent);
    lblEstado.Move(120, 30);
    tk::Design(picInfo, "picInfo", {0, 0, 2400, 375});
    picInfo.setVisible(false);
    lblInfo.setName(QStringLiteral("lblInfo"));
    lblInfo.setAutoSize(true);
    lblInfo.setBackStyle(tk::vbTransparent);
    lblInfo.setCaption(QStringLiteral("Press [Esc] to exit"));
    tmrPlay.setName(QStringLiteral("tmrPlay"));
    tmrPlay.setEnabled(false);
    tmrPlay.setInterval(0);
    tmrInfo.setName(QStringLiteral("tmrInfo"));
    tmrInfo.setEnabled(false);
    tmrInfo.setInterval(4000);
}

void FrmSlideShow2::Form_Load()
{
    PonFuente(*this);
    CoverMainScreen(*this);
    setBackColor(ColorFondoPantallaCompleta);
    for (int i = 0; i <= 1; ++i) {
        picFondo[i].setBackColor(ColorFondoPantallaCompleta);
        picFondo[i].setVisible(true);
        imaImagen(i).setVisible(false);
    }
    FrmSlideShow *dialogo = frmSlideShow.IsLoaded() ? frmSlideShow.get() : nullptr;
    if (dialogo && dialogo->optModo[1].Value())
        Intervalo = PlayerInterval(dialogo->txtVelocidad.Text());
    else
        Intervalo = -1;
    auto opcion = [dialogo](int i) { return dialogo && dialogo->chkOpcion[i].Value() == tk::vbChecked; };
    Aleatorio = opcion(0);
    Repetir = opcion(1);
    Ajustar = opcion(2);
    MostrarNombre = opcion(3);
    CreaLista();
    ImagenActual = 0;
    IndiceBuffer = 0;
    PrimeraVez = true;
    Procesando = false;
    tmrPlay.setInterval(100);
    tmrPlay.setEnabled(true);
}

namespace {
// The set-up dialog's list as the play list reads it.
std::vector<PlayListItem> DialogItems()
{
    std::vector<PlayListItem> items;
    if (!frmSlideShow.IsLoaded())
        return items;
    const tk::ListView &lista = frmSlideShow->lisLista;
    const tk::ListItem *sel = lista.SelectedItem();
    const tk::ListItemCollection &li = lista.ListItems();
    items.reserve(size_t(li.Count()));
    for (int i = 1; i <= li.Count(); ++i)
        items.push_back(PlayListItem{RealName(li(i)), li(i).Checked(), sel && sel->Index() == i});
    return items;
}
} // namespace

void FrmSlideShow2::CreaLista()
{
    ListaImagenes = BuildPlayList(DialogItems(), Aleatorio, Aleatorio ? Azar.Reseeded() : UniformSource());
    NumImagenes = int32_t(std::min<size_t>(ListaImagenes.size(), std::numeric_limits<int32_t>::max()));
    SiguientePasada.reset();
}

void FrmSlideShow2::tmrPlay_Timer()
{
    if (Procesando || IsUnloaded())
        return;
    Procesando = true;
    if (PrimeraVez) {
        PrimeraVez = false;
        tmrPlay.setEnabled(false);
        MuestraInfo();
        MuestraImagen();
        if (Intervalo > 0) {
            Tiempo = 0;
            tmrPlay.setInterval(100);
            tmrPlay.setEnabled(true);
        }
    } else {
        if (CountTick(Tiempo, Intervalo)) {
            Tiempo = 0;
            Avanza(false);
        }
    }
    Procesando = false;
}

// Carries out the step StepFrom chooses. The callers hold Procesando meanwhile, and after End the
// form is unloaded, so they must do no more than tidy up.
void FrmSlideShow2::Avanza(bool bAtras)
{
    const ShowStep paso = StepFrom(ImagenActual, NumImagenes, bAtras, Aleatorio, Repetir);
    switch (paso.kind) {
    case ShowStep::Nothing:
        return;
    case ShowStep::Show:
        ImagenActual = paso.index;
        MuestraImagen();
        return;
    case ShowStep::End:
        ImagenActual = ImagenActual + 1;
        Termina();
        return;
    case ShowStep::NewPass:
        if (Aleatorio) {
            // The pass PreparaSiguientes drew ahead is used when there is one, because its first
            // image has already been asked for; a new shuffle could start with another. reset() is
            // needed since a moved-from optional still counts as filled.
            if (SiguientePasada) {
                ListaImagenes = std::move(*SiguientePasada);
                NumImagenes = int32_t(std::min<size_t>(ListaImagenes.size(), std::numeric_limits<int32_t>::max()));
                SiguientePasada.reset();
            } else {
                CreaLista();
            }
        }
        ImagenActual = 0;
        MuestraImagen();
        return;
    }
}

// Hidden first and events let through, so the windows behind can repaint before the unload. From
// then on IsUnloaded() stops late ticks, keys and clicks at the top of their handlers.
void FrmSlideShow2::Termina()
{
    Hide();
    Refresh();
    tk::DoEvents();
    tk::Unload(this);
}

void FrmSlideShow2::Form_KeyDown(int &KeyCode, int Shift)
{
    if (Procesando || IsUnloaded())
        return;
    Procesando = true;
    // Keys with Shift, Ctrl or Alt held do nothing. In manual mode a plain key other than Esc
    // steps, Page Up back and the others forward; in automatic mode it calls MuestraInfo again.
    if (Shift == 0) {
        if (KeyCode == tk::vbKeyEscape) {
            Termina();
        } else if (Intervalo < 0) {
            PunteroEspera();
            Avanza(KeyCode == tk::vbKeyPageUp);
            PunteroNormal();
        } else {
            MuestraInfo();
        }
    }
    Procesando = false;
}

void FrmSlideShow2::Form_MouseDown(int Button, int Shift, float X, float Y)
{
    (void)Shift;
    (void)X;
    (void)Y;
    if (Procesando || IsUnloaded())
        return;
    if (Button == tk::vbLeftButton) {
        // A left click steps only in manual mode; an automatic show ignores it.
        if (Intervalo < 0) {
            Procesando = true;
            PunteroEspera();
            Avanza(false);
            PunteroNormal();
            Procesando = false;
        }
    } else if (Button == tk::vbRightButton) {
        // The command chosen runs before PopupMenu returns; it must not find the flag set.
        Procesando = false;
        FrmMain &principal = *frmMain;
        if (Intervalo < 0) {
            PopupMenu(principal.mnuSlideShowManual);
        } else {
            // One menu item does both jobs, so its caption is set from the timer's state each time
            // before the menu opens.
            principal.mnuSlideShowAutoPause.setCaption(tmrPlay.TimerEnabled() ? QStringLiteral("&Pause")
                                                                              : QStringLiteral("&Continue"));
            PopupMenu(principal.mnuSlideShowAuto);
        }
        Procesando = false;
    }
}

void FrmSlideShow2::picFondo_MouseDown(int Index, int Button, int Shift, float X, float Y)
{
    (void)Index;
    Form_MouseDown(Button, Shift, X, Y);
}

void FrmSlideShow2::imaImagen_MouseDown(int Index, int Button, int Shift, float X, float Y)
{
    (void)Index;
    Form_MouseDown(Button, Shift, X, Y);
}

// Reached from the main form's menu handlers while PopupMenu is still running. Takes Procesando
// for itself, like the key and mouse handlers.
void FrmSlideShow2::MenuManual(const QString &Opcion)
{
    if (Procesando || IsUnloaded())
        return;
    Procesando = true;
    if (Opcion == u"Previous" || Opcion == u"Next") {
        if (Intervalo < 0) {
            PunteroEspera();
            Avanza(Opcion == u"Previous");
            PunteroNormal();
        }
    } else if (Opcion == u"Exit") {
        Termina();
    }
    Procesando = false;
}

void FrmSlideShow2::MenuAuto(const QString &Opcion)
{
    if (Procesando || IsUnloaded())
        return;
    Procesando = true;
    // Toggles, so the same word also resumes. Tiempo is left alone: a 3 second image paused after
    // 1.2 has about 1.8 left.
    if (Opcion == u"Pause")
        tmrPlay.setEnabled(!tmrPlay.TimerEnabled());
    else if (Opcion == u"Exit")
        Termina();
    Procesando = false;
}

SlideRequest FrmSlideShow2::RequestFor(const QString &nombre) const
{
    SlideRequest r;
    r.path = UneRuta(CarpetaElegida, nombre);
    r.boxW = picFondo[0].ScaleWidth();
    r.boxH = picFondo[0].ScaleHeight();
    r.tx = TwipsPorPixelX;
    r.ty = TwipsPorPixelY;
    r.fit = Ajustar;
    return r;
}

void FrmSlideShow2::PrepareNext()
{
    if (NumImagenes <= 0 || IsUnloaded())
        return;
    LeeTwipsPorPixel();
    if (PrimeraVez) {
        Anticipo.Request(RequestFor(ListaImagenes[0]));
        return;
    }
    const ShowStep adelante = StepFrom(ImagenActual, NumImagenes, false, Aleatorio, Repetir);
    if (adelante.kind == ShowStep::Show) {
        Anticipo.Request(RequestFor(ListaImagenes[size_t(adelante.index)]));
    } else if (adelante.kind == ShowStep::NewPass) {
        if (Aleatorio) {
            // The next pass is drawn now, as its first step would draw it, so that its first
            // image is ready when the pass starts.
            if (!SiguientePasada)
                SiguientePasada = BuildPlayList(DialogItems(), true, Azar.Reseeded());
            if (!SiguientePasada->empty())
                Anticipo.Request(RequestFor(SiguientePasada->front()));
        } else {
            Anticipo.Request(RequestFor(ListaImagenes[0]));
        }
    }
    if (Intervalo < 0) {
        const ShowStep atras = StepFrom(ImagenActual, NumImagenes, true, Aleatorio, Repetir);
        if (atras.kind == ShowStep::Show && atras.index >= 0 && atras.index < NumImagenes)
            Anticipo.Request(RequestFor(ListaImagenes[size_t(atras.index)]));
    }
}
