// The neighbourhood filters and distortions on a 24-megapixel photograph-like picture, each beside
// ImageMagick's equivalent (convert) and, where it has one, vips's, on the same pixels in the same
// run. The references read the picture in their own uncompressed formats (ImageMagick's pixel
// cache, vips's .v, in /dev/shm), and each is also run without the operation (convert to null:,
// vips copy): net_ms is its time less that baseline, the operation's own cost.
#include "bench/PhotoLike.h"
#include "bench/Subprocess.h"
#include "imaging/AreaCopy.h"
#include "imaging/Engine.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 6000, kHeight = 4000;

using Args = std::vector<QByteArray>;

struct Pairing {
    std::string name;
    std::function<bool(img::Engine&)> ours;
    Args magick;                     // convert's operators, between the input and null:
    std::vector<Args> vips;          // vips commands, each ending in its output; empty: none
};

QTemporaryDir& Folder()
{
    static QTemporaryDir dir(QDir("/dev/shm").exists() ? QStringLiteral("/dev/shm/zindora-bench-XXXXXX")
                                                       : QDir::tempPath() + QStringLiteral("/zindora-bench-XXXXXX"));
    return dir;
}

QByteArray InFolder(const char* name) { return QDir(Folder().path()).filePath(name).toLocal8Bit(); }

const QImage& Photo()
{
    static const QImage photo = bench::PhotoLike(kWidth, kHeight);
    return photo;
}

// Debian's ImageMagick policy caps its memory at 256 MiB, which sends a picture this size to a
// disk cache; the references get room enough to work in memory, as we do.
bool AllowImageMagickMemory()
{
    QFile policy(QString::fromLocal8Bit(InFolder("policy.xml")));
    if (!policy.open(QIODevice::WriteOnly))
        return false;
    policy.write("<policymap>\n"
                 "  <policy domain=\"resource\" name=\"memory\" value=\"8GiB\"/>\n"
                 "  <policy domain=\"resource\" name=\"map\" value=\"8GiB\"/>\n"
                 "  <policy domain=\"resource\" name=\"area\" value=\"1GP\"/>\n"
                 "</policymap>\n");
    return qputenv("MAGICK_CONFIGURE_PATH", Folder().path().toLocal8Bit());
}

// The picture in each reference's own format, written once.
bool WriteReferenceFiles()
{
    if (!AllowImageMagickMemory())
        return false;
    const QByteArray ppm = InFolder("photo.ppm");
    if (!Photo().convertToFormat(QImage::Format_RGB888).save(QString::fromLocal8Bit(ppm), "PPM"))
        return false;
    const bool magick = bench::RunProgram({"convert", ppm, InFolder("photo.mpc")});
    const bool vips = bench::RunProgram({"vips", "copy", ppm, InFolder("photo.v")});
    QFile::remove(QString::fromLocal8Bit(ppm));
    // Masks for vips conv: Blend 50 (the centre 10/18, each neighbour 1/18) and a 31-pixel line.
    QFile blend(QString::fromLocal8Bit(InFolder("blend.mat")));
    QFile line(QString::fromLocal8Bit(InFolder("line31.mat")));
    if (!blend.open(QIODevice::WriteOnly) || !line.open(QIODevice::WriteOnly))
        return false;
    blend.write("3 3 18 0\n1 1 1\n1 10 1\n1 1 1\n");
    QByteArray ones = "31 1 31 0\n";
    for (int i = 0; i < 31; ++i)
        ones += i ? " 1" : "1";
    line.write(ones + "\n");
    return magick && vips;
}

double Seconds(std::chrono::steady_clock::duration d) { return std::chrono::duration<double>(d).count(); }

// The median of three runs of the command, in milliseconds.
double MedianRunMs(const std::vector<Args>& commands)
{
    std::vector<double> t;
    for (int i = 0; i < 3; ++i) {
        const auto start = std::chrono::steady_clock::now();
        for (const Args& a : commands)
            bench::RunProgram(a);
        t.push_back(Seconds(std::chrono::steady_clock::now() - start) * 1000);
    }
    std::sort(t.begin(), t.end());
    return t[1];
}

Args MagickCommand(const Args& ops)
{
    Args a = {"convert", InFolder("photo.mpc")};
    a.insert(a.end(), ops.begin(), ops.end());
    a.push_back("null:");
    return a;
}

double MagickBaselineMs()
{
    static const double ms = MedianRunMs({MagickCommand({})});
    return ms;
}
double VipsBaselineMs()
{
    static const double ms = MedianRunMs({{"vips", "copy", InFolder("photo.v"), InFolder("out.v")}});
    return ms;
}

void RunReference(benchmark::State& state, const std::vector<Args>& commands, double baselineMs)
{
    double total = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        for (const Args& a : commands)
            if (!bench::RunProgram(a)) {
                const std::string why = ("failed: " + a[0] + " " + a[1]).toStdString();
                state.SkipWithError(why.c_str());
                return;
            }
        total += Seconds(std::chrono::steady_clock::now() - start);
    }
    state.counters["net_ms"] = total * 1000 / static_cast<double>(state.iterations()) - baselineMs;
    state.counters["baseline_ms"] = baselineMs;
}

void RunOurs(benchmark::State& state, const std::function<bool(img::Engine&)>& op)
{
    img::Engine e;
    e.setImage(Photo(), 24, false);
    if (!op(e))  // the first call also takes the engine's own copy of the pixels
        state.SkipWithError("operation refused");
    double total = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(op(e));
        total += Seconds(std::chrono::steady_clock::now() - start);
    }
    state.counters["net_ms"] = total * 1000 / static_cast<double>(state.iterations());
}

std::vector<Pairing> Pairings()
{
    const QByteArray v = InFolder("photo.v"), out = InFolder("out.v"), small = InFolder("small.v");
    const QByteArray perspective = "0,0 900,0  5999,0 5100,0  0,3999 0,3999  5999,3999 5999,3999";
    return {
        {"Blur", [](img::Engine& e) { return e.blur(); }, {"-blur", "2x1"},
         {{"vips", "gaussblur", v, out, "1", "--min-ampl", "0.05"}}},
        {"Soften5", [](img::Engine& e) { return e.soften(5); }, {"-blur", "6x2"},
         {{"vips", "gaussblur", v, out, "2", "--min-ampl", "0.005"}}},
        {"Sharpen5", [](img::Engine& e) { return e.sharpen(5); }, {"-unsharp", "2x1+1+0"},
         {{"vips", "sharpen", v, out, "--sigma", "1"}}},
        {"Blend50", [](img::Engine& e) { return e.blend(50); },
         {"-morphology", "Convolve", "3x3: 0.0556,0.0556,0.0556 0.0556,0.5556,0.0556 0.0556,0.0556,0.0556"},
         {{"vips", "conv", v, out, InFolder("blend.mat"), "--precision", "integer"}}},
        {"Median", [](img::Engine& e) { return e.median(); }, {"-statistic", "Median", "3x3"},
         {{"vips", "rank", v, out, "3", "3", "4"}}},
        {"Dilate", [](img::Engine& e) { return e.dilate(); }, {"-morphology", "Dilate", "Square:1"},
         {{"vips", "rank", v, out, "3", "3", "8"}}},
        {"Erode", [](img::Engine& e) { return e.erode(); }, {"-morphology", "Erode", "Square:1"},
         {{"vips", "rank", v, out, "3", "3", "0"}}},
        {"Diffuse", [](img::Engine& e) { return e.diffuse(); }, {"-spread", "2"}, {}},
        {"Mosaic10", [](img::Engine& e) { return e.mosaic(10); }, {"-scale", "10%", "-scale", "1000%"},
         {{"vips", "shrink", v, small, "10", "10"}, {"vips", "zoom", small, out, "10", "10"}}},
        {"MotionBlurAcross30", [](img::Engine& e) { return e.motionBlur(10, 3, 0); }, {"-motion-blur", "30x10+180"},
         {{"vips", "conv", v, out, InFolder("line31.mat"), "--precision", "integer"}}},
        {"MotionBlurSlant30x20", [](img::Engine& e) { return e.motionBlur(10, 3, 2); },
         {"-motion-blur", "30x10+213.7"}, {}},
        {"AddNoise10x40", [](img::Engine& e) { return e.addNoise(10, 40); }, {"+noise", "Uniform"}, {}},
        {"Pinch50", [](img::Engine& e) { return e.pinch(50); }, {"-implode", "0.5"}, {}},
        {"Swirl90", [](img::Engine& e) { return e.swirl(90); }, {"-swirl", "90"}, {}},
        {"Ripple10x11", [](img::Engine& e) { return e.ripple(10, 11, 0); }, {"-wave", "40x600"}, {}},
        {"Perspective70", [](img::Engine& e) { return e.perspective(0, 70); },
         {"-virtual-pixel", "white", "-distort", "Perspective", perspective}, {}},
    };
}

// A plain copy of the picture on all cores: what a pass over 96 MB costs on this machine.
void PlainCopy(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(img::CopyOfArea(Photo(), Photo().rect()));
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (!Folder().isValid() || !WriteReferenceFiles()) {
        fprintf(stderr, "could not write the reference files (convert from imagemagick, vips from libvips-tools)\n");
        return 1;
    }
    benchmark::RegisterBenchmark("PlainCopy", PlainCopy)->Unit(benchmark::kMillisecond)->UseRealTime();
    for (const Pairing& p : Pairings()) {
        benchmark::RegisterBenchmark(("Ours/" + p.name).c_str(), [op = p.ours](benchmark::State& s) { RunOurs(s, op); })
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->MinTime(1.0);
        benchmark::RegisterBenchmark(("ImageMagick/" + p.name).c_str(),
                                     [cmd = MagickCommand(p.magick)](benchmark::State& s) {
                                         RunReference(s, {cmd}, MagickBaselineMs());
                                     })
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->Iterations(3);
        if (!p.vips.empty())
            benchmark::RegisterBenchmark(("Vips/" + p.name).c_str(),
                [cmds = p.vips](benchmark::State& s) { RunReference(s, cmds, VipsBaselineMs()); })
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime()
                ->Iterations(5);
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
