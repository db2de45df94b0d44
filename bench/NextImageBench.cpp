// The next picture of a folder of 24-megapixel JPEGs, as the list click shows it (the picture
// loaded, fitted and painted), with the pictures decoded ahead and without.
#include "bench/BenchMain.h"
#include "bench/MainWindowBench.h"
#include "bench/BenchPhotos.h"
#include "edit/modDeshacer.h"
#include "imaging/DecodeAhead.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int kPhotoCount = 6;

FrmMain &BenchWindow()
{
    static bool listo = false;
    FrmMain &f = *frmMain;
    if (!listo) {
        listo = true;
        bench::ShowMainWindow(f, 900);
        AjustarSiempre = true;
        CarpetaActual = bench::PhotoFolder();
        ModoArchivo = AbiertoCarpeta;
        ModoVista = VistaListaImagen;
        f.LlenaLista();
        f.ColocaControles();
        QCoreApplication::processEvents();
    }
    return f;
}

// The list walked down and back up, one item a step; between two steps the user looks at
// the picture (the work in the background finishes).
void BM_NextImage(benchmark::State &state)
{
    FrmMain &f = BenchWindow();
    const qint64 budget = img::DecodeAhead::Budget();
    img::DecodeAhead::SetBudget(state.range(0) ? budget : 0);
    const int n = f.lisLista.ListItems().Count();
    if (n != kPhotoCount)
        state.SkipWithError("the folder did not list");
    int i = 1, paso = 1;
    for (auto _ : state) {
        state.PauseTiming();
        if (i + paso < 1 || i + paso > n)
            paso = -paso;
        i += paso;
        img::DecodeAhead::WaitIdle();
        SettleUndoWork();
        tk::ListItem *item = f.lisLista.ListItems().Item(i);
        f.lisLista.setSelectedItem(item);
        state.ResumeTiming();
        f.lisLista_ItemClick(*item);
        QCoreApplication::processEvents();
    }
    img::DecodeAhead::SetBudget(budget);
    state.counters["zoom"] = f.Zoom;
}

} // namespace

BENCHMARK(BM_NextImage)->Arg(1)->Arg(0)->ArgName("ahead")->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);

int main(int argc, char **argv)
{
    bench::WritePhotos(kPhotoCount);
    return bench::RunWidgetBenchmarks(argc, argv);
}
