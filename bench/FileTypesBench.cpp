// Tools > File types opening on a large key store (a 4 MB store of 2,550 keys 512 levels
// deep, made here, or the file named by ZINDORA_BENCH_STORE) with every type ticked:
// from the dialog's creation until its rows are filled and checked. "Changed": the store's
// file changed since the last look, so it is read and parsed again; "Unchanged": it is
// the store the program already holds.
#include "bench/BenchMain.h"
#include "files/FileTypeRows.h"
#include "files/frmTiposArchivo.h"
#include "files/modRegistro.h"
#include "platform/RegistryStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/stat.h>

namespace {

QString g_store;

// 2,550 keys under HKEY_CLASSES_ROOT, each 512 levels deep (about 4 MB written compact):
// the store that once took 31 s to open the dialog on.
QJsonObject deepStore()
{
    QString deep = QStringLiteral("HKEY_CLASSES_ROOT");
    for (int i = 0; i < 510; ++i)
        deep += QStringLiteral("\\a");
    QJsonArray keys;
    for (int i = 0; i < 2550; ++i)
        keys.append(QJsonObject{{QStringLiteral("key"), deep + QLatin1Char('\\') + QString::number(i)}});
    return QJsonObject{{QStringLiteral("format"), QStringLiteral("zindora-registry")},
                       {QStringLiteral("version"), 1},
                       {QStringLiteral("keys"), keys}};
}

bool prepareStore(QTemporaryDir &home)
{
    const QString source = qEnvironmentVariable("ZINDORA_BENCH_STORE");
    // Nothing of the user's: the store, the desktop files and the settings are the bench's.
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", (home.path() + "/config").toUtf8());
    qputenv("XDG_DATA_HOME", (home.path() + "/data").toUtf8());
    g_store = plat::RegistryStore::defaultPath();
    QDir().mkpath(QFileInfo(g_store).absolutePath());
    // Every type ticked: the extensions' choices pointed at the program, added to the file
    // as it is (a change through the program would write it out indented, past the limit).
    QJsonObject top;
    if (source.isEmpty()) {
        top = deepStore();
    } else {
        QFile in(source);
        if (!in.open(QIODevice::ReadOnly))
            return false;
        top = QJsonDocument::fromJson(in.readAll()).object();
    }
    QJsonArray keys = top.value(QStringLiteral("keys")).toArray();
    for (const QString &e : FileTypeExtensions())
        keys.append(QJsonObject{
                {QStringLiteral("key"),
                 QStringLiteral("HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\FileExts\\.") + e},
                {QStringLiteral("values"), QJsonObject{{QStringLiteral("ProgID"), QStringLiteral("Zindora.") + e}}}});
    top.insert(QStringLiteral("keys"), keys);
    QFile out(g_store);
    if (!out.open(QIODevice::WriteOnly) || out.write(QJsonDocument(top).toJson(QJsonDocument::Compact)) < 0)
        return false;
    out.close();
    SetDesktopFollower(DesktopFollower{[](const QString &) {}, [](bool) {}, {}});
    for (const QString &e : FileTypeExtensions())
        if (!EstaAsociado(e))
            return false;
    return true;
}

// A new modification time, as a change by another program would give.
void touchStore()
{
    static long n = 0;
    const timespec times[2] = {{0, UTIME_OMIT}, {1'000'000'000L + ++n, 0}};
    ::utimensat(AT_FDCWD, QFile::encodeName(g_store).constData(), times, 0);
}

void BM_OpenFileTypes(benchmark::State &state)
{
    const bool changed = state.range(0) != 0;
    static QTemporaryDir home;
    static const bool ready = prepareStore(home);
    if (!ready) {
        state.SkipWithError("the store could not be prepared");
        return;
    }
    for (auto _ : state) {
        if (changed) {
            state.PauseTiming();
            touchStore();
            state.ResumeTiming();
        }
        FrmTiposArchivo &d = *frmTiposArchivo;
        tk::ListItemCollection &items = d.lisLista.ListItems();
        int ticked = 0;
        for (int i = 1; i <= items.Count(); ++i)
            ticked += items.Item(i)->Checked() ? 1 : 0;
        state.PauseTiming();
        if (ticked != items.Count() || ticked == 0)
            state.SkipWithError("not every type was ticked");
        tk::Unload(&d);
        state.ResumeTiming();
    }
    state.SetLabel(changed ? "store changed: read and parsed" : "store unchanged");
}
BENCHMARK(BM_OpenFileTypes)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char **argv) { return bench::RunWidgetBenchmarks(argc, argv); }
