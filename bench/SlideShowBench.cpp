// The slide show's tick: from the play timer's tick that advances to the next 24-megapixel
// photo until that photo is on the 1920 x 1080 screen (the boxes swapped and the window
// painted), with the look-ahead that prepares the next slide while the current one shows,
// and without it (the slide read and scaled inside the tick) for comparison.
#include "bench/BenchMain.h"
#include "bench/BenchPhotos.h"
#include "shell/Globals.h"
#include "shell/frmMain.h"
#include "slideshow/frmSlideShow.h"
#include "slideshow/frmSlideShow2.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

namespace {

constexpr int kPhotoCount = 8;

FrmSlideShow2 &BenchPlayer()
{
    static FrmSlideShow2 *p = [] {
        FrmMain &f = *frmMain;
        f.Show();
        CarpetaActual = bench::PhotoFolder();
        ModoArchivo = AbiertoCarpeta;
        ModoVista = VistaListaImagen;
        f.LlenaLista();
        FrmSlideShow &d = *frmSlideShow;
        d.optModo[1].setValue(true);
        d.txtVelocidad.setText(QStringLiteral("1"));
        d.chkOpcion[1].setValue(tk::vbChecked); // Repeat: the show runs as long as the benchmark
        CarpetaElegida = d.Carpeta;
        FrmSlideShow2 *r = frmSlideShow2.get();
        r->Show();
        QCoreApplication::processEvents();
        r->tmrPlay_Timer(); // the first image
        // The benchmark ticks itself; the real timer would tick in between.
        r->tmrPlay.setEnabled(false);
        QCoreApplication::processEvents();
        return r;
    }();
    return *p;
}

void BM_TickToNextPhoto(benchmark::State &state)
{
    const bool anticipo = state.range(0) != 0;
    FrmSlideShow2 &p = BenchPlayer();
    if (p.NumImagenes < kPhotoCount)
        state.SkipWithError("the folder did not list");
    std::vector<double> ms;
    QElapsedTimer reloj;
    for (auto _ : state) {
        state.PauseTiming();
        const QString siguiente = p.ListaImagenes[size_t((p.ImagenActual + 1) % p.NumImagenes)];
        const SlideRequest pedido = p.RequestFor(siguiente);
        if (anticipo)
            p.Anticipo.Take(pedido); // ready, as the interval before the tick leaves time for
        else
            p.Anticipo.Clear();
        p.Tiempo = p.Intervalo - 0.05; // this tick reaches the interval
        state.ResumeTiming();
        reloj.start();
        p.tmrPlay_Timer();
        QCoreApplication::processEvents();
        ms.push_back(double(reloj.nsecsElapsed()) / 1e6);
    }
    if (!p.imaImagen(p.IndiceBuffer).Visible() || p.imaImagen(p.IndiceBuffer).Picture().isNull())
        state.SkipWithError("the photo was not shown");
    std::sort(ms.begin(), ms.end());
    state.counters["median_ms"] = ms.empty() ? 0 : ms[ms.size() / 2];
    state.counters["max_ms"] = ms.empty() ? 0 : ms.back();
    const QImage shown = p.imaImagen(p.IndiceBuffer).Picture();
    state.counters["shown_px"] = double(shown.width()) * shown.height();
}

// The worker's part, for one photo: read at the reduced JPEG scale that covers 1620 x 1080
// (1/2, 3000 x 2000) and resampled to that size. It must fit well inside the interval.
void BM_PrepareSlide(benchmark::State &state)
{
    FrmSlideShow2 &p = BenchPlayer();
    const SlideRequest pedido = p.RequestFor(p.ListaImagenes.front());
    for (auto _ : state) {
        const PreparedSlide s = PrepareSlide(pedido);
        if (!s.loaded)
            state.SkipWithError("the photo did not load");
        benchmark::DoNotOptimize(s.picture.constBits());
    }
}

} // namespace

BENCHMARK(BM_PrepareSlide)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);
BENCHMARK(BM_TickToNextPhoto)->Arg(1)->Arg(0)->ArgName("lookahead")->Unit(benchmark::kMillisecond)->UseRealTime()
    ->Iterations(40);

int main(int argc, char **argv)
{
    bench::WritePhotos(kPhotoCount); // before any thread of Qt's exists: the files are written by a forked child
    // A 1920 x 1080 screen at 96 DPI, as the photos are shown on a desktop.
    static QTemporaryDir dir;
    const QString config = dir.filePath(QStringLiteral("screen.json"));
    QFile f(config);
    if (f.open(QIODevice::WriteOnly))
        f.write(R"({"screens": [{"name": "bench", "x": 0, "y": 0, "width": 1920, "height": 1080,)"
                R"( "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
    f.close();
    return bench::RunWidgetBenchmarks(argc, argv, "offscreen:configfile=" + config.toLocal8Bit());
}
