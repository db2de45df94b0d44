// JPEG decoding of a 24-megapixel photograph-like picture: full size, and reduced for a 1920 x 1080
// fit, against djpeg (libjpeg-turbo's own command-line decoder) on the same file in the same run.
#include "imaging/codecs/Codecs.h"

#include "bench/PhotoLike.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/wait.h>

// Times three ways of decoding one generated JPEG, which is written to a temporary folder on first
// use and shared by path. Two benchmarks call the image loader inside this process, while the
// third starts a djpeg process per iteration, so its time includes process start and exit. The
// file must outlive every run, so it is removed only at program exit.
extern char** environ;

namespace {

const QString& SampleFile()
{
    static QTemporaryDir dir;
    // The initializer runs once, so later calls return the same path without encoding again.
    static const QString path = [] {
        const QString p = QDir(dir.path()).filePath("photo24mp.jpg");
        img::SaveImageFile(bench::PhotoLike(6000, 4000), p, img::SaveFormat::Jpg, img::SaveOptions{});
        return p;
    }();
    return path;
}

void DecodeFull(benchmark::State& state)
{
    const QString& path = SampleFile();
    qint64 bytes = 0;
    for (auto _ : state) {
        img::LoadResult r = img::LoadImageFile(path);
        if (!r.ok())
            state.SkipWithError("decode failed");
        bytes = r.loaded.image.sizeInBytes();
        benchmark::DoNotOptimize(r);
    }
    state.counters["image_MB"] = double(bytes) / 1e6;
}

void DecodeFit1080(benchmark::State& state)
{
    const QString& path = SampleFile();
    qint64 bytes = 0;
    QSize got;
    for (auto _ : state) {
        img::LoadResult r = img::LoadImageFile(path, QSize(1920, 1080));
        if (!r.ok())
            state.SkipWithError("decode failed");
        bytes = r.loaded.image.sizeInBytes();
        got = r.loaded.image.size();
        benchmark::DoNotOptimize(r);
    }
    state.counters["image_MB"] = double(bytes) / 1e6;
    // An exact fit of 6000 x 4000 would be 1620 wide (1080 / 4000 = 0.27); this shows the width
    // the loader really gave.
    state.counters["width"] = got.width();
}

// djpeg writing its PPM to /dev/null: the decoder with nothing of ours around it.
void DjpegReference(benchmark::State& state)
{
    const QByteArray path = SampleFile().toLocal8Bit();
    for (auto _ : state) {
        char* argv[] = {const_cast<char*>("djpeg"), const_cast<char*>("-outfile"), const_cast<char*>("/dev/null"),
                        const_cast<char*>(path.constData()), nullptr};
        pid_t pid = 0;
        // Searches PATH for djpeg and returns an error number, zero meaning the child was started.
        if (posix_spawnp(&pid, "djpeg", nullptr, nullptr, argv, environ) != 0) {
            state.SkipWithError("djpeg not found (apt-get install libjpeg-turbo-progs)");
            // Without this, waitpid would run with no child started, and the zero status would
            // read as success.
            break;
        }
        int status = 0;
        waitpid(pid, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
            state.SkipWithError("djpeg failed");
    }
}

} // namespace

// Wall-clock time is needed here because djpeg's work is not in this process's CPU time.
BENCHMARK(DjpegReference)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(DecodeFull)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(DecodeFit1080)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    SampleFile();
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
