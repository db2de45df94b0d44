// Resize and Rotate of a 24-megapixel photograph-like picture, against vips (libvips-tools) and
// ImageMagick doing the same to the same picture in the same run. The references read their own
// uncompressed formats (vips .v, ImageMagick's pixel cache .mpc, in /dev/shm); vips writes .v
// there, ImageMagick writes to null:. Each is also run without the operation: net_ms is its time
// less that baseline, the operation's own cost.
#include "bench/PhotoLike.h"
#include "bench/Subprocess.h"
#include "imaging/Engine.h"
#include "imaging/codecs/Codecs.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

namespace {

constexpr int kWidth = 6000, kHeight = 4000;

struct Sample {
    QTemporaryDir dir{QDir("/dev/shm").exists() ? QStringLiteral("/dev/shm/zindora-bench-XXXXXX")
                                                : QDir::tempPath() + QStringLiteral("/zindora-bench-XXXXXX")};
    QImage photo;
    QByteArray vipsIn, vipsOut, magickIn;
    bool peersReady = false;
};

QByteArray In(const QTemporaryDir& dir, const char* name)
{
    return QDir(dir.path()).filePath(QString::fromLatin1(name)).toLocal8Bit();
}

void Prepare(Sample& t)
{
    t.photo = bench::PhotoLike(kWidth, kHeight);
    // ImageMagick's system policy caps a picture's memory at 256 MB, less than the doubled
    // picture needs; a policy of its own, found first, lifts that for these runs.
    QFile policy(QDir(t.dir.path()).filePath("policy.xml"));
    if (policy.open(QIODevice::WriteOnly)) {
        policy.write("<policymap>\n"
                     "  <policy domain=\"resource\" name=\"memory\" value=\"8GiB\"/>\n"
                     "  <policy domain=\"resource\" name=\"map\" value=\"8GiB\"/>\n"
                     "  <policy domain=\"resource\" name=\"disk\" value=\"16GiB\"/>\n"
                     "  <policy domain=\"resource\" name=\"area\" value=\"1GP\"/>\n"
                     "  <policy domain=\"resource\" name=\"width\" value=\"64KP\"/>\n"
                     "  <policy domain=\"resource\" name=\"height\" value=\"64KP\"/>\n"
                     "</policymap>\n");
        policy.close();
    }
    qputenv("MAGICK_CONFIGURE_PATH", t.dir.path().toLocal8Bit());
    const QByteArray ppm = In(t.dir, "photo.ppm");
    img::SaveImageFile(t.photo, QString::fromLocal8Bit(ppm), img::SaveFormat::Ppm, img::SaveOptions{});
    t.vipsIn = In(t.dir, "photo.v");
    t.vipsOut = In(t.dir, "out.v");
    t.magickIn = In(t.dir, "photo.mpc");
    t.peersReady = bench::RunProgram({"vips", "copy", ppm, t.vipsIn}) && bench::RunProgram({"convert", ppm, t.magickIn});
    QFile::remove(QString::fromLocal8Bit(ppm));
}

Sample& TheSample()
{
    static Sample s;
    static const bool prepared = (Prepare(s), true);
    (void)prepared;
    return s;
}

// ---- Ours: the engine's operation on the picture in memory.

template <class Op>
void Ours(benchmark::State& state, Op op)
{
    const Sample& s = TheSample();
    img::Engine e;
    QSize got;
    for (auto _ : state) {
        e.setImage(s.photo, 24, false);  // shares the pixels: the operation makes its own
        if (!op(e))
            state.SkipWithError("operation failed");
        got = e.image().size();
    }
    state.counters["out_MP"] = double(got.width()) * got.height() / 1e6;
}

void ResizeHalf(benchmark::State& state) { Ours(state, [](img::Engine& e) { return e.resize(kWidth / 2, kHeight / 2); }); }
void ResizeDouble(benchmark::State& state) { Ours(state, [](img::Engine& e) { return e.resize(kWidth * 2, kHeight * 2); }); }
void Rotate90(benchmark::State& state) { Ours(state, [](img::Engine& e) { return e.rotate(90, qRgb(255, 255, 255)); }); }
void Rotate33(benchmark::State& state) { Ours(state, [](img::Engine& e) { return e.rotate(33, qRgb(255, 255, 255)); }); }

// ---- References: one process per iteration.

enum class Tool { Vips, Magick };

std::vector<QByteArray> Command(Tool tool, const std::vector<QByteArray>& ops)
{
    const Sample& s = TheSample();
    std::vector<QByteArray> args;
    if (tool == Tool::Vips) {
        // vips <operation> in out [arguments]
        args = {"vips", ops.empty() ? QByteArray("copy") : ops.front(), s.vipsIn, s.vipsOut};
        if (!ops.empty())
            args.insert(args.end(), ops.begin() + 1, ops.end());
    } else {
        args = {"convert", s.magickIn};
        args.insert(args.end(), ops.begin(), ops.end());
        args.push_back("null:");
    }
    return args;
}

double Seconds(std::chrono::steady_clock::duration d) { return std::chrono::duration<double>(d).count(); }

// The median of three runs of the tool without an operation, in milliseconds.
double BaselineMs(Tool tool)
{
    static double ms[2] = {-1, -1};
    double& m = ms[tool == Tool::Vips ? 0 : 1];
    if (m < 0) {
        std::vector<double> t;
        for (int i = 0; i < 3; ++i) {
            const auto start = std::chrono::steady_clock::now();
            bench::RunProgram(Command(tool, {}));
            t.push_back(Seconds(std::chrono::steady_clock::now() - start) * 1000);
        }
        std::sort(t.begin(), t.end());
        m = t[1];
    }
    return m;
}

void Reference(benchmark::State& state, Tool tool, const std::vector<QByteArray>& ops)
{
    if (!TheSample().peersReady) {
        state.SkipWithError("vips or convert missing (apt-get install libvips-tools imagemagick)");
        return;
    }
    const std::vector<QByteArray> args = Command(tool, ops);
    const double baseline = BaselineMs(tool);
    double total = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        if (!bench::RunProgram(args)) {
            state.SkipWithError("the reference failed");
            return;
        }
        total += Seconds(std::chrono::steady_clock::now() - start);
    }
    state.counters["net_ms"] = total * 1000 / double(state.iterations()) - baseline;
}

void Register(const char* name, Tool tool, std::vector<QByteArray> ops)
{
    benchmark::RegisterBenchmark(name, [tool, ops](benchmark::State& st) { Reference(st, tool, ops); })
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->MinTime(1.0);
}

} // namespace

BENCHMARK(ResizeHalf)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);
BENCHMARK(ResizeDouble)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);
BENCHMARK(Rotate90)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);
BENCHMARK(Rotate33)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    Register("VipsResizeHalf", Tool::Vips, {"resize", "0.5"});
    Register("VipsResizeDouble", Tool::Vips, {"resize", "2"});
    Register("VipsRot90", Tool::Vips, {"rot", "d90"});
    Register("VipsRotate33", Tool::Vips, {"rotate", "33"});
    Register("MagickResizeHalf", Tool::Magick, {"-resize", "50%"});
    Register("MagickResizeDouble", Tool::Magick, {"-resize", "200%"});
    Register("MagickRotate90", Tool::Magick, {"-rotate", "90"});
    Register("MagickRotate33", Tool::Magick, {"-rotate", "33"});
    TheSample();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
