// Reading a slide show file: the 16 MB file of 8 million one-character item lines, LF ends (the
// worst case for the memory a line costs), and one of 100,000 ordinary names (2.4 MB), from
// the file's bytes to the dialog's data. peak_MB is the growth of the process's peak
// resident size during the read, file_MB the file's size.
#include "bench/PeakMemory.h"
#include "slideshow/SlideShowFile.h"

#include <QLocale>

#include <benchmark/benchmark.h>

#include <fstream>
#include <string>

namespace {

QByteArray ShowText(qint64 items, const QByteArray &line, const QByteArray &end)
{
    QByteArray text = "Zindora 6.2 SlideShow" + end + "/f" + end + QByteArray::number(items) + end;
    text.reserve(text.size() + items * (line.size() + end.size()) + 32);
    for (qint64 i = 0; i < items; ++i)
        text += line + end;
    for (const char *option : {"0", "0", "0", "0", "1", "3"})
        text += option + end;
    return text;
}

void BM_ReadSlideShowFile(benchmark::State &state)
{
    const QByteArray text = state.range(0) == 0 ? ShowText(8'000'000, ".", "\n")
                                            : ShowText(100'000, "IMG_20260704_101530.jpg", "\r\n");
    double peak = 0;
    size_t items = 0;
    for (auto _ : state) {
        bench::ResetPeak();
        const double before = bench::ResidentMB("VmRSS:");
        const auto d = ParseSlideShowText(text, QLocale::c());
        peak = std::max(peak, bench::ResidentMB("VmHWM:") - before);
        items = d ? d->items.size() : 0;
        benchmark::DoNotOptimize(items);
    }
    state.counters["file_MB"] = double(text.size()) / (1 << 20);
    state.counters["peak_MB"] = peak;
    state.counters["items"] = double(items);
}
BENCHMARK(BM_ReadSlideShowFile)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

BENCHMARK_MAIN();
