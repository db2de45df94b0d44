// The main toolbar: its fourteen buttons and seven separators, the faces painted for the
// toolbar control, and the commands its buttons run.
#include "shell/Globals.h"
#include "shell/ToolbarButtons.h"
#include "shell/frmMain.h"
#include "shell/frmMenuBotonView.h"
#include "shell/modMain.h"
#include "toolkit/Constants.h"
#include "toolkit/DoEvents.h"
#include "toolkit/Runtime.h"

// Connects the toolbar control to this form's painters, then fills it. The painters are set before
// Ini and before any entry is added, so none of those calls can meet an unset handler. Entries go
// in by table order, each with its own width and one common height, and AnadeFin comes last.
void FrmMain::CreaToolbar()
{
    tooMain.PintaFondo = [this](tk::PictureBox &Pic, int32_t An, int32_t Al) { tooMain_PintaFondo(Pic, An, Al); };
    tooMain.PintaBotonEvent = [this](int32_t Numero, bool Sel, bool Hundido, tk::PictureBox &Pic, int32_t x,
                                     int32_t y, int32_t An, int32_t Al, const QString &Texto) {
        tooMain_PintaBoton(Numero, Sel, Hundido, Pic, x, y, An, Al, Texto);
    };
    tooMain.PintaSeparador = [this](int32_t Numero, tk::PictureBox &Pic, int32_t x, int32_t y, int32_t An,
                                    int32_t Al, const QString &Texto) {
        tooMain_PintaSeparador(Numero, Pic, x, y, An, Al, Texto);
    };

    tooMain.Ini();
    for (const ToolbarEntry &e : kToolbarEntries)
        tooMain.AnadeBoton(e.ancho, kToolbarHeight, QString::fromLatin1(e.texto));
    tooMain.AnadeFin();
}

// Each button runs the handler of its menu command, so button and menu behave alike; a number with
// no case does nothing.
void FrmMain::tooMain_ClicBoton(int32_t Numero)
{
    // Waiting events run first, so ModoArchivo and the toolbar's position are read below as those
    // events leave them.
    tk::DoEvents();
    LeeTwipsPorPixel();
    switch (Numero) {
    case BotonAbrirCarpeta: mnuFileOpenFolder_Click(); break;
    case BotonGuardar: mnuFileSave_Click(); break;
    case BotonDeshacer: mnuEditUndo_Click(); break;
    case BotonRehacer: mnuEditRedo_Click(); break;
    // The three views can be chosen only while a folder is open, so they are enabled or greyed
    // just before the menu drops down.
    case BotonVista: {
        const bool carpeta = ModoArchivo == AbiertoCarpeta;
        frmMenuBotonView->mnuBotonViewImage.setEnabled(carpeta);
        frmMenuBotonView->mnuBotonViewListAndImage.setEnabled(carpeta);
        frmMenuBotonView->mnuBotonViewThumbnails.setEnabled(carpeta);
        PunteroNormal();
        // The menu opens at the button's left edge, just under the toolbar. xBoton is in pixels
        // and the form in twips: a button at pixel 100, with 15 twips per pixel, gives Left +
        // 1500.
        const float x = tk::SngAdd(tooMain.Left(), tk::SngMul(tooMain.xBoton(BotonVista), TwipsPorPixelX));
        const float y = tk::SngAdd(tooMain.Top(), tooMain.Height());
        PopupMenu(frmMenuBotonView->mnuBotonView, x, y);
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

// Paints the shaded face shared by background, buttons and separators, and on request a one-pixel
// raised or sunken edge. The edge goes on last because the shading covers the whole rectangle.
void FrmMain::PintaDegradado(bool bBorde, bool bPulsado, tk::PictureBox &pic, int32_t X, int32_t Y, int32_t Ancho,
                             int32_t Alto)
{
    // The face colour as RGB: drawn in the system colour and read back.
    pic.Line(static_cast<float>(X), static_cast<float>(Y), static_cast<float>(X + Ancho),
             static_cast<float>(Y + Alto - 1), tk::vbButtonFace);
    // A negative result is no usable colour, so the system face colour is then converted directly.
    int32_t base = pic.Point(static_cast<float>(X), static_cast<float>(Y));
    if (base < 0)
        base = tk::FromQColor(tk::ToQColor(tk::vbButtonFace));

    // Light at the top (weight 1.0) to darker at the bottom (0.5). A strip one pixel high
    // is drawn at the top weight: there is no step to divide by.
    float f = 1.0f;
    // Alto - 1 steps lie between the first row and the last. With Alto = 5 the step is 0.125 and
    // the rows get 1.0, 0.875, 0.75, 0.625 and 0.5.
    const double paso = Alto > 1 ? 0.5 / static_cast<double>(Alto - 1) : 0.0;
    for (int32_t r = Y; r <= Y + Alto - 1; ++r) {
        const int32_t c = AclaraColor(base, f);
        f = tk::CSng(static_cast<double>(f) - paso);
        pic.Line(static_cast<float>(X), static_cast<float>(r), static_cast<float>(X + Ancho), static_cast<float>(r),
                 c);
    }

    if (!bBorde)
        return;
    // The box is drawn whole in contorno, then its right and bottom sides are drawn over in borde,
    // so the order matters. Raised, that leaves light at the top left and shadow at the bottom
    // right; pressed, the two colours change places.
    const int32_t contorno = bPulsado ? tk::vbButtonShadow : tk::vb3DHighlight;
    const int32_t borde = bPulsado ? tk::vb3DHighlight : tk::vbButtonShadow;
    const float x0 = static_cast<float>(X), y0 = static_cast<float>(Y);
    const float x1 = static_cast<float>(X + Ancho - 1), y1 = static_cast<float>(Y + Alto - 1);
    pic.Line(x0, y0, x1, y1, contorno, tk::PictureBox::Box);
    pic.Line(x1, y0, x1, static_cast<float>(Y + Alto), borde);
    pic.Line(x0, y1, static_cast<float>(X + Ancho), y1, borde);
}

void FrmMain::tooMain_PintaFondo(tk::PictureBox &Pic, int32_t An, int32_t Al)
{
    PintaDegradado(false, false, Pic, 0, 0, An, Al);
    Pic.Refresh();
}

// Sel chooses the coloured pictures and the edge; without it the button is flat and uses the other
// picture set. Hundido shows only together with Sel.
void FrmMain::tooMain_PintaBoton(int32_t Numero, bool Sel, bool Hundido, tk::PictureBox &Pic, int32_t x, int32_t y,
                                 int32_t An, int32_t Al, const QString &)
{
    LeeTwipsPorPixel();
    PintaDegradado(Sel, Hundido, Pic, x, y, An, Al);
    // A pressed button's picture moves one pixel right and down with the sunken edge: for x = 10
    // it is drawn at 15 instead of 14.
    const int32_t d = Sel && Hundido ? 1 : 0;
    const float ix = static_cast<float>(x + 4 + d);
    const float iy = static_cast<float>(y + 4 + d);
    // The View button has picture lists of its own. For the others ButtonImage also receives
    // AjustarSiempre, so the picture may depend on that setting, and a result of 0 or less draws
    // none.
    if (Numero == BotonVista) {
        (Sel ? imaToolbarViewColor : imaToolbarViewBw).Draw(1, Pic, ix, iy, true);
    } else if (const int32_t imagen = ButtonImage(Numero, AjustarSiempre); imagen > 0) {
        (Sel ? imaToolbarColor : imaToolbarBW).Draw(imagen, Pic, ix, iy, true);
    }
    Pic.Refresh();
}

void FrmMain::tooMain_PintaSeparador(int32_t, tk::PictureBox &Pic, int32_t x, int32_t y, int32_t An, int32_t Al,
                                     const QString &)
{
    PintaDegradado(false, false, Pic, 0, 0, An, Al);
    // The groove is two pixels wide, dark then light, starting at the middle: x = 100 and An = 8
    // give 104 and 105. Its height is fixed at y + 2 to y + 22 and does not follow Al.
    const float m = static_cast<float>(x + An / 2);
    Pic.Line(m, static_cast<float>(y + 2), m, static_cast<float>(y + 22), tk::vbButtonShadow);
    Pic.Line(m + 1, static_cast<float>(y + 2), m + 1, static_cast<float>(y + 22), tk::vb3DHighlight);
    Pic.Refresh();
}
