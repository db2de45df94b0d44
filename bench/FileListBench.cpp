// Opening a folder: the scan and the fill of the main window's file list (LlenaLista: read
// the folder, fold the names, add them in one go, sort, size the column, and the list's
// repaint), for folders of 1,000, 10,000 and 100,000 files, beside `ls -f | sort -f` of the
// same folder in the same run. Goal: linear growth, within 5x of the pipeline, and no
// visible pause for 10,000 files.
#include "bench/BenchMain.h"
#include "bench/MainWindowBench.h"
#include "browse/FolderScan.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <map>
#include <memory>

namespace {

QTemporaryDir &BenchRoot()
{
    static QTemporaryDir dir;
    return dir;
}

// n files named like a camera's and a few others: one in ten in capitals, one in twenty
// not an image, so that the folding and the extension test both work.
QString Carpeta(int n)
{
    static std::map<int, QString> hechas;
    if (auto it = hechas.find(n); it != hechas.end())
        return it->second;
    const QString d = BenchRoot().path() + QStringLiteral("/f%1").arg(n);
    QDir().mkpath(d);
    for (int i = 0; i < n; ++i) {
        QString name;
        if (i % 20 == 0)
            name = QStringLiteral("notes_%1.txt").arg(i, 6, 10, QLatin1Char('0'));
        else if (i % 10 == 0)
            name = QStringLiteral("DSC%1.JPG").arg(i, 6, 10, QLatin1Char('0'));
        else
            name = QStringLiteral("img_%1 holiday.jpg").arg((i * 7919) % n, 6, 10, QLatin1Char('0'));
        const QByteArray p = QFile::encodeName(d + QLatin1Char('/') + name);
        const int fd = ::open(p.constData(), O_CREAT | O_WRONLY, 0644);
        if (fd >= 0)
            ::close(fd);
    }
    hechas[n] = d;
    return d;
}

FrmMain &BenchWindow()
{
    static bool listo = false;
    FrmMain &f = *frmMain;
    if (!listo) {
        listo = true;
        bench::ShowMainWindow(f);
        ModoArchivo = AbiertoCarpeta;
        ModoVista = VistaListaImagen;
        SoloImagenes = true;
        f.ColocaControles();
        QCoreApplication::processEvents();
    }
    return f;
}

void BM_LsSortReference(benchmark::State &state)
{
    const QString d = Carpeta(int(state.range(0)));
    for (auto _ : state) {
        QProcess p;
        p.setStandardOutputFile(QProcess::nullDevice());
        p.start(QStringLiteral("/bin/sh"),
                {QStringLiteral("-c"), QStringLiteral("ls -f \"$1\" | sort -f"), QStringLiteral("sh"), d});
        p.waitForFinished(-1);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_ScanOnly(benchmark::State &state)
{
    const QString d = Carpeta(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(FolderFiles(d, true));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_FillList(benchmark::State &state)
{
    const QString d = Carpeta(int(state.range(0)));
    FrmMain &f = BenchWindow();
    CarpetaActual = d;
    for (auto _ : state) {
        f.LlenaLista();
        QCoreApplication::processEvents();
    }
    state.counters["items"] = f.lisLista.ListItems().Count();
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

} // namespace

BENCHMARK(BM_LsSortReference)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScanOnly)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FillList)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    qputenv("LC_ALL", "C");
    // The window reads and writes its settings in a folder of its own, not the user's.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(BenchRoot().path() + QStringLiteral("/config")));
    qputenv("XDG_DATA_HOME", QFile::encodeName(BenchRoot().path() + QStringLiteral("/data")));
    return bench::RunWidgetBenchmarks(argc, argv);
}
