#include "imaging/Resample.h"

#include "imaging/RowBands.h"
#include "imaging/codecs/CodecSupport.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <numbers>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace img {

namespace {

// Weights are fixed-point: 14 bits leave room for 255 x a weight sum above one in 32 bits.
constexpr int kWeightBits = 14;
constexpr int kOne = 1 << kWeightBits;
constexpr int kHalf = 1 << (kWeightBits - 1);
// Taps per output sample are padded to this, so the vector loops take whole groups.
constexpr int kTapGroup = 4;

double CatmullRom(double x)
{
    x = std::abs(x);
    if (x < 1.0)
        return (1.5 * x - 2.5) * x * x + 1.0;
    if (x < 2.0)
        return ((-0.5 * x + 2.5) * x - 4.0) * x + 2.0;
    return 0.0;
}

double Sinc(double x)
{
    if (x == 0.0)
        return 1.0;
    const double px = std::numbers::pi * x;
    return std::sin(px) / px;
}

double Lanczos3(double x)
{
    return std::abs(x) < 3.0 ? Sinc(x) * Sinc(x / 3.0) : 0.0;
}

// Output sample i of one axis = sum over k < count of weights[i * count + k] x source[first[i] + k].
struct AxisTaps {
    int count = 0;
    std::vector<int> first;
    std::vector<int16_t> weights;
    // Each pair of weights repeated for the four channels: the across loop loads them whole.
    std::vector<int16_t> wide;
};

// n source samples, m output samples, step = source samples per output sample. Samples past
// the edges repeat the edge one.
AxisTaps MakeTaps(int n, int m, double step)
{
    const bool reducing = step > 1.0;
    const double scale = reducing ? step : 1.0;
    const double support = (reducing ? 3.0 : 2.0) * scale;
    double (*const kernel)(double) = reducing ? Lanczos3 : CatmullRom;
    auto centre = [&](int i) { return (i + 0.5) * step - 0.5; };
    auto span = [&](int i) {
        const double c = centre(i);
        const int lo = std::clamp(static_cast<int>(std::floor(c - support)) + 1, 0, n - 1);
        const int hi = std::clamp(static_cast<int>(std::ceil(c + support)) - 1, 0, n - 1);
        return std::pair{lo, hi};
    };

    int widest = 1;
    for (int i = 0; i < m; ++i) {
        const auto [lo, hi] = span(i);
        widest = std::max(widest, hi - lo + 1);
    }
    AxisTaps taps;
    taps.count = (widest + kTapGroup - 1) / kTapGroup * kTapGroup;
    taps.first.resize(static_cast<size_t>(m));
    taps.weights.assign(static_cast<size_t>(m) * taps.count, 0);

    std::vector<double> w(static_cast<size_t>(taps.count));
    for (int i = 0; i < m; ++i) {
        const double c = centre(i);
        const int lo = span(i).first;
        // Padding goes after the real taps, or before them at the far edge, so a group of
        // taps never reads past the source.
        const int first = n >= taps.count ? std::min(lo, n - taps.count) : 0;
        std::fill(w.begin(), w.end(), 0.0);
        const int jFrom = static_cast<int>(std::floor(c - support)) + 1;
        const int jTo = static_cast<int>(std::ceil(c + support)) - 1;
        for (int j = jFrom; j <= jTo; ++j)
            w[static_cast<size_t>(std::clamp(j, 0, n - 1) - first)] += kernel((j - c) / scale);
        double sum = 0.0;
        for (double v : w)
            sum += v;
        if (sum == 0.0)
            w[static_cast<size_t>(lo - first)] = sum = 1.0;
        // Rounded weights that sum to exactly one, so a flat colour stays exactly that colour.
        int16_t* const out = taps.weights.data() + static_cast<size_t>(i) * taps.count;
        int total = 0;
        int biggest = 0;
        for (int k = 0; k < taps.count; ++k) {
            out[k] = static_cast<int16_t>(std::lround(w[static_cast<size_t>(k)] / sum * kOne));
            total += out[k];
            if (std::abs(out[k]) > std::abs(out[biggest]))
                biggest = k;
        }
        out[biggest] = static_cast<int16_t>(out[biggest] + (kOne - total));
        taps.first[static_cast<size_t>(i)] = first;
    }
    taps.wide.resize(taps.weights.size() * 4);
    for (size_t k = 0; k < taps.weights.size(); k += 2)
        for (size_t c = 0; c < 4; ++c) {
            taps.wide[k * 4 + c * 2] = taps.weights[k];
            taps.wide[k * 4 + c * 2 + 1] = taps.weights[k + 1];
        }
    return taps;
}

// The filter's cost per source pixel does not grow with the factor, but its weights shrink:
// reductions by 64 and more first average whole blocks exactly, leaving the filter a factor
// of 32 to 64, where 14-bit weights are still fine.
int BoxFactor(double step)
{
    return step >= 64.0 ? static_cast<int>(step / 32.0) : 1;
}

QImage BoxShrink(const QImage& source, int bx, int by)
{
    const int w = (source.width() + bx - 1) / bx;
    const int h = (source.height() + by - 1) / by;
    QImage out(w, h, source.format());
    if (out.isNull())
        return out;
    uchar* const outBase = out.bits();
    const qsizetype outStride = out.bytesPerLine();
    ForEachRowBand(QRect(0, 0, w, h), static_cast<long long>(source.width()) * source.height(), [&](int from, int to) {
        std::vector<uint64_t> sums(static_cast<size_t>(w) * 4);
        for (int y = from; y < to; ++y) {
            std::fill(sums.begin(), sums.end(), 0);
            const int r0 = y * by;
            const int r1 = std::min(source.height(), r0 + by);
            for (int r = r0; r < r1; ++r) {
                const uchar* p = source.constScanLine(r);
                for (int x = 0; x < w; ++x) {
                    const int c1 = std::min(source.width(), (x + 1) * bx);
                    uint32_t s[4] = {0, 0, 0, 0};
                    for (int c = x * bx; c < c1; ++c)
                        for (int ch = 0; ch < 4; ++ch)
                            s[ch] += p[c * 4 + ch];
                    for (int ch = 0; ch < 4; ++ch)
                        sums[static_cast<size_t>(x) * 4 + ch] += s[ch];
                }
            }
            uchar* o = outBase + outStride * y;
            for (int x = 0; x < w; ++x) {
                const uint64_t count = static_cast<uint64_t>(std::min(source.width(), (x + 1) * bx) - x * bx) * (r1 - r0);
                for (int ch = 0; ch < 4; ++ch)
                    o[x * 4 + ch] = static_cast<uchar>((sums[static_cast<size_t>(x) * 4 + ch] + count / 2) / count);
            }
        }
    });
    return out;
}

uchar ClampToByte(int acc)
{
    return static_cast<uchar>(std::clamp(acc >> kWeightBits, 0, 255));
}

// One row across: n source pixels into the m pixels of t.
void HorizontalPass(const uchar* source, int n, uchar* target, const AxisTaps& t, int m)
{
#if defined(__SSE2__)
    if (n >= t.count) {
        const QRgb* const s = reinterpret_cast<const QRgb*>(source);
        QRgb* const d = reinterpret_cast<QRgb*>(target);
        const __m128i zero = _mm_setzero_si128();
        for (int i = 0; i < m; ++i) {
            const QRgb* p = s + t.first[static_cast<size_t>(i)];
            const __m128i* w = reinterpret_cast<const __m128i*>(t.wide.data() + static_cast<size_t>(i) * t.count * 4);
            __m128i acc = _mm_set1_epi32(kHalf);
            for (int k = 0; k < t.count; k += 4, w += 2) {
                // Pixels 0 and 1, then 2 and 3, channel by channel, against their weight pairs.
                const __m128i px = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + k));
                const __m128i order = _mm_shuffle_epi32(px, _MM_SHUFFLE(3, 1, 2, 0));
                const __m128i pairs = _mm_unpacklo_epi8(order, _mm_srli_si128(order, 8));
                acc = _mm_add_epi32(acc, _mm_madd_epi16(_mm_unpacklo_epi8(pairs, zero), _mm_loadu_si128(w)));
                acc = _mm_add_epi32(acc, _mm_madd_epi16(_mm_unpackhi_epi8(pairs, zero), _mm_loadu_si128(w + 1)));
            }
            acc = _mm_srai_epi32(acc, kWeightBits);
            acc = _mm_packs_epi32(acc, acc);
            d[i] = static_cast<QRgb>(_mm_cvtsi128_si32(_mm_packus_epi16(acc, acc)));
        }
        return;
    }
#endif
    for (int i = 0; i < m; ++i) {
        const int first = t.first[static_cast<size_t>(i)];
        const int16_t* w = t.weights.data() + static_cast<size_t>(i) * t.count;
        int acc[4] = {kHalf, kHalf, kHalf, kHalf};
        for (int k = 0; k < t.count && first + k < n; ++k)
            for (int ch = 0; ch < 4; ++ch)
                acc[ch] += w[k] * source[(first + k) * 4 + ch];
        for (int ch = 0; ch < 4; ++ch)
            target[i * 4 + ch] = ClampToByte(acc[ch]);
    }
}

// One row down: bytes bytes of count rows (count even) weighted by w.
void VerticalPass(const uchar* const* rows, const int16_t* w, int count, uchar* target, int bytes)
{
    int i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i round = _mm_set1_epi32(kHalf);
    for (; i + 16 <= bytes; i += 16) {
        __m128i a0 = round, a1 = round, a2 = round, a3 = round;
        for (int k = 0; k < count; k += 2) {
            int32_t pair;
            std::memcpy(&pair, w + k, sizeof pair);
            if (pair == 0)
                continue;
            const __m128i wv = _mm_set1_epi32(pair);
            const __m128i r0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(rows[k] + i));
            const __m128i r1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(rows[k + 1] + i));
            const __m128i lo0 = _mm_unpacklo_epi8(r0, zero), lo1 = _mm_unpacklo_epi8(r1, zero);
            const __m128i hi0 = _mm_unpackhi_epi8(r0, zero), hi1 = _mm_unpackhi_epi8(r1, zero);
            a0 = _mm_add_epi32(a0, _mm_madd_epi16(_mm_unpacklo_epi16(lo0, lo1), wv));
            a1 = _mm_add_epi32(a1, _mm_madd_epi16(_mm_unpackhi_epi16(lo0, lo1), wv));
            a2 = _mm_add_epi32(a2, _mm_madd_epi16(_mm_unpacklo_epi16(hi0, hi1), wv));
            a3 = _mm_add_epi32(a3, _mm_madd_epi16(_mm_unpackhi_epi16(hi0, hi1), wv));
        }
        const __m128i lo = _mm_packs_epi32(_mm_srai_epi32(a0, kWeightBits), _mm_srai_epi32(a1, kWeightBits));
        const __m128i hi = _mm_packs_epi32(_mm_srai_epi32(a2, kWeightBits), _mm_srai_epi32(a3, kWeightBits));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(target + i), _mm_packus_epi16(lo, hi));
    }
#endif
    for (; i < bytes; ++i) {
        int acc = kHalf;
        for (int k = 0; k < count; ++k)
            acc += w[k] * rows[k][i];
        target[i] = ClampToByte(acc);
    }
}

} // namespace

QImage ResampleImage(const QImage& source, int width, int height)
{
    if (source.isNull() || width <= 0 || height <= 0)
        return {};
    const double stepX = static_cast<double>(source.width()) / width;
    const double stepY = static_cast<double>(source.height()) / height;
    const int boxX = BoxFactor(stepX);
    const int boxY = BoxFactor(stepY);
    const QImage src = boxX > 1 || boxY > 1 ? BoxShrink(source, boxX, boxY) : source;
    QImage out = source.format() == QImage::Format_ARGB32 ? codec::AllocateArgb32(width, height)
                                                          : QImage(width, height, source.format());
    if (src.isNull() || out.isNull())
        return {};
    // An axis whose size stays is not filtered at all.
    const bool sameX = width == src.width() && boxX == 1;
    const bool sameY = height == src.height() && boxY == 1;
    const AxisTaps tx = sameX ? AxisTaps{} : MakeTaps(src.width(), width, stepX / boxX);
    const AxisTaps ty = sameY ? AxisTaps{} : MakeTaps(src.height(), height, stepY / boxY);
    const int n = src.width();
    const int rowsIn = src.height();
    const int bytes = width * 4;

    // A tap across costs about three down (one pixel against four bytes of a vector). Across
    // first filters every source row once; down first filters every output row across.
    const long long w = width, h = height;
    const long long acrossFirst = 3 * rowsIn * w * tx.count + h * w * ty.count;
    const long long downFirst = h * n * ty.count + 3 * h * w * tx.count;
    const bool down = sameX || (!sameY && downFirst <= acrossFirst);
    const long long work = std::min(acrossFirst, downFirst) / 8 + 1;

    // Rows are addressed from one detach here: the workers must not detach.
    uchar* const outBase = out.bits();
    const qsizetype outStride = out.bytesPerLine();
    auto outRow = [&](int y) { return outBase + outStride * y; };
    ForEachRowBand(QRect(0, 0, width, height), work, [&](int from, int to) {
        std::vector<const uchar*> rows(static_cast<size_t>(ty.count));
        auto weightsDown = [&](int y) { return ty.weights.data() + static_cast<size_t>(y) * ty.count; };
        if (sameY) {
            for (int y = from; y < to; ++y)
                HorizontalPass(src.constScanLine(y), n, outRow(y), tx, width);
        } else if (down) {
            std::vector<uchar> line(sameX ? 0 : static_cast<size_t>(n) * 4);
            for (int y = from; y < to; ++y) {
                const int first = ty.first[static_cast<size_t>(y)];
                for (int k = 0; k < ty.count; ++k)
                    rows[static_cast<size_t>(k)] = src.constScanLine(std::min(first + k, rowsIn - 1));
                if (sameX) {
                    VerticalPass(rows.data(), weightsDown(y), ty.count, outRow(y), bytes);
                } else {
                    VerticalPass(rows.data(), weightsDown(y), ty.count, line.data(), n * 4);
                    HorizontalPass(line.data(), n, outRow(y), tx, width);
                }
            }
        } else {
            // The rows filtered across that the rows down still need, kept in a ring: row r
            // in slot r mod count.
            std::vector<uchar> ring(static_cast<size_t>(ty.count) * bytes);
            auto slot = [&](int r) { return ring.data() + static_cast<size_t>(r % ty.count) * bytes; };
            int next = ty.first[static_cast<size_t>(from)];
            for (int y = from; y < to; ++y) {
                const int first = ty.first[static_cast<size_t>(y)];
                for (next = std::max(next, first); next < std::min(first + ty.count, rowsIn); ++next)
                    HorizontalPass(src.constScanLine(next), n, slot(next), tx, width);
                for (int k = 0; k < ty.count; ++k)
                    rows[static_cast<size_t>(k)] = slot(std::min(first + k, rowsIn - 1));
                VerticalPass(rows.data(), weightsDown(y), ty.count, outRow(y), bytes);
            }
        }
    });
    return out;
}

} // namespace img
