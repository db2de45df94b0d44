// Zoom In, a scroll by one page and a selection-drag repaint of the main window's image
// pane, on a 24-megapixel picture at 10 %, 100 % and 1000 %. Each iteration includes the
// repaint the command causes (the pending paint events are run), so the figure is what a
// user waits for; it must stay well under one 60 Hz frame (16.7 ms).
#include "bench/BenchMain.h"
#include "bench/MainWindowBench.h"

#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

namespace {

constexpr int kBenchWidth = 6000;
constexpr int kBenchHeight = 4000;

QImage BenchPhoto()
{
    QImage img(kBenchWidth, kBenchHeight, QImage::Format_RGB32);
    for (int y = 0; y < kBenchHeight; ++y) {
        auto *line = reinterpret_cast<QRgb *>(img.scanLine(y));
        for (int x = 0; x < kBenchWidth; ++x)
            line[x] = qRgb((x * 255) / kBenchWidth, (y * 255) / kBenchHeight, ((x ^ y) & 0xFF));
    }
    return img;
}

FrmMain &BenchWindow()
{
    static bool listo = false;
    FrmMain &f = *frmMain;
    if (!listo) {
        listo = true;
        AjustarSiempre = false;
        ModoVista = VistaImagen;
        bench::ShowMainWindow(f);
        bench::PutPicture(f, BenchPhoto());
        f.mnuViewOriginalSize_Click();
        QCoreApplication::processEvents();
    }
    return f;
}

void LetPaint() { QCoreApplication::processEvents(); }

void SetBenchZoom(FrmMain &f, int32_t z)
{
    f.AplicaZoom(z, FrmMain::ZoomHint::Ninguna);
    LetPaint();
}

void BM_ZoomIn(benchmark::State &state)
{
    FrmMain &f = BenchWindow();
    const auto desde = static_cast<int32_t>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        SetBenchZoom(f, desde);
        state.ResumeTiming();
        f.mnuViewZoomIn_Click();
        LetPaint();
    }
}
BENCHMARK(BM_ZoomIn)->Arg(10)->Arg(100)->Arg(980)->Unit(benchmark::kMillisecond);

void BM_ScrollPage(benchmark::State &state)
{
    FrmMain &f = BenchWindow();
    SetBenchZoom(f, static_cast<int32_t>(state.range(0)));
    tk::ScrollBar &bar = f.hscImagen.Visible() ? static_cast<tk::ScrollBar &>(f.hscImagen)
                                               : static_cast<tk::ScrollBar &>(f.vscImagen);
    for (auto _ : state) {
        int32_t v = bar.Value() + bar.LargeChange();
        if (v > bar.Max())
            v = 0;
        bar.setValue(v);
        LetPaint();
    }
}
// At 10 % the photo (600 x 400 pixels) fits the window and there is nothing to scroll.
BENCHMARK(BM_ScrollPage)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_SelectionDrag(benchmark::State &state)
{
    FrmMain &f = BenchWindow();
    SetBenchZoom(f, static_cast<int32_t>(state.range(0)));
    const float x0 = -f.imaImagen.Left() + 300, y0 = -f.imaImagen.Top() + 300;
    f.imaImagen_MouseDown(1, 0, x0, y0);
    int paso = 0;
    for (auto _ : state) {
        paso = (paso + 1) % 400;
        f.imaImagen_MouseMove(1, 0, x0 + 15.0f * paso * 2, y0 + 15.0f * paso);
        LetPaint();
    }
    f.imaImagen_MouseUp(1, 0, x0, y0);
    f.QuitaSeleccion();
}
BENCHMARK(BM_SelectionDrag)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return bench::RunWidgetBenchmarks(argc, argv);
}
