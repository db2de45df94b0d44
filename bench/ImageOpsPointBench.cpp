// The point and colour operations of the imaging engine on a 24-megapixel photograph-like
// picture, each against a plain copy of the same picture in the same run. The operations
// work in place on all cores and return when done; the times are wall-clock.
#include "bench/PhotoLike.h"
#include "imaging/Engine.h"

#include <QImage>

#include <benchmark/benchmark.h>

#include <functional>

namespace {

const QImage &Photo()
{
    static const QImage photo = bench::PhotoLike(6000, 4000);
    return photo;
}

void MegabytesCounter(benchmark::State &state)
{
    state.counters["image_MB"] = static_cast<double>(Photo().sizeInBytes()) / (1024.0 * 1024.0);
}

// The reference: what a plain copy of the picture costs (a new picture, every byte copied).
void Copy(benchmark::State &state)
{
    for (auto _ : state) {
        QImage copy = Photo().copy();
        benchmark::DoNotOptimize(copy.constBits());
    }
    MegabytesCounter(state);
}
BENCHMARK(Copy)->Unit(benchmark::kMillisecond)->UseRealTime();

// op(engine, sign): the sign alternates between iterations, so that the picture stays
// photograph-like instead of drifting to white or grey.
using PointOperation = std::function<bool(img::Engine &, int)>;

void Point(benchmark::State &state, const PointOperation &op)
{
    img::Engine engine;
    engine.setImage(Photo().copy(), 24, false);
    int sign = 1;
    for (auto _ : state) {
        if (!op(engine, sign))
            state.SkipWithError("the operation refused");
        sign = -sign;
        benchmark::ClobberMemory();
    }
    MegabytesCounter(state);
}

BENCHMARK_CAPTURE(Point, Brightness, [](img::Engine &e, int s) { return e.brightness(20 * s); })
    ->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(Point, Contrast, [](img::Engine &e, int s) { return e.contrast(15 * s); })
    ->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(Point, Gamma, [](img::Engine &e, int s) { return e.gamma(s > 0 ? 1.5 : 1 / 1.5); })
    ->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(Point, HueSaturationLuminance, [](img::Engine &e, int s) { return e.adjustHsl(20 * s, 10 * s, 5 * s); })
    ->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(Point, RedGreenBlue, [](img::Engine &e, int s) { return e.adjustRgb(0, 10 * s, -10 * s, 5 * s); })
    ->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(Point, Negate, [](img::Engine &e, int) { return e.negate(); })
    ->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(Point, Solarize, [](img::Engine &e, int) { return e.solarize(128); })
    ->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(Point, Parabolic, [](img::Engine &e, int s) { return e.parabolic(s > 0 ? 1 : 0); })
    ->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(Point, Equalize, [](img::Engine &e, int) { return e.equalize(); })
    ->Unit(benchmark::kMillisecond)->UseRealTime();

// Colour reduction, for the record (no goal): each iteration starts from the photograph.
void Reduce(benchmark::State &state, int bits, int palette, int dither)
{
    img::Engine engine;
    for (auto _ : state) {
        state.PauseTiming();
        engine.setImage(Photo().copy(), 24, false);
        state.ResumeTiming();
        if (!engine.colorDepth(bits, palette, dither))
            state.SkipWithError("the operation refused");
    }
    MegabytesCounter(state);
}
BENCHMARK_CAPTURE(Reduce, GrayScale, 8, 2, 0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(Reduce, Colors256, 8, 5, 1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(Reduce, Colors16, 4, 5, 1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(Reduce, Colors2, 1, 5, 1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
