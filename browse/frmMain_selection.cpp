// The selection rectangle of the image pane: the drag that draws it in the view space,
// its image-space copy, its rescale after a zoom change, and the auto-scroll while the
// drag goes past the pane's edge. The arithmetic is in browse/SelectionMath and
// browse/PaneScrollBars.
#include "browse/CargaImagen.h"
#include "browse/PaneScrollBars.h"
#include "browse/SelectionMath.h"
#include "shell/Globals.h"
#include "shell/frmMain.h"
#include "shell/modMain.h"

#include <QCursor>
#include <QGuiApplication>
#include <QWidget>

#include <algorithm>

namespace {

// The outline is drawn in black over light pictures and in white over dark ones, judged
// from a few pixels along the rectangle's edges.
int32_t OutlineColour(const QImage &pic, const TipoSeleccion &s, float tx, float ty)
{
    // The form !(tx > 0) also catches NaN, so the divisions below get a positive factor.
    if (pic.isNull() || !(tx > 0) || !(ty > 0))
        return tk::vbBlack;
    // Dividing twips by twips per pixel gives picture pixels, and the clamps keep pixel() inside
    // the picture. At 15 twips per pixel, SelX 150 and SelAncho 300 give l = 10 and r = 450 / 15 -
    // 1 = 29, the last column covered. Using l as the lower bound for r keeps an empty selection
    // from turning inside out.
    const int l = std::clamp(static_cast<int>(s.SelX / tx), 0, pic.width() - 1);
    const int t = std::clamp(static_cast<int>(s.SelY / ty), 0, pic.height() - 1);
    const int r = std::clamp(static_cast<int>((s.SelX + s.SelAncho) / tx) - 1, l, pic.width() - 1);
    const int b = std::clamp(static_cast<int>((s.SelY + s.SelAlto) / ty) - 1, t, pic.height() - 1);
    constexpr int kOutlineSamples = 8;
    long suma = 0;
    int n = 0;
    for (int i = 0; i <= kOutlineSamples; ++i) {
        // Nine steps reach both ends: from 10 to 29, x runs 10, 12, 14 and so on to 29.
        const int x = l + (r - l) * i / kOutlineSamples;
        const int y = t + (b - t) * i / kOutlineSamples;
        for (const QPoint p : {QPoint(x, t), QPoint(x, b), QPoint(l, y), QPoint(r, y)}) {
            const QRgb c = pic.pixel(p);
            // The weights add up to 1000, so the brightness stays within 0 to 255; pure red gives
            // 76.
            suma += (qRed(c) * 299 + qGreen(c) * 587 + qBlue(c) * 114) / 1000;
            ++n;
        }
    }
    return n > 0 && suma / n < 128 ? tk::vbWhite : tk::vbBlack;
}

} // namespace

void FrmMain::imaImagen_MouseDown(int Button, int Shift, float X, float Y)
{
    (void)Shift;
    if (Button != tk::vbLeftButton)
        return;
    LeeTwipsPorPixel();
    SelXInicio = X;
    SelYInicio = Y;
    // Must come before the flag is set, because QuitaSeleccion clears Seleccionando and would end
    // the drag at once. A press without a move therefore just removes the old selection.
    QuitaSeleccion();
    Seleccionando = true;
}

void FrmMain::imaImagen_MouseMove(int Button, int Shift, float X, float Y)
{
    (void)Shift;
    // Equality, not a bit test: a move with left and right held together is ignored.
    if (Button != tk::vbLeftButton || !Seleccionando)
        return;
    LeeTwipsPorPixel();
    const SelRect r = SpanSelection(SelXInicio, SelYInicio, X, Y, imaImagen.Width(),
                                    imaImagen.Height(), TwipsPorPixelX, TwipsPorPixelY);
    SelXVista = r.x;
    SelYVista = r.y;
    SelAnchoVista = r.w;
    SelAltoVista = r.h;
    // These steps depend on their order: the snapshot and the image copy both read the view
    // rectangle just stored, and MuestraSeleccion needs HaySeleccion set and SeleccionImagen up to
    // date.
    RecuerdaSeleccion();
    CalculaSeleccion();
    HaySeleccion = true;
    MuestraSeleccion();
    imaImagen.setMousePointer(tk::vbCrosshair);
    PintaEstado(QString());
}

void FrmMain::imaImagen_MouseUp(int Button, int Shift, float X, float Y)
{
    (void)Button;
    (void)Shift;
    (void)X;
    (void)Y;
    // HaySeleccion is left alone, so the finished rectangle stays on show.
    Seleccionando = false;
    imaImagen.setMousePointer(tk::vbDefault);
    PintaEstado(QString());
}

void FrmMain::CalculaSeleccion()
{
    LeeTwipsPorPixel();
    const SelRect s = ViewToImage({SelXVista, SelYVista, SelAnchoVista, SelAltoVista}, Zoom,
                                  SacaAnchoImagen(imaImagen), SacaAltoImagen(imaImagen),
                                  TwipsPorPixelX, TwipsPorPixelY);
    SeleccionImagen.SelX = s.x;
    SeleccionImagen.SelY = s.y;
    SeleccionImagen.SelAncho = s.w;
    SeleccionImagen.SelAlto = s.h;
}

// Keeps the view rectangle together with the zoom it was drawn at, the pair ReescalaSeleccion
// starts from.
void FrmMain::RecuerdaSeleccion()
{
    SelXAnt = SelXVista;
    SelYAnt = SelYVista;
    SelAnchoAnt = SelAnchoVista;
    SelAltoAnt = SelAltoVista;
    ZoomAnt = Zoom;
}

void FrmMain::ReescalaSeleccion()
{
    LeeTwipsPorPixel();
    // The snapshot and SeleccionImagen are not written here, so a further zoom change still finds
    // the rectangle as drawn.
    const SelRect r = RescaleView({SelXAnt, SelYAnt, SelAnchoAnt, SelAltoAnt},
                                  {SelXVista, SelYVista, SelAnchoVista, SelAltoVista}, ZoomAnt, Zoom,
                                  imaImagen.Width(), imaImagen.Height(), TwipsPorPixelX,
                                  TwipsPorPixelY);
    SelXVista = r.x;
    SelYVista = r.y;
    SelAnchoVista = r.w;
    SelAltoVista = r.h;
}

void FrmMain::MuestraSeleccion()
{
    LeeTwipsPorPixel();
    if (!HaySeleccion) {
        shaSel.setVisible(false);
        return;
    }
    shaSel.Move(SelXVista, SelYVista, SelAnchoVista, SelAltoVista);
    shaSel.setShape(tk::vbShapeRectangle);
    shaSel.setBorderStyle(tk::vbBSDash);
    shaSel.setBorderWidth(1);
    shaSel.setFillStyle(tk::vbFSTransparent);
    // Sampling uses the image-space copy, not the view rectangle moved above.
    shaSel.setBorderColor(OutlineColour(imaImagen.Picture(), SeleccionImagen, TwipsPorPixelX,
                                        TwipsPorPixelY));
    shaSel.setVisible(true);
}

void FrmMain::QuitaSeleccion()
{
    Seleccionando = false;
    // The stored coordinates keep their old values, so HaySeleccion must be tested before they are
    // used.
    HaySeleccion = false;
    MuestraSeleccion();
    PonArea();
    imaImagen.setMousePointer(tk::vbDefault);
    PintaEstado(QString());
}

void FrmMain::tmrSel_Timer()
{
    if (!Seleccionando || !HaySeleccion || !(hscImagen.Visible() || vscImagen.Visible()))
        return;
    LeeTwipsPorPixel();
    // The global position is mapped to the pane, so it may fall outside it: 4 pixels left of the
    // edge at 15 twips per pixel gives cx = -60.
    const QPoint p = picFondo.widget() ? picFondo.widget()->mapFromGlobal(QCursor::pos()) : QPoint();
    AutoScrollSelection(TwipsPorPixelX * static_cast<float>(p.x()),
                          TwipsPorPixelY * static_cast<float>(p.y()));
}

void FrmMain::AutoScrollSelection(float cx, float cy)
{
    if (!Seleccionando || !HaySeleccion)
        return;
    bool movido = false;
    auto eje = [&movido](tk::ScrollBar &bar, float puntero, float largo, float inicio, float tamano,
                         float t) {
        if (!bar.Visible())
            return;
        const int32_t n = AutoScrollValue(puntero, bar.Value(), bar.Min(), bar.Max(), largo, inicio,
                                          tamano, t);
        // A negative or unchanged value counts as no scroll; if neither axis moves, the selection
        // is not extended.
        if (n >= 0 && n != bar.Value()) {
            bar.setValue(n);
            movido = true;
        }
    };
    eje(hscImagen, cx, hscImagen.Width(), SelXVista, SelAnchoVista, TwipsPorPixelX);
    eje(vscImagen, cy, vscImagen.Height(), SelYVista, SelAltoVista, TwipsPorPixelY);
    if (!movido)
        return;
    // The image moved under a pointer that stands still, and no mouse move reports it:
    // the selection's edge follows the pointer as if it had moved, so the next tick
    // scrolls on.
    int botones = 0;
    const Qt::MouseButtons b = QGuiApplication::mouseButtons();
    if (b & Qt::LeftButton)
        botones |= tk::vbLeftButton;
    if (b & Qt::RightButton)
        botones |= tk::vbRightButton;
    if (b & Qt::MiddleButton)
        botones |= tk::vbMiddleButton;
    if (botones == 0)
        botones = tk::vbLeftButton; // a drag under way holds the left button
    // Pane coordinates become image coordinates by subtracting the image's offset after the
    // scroll: cx = -60 with Left = -300 gives X = 240.
    imaImagen_MouseMove(botones, 0, cx - imaImagen.Left(), cy - imaImagen.Top());
}
