// One preview recomputation of the parameter dialog for each class with a preview, on a
// 24-megapixel picture shown in the main window: a value typed, then the recomputation the
// dialog runs once the change has been taken in (a fresh full-size copy of the shown image,
// the class's operation, the repaint of the preview box). Goal: median at most 100 ms.
#include "bench/BenchMain.h"
#include "bench/MainWindowBench.h"
#include "bench/PhotoLike.h"
#include "edit/Descriptions.h"
#include "edit/PreviewCall.h"
#include "edit/frmDiseno.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <vector>

namespace {

constexpr int kBenchWidth = 6000;
constexpr int kBenchHeight = 4000;

void ShowPicture()
{
    bench::MainWindowWithPicture([] { return bench::PhotoLike(kBenchWidth, kBenchHeight); });
}

// Two settings a user moves between, for the boxes in order.
struct Setting {
    const char *clase;
    std::vector<const char *> a, b;
};

const Setting kSettings[] = {
    {"Brightness", {"50"}, {"51"}},
    {"Contrast", {"30"}, {"31"}},
    {"Gamma", {"150"}, {"151"}},
    {"Hsl", {"20", "10", "5"}, {"21", "10", "5"}},
    {"Rgb", {"10", "-10", "5"}, {"11", "-10", "5"}},
    {"Solarize", {"128"}, {"129"}},
    {"Blend", {"50"}, {"51"}},
    {"Mosaic", {"16"}, {"17"}},
    {"MotionBlur", {"5", "3", "10"}, {"6", "3", "10"}},
    {"Noise", {"10", "64"}, {"11", "64"}},
    {"Sharpen", {"5"}, {"6"}},
    {"Soften", {"5"}, {"6"}},
    {"Perspective", {"50"}, {"51"}},
    {"Pinch", {"50"}, {"51"}},
    {"Ripple", {"10", "10"}, {"11", "10"}},
    {"Rotate", {"30"}, {"31"}},
    {"Swirl", {"300"}, {"301"}},
};

void Put(FrmDiseno &d, const std::vector<const char *> &texts)
{
    for (size_t i = 0; i < texts.size(); ++i)
        d.txtTexto[int(i) + 1].setText(QString::fromUtf8(texts[i]));
}

void BM_Preview(benchmark::State &state, const Setting &s)
{
    ShowPicture();
    DescripcionDiseno = DescriptionOf(QString::fromUtf8(s.clase));
    FrmDiseno &d = *frmDiseno;
    d.Show();
    QCoreApplication::processEvents();
    bool flip = false;
    for (auto _ : state) {
        Put(d, flip ? s.a : s.b);
        flip = !flip;
        d.tmrPreview_Timer();
    }
    state.counters["megapixels"] = double(kBenchWidth) * kBenchHeight / 1e6;
    frmDiseno.Unload();
    tk::Form::DisposeUnloaded();
}

// What every recomputation costs besides its operation: the shown image copied into the
// preview's own pixels and the box repainted.
void BM_CopyAndRepaint(benchmark::State &state)
{
    ShowPicture();
    DescripcionDiseno = DescriptionOf(QStringLiteral("Brightness"));
    FrmDiseno &d = *frmDiseno;
    d.Show();
    QCoreApplication::processEvents();
    int32_t white = 0xFFFFFF;
    d.imaPreview.SetPixel(0, 0, white); // the preview's pixels become its own
    for (auto _ : state) {
        d.imaPreview.CopyPictureOf(frmMain->imaImagen);
        d.imaPreview.Refresh();
    }
    frmDiseno.Unload();
    tk::Form::DisposeUnloaded();
}

} // namespace

int main(int argc, char **argv)
{
    for (const Setting &s : kSettings)
        benchmark::RegisterBenchmark(s.clase, BM_Preview, s)->Unit(benchmark::kMillisecond)->UseRealTime();
    benchmark::RegisterBenchmark("CopyAndRepaint", BM_CopyAndRepaint)->Unit(benchmark::kMillisecond)->UseRealTime();
    return bench::RunWidgetBenchmarks(argc, argv);
}
