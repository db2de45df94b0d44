#include "imaging/Engine.h"
#include "imaging/Resample.h"

#include <QImage>
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace {

QImage Filled(int w, int h, QRgb c)
{
    QImage im(w, h, QImage::Format_ARGB32);
    im.fill(c);
    return im;
}

QImage Checkerboard(int w, int h)
{
    QImage im(w, h, QImage::Format_ARGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            im.setPixel(x, y, (x + y) % 2 ? qRgb(255, 255, 255) : qRgb(0, 0, 0));
    return im;
}

// Red rises left to right, green top to bottom, blue along the diagonal.
QImage Gradient(int w, int h)
{
    QImage im(w, h, QImage::Format_ARGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            im.setPixel(x, y, qRgb(x * 255 / (w - 1), y * 255 / (h - 1), (x + y) * 255 / (w + h - 2)));
    return im;
}

// Random values from 64 to 191: the filters' overshoot stays inside 0 to 255, so the
// order of the two passes does not matter.
QImage Noise(int w, int h)
{
    QImage im(w, h, QImage::Format_ARGB32);
    unsigned s = 12345;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            s = s * 1103515245u + 12345u;
            im.setPixel(x, y, qRgb(64 + ((s >> 8) & 0x7F), 64 + ((s >> 16) & 0x7F), 64 + ((s >> 24) & 0x7F)));
        }
    return im;
}

int Channel(QRgb c, int ch)
{
    return ch == 0 ? qRed(c) : ch == 1 ? qGreen(c) : qBlue(c);
}

// The filters the resampler is built on, in double precision, for a reference result.
double Kernel(double x, bool reducing)
{
    x = std::abs(x);
    if (reducing) {
        auto sinc = [](double v) { return v == 0 ? 1.0 : std::sin(std::numbers::pi * v) / (std::numbers::pi * v); };
        return x < 3 ? sinc(x) * sinc(x / 3) : 0;
    }
    if (x < 1)
        return (1.5 * x - 2.5) * x * x + 1;
    return x < 2 ? ((-0.5 * x + 2.5) * x - 4) * x + 2 : 0;
}

// Weights of output sample i over n source samples, edges repeated: (first index, weights).
std::pair<int, std::vector<double>> ReferenceWeights(int n, int m, int i)
{
    const double step = double(n) / m;
    const bool reducing = step > 1;
    const double scale = reducing ? step : 1;
    const double support = (reducing ? 3 : 2) * scale;
    const double c = (i + 0.5) * step - 0.5;
    const int from = int(std::floor(c - support)) + 1, to = int(std::ceil(c + support)) - 1;
    const int lo = std::clamp(from, 0, n - 1);
    std::vector<double> w(static_cast<size_t>(std::clamp(to, 0, n - 1) - lo + 1), 0.0);
    double sum = 0;
    for (int j = from; j <= to; ++j) {
        const double k = Kernel((j - c) / scale, reducing);
        w[static_cast<size_t>(std::clamp(j, 0, n - 1) - lo)] += k;
        sum += k;
    }
    for (double& v : w)
        v /= sum;
    return {lo, w};
}

QImage ReferenceResample(const QImage& src, int m, int mh)
{
    const int nh = src.height();
    std::vector<double> across(static_cast<size_t>(nh) * m * 3);
    for (int x = 0; x < m; ++x) {
        const auto [lo, w] = ReferenceWeights(src.width(), m, x);
        for (int y = 0; y < nh; ++y) {
            const QRgb* row = reinterpret_cast<const QRgb*>(src.constScanLine(y)) + lo;
            for (int ch = 0; ch < 3; ++ch) {
                double v = 0;
                for (size_t j = 0; j < w.size(); ++j)
                    v += w[j] * Channel(row[j], ch);
                across[(static_cast<size_t>(y) * m + x) * 3 + ch] = std::clamp(v, 0.0, 255.0);
            }
        }
    }
    QImage out(m, mh, QImage::Format_ARGB32);
    for (int y = 0; y < mh; ++y) {
        const auto [lo, w] = ReferenceWeights(nh, mh, y);
        QRgb* row = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < m; ++x) {
            int c[3];
            for (int ch = 0; ch < 3; ++ch) {
                double v = 0;
                for (size_t j = 0; j < w.size(); ++j)
                    v += w[j] * across[((lo + j) * m + x) * 3 + ch];
                c[ch] = int(std::lround(std::clamp(v, 0.0, 255.0)));
            }
            row[x] = qRgb(c[0], c[1], c[2]);
        }
    }
    return out;
}

int LargestDifference(const QImage& a, const QImage& b)
{
    int worst = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            for (int ch = 0; ch < 3; ++ch)
                worst = std::max(worst, std::abs(Channel(a.pixel(x, y), ch) - Channel(b.pixel(x, y), ch)));
    return worst;
}

TEST(Resample, AFlatColourStaysExactlyThatColourAtAnySize)
{
    struct Case {
        int w, h, newW, newH;
    };
    // Reductions (some through the block average), enlargements, one axis only, extremes.
    const Case cases[] = {{50, 40, 25, 20}, {50, 40, 17, 13}, {300, 200, 7, 3}, {300, 200, 1, 1},
                          {20, 10, 61, 33}, {1, 1, 40, 3},  {9, 9, 9, 200},  {640, 3, 2, 3},
                          {3, 1, 2048, 1}};
    const QRgb colour = qRgba(200, 100, 50, 255);
    for (const Case& c : cases) {
        const QImage out = img::ResampleImage(Filled(c.w, c.h, colour), c.newW, c.newH);
        ASSERT_EQ(out.size(), QSize(c.newW, c.newH));
        EXPECT_EQ(out.format(), QImage::Format_ARGB32);
        for (int y = 0; y < out.height(); ++y)
            for (int x = 0; x < out.width(); ++x)
                ASSERT_EQ(out.pixel(x, y), colour) << c.w << "x" << c.h << " to " << c.newW << "x" << c.newH << " at " << x << "," << y;
    }
}

TEST(Resample, AHalfSizeCheckerboardAveragesToGrey)
{
    struct Case {
        int w, h, newW, newH, tolerance;
    };
    const Case cases[] = {
        {200, 120, 100, 60, 1},  // every filter tap pairs a black pixel with a white one
        {1024, 512, 8, 4, 1},    // through the block average
        {210, 150, 70, 50, 3},   // a third: the filter's stop band
    };
    for (const Case& c : cases) {
        const QImage out = img::ResampleImage(Checkerboard(c.w, c.h), c.newW, c.newH);
        for (int y = 0; y < out.height(); ++y)
            for (int x = 0; x < out.width(); ++x) {
                // The edge repeats its last pixel, which tips the balance a little there.
                const bool edge = x < 2 || y < 2 || x >= out.width() - 2 || y >= out.height() - 2;
                for (int ch = 0; ch < 3; ++ch)
                    ASSERT_NEAR(Channel(out.pixel(x, y), ch), 127.5, 0.5 + (edge ? 8 : c.tolerance))
                        << c.newW << "x" << c.newH << " at " << x << "," << y;
            }
    }
}

TEST(Resample, AResizedGradientStaysSmooth)
{
    const QImage source = Gradient(256, 192);
    for (const QSize size : {QSize(100, 75), QSize(37, 190), QSize(700, 500), QSize(64, 48)}) {
        const QImage out = img::ResampleImage(source, size.width(), size.height());
        // Along each axis its own channel only rises, in steps no bigger than the ramp's own
        // (plus rounding), and never overshoots the source's range.
        const double stepX = 255.0 / (size.width() - 1) * 1.05 + 1.5;
        const double stepY = 255.0 / (size.height() - 1) * 1.05 + 1.5;
        for (int y = 0; y < size.height(); ++y)
            for (int x = 1; x < size.width(); ++x) {
                const int d = qRed(out.pixel(x, y)) - qRed(out.pixel(x - 1, y));
                ASSERT_GE(d, 0) << size.width() << " at " << x << "," << y;
                ASSERT_LE(d, stepX) << size.width() << " at " << x << "," << y;
            }
        for (int x = 0; x < size.width(); ++x)
            for (int y = 1; y < size.height(); ++y) {
                const int d = qGreen(out.pixel(x, y)) - qGreen(out.pixel(x, y - 1));
                ASSERT_GE(d, 0) << size.height() << " at " << x << "," << y;
                ASSERT_LE(d, stepY) << size.height() << " at " << x << "," << y;
            }
        // The middle of the picture keeps the middle of the ramp.
        EXPECT_NEAR(qRed(out.pixel(size.width() / 2, size.height() / 2)), 127.5, 255.0 / size.width() + 2);
    }
}

TEST(Resample, MatchesTheFiltersComputedInDoublePrecision)
{
    // Large enough to be split into bands, with every filter path: reduce, enlarge, mixed,
    // across first and down first.
    const QImage source = Noise(600, 400);
    for (const QSize size : {QSize(300, 200), QSize(401, 700), QSize(700, 157), QSize(9, 5)}) {
        const QImage out = img::ResampleImage(source, size.width(), size.height());
        EXPECT_LE(LargestDifference(out, ReferenceResample(source, size.width(), size.height())), 2)
            << size.width() << "x" << size.height();
    }
    // Narrower than a group of taps: the plain loop.
    const QImage narrow = Noise(3, 5);
    EXPECT_LE(LargestDifference(img::ResampleImage(narrow, 2, 11), ReferenceResample(narrow, 2, 11)), 2);
}

TEST(Resample, AMirroredPictureResizesToTheMirroredResult)
{
    const QImage source = Noise(301, 203);
    for (const QSize size : {QSize(150, 101), QSize(700, 90), QSize(13, 500)}) {
        const QImage a = img::ResampleImage(source, size.width(), size.height()).mirrored(true, true);
        const QImage b = img::ResampleImage(source.mirrored(true, true), size.width(), size.height());
        EXPECT_LE(LargestDifference(a, b), 1) << size.width() << "x" << size.height();
    }
}

TEST(Resample, RefusesAnEmptySize)
{
    EXPECT_TRUE(img::ResampleImage(Filled(4, 4, qRgb(1, 2, 3)), 0, 4).isNull());
    EXPECT_TRUE(img::ResampleImage(Filled(4, 4, qRgb(1, 2, 3)), 4, -1).isNull());
    EXPECT_TRUE(img::ResampleImage(QImage(), 4, 4).isNull());
}

TEST(Resample, HiddenColoursOfSeeThroughPixelsDoNotBleed)
{
    // Left half opaque red, right half transparent with green hidden under it.
    QImage im(40, 20, QImage::Format_ARGB32);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 40; ++x)
            im.setPixel(x, y, x < 20 ? qRgba(255, 0, 0, 255) : qRgba(0, 255, 0, 0));
    img::Engine e;
    e.setImage(im, 32, true);
    ASSERT_TRUE(e.resize(17, 9));
    for (int x = 0; x < 17; ++x) {
        const QRgb c = e.image().pixel(x, 4);
        if (qAlpha(c) > 8) {
            EXPECT_LE(qGreen(c), 2) << x;
        }
    }
}

} // namespace
