/*
 * Shows the main window's picture, or the selected part of it, on a borderless window over the
 * whole screen. Form_Load takes the copy and crops it if needed; ColocaImagen, run at each resize,
 * then fits it, plans the scroll bars and centres it, and the bars' handlers afterwards move only
 * the image. A key or a click ends in CloseScreen, but only once Timer1 has set PuedeCerrar.
 */
#include "browse/frmFull.h"

#include "browse/CargaImagen.h"
#include "browse/PaneBarControls.h"
#include "browse/PaneScrollBars.h"
#include "browse/SelectionMath.h"
#include "browse/ZoomMath.h"
#include "shell/Globals.h"
#include "shell/frmMain.h"
#include "shell/modDialogos.h"
#include "shell/modMain.h"
#include "shell/modMain_paths.h"
#include "toolkit/Designer.h"
#include "toolkit/DoEvents.h"

#include <QWidget>

#include <limits>

namespace {
constexpr float kBarThickness = 255;

// Crop takes 16-bit arguments: 32767 passes, while 32768 would change its value in the cast and
// crop the wrong area.
bool FitsInInteger(int32_t v)
{
    return v >= std::numeric_limits<int16_t>::min() && v <= std::numeric_limits<int16_t>::max();
}
} // namespace

FrmFull::FrmFull()
{
    InitializeComponent();
    Load = [this] { Form_Load(); };
    Resize = [this] { Form_Resize(); };
    KeyDown = [this](int &KeyCode, int Shift) { Form_KeyDown(KeyCode, Shift); };
    Unload = [this](int &Cancel) { Form_Unload(Cancel); };
    hscFull.Change = [this] { hscFull_Change(); };
    vscFull.Change = [this] { vscFull_Change(); };
    picFondo.Click = [this] { picFondo_Click(); };
    imaImagen.Click = [this] { imaImagen_Click(); };
    Timer1.Timer = [this] { Timer1_Timer(); };
}

void FrmFull::InitializeComponent()
{
    setName(QStringLiteral("frmFull"));
    setBorderStyle(tk::vbBSNone);
    setKeyPreview(true);
    setBackColor(tk::vbBlack);

    picFondo.setName(QStringLiteral("picFondo"));
    picFondo.setBorderStyle(0);
    picFondo.setBackColor(tk::vbBlack);
    imaImagen.setName(QStringLiteral("imaImagen"));
    imaImagen.setVisible(false);
    tk::Design(hscFull, "hscFull", {0, 0, 4800, kBarThickness});
    hscFull.setVisible(false);
    tk::Design(vscFull, "vscFull", {0, 0, kBarThickness, 3600});
    vscFull.setVisible(false);
    picCuadro.setName(QStringLiteral("picCuadro"));
    picCuadro.setBorderStyle(0);
    picCuadro.Move(0, 0, kBarThickness, kBarThickness);
    picCuadro.setVisible(false);

    Timer1.setName(QStringLiteral("Timer1"));
    Timer1.setEnabled(false);
    Timer1.setInterval(500);

    // Maximised alone would leave the desktop's panels showing on Linux.
    if (QWidget *w = window())
        w->setWindowState(Qt::WindowFullScreen);
}

void FrmFull::Form_Load()
{
    CoverMainScreen(*this);
    // Reset at each load, together with the timer, so that a window loaded again waits its half
    // second too.
    PuedeCerrar = false;
    Timer1.setEnabled(true);
    picFondo.setBackColor(ColorFondoPantallaCompleta);
    setBackColor(ColorFondoPantallaCompleta);

    img::ImagingControl &origen = frmMain->imaImagen;
    imaImagen.setPicture(origen.Picture());
    imaImagen.setTag(origen.Tag());
    imaImagen.setWidth(SacaAnchoImagen(origen));
    imaImagen.setHeight(SacaAltoImagen(origen));

    // A one-time request for the whole image: it is cleared as it is read, or the next opening
    // would ignore the selection as well.
    if (PantallaCompletaPorDobleClic) {
        PantallaCompletaPorDobleClic = false;
        return;
    }
    if (ModoVista == VistaThumbnails || !HaySeleccion || EsMetarchivoActual())
        return;
    LeeTwipsPorPixel();
    const SelRect sel{SeleccionImagen.SelX, SeleccionImagen.SelY, SeleccionImagen.SelAncho,
                      SeleccionImagen.SelAlto};
    PixelRect p;
    // A rectangle the crop cannot take leaves the whole image shown.
    if (SelectionPixels(sel, TwipsPorPixelX, TwipsPorPixelY, p) && FitsInInteger(p.left) &&
        FitsInInteger(p.top) && FitsInInteger(p.width) && FitsInInteger(p.height))
        imaImagen.Crop(static_cast<int16_t>(p.left), static_cast<int16_t>(p.top),
                       static_cast<int16_t>(p.width), static_cast<int16_t>(p.height));
    imaImagen.Refresh();
    // The tag copied from the main window described the uncropped picture, so it is written again
    // after the crop.
    WriteSizeTag(imaImagen);
}

void FrmFull::Form_Resize() { ColocaImagen(); }

// The smaller of the two ratios wins: a pane of 28800 x 16200 twips and an image of 36000 x 18000
// give 80 and 90 percent, so 80. Small images are enlarged, up to 1000 percent. The lower limit of
// 10 means a huge image can still exceed the screen, which is when bars are needed.
int32_t FrmFull::CalculaZoomAjuste()
{
    return FitPercentage(picFondo.ScaleWidth(), picFondo.ScaleHeight(), SacaAnchoImagen(imaImagen),
                         SacaAltoImagen(imaImagen));
}

// The order matters: the pane gets its size first because the fit reads it, the image is sized
// before the bars are planned from it, and centring comes last because visible bars take room.
void FrmFull::ColocaImagen()
{
    LeeTwipsPorPixel();
    picFondo.Move(0, 0, ScaleWidth(), ScaleHeight());
    picFondo.Refresh();
    SizeImageToZoom(imaImagen, CalculaZoomAjuste(), SacaArchivoActual());
    ColocaBarras();
    picFondo.setVisible(true);
    picFondo.Refresh();

    const float libreAncho = picFondo.ScaleWidth() - (vscFull.Visible() ? vscFull.Width() : 0.0f);
    const float libreAlto = picFondo.ScaleHeight() - (hscFull.Visible() ? hscFull.Height() : 0.0f);
    // Centres the image in the free room, or pins it to the edge when it is larger: with 28800
    // twips free, a width of 20000 gives 4400, while 30000 would give -600 and is held at 0.
    const float x = std::max(0.0f, (libreAncho - imaImagen.Width()) / 2);
    const float y = std::max(0.0f, (libreAlto - imaImagen.Height()) / 2);
    imaImagen.Move(x, y);
    imaImagen.Refresh();
    imaImagen.setVisible(true);
    imaImagen.Refresh();
}

void FrmFull::ColocaBarras()
{
    const PaneBars plan = PlanFullScreenBars(PaneBarsInputOf(picFondo, imaImagen, vscFull, hscFull));

    auto coloca = [](tk::ScrollBar &bar, const BarPlan &p, bool horizontal) {
        if (PrepareScrollBar(bar, p, horizontal, 100))
            bar.setVisible(true);
    };
    // All three are hidden explicitly, since an earlier layout may have left them showing.
    if (!plan.anyBar) {
        hscFull.setVisible(false);
        vscFull.setVisible(false);
        picCuadro.setVisible(false);
    } else {
        coloca(hscFull, plan.h, true);
        coloca(vscFull, plan.v, false);
        PlaceCornerBox(picCuadro, plan);
    }
    hscFull.Refresh();
    vscFull.Refresh();
    picCuadro.Refresh();
}

void FrmFull::hscFull_Change()
{
    LeeTwipsPorPixel();
    imaImagen.setLeft(ScrollOffset(hscFull.Value(), TwipsPorPixelX));
}

void FrmFull::vscFull_Change()
{
    LeeTwipsPorPixel();
    imaImagen.setTop(ScrollOffset(vscFull.Value(), TwipsPorPixelY));
}

void FrmFull::Timer1_Timer()
{
    // Makes the timer fire once per load.
    Timer1.setEnabled(false);
    PuedeCerrar = true;
}

void FrmFull::Form_KeyDown(int &KeyCode, int Shift)
{
    (void)KeyCode;
    if (Shift != 0)
        return;
    if (PuedeCerrar)
        CloseScreen();
}

void FrmFull::picFondo_Click()
{
    if (PuedeCerrar)
        CloseScreen();
}

// The image covers part of the pane and receives its own clicks, so they are passed on to the same
// test.
void FrmFull::imaImagen_Click() { picFondo_Click(); }

void FrmFull::CloseScreen()
{
    // The window disappears and pending events are handled before the unload begins, so the screen
    // behind can repaint first.
    Hide();
    Refresh();
    tk::DoEvents();
    tk::Unload(this);
}

void FrmFull::Form_Unload(int &Cancel)
{
    (void)Cancel;
    imaImagen.setVisible(false);
    imaImagen.Refresh();
    tk::DoEvents();
}
