// One page of the thumbnails view: twelve 24-megapixel JPEGs loaded, fitted and painted by
// frmMain.PintaThumbnails, on all cores and on one thread, against vipsthumbnail (libvips-tools)
// making twelve thumbnails of the same files to the same box in the same run.
#include "bench/BenchMain.h"
#include "bench/BenchPhotos.h"
#include "bench/MainWindowBench.h"
#include "bench/PeakMemory.h"
#include "imaging/codecs/Codecs.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace {

constexpr int kPhotoCount = 12;

QString Carpeta() { return bench::PhotoFolder(); }

QStringList BenchPhotoFiles()
{
    static const QStringList rutas = bench::WritePhotos(kPhotoCount);
    return rutas;
}

// The window's resident size before its first page.
double g_rssAtStart = 0;

FrmMain &BenchWindow()
{
    static bool listo = false;
    FrmMain &f = *frmMain;
    if (!listo) {
        listo = true;
        BenchPhotoFiles();
        bench::ShowMainWindow(f, 900);
        CarpetaActual = Carpeta();
        ModoArchivo = AbiertoCarpeta;
        ModoVista = VistaListaImagen;
        f.LlenaLista();
        ModoVista = VistaThumbnails;
        PaginaActual = 1;
        IndiceActual = 0;
        QCoreApplication::processEvents();
        g_rssAtStart = bench::ResidentMB("VmRSS:");
        f.PintaThumbnails(1);
        QCoreApplication::processEvents();
    }
    return f;
}

void BM_ThumbnailPage(benchmark::State &state)
{
    FrmMain &f = BenchWindow();
    f.ThumbnailThreads = int(state.range(0));
    if (f.lisLista.ListItems().Count() != kPhotoCount)
        state.SkipWithError("the folder did not list");
    bench::ResetPeak();
    const double antes = bench::ResidentMB("VmHWM:");
    for (auto _ : state) {
        f.PintaThumbnails(1);
        QCoreApplication::processEvents();
    }
    state.counters["peak_MB"] = bench::ResidentMB("VmHWM:");
    state.counters["rss_before_MB"] = antes;
    state.counters["rss_start_MB"] = g_rssAtStart;
    state.counters["box_px"] = f.AnchoThumb;
}

// vipsthumbnail, one process for the twelve files, to the same box (it shrinks JPEGs on load too).
void BM_VipsThumbnail(benchmark::State &state)
{
    FrmMain &f = BenchWindow();
    const QByteArray tamano = QByteArray::number(f.AnchoThumb) + 'x' + QByteArray::number(f.AltoThumb);
    // Its thumbnails go to a folder of their own, outside the one the window lists.
    static QTemporaryDir salida;
    const QByteArray destino = QDir(salida.path()).filePath(QStringLiteral("%s.jpg")).toLocal8Bit();
    std::vector<QByteArray> args = {"vipsthumbnail", "--size", tamano, "-o", destino};
    for (const QString &r : BenchPhotoFiles())
        args.push_back(r.toLocal8Bit());
    std::vector<char *> argv;
    for (QByteArray &a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    double pico = 0;
    for (auto _ : state) {
        pid_t pid = 0;
        if (posix_spawnp(&pid, "vipsthumbnail", nullptr, nullptr, argv.data(), environ) != 0) {
            state.SkipWithError("vipsthumbnail not found (apt-get install libvips-tools)");
            break;
        }
        int status = 0;
        rusage uso{};
        wait4(pid, &status, 0, &uso);
        pico = std::max(pico, double(uso.ru_maxrss) / 1024.0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
            state.SkipWithError("vipsthumbnail failed");
    }
    state.counters["peak_MB"] = pico;
}

} // namespace

BENCHMARK(BM_VipsThumbnail)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);
BENCHMARK(BM_ThumbnailPage)->Arg(0)->Arg(1)->ArgName("threads")->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

int main(int argc, char **argv)
{
    BenchPhotoFiles(); // before any thread of Qt's exists: the files are written by a forked child
    return bench::RunWidgetBenchmarks(argc, argv);
}
