#pragma once
// The files of one thumbnails page, decoded on worker threads while the interface thread
// waits for them in cell order. Each file is read as the image loader reads it (same codecs,
// same pixel limit), its size taken from its header for the caption, JPEGs decoded at the
// reduced scale that still covers the fitted size, and the picture resampled to the fitted
// size there. Files the loader reads through a picture box (cur, emf, gif, ico, rle, wmf)
// are left to the interface thread.
#include "browse/ThumbnailMath.h"

#include <QImage>
#include <QString>

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

struct PedidoThumb {
    QString ruta;
    float bw = 0; // the box, twips
    float bh = 0;
    float tx = 15; // twips per pixel
    float ty = 15;
};

struct ThumbCargado {
    bool cargado = false;
    int32_t W0 = 0; // the picture at 100 %, twips (as ImageWidth and ImageHeight read)
    int32_t H0 = 0;
    AjusteThumb ajuste;
    QImage imagen;  // what the cell draws: resampled to ajuste's size when it says so
};

// True for the files only the interface thread may load (they go through a picture box).
bool CargaEnInterfaz(const QString &ruta);

// One file's work, on any thread.
ThumbCargado CargaThumb(const PedidoThumb &pedido);

// The picture as the cell draws it once the file is loaded at its full size (the
// interface-thread path, and files whose header could not be read).
void AjustaCargado(ThumbCargado &t, const QImage &imagen, int bitsPorPixel, bool alfa, float bw, float bh, float tx,
                   float ty);

// Workers for a page; 0 threads means one per core, up to one per file.
class CargaPaginaThumbs {
public:
    CargaPaginaThumbs(std::vector<PedidoThumb> pedidos, int hilos = 0);
    ~CargaPaginaThumbs();
    CargaPaginaThumbs(const CargaPaginaThumbs &) = delete;
    CargaPaginaThumbs &operator=(const CargaPaginaThumbs &) = delete;

    // Blocks until file k is done (files the interface thread loads come back not loaded,
    // at once).
    ThumbCargado Espera(size_t k);

    // Bytes the decodes in flight may hold together; a file estimated above it runs alone.
    static constexpr int64_t kPresupuesto = int64_t(128) << 20;

private:
    struct Estado;
    void Trabaja();
    std::shared_ptr<Estado> estado_;
    std::vector<std::thread> hilos_;
};
