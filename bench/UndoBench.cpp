// The undo stack on a 24-megapixel picture: the memory that eight states (a load and seven
// edits) cost, and the time of one Undo as the user waits for it (Edit > Undo through the
// main window, the repaint included). Each state is kept exactly; the one shown shares the
// viewer's pixels and the others are packed and let go in the background (edit/UndoImage.h).
#include "bench/BenchMain.h"
#include "bench/MainWindowBench.h"
#include "edit/modDeshacer.h"

#include <QImage>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>

namespace {

constexpr int kBenchWidth = 6000;
constexpr int kBenchHeight = 4000;

// Gradients, edges and grain that is different in each channel (sensor noise is), so that
// packing gets no help the photograph would not give it.
QImage BenchPhoto()
{
    QImage im(kBenchWidth, kBenchHeight, QImage::Format_ARGB32);
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> grano(-4, 4);
    for (int y = 0; y < kBenchHeight; ++y) {
        auto *row = reinterpret_cast<QRgb *>(im.scanLine(y));
        for (int x = 0; x < kBenchWidth; ++x) {
            const int band = ((x / 97) ^ (y / 61)) & 1 ? 40 : 0;
            const int tri = (x + y) % 511 > 255 ? 511 - (x + y) % 511 : (x + y) % 511;
            row[x] = qRgb(std::clamp(x * 200 / kBenchWidth + band + grano(rng), 0, 255),
                          std::clamp(y * 180 / kBenchHeight + 30 + grano(rng), 0, 255),
                          std::clamp(tri / 2 + 60 + grano(rng), 0, 255));
        }
    }
    return im;
}

FrmMain &BenchWindow() { return bench::MainWindowWithPicture(BenchPhoto); }

// Seven edits that keep the size and change every pixel's place.
void ApplyBenchEdit(FrmMain &f, int i)
{
    if (i % 2)
        f.imaImagen.Mirror();
    else
        f.imaImagen.Flip();
    AnadeDeshacer(f.imaImagen, i % 2 ? QStringLiteral("Mirror") : QStringLiteral("Flip"));
}

void FillUndoStack(FrmMain &f)
{
    VaciaDeshacer();
    AnadeDeshacer(f.imaImagen, QString());
    for (int i = 1; i <= 7; ++i)
        ApplyBenchEdit(f, i);
}

void MemoryCounters(benchmark::State &state, FrmMain &f)
{
    SettleUndoWork();
    const double imagen = static_cast<double>(f.imaImagen.Picture().sizeInBytes());
    const double pila = static_cast<double>(UndoMemoryBytes(f.imaImagen.Picture()));
    state.counters["image_MB"] = imagen / 1e6;
    state.counters["stack_MB"] = pila / 1e6;
    state.counters["images_worth"] = pila / imagen;
}

// One edit's recording: the state is kept (shared), the packing of the state left and the
// release of the one before it handed to the background.
void BM_RecordEdit(benchmark::State &state)
{
    FrmMain &f = BenchWindow();
    FillUndoStack(f);
    SettleUndoWork();
    for (auto _ : state) {
        state.PauseTiming();
        f.imaImagen.Mirror();
        SettleUndoWork();
        state.ResumeTiming();
        AnadeDeshacer(f.imaImagen, QStringLiteral("Mirror"));
    }
    MemoryCounters(state, f);
}

// Edit > Undo of the edit just made, as the user meets it: an edit, a moment for the
// background work, then the Undo timed with its repaint.
void BM_UndoAfterEdit(benchmark::State &state)
{
    FrmMain &f = BenchWindow();
    FillUndoStack(f);
    for (auto _ : state) {
        state.PauseTiming();
        f.imaImagen.Mirror();
        AnadeDeshacer(f.imaImagen, QStringLiteral("Mirror"));
        QCoreApplication::processEvents();
        SettleUndoWork();
        state.ResumeTiming();
        f.mnuEditUndo_Click();
        QCoreApplication::processEvents();
    }
    MemoryCounters(state, f);
}

// Edit > Undo from a full stack, one step straight after the other (no time for the
// background work); at the bottom the stack is redone to the top untimed.
void BM_Undo(benchmark::State &state)
{
    FrmMain &f = BenchWindow();
    FillUndoStack(f);
    QCoreApplication::processEvents();
    for (auto _ : state) {
        if (!PuedeDeshacer()) {
            state.PauseTiming();
            while (PuedeRehacer())
                f.mnuEditRedo_Click();
            QCoreApplication::processEvents();
            state.ResumeTiming();
        }
        f.mnuEditUndo_Click();
        QCoreApplication::processEvents();
    }
    MemoryCounters(state, f);
}

// An edit as the user meets it, through the main window with its repaint and its recording
// (the display's level of the state left handed to the stack); the background work of the
// one before is let finish first.
void BM_Edit(benchmark::State &state)
{
    FrmMain &f = BenchWindow();
    FillUndoStack(f);
    QCoreApplication::processEvents();
    for (auto _ : state) {
        state.PauseTiming();
        SettleUndoWork();
        state.ResumeTiming();
        if (state.range(0))
            f.mnuImageMirror_Click();
        else
            f.mnuColorsNegative_Click();
        QCoreApplication::processEvents();
    }
    MemoryCounters(state, f);
}

// The stack's memory with its eight states, at the top and after walking down and up.
void BM_StackMemory(benchmark::State &state)
{
    FrmMain &f = BenchWindow();
    for (auto _ : state) {
        FillUndoStack(f);
        for (int i = 0; i < 7; ++i)
            f.mnuEditUndo_Click();
        for (int i = 0; i < 3; ++i)
            f.mnuEditRedo_Click();
    }
    MemoryCounters(state, f);
}

// Packing and unpacking alone, on the same picture.
void BM_Pack(benchmark::State &state)
{
    const QImage foto = BenchWindow().imaImagen.Picture();
    UndoImage::Packed p;
    for (auto _ : state)
        benchmark::DoNotOptimize(UndoImage::PackPicture(foto, p));
    size_t bytes = 0;
    for (const auto &b : p.bands)
        bytes += b.size();
    state.counters["packed_MB"] = static_cast<double>(bytes) / 1e6;
    state.counters["of_image"] = static_cast<double>(bytes) / static_cast<double>(foto.sizeInBytes());
}

void BM_Unpack(benchmark::State &state)
{
    const QImage foto = BenchWindow().imaImagen.Picture();
    UndoImage::Packed p;
    UndoImage::PackPicture(foto, p);
    for (auto _ : state)
        benchmark::DoNotOptimize(UndoImage::UnpackPicture(p));
}

BENCHMARK(BM_Pack)->Unit(benchmark::kMillisecond)->Iterations(10)->MeasureProcessCPUTime();
BENCHMARK(BM_Unpack)->Unit(benchmark::kMillisecond)->Iterations(10)->MeasureProcessCPUTime();
BENCHMARK(BM_RecordEdit)->Unit(benchmark::kMillisecond)->Iterations(8);
BENCHMARK(BM_UndoAfterEdit)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_Undo)->Unit(benchmark::kMillisecond)->Iterations(21);
BENCHMARK(BM_Edit)->ArgName("mirror")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_StackMemory)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char **argv)
{
    return bench::RunWidgetBenchmarks(argc, argv);
}
