// The player's display: the two boxes used in turn, fit and centring, the file-name strip
// and the info box.
#include "browse/CargaImagen.h"
#include "shell/Globals.h"
#include "shell/modMain.h"
#include "shell/modMain_interface.h"
#include "shell/modMain_paths.h"
#include "slideshow/frmSlideShow2.h"
#include "toolkit/DoEvents.h"
#include "toolkit/Runtime.h"

#include <algorithm>

namespace {
constexpr float kDesignMargin = 120;
} // namespace

void FrmSlideShow2::Form_Resize() { ColocaControles(); }

void FrmSlideShow2::ColocaControles()
{
    LeeTwipsPorPixel();
    const float W = ScaleWidth();
    float H = ScaleHeight();
    if (MostrarNombre)
        H -= picEstado.Height();
    H = std::max(0.0f, H);
    for (int i = 0; i <= 1; ++i) {
        picFondo[i].Move(0, 0, W, H);
        CentraImagen(i);
    }
    if (MostrarNombre) {
        picEstado.setBackColor(ColorFondoPantallaCompleta);
        lblEstado.setForeColor(CalculaColorTextoPantalla());
        picEstado.Move(0, H, W);
        picEstado.setVisible(true);
    }
    // The boxes' size is known from here on: the slides to come can be prepared for it.
    PrepareNext();
}

void FrmSlideShow2::CentraImagen(int32_t Indice)
{
    if (Indice < 0 || Indice > 1)
        return;
    img::ImagingControl &ima = imaImagen(Indice);
    const tk::PictureBox &caja = picFondo[Indice];
    ima.Move(CentredStart(caja.ScaleWidth(), ima.Width()), CentredStart(caja.ScaleHeight(), ima.Height()));
    ima.Refresh();
}

void FrmSlideShow2::MuestraImagen()
{
    LeeTwipsPorPixel();
    if (ImagenActual < 0 || ImagenActual >= NumImagenes)
        return;
    const int32_t b = IndiceBuffer == 0 ? 1 : 0;
    IndiceBuffer = b;
    img::ImagingControl &ima = imaImagen(b);
    tk::PictureBox &caja = picFondo[b];
    ima.setVisible(false);
    const QString &nombre = ListaImagenes[size_t(ImagenActual)];
    const QString ruta = UneRuta(CarpetaElegida, nombre);

    bool cargado = false;
    bool drawnAtShownSize = false;
    if (CanPrepareAhead(ruta)) {
        // The look-ahead has read the file already, as CargaImagen would read it, and brought
        // it to the size it shows at.
        const PreparedSlide s = Anticipo.Take(RequestFor(nombre));
        cargado = s.loaded;
        drawnAtShownSize = s.atShownSize;
        ima.setPicture(s.picture);
        ima.setTag(TagTamano(s.w0, s.h0));
    } else {
        cargado = CargaImagen(ima, ruta);
    }
    if (cargado) {
        const float w0 = SacaAnchoImagen(ima);
        const float h0 = SacaAltoImagen(ima);
        const float z = SlideZoom(w0, h0, caja.ScaleWidth(), caja.ScaleHeight(), Ajustar);
        // A picture already resampled to the shown size is drawn one to one.
        ima.ZoomFactor(drawnAtShownSize ? 1.0f : z);
        ima.setWidth(tk::SngMul(w0, z));
        ima.setHeight(tk::SngMul(h0, z));
        ima.Refresh();
        RedibujaMetarchivo(ima, ruta);
        CentraImagen(b);
        ima.setVisible(true);
    }
    if (MostrarNombre)
        lblEstado.setCaption(tk::LiteralCaption(SacaNombre(ruta)));
    caja.setVisible(true);
    picFondo[1 - b].setVisible(false);
    PrepareNext();
}

void FrmSlideShow2::MuestraInfo()
{
    picInfo.setBackColor(tk::RGB(51, 51, 51));
    lblInfo.setForeColor(tk::RGB(255, 255, 255));
    const float top = picFondo[IndiceBuffer].ScaleHeight() - picInfo.Height() - kDesignMargin;
    lblInfo.Move(kDesignMargin, (picInfo.ScaleHeight() - lblInfo.Height()) / 2);
    picInfo.Move(kDesignMargin, top, lblInfo.Left() + lblInfo.Width() + kDesignMargin);
    picInfo.ZOrder(tk::vbBringToFront);
    picInfo.setVisible(true);
    tmrInfo.setEnabled(false);
    tmrInfo.setEnabled(true);
}

void FrmSlideShow2::tmrInfo_Timer()
{
    picInfo.setVisible(false);
    picInfo.Refresh();
    tk::DoEvents();
    tmrInfo.setEnabled(false);
}

void FrmSlideShow2::Form_Unload(int &Cancel)
{
    (void)Cancel;
    // The window stays in memory until the handler that ended the show has returned; no
    // timer may tick into it meanwhile.
    tmrPlay.setEnabled(false);
    tmrInfo.setEnabled(false);
    for (int i = 0; i <= 1; ++i)
        picFondo[i].setVisible(false);
    Anticipo.Clear();
    tk::DoEvents();
}
