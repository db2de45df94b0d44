#include "browse/ThumbnailLoader.h"

#include "imaging/Engine.h"
#include "imaging/codecs/Codecs.h"
#include "shell/modMain_paths.h"
#include "toolkit/Runtime.h"

#include <QFileInfo>

#include <algorithm>
#include <optional>

namespace {

// Memory a decode is expected to hold: the file read in, and the decoded picture at the
// scale it will be decoded at.
int64_t Estimacion(const QString &ruta, std::optional<QSize> tamano, QSize encaje)
{
    const int64_t archivo = QFileInfo(ruta).size();
    if (!tamano)
        return archivo + archivo * 8 + (int64_t(4) << 20);
    int64_t pixeles = int64_t(tamano->width()) * tamano->height();
    // JPEG decodes at a reduced scale.
    if (img::SaveFormatForExtension(SacaExtension(ruta)) == img::SaveFormat::Jpg && encaje.isValid()) {
        for (int d : {8, 4, 2}) {
            if (tamano->width() / d >= encaje.width() && tamano->height() / d >= encaje.height()) {
                pixeles /= int64_t(d) * d;
                break;
            }
        }
    }
    return archivo + pixeles * 4;
}

constexpr int64_t kPixelesPreescala = 1'000'000;

} // namespace

bool CargaEnInterfaz(const QString &ruta)
{
    return img::LoadsThroughPictureBox(SacaExtension(ruta));
}

void AjustaCargado(ThumbCargado &t, const QImage &imagen, int bitsPorPixel, bool alfa, float bw, float bh, float tx,
                   float ty)
{
    t.cargado = true;
    t.ajuste = AjustaThumb(t.W0, t.H0, bw, bh, tx, ty);
    if (t.W0 <= 0 || t.H0 <= 0 || t.ajuste.w <= 0 || t.ajuste.h <= 0)
        return; // nothing shows in the box
    img::Engine motor;
    motor.setImage(imagen, bitsPorPixel, alfa);
    if (t.ajuste.remuestrear) {
        // A refused resize leaves the picture as loaded; the drawing then scales it.
        motor.resize(t.ajuste.w, t.ajuste.h);
        t.imagen = motor.image();
        return;
    }
    // Not resampled: the drawing scales it into the fitted rectangle. A large one is scaled
    // here already so that the page does not hold it.
    if (int64_t(motor.width()) * motor.height() > kPixelesPreescala)
        t.imagen = motor.image().scaled(t.ajuste.w, t.ajuste.h, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    else
        t.imagen = motor.image();
}

namespace {
ThumbCargado CargaThumbDeTamano(const PedidoThumb &p, const std::optional<QSize> &tamano)
{
    ThumbCargado t;
    QSize encaje;
    if (tamano) {
        // A picture over the loader's pixel limit fails as the loader would fail it.
        if (int64_t(tamano->width()) * tamano->height() > img::kMaxPixels || tamano->isEmpty())
            return t;
        t.W0 = tk::CLng(double(tamano->width()) * p.tx);
        t.H0 = tk::CLng(double(tamano->height()) * p.ty);
        const AjusteThumb a = AjustaThumb(t.W0, t.H0, p.bw, p.bh, p.tx, p.ty);
        if (a.w > 0 && a.h > 0)
            encaje = QSize(a.w, a.h);
    }
    img::LoadResult r = img::LoadImageFile(p.ruta, encaje);
    if (!r.ok() || r.loaded.image.isNull())
        return t;
    if (!tamano) {
        t.W0 = tk::CLng(double(r.loaded.image.width()) * p.tx);
        t.H0 = tk::CLng(double(r.loaded.image.height()) * p.ty);
    }
    AjustaCargado(t, r.loaded.image, r.loaded.bitsPerPixel, r.loaded.hasAlpha, p.bw, p.bh, p.tx, p.ty);
    return t;
}
} // namespace

ThumbCargado CargaThumb(const PedidoThumb &p) { return CargaThumbDeTamano(p, img::ReadImageSize(p.ruta)); }

struct CargaPaginaThumbs::Estado {
    std::vector<PedidoThumb> pedidos;
    std::vector<ThumbCargado> hechos;
    std::vector<char> listo;
    size_t siguiente = 0;
    int64_t enUso = 0;
    int enVuelo = 0;
    std::mutex m;
    std::condition_variable cambio;
};

CargaPaginaThumbs::CargaPaginaThumbs(std::vector<PedidoThumb> pedidos, int hilos) : estado_(std::make_shared<Estado>())
{
    Estado &e = *estado_;
    e.pedidos = std::move(pedidos);
    e.hechos.resize(e.pedidos.size());
    e.listo.assign(e.pedidos.size(), 0);
    size_t trabajo = 0;
    for (size_t k = 0; k < e.pedidos.size(); ++k) {
        if (CargaEnInterfaz(e.pedidos[k].ruta) || e.pedidos[k].ruta.isEmpty())
            e.listo[k] = 1;
        else
            ++trabajo;
    }
    if (hilos <= 0)
        hilos = int(std::max(1u, std::thread::hardware_concurrency()));
    const size_t n = std::min(size_t(hilos), trabajo);
    for (size_t i = 0; i < n; ++i) {
        try {
            hilos_.emplace_back([this] { Trabaja(); });
        } catch (...) {
            break; // the threads already started (or Espera itself) do the rest
        }
    }
}

CargaPaginaThumbs::~CargaPaginaThumbs()
{
    {
        std::lock_guard<std::mutex> l(estado_->m);
        estado_->siguiente = estado_->pedidos.size();
    }
    for (std::thread &h : hilos_)
        h.join();
}

void CargaPaginaThumbs::Trabaja()
{
    Estado &e = *estado_;
    std::unique_lock<std::mutex> l(e.m);
    for (;;) {
        while (e.siguiente < e.pedidos.size() && e.listo[e.siguiente])
            ++e.siguiente;
        if (e.siguiente >= e.pedidos.size())
            return;
        const size_t k = e.siguiente++;
        const PedidoThumb pedido = e.pedidos[k];
        l.unlock();
        const std::optional<QSize> tamano = img::ReadImageSize(pedido.ruta);
        QSize encaje;
        if (tamano && tamano->width() > 0 && tamano->height() > 0) {
            const AjusteThumb a = AjustaThumb(tk::CLng(double(tamano->width()) * pedido.tx),
                                              tk::CLng(double(tamano->height()) * pedido.ty), pedido.bw, pedido.bh,
                                              pedido.tx, pedido.ty);
            encaje = QSize(a.w, a.h);
        }
        const int64_t parte = std::min(Estimacion(pedido.ruta, tamano, encaje), kPresupuesto);
        l.lock();
        e.cambio.wait(l, [&] { return e.enVuelo == 0 || e.enUso + parte <= kPresupuesto; });
        e.enUso += parte;
        ++e.enVuelo;
        l.unlock();
        ThumbCargado t = CargaThumbDeTamano(pedido, tamano);
        l.lock();
        e.enUso -= parte;
        --e.enVuelo;
        e.hechos[k] = std::move(t);
        e.listo[k] = 1;
        e.cambio.notify_all();
    }
}

ThumbCargado CargaPaginaThumbs::Espera(size_t k)
{
    Estado &e = *estado_;
    if (k >= e.pedidos.size())
        return ThumbCargado();
    std::unique_lock<std::mutex> l(e.m);
    if (hilos_.empty() && !e.listo[k]) {
        // No worker could start: the file is loaded here.
        e.listo[k] = 1;
        l.unlock();
        return CargaThumb(e.pedidos[k]);
    }
    e.cambio.wait(l, [&] { return e.listo[k] != 0; });
    return std::move(e.hechos[k]);
}
