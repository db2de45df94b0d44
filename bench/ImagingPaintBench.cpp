// One frame of the viewer: a 1920 x 1080 view into a 24-megapixel picture at 37 %, 100 %
// and 1000 %, painted the way the control's paint event paints it.
#include "bench/BenchMain.h"
#include "imaging/ImagingControl.h"
#include "toolkit/Form.h"

#include <QPainter>
#include <benchmark/benchmark.h>

namespace {

class BenchForm : public tk::Form {
public:
    img::ImagingControl ima{this};
};

QImage TwentyFourMegapixels()
{
    QImage im(6000, 4000, QImage::Format_ARGB32);
    for (int y = 0; y < im.height(); ++y) {
        QRgb* row = reinterpret_cast<QRgb*>(im.scanLine(y));
        for (int x = 0; x < im.width(); ++x)
            row[x] = qRgb(x & 0xFF, y & 0xFF, (x ^ y) & 0xFF);
    }
    return im;
}

void PaintView(benchmark::State& state)
{
    static const QImage picture = TwentyFourMegapixels();
    const double zoom = state.range(0) / 100.0;
    BenchForm form;
    form.ima.setPicture(picture);
    form.ima.ZoomFactor(static_cast<float>(zoom));
    QImage frame(1920, 1080, QImage::Format_ARGB32_Premultiplied);
    // The view sits in the middle of the zoomed picture (or at its corner when it is smaller).
    const int left = std::max(0, static_cast<int>(picture.width() * zoom / 2) - 960);
    const int top = std::max(0, static_cast<int>(picture.height() * zoom / 2) - 540);
    const QRect exposed(left, top, 1920, 1080);
    {
        // The first reduced frame builds the halved levels; later frames reuse them.
        QPainter p(&frame);
        p.translate(-left, -top);
        form.ima.PaintExposed(p, exposed);
    }
    for (auto _ : state) {
        QPainter p(&frame);
        p.translate(-left, -top);
        form.ima.PaintExposed(p, exposed);
        p.end();
        benchmark::DoNotOptimize(frame.constBits());
    }
    state.SetLabel(std::to_string(state.range(0)) + " %");
}

BENCHMARK(PaintView)->Arg(37)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

void FirstReducedFrame(benchmark::State& state)
{
    static const QImage picture = TwentyFourMegapixels();
    BenchForm form;
    QImage frame(1920, 1080, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        form.ima.setPicture(picture);  // a new picture drops the halved levels
        form.ima.ZoomFactor(0.37f);
        QPainter p(&frame);
        form.ima.PaintExposed(p, QRect(0, 0, 1920, 1080));
    }
}

BENCHMARK(FirstReducedFrame)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return bench::RunWidgetBenchmarks(argc, argv);
}
