// The point and colour operations. Most are one 256-entry table per channel run over the
// area's rows on all cores; Equalize and Color Depth first look at the whole area.
#include "imaging/Engine.h"

#include "imaging/codecs/CodecSupport.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <mutex>
#include <vector>

namespace img {

namespace {

using Table = std::array<uint8_t, 256>;

uint8_t To8(double v)
{
    return static_cast<uint8_t>(std::clamp(std::lround(v), 0L, 255L));
}

template <class Fn>
Table MakeTable(Fn&& f)
{
    Table t{};
    for (int i = 0; i < 256; ++i)
        t[static_cast<size_t>(i)] = To8(f(static_cast<double>(i)));
    return t;
}

Table OffsetTable(int percent)
{
    const double offset = std::clamp(percent, -100, 100) * 255.0 / 100.0;
    return MakeTable([offset](double i) { return i + offset; });
}

constexpr QRgb kAlphaMask = 0xFF000000u;
constexpr QRgb kRgbMask = 0x00FFFFFFu;

QRgb WithAlphaOf(QRgb original, QRgb colour)
{
    return (original & kAlphaMask) | (colour & kRgbMask);
}

void ApplyTables(Engine& e, const Table& red, const Table& green, const Table& blue)
{
    const int w = e.processArea().width();
    e.forEachAreaRow([&](QRgb* row, int) {
        for (int x = 0; x < w; ++x) {
            const QRgb c = row[x];
            row[x] = (c & kAlphaMask) | (QRgb(red[(c >> 16) & 0xFF]) << 16) | (QRgb(green[(c >> 8) & 0xFF]) << 8) |
                     QRgb(blue[c & 0xFF]);
        }
    });
}

// ---- Hue, saturation and lightness

struct HslShift {
    float hueSectors = 0;  // added to the hue, in sixths of a turn, 0 to 6
    float saturationScale = 1;
    // The new lightness is l * lightScale + lightOffset: a share of the way to white or black.
    float lightScale = 1;
    float lightOffset = 0;
};

// Minimum and maximum by value, which the compiler turns into vector instructions.
inline float Lesser(float a, float b) { return a < b ? a : b; }
inline float Greater(float a, float b) { return a > b ? a : b; }

inline uint32_t Unit8(float v)
{
    return static_cast<uint32_t>(static_cast<int32_t>(Lesser(Greater(v * 255.0f + 0.5f, 0.0f), 255.0f)));
}

// Without branches, so that the compiler runs it on several pixels at once. A grey has no
// saturation, so whatever hue the formula finds for it is multiplied by zero.
void ShiftHslRow(QRgb* row, int w, const HslShift& s)
{
    constexpr float k1 = 1.0f / 255.0f;
    const float hueSectors = s.hueSectors, saturationScale = s.saturationScale;
    const float lightScale = s.lightScale, lightOffset = s.lightOffset;
    for (int x = 0; x < w; ++x) {
        const QRgb c = row[x];
        const float r = float(int((c >> 16) & 0xFF)) * k1;
        const float g = float(int((c >> 8) & 0xFF)) * k1;
        const float b = float(int(c & 0xFF)) * k1;
        const float mx = Greater(Greater(r, g), b), mn = Lesser(Lesser(r, g), b);
        const float chroma = mx - mn;
        const float l = (mx + mn) * 0.5f;
        const float nl = l * lightScale + lightOffset;
        const float span = Greater(1.0f - std::fabs(2.0f * l - 1.0f), 1e-6f);
        const float ns = Lesser(1.0f, Lesser(1.0f, chroma / span) * saturationScale);
        const float a = 0.5f * (1.0f - std::fabs(2.0f * nl - 1.0f)) * ns;
        const float inv = 1.0f / Greater(chroma, 1e-6f);
        // Every candidate is computed and then chosen: a conditional sum would stop the
        // compiler from turning the choice into a vector select.
        const float hueOfRed = (g - b) * inv, hueOfGreen = (b - r) * inv + 2.0f, hueOfBlue = (r - g) * inv + 4.0f;
        const float hue = mx == r ? hueOfRed : (mx == g ? hueOfGreen : hueOfBlue);
        const float turned = hue + hueSectors;  // -1 to 11
        const float below = turned + 6.0f, above = turned - 6.0f;
        const float h = turned < 0.0f ? below : (turned >= 6.0f ? above : turned);
        const float h2 = 2.0f * h;
        const float kr0 = h2, kg0 = 8.0f + h2, kb0 = 4.0f + h2;
        const float kr1 = kr0 - 12.0f, kg1 = kg0 - 12.0f, kb1 = kb0 - 12.0f;
        const float kr = kr0 >= 12.0f ? kr1 : kr0, kg = kg0 >= 12.0f ? kg1 : kg0, kb = kb0 >= 12.0f ? kb1 : kb0;
        const float nr = nl - a * Greater(-1.0f, Lesser(Lesser(kr - 3.0f, 9.0f - kr), 1.0f));
        const float ng = nl - a * Greater(-1.0f, Lesser(Lesser(kg - 3.0f, 9.0f - kg), 1.0f));
        const float nb = nl - a * Greater(-1.0f, Lesser(Lesser(kb - 3.0f, 9.0f - kb), 1.0f));
        row[x] = (c & kAlphaMask) | (Unit8(nr) << 16) | (Unit8(ng) << 8) | Unit8(nb);
    }
}

// ---- Colour reduction

// Floyd-Steinberg over the area in bands of this many rows, each band on its own and
// serpentine, so that the bands can run on all cores and the result does not depend on
// how many cores there are. A band first runs over the original rows just above it
// without writing them, so that it starts with the error those rows would have passed
// down and no seam shows where it begins.
constexpr int kDiffusionRows = 256;
constexpr int kWarmUpRows = 16;

// in(QRgb) gives the colour wanted as three ints; pick(r, g, b) the colour written.
template <class In, class Pick>
void DiffuseError(uchar* base, qsizetype stride, const QRect& area, In in, const Pick& pick)
{
    const int w = area.width();
    auto rowAt = [&](int y) { return reinterpret_cast<QRgb*>(base + stride * y) + area.left(); };
    // The rows above each band as they are now: the band above overwrites them meanwhile.
    const int bands = (area.height() + kDiffusionRows - 1) / kDiffusionRows;
    std::vector<std::vector<QRgb>> warmUp(static_cast<size_t>(bands));
    for (int k = 1; k < bands; ++k) {
        const int first = area.top() + k * kDiffusionRows - kWarmUpRows;
        auto& rows = warmUp[static_cast<size_t>(k)];
        rows.resize(static_cast<size_t>(w) * kWarmUpRows);
        for (int i = 0; i < kWarmUpRows; ++i)
            std::copy_n(rowAt(first + i), w, rows.begin() + static_cast<std::ptrdiff_t>(i) * w);
    }
    ForEachRowBand(area, [&](int from, int to) {
        // Two rows of errors (the one being written and the next), with a guard pixel at
        // each end; sixteenths of a level.
        std::vector<int> errors(static_cast<size_t>(w + 2) * 6, 0);
        // One row; out null runs it for its errors only.
        auto diffuseRow = [&](const QRgb* src, QRgb* out, bool leftToRight, int* cur, int* next) {
            std::fill(next, next + (w + 2) * 3, 0);
            const int dir = leftToRight ? 1 : -1;
            for (int i = 0; i < w; ++i) {
                const int x = leftToRight ? i : w - 1 - i;
                const QRgb c = src[x];
                const std::array<int, 3> want = in(c);
                int v[3];
                for (int ch = 0; ch < 3; ++ch)
                    v[ch] = std::clamp(want[static_cast<size_t>(ch)] + ((cur[(x + 1) * 3 + ch] + 8) >> 4), 0, 255);
                const QRgb chosen = pick(v[0], v[1], v[2]);
                if (out)
                    out[x] = WithAlphaOf(c, chosen);
                const int got[3] = {qRed(chosen), qGreen(chosen), qBlue(chosen)};
                for (int ch = 0; ch < 3; ++ch) {
                    const int e = v[ch] - got[ch];
                    cur[(x + 1 + dir) * 3 + ch] += e * 7;
                    next[(x + 1 - dir) * 3 + ch] += e * 3;
                    next[(x + 1) * 3 + ch] += e * 5;
                    next[(x + 1 + dir) * 3 + ch] += e;
                }
            }
        };
        const int firstBand = (from - area.top() + kDiffusionRows - 1) / kDiffusionRows;
        for (int k = firstBand; area.top() + k * kDiffusionRows < to; ++k) {
            const int start = area.top() + k * kDiffusionRows;
            const int end = std::min(start + kDiffusionRows, area.top() + area.height());
            std::fill(errors.begin(), errors.end(), 0);
            int n = 0;  // rows run so far in this band, warm-up included
            auto step = [&](const QRgb* src, QRgb* out) {
                const bool even = (n & 1) == 0;
                int* cur = errors.data() + (even ? 0 : (w + 2) * 3);
                int* next = errors.data() + (even ? (w + 2) * 3 : 0);
                diffuseRow(src, out, even, cur, next);
                ++n;
            };
            const auto& warm = warmUp[static_cast<size_t>(k)];
            for (size_t i = 0; i < warm.size(); i += static_cast<size_t>(w))
                step(warm.data() + i, nullptr);
            for (int y = start; y < end; ++y)
                step(rowAt(y), rowAt(y));
        }
    });
}

template <class In, class Pick>
void MapNearest(Engine& e, In in, const Pick& pick)
{
    const int w = e.processArea().width();
    e.forEachAreaRow([&](QRgb* row, int) {
        for (int x = 0; x < w; ++x) {
            const std::array<int, 3> v = in(row[x]);
            row[x] = WithAlphaOf(row[x], pick(v[0], v[1], v[2]));
        }
    });
}

std::array<int, 3> Channels(QRgb c) { return {qRed(c), qGreen(c), qBlue(c)}; }

std::array<int, 3> Luma(QRgb c)
{
    const int y = codec::Gray(c);
    return {y, y, y};
}

// Nearest palette colour by Euclidean RGB distance. The palette is kept sorted by green,
// so a search walks out from the green it is given and stops once green alone is farther
// than the best so far.
class NearestColour {
public:
    explicit NearestColour(const std::vector<QRgb>& palette)
    {
        entries_.reserve(palette.size());
        for (size_t i = 0; i < palette.size(); ++i)
            entries_.push_back({qRed(palette[i]), qGreen(palette[i]), qBlue(palette[i]), static_cast<int>(i)});
        std::sort(entries_.begin(), entries_.end(), [](const Entry& a, const Entry& b) { return a.g < b.g; });
    }
    int index(int r, int g, int b) const
    {
        const auto mid = std::lower_bound(entries_.begin(), entries_.end(), g,
                                          [](const Entry& e, int v) { return e.g < v; });
        int best = -1, bestDist = INT32_MAX;
        auto consider = [&](const Entry& e) {
            const int dr = e.r - r, dg = e.g - g, db = e.b - b;
            const int d = dr * dr + dg * dg + db * db;
            if (d < bestDist || (d == bestDist && e.index < best)) {
                bestDist = d;
                best = e.index;
            }
        };
        for (auto it = mid; it != entries_.end() && (it->g - g) * (it->g - g) <= bestDist; ++it)
            consider(*it);
        for (auto it = mid; it != entries_.begin();) {
            --it;
            if ((g - it->g) * (g - it->g) > bestDist)
                break;
            consider(*it);
        }
        return best;
    }

private:
    struct Entry {
        int r, g, b, index;
    };
    std::vector<Entry> entries_;
};

// The area's distinct colours (alpha aside), when there are at most limit of them.
std::optional<std::vector<QRgb>> FewColours(const QImage& image, const QRect& area, size_t limit)
{
    std::atomic<bool> tooMany{false};
    std::mutex merge;
    std::vector<QRgb> all;
    ForEachRowBand(area, [&](int from, int to) {
        // A small open-addressed set: four times the limit keeps the probes short.
        int capacityBits = 4;
        while ((size_t(1) << capacityBits) < limit * 4)
            ++capacityBits;
        const size_t capacity = size_t(1) << capacityBits;
        constexpr QRgb kEmpty = 0xFFFFFFFFu;
        std::vector<QRgb> buckets(capacity, kEmpty);
        std::vector<QRgb> found;
        QRgb last = kEmpty;
        for (int y = from; y < to && !tooMany.load(std::memory_order_relaxed); ++y) {
            const QRgb* row = reinterpret_cast<const QRgb*>(image.constScanLine(y)) + area.left();
            for (int x = 0; x < area.width(); ++x) {
                const QRgb c = row[x] & kRgbMask;
                if (c == last)
                    continue;
                last = c;
                size_t i = (c * 2654435761u) >> (32 - capacityBits);
                while (buckets[i] != kEmpty && buckets[i] != c)
                    i = (i + 1) & (capacity - 1);
                if (buckets[i] == c)
                    continue;
                buckets[i] = c;
                found.push_back(c);
                if (found.size() > limit) {
                    tooMany = true;
                    return;
                }
            }
        }
        const std::lock_guard<std::mutex> lock(merge);
        all.insert(all.end(), found.begin(), found.end());
    });
    if (tooMany)
        return std::nullopt;
    std::sort(all.begin(), all.end());
    all.erase(std::unique(all.begin(), all.end()), all.end());
    if (all.size() > limit)
        return std::nullopt;
    return all;
}

// A 15-bit histogram cell: how many pixels fell in it and the sum of their colours.
struct Cell {
    uint64_t n = 0, r = 0, g = 0, b = 0;
};

std::vector<Cell> Histogram15(const QImage& image, const QRect& area)
{
    std::vector<Cell> total(32768);
    std::mutex merge;
    ForEachRowBand(area, [&](int from, int to) {
        std::vector<Cell> local(32768);
        for (int y = from; y < to; ++y) {
            const QRgb* row = reinterpret_cast<const QRgb*>(image.constScanLine(y)) + area.left();
            for (int x = 0; x < area.width(); ++x) {
                const QRgb c = row[x];
                const unsigned r = qRed(c), g = qGreen(c), b = qBlue(c);
                Cell& cell = local[((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3)];
                ++cell.n;
                cell.r += r;
                cell.g += g;
                cell.b += b;
            }
        }
        const std::lock_guard<std::mutex> lock(merge);
        for (size_t i = 0; i < total.size(); ++i) {
            total[i].n += local[i].n;
            total[i].r += local[i].r;
            total[i].g += local[i].g;
            total[i].b += local[i].b;
        }
    });
    return total;
}

// One colour of the histogram with its weight.
struct Sample {
    double c[3];
    double n;
};

struct Box {
    size_t begin, end;  // samples [begin, end)
    double error = 0;   // weighted squared distance to the box's mean
    int axis = 0;       // the channel of widest spread
};

void Measure(const std::vector<Sample>& s, Box& box)
{
    double n = 0, sum[3] = {}, sq[3] = {};
    for (size_t i = box.begin; i < box.end; ++i)
        for (int ch = 0; ch < 3; ++ch) {
            sum[ch] += s[i].c[ch] * s[i].n;
            sq[ch] += s[i].c[ch] * s[i].c[ch] * s[i].n;
        }
    for (size_t i = box.begin; i < box.end; ++i)
        n += s[i].n;
    double widest = -1;
    box.error = 0;
    for (int ch = 0; ch < 3; ++ch) {
        const double spread = n > 0 ? sq[ch] - sum[ch] * sum[ch] / n : 0;
        box.error += spread;
        if (spread > widest) {
            widest = spread;
            box.axis = ch;
        }
    }
    if (box.end - box.begin < 2)
        box.error = 0;
}

QRgb MeanColour(const std::vector<Sample>& s, size_t begin, size_t end)
{
    double n = 0, sum[3] = {};
    for (size_t i = begin; i < end; ++i) {
        n += s[i].n;
        for (int ch = 0; ch < 3; ++ch)
            sum[ch] += s[i].c[ch] * s[i].n;
    }
    if (n <= 0)
        return qRgb(0, 0, 0);
    return qRgb(To8(sum[0] / n), To8(sum[1] / n), To8(sum[2] / n));
}

// Median cut: the box with the largest error is split across its widest channel where
// half its pixels lie on each side, until there are count boxes; then a few rounds of
// k-means move each colour to the mean of the samples nearest to it.
std::vector<QRgb> MakePalette(const std::vector<Cell>& histogram, int count)
{
    std::vector<Sample> samples;
    for (const Cell& cell : histogram)
        if (cell.n > 0) {
            const double n = static_cast<double>(cell.n);
            samples.push_back({{double(cell.r) / n, double(cell.g) / n, double(cell.b) / n}, n});
        }
    std::vector<QRgb> palette;
    if (samples.size() <= static_cast<size_t>(count)) {
        for (const Sample& s : samples)
            palette.push_back(qRgb(To8(s.c[0]), To8(s.c[1]), To8(s.c[2])));
        return palette;
    }
    std::vector<Box> boxes{{0, samples.size()}};
    Measure(samples, boxes[0]);
    while (boxes.size() < static_cast<size_t>(count)) {
        const auto worst = std::max_element(boxes.begin(), boxes.end(),
                                            [](const Box& a, const Box& b) { return a.error < b.error; });
        if (worst->error <= 0)
            break;
        Box box = *worst;
        const int axis = box.axis;
        std::sort(samples.begin() + static_cast<std::ptrdiff_t>(box.begin),
                  samples.begin() + static_cast<std::ptrdiff_t>(box.end),
                  [axis](const Sample& a, const Sample& b) { return a.c[axis] < b.c[axis]; });
        double total = 0;
        for (size_t i = box.begin; i < box.end; ++i)
            total += samples[i].n;
        double below = 0;
        size_t cut = box.begin;
        while (cut < box.end - 1 && below + samples[cut].n <= total / 2) {
            below += samples[cut].n;
            ++cut;
        }
        cut = std::clamp(cut, box.begin + 1, box.end - 1);
        Box low{box.begin, cut}, high{cut, box.end};
        Measure(samples, low);
        Measure(samples, high);
        *worst = low;
        boxes.push_back(high);
    }
    for (const Box& box : boxes)
        palette.push_back(MeanColour(samples, box.begin, box.end));

    for (int round = 0; round < 3; ++round) {
        const NearestColour nearest(palette);
        std::vector<std::array<double, 4>> sums(palette.size(), {0, 0, 0, 0});
        for (const Sample& s : samples) {
            const int i = nearest.index(To8(s.c[0]), To8(s.c[1]), To8(s.c[2]));
            auto& sum = sums[static_cast<size_t>(i)];
            for (int ch = 0; ch < 3; ++ch)
                sum[static_cast<size_t>(ch)] += s.c[ch] * s.n;
            sum[3] += s.n;
        }
        for (size_t i = 0; i < palette.size(); ++i)
            if (sums[i][3] > 0)
                palette[i] = qRgb(To8(sums[i][0] / sums[i][3]), To8(sums[i][1] / sums[i][3]), To8(sums[i][2] / sums[i][3]));
    }
    return palette;
}

// Nearest palette colour for every colour, looked up at 6 bits a channel. A cell is
// searched the first time a pixel falls in it; bands running at once may both fill the
// same cell, with the same answer.
class InverseMap {
public:
    explicit InverseMap(const std::vector<QRgb>& palette)
        : palette_(palette), nearest_(palette), index_(size_t(1) << 18)
    {
        for (auto& i : index_)
            i.store(kUnknown, std::memory_order_relaxed);
    }
    QRgb operator()(int r, int g, int b) const
    {
        std::atomic<uint16_t>& cell = index_[static_cast<size_t>(((r >> 2) << 12) | ((g >> 2) << 6) | (b >> 2))];
        uint16_t i = cell.load(std::memory_order_relaxed);
        if (i == kUnknown) {
            i = static_cast<uint16_t>(nearest_.index((r & ~3) + 2, (g & ~3) + 2, (b & ~3) + 2));
            cell.store(i, std::memory_order_relaxed);
        }
        return palette_[i];
    }

private:
    static constexpr uint16_t kUnknown = 0xFFFF;
    std::vector<QRgb> palette_;
    NearestColour nearest_;
    mutable std::vector<std::atomic<uint16_t>> index_;
};

// The nearest of `levels` evenly spaced greys.
struct GreyLevels {
    int levels;
    QRgb operator()(int v, int, int) const
    {
        const int step = (v * (levels - 1) + 127) / 255;
        const int grey = step * 255 / (levels - 1);
        return qRgb(grey, grey, grey);
    }
};

} // namespace

// ---- The operations

bool Engine::brightness(int value)
{
    if (!readyToWrite())
        return false;
    const Table t = OffsetTable(value);
    ApplyTables(*this, t, t, t);
    return true;
}

bool Engine::contrast(int value)
{
    if (!readyToWrite())
        return false;
    const double c = std::clamp(value, -100, 100) * 255.0 / 100.0;
    const double factor = 259.0 * (c + 255.0) / (255.0 * (259.0 - c));
    const Table t = MakeTable([factor](double i) { return factor * (i - 128.0) + 128.0; });
    ApplyTables(*this, t, t, t);
    return true;
}

bool Engine::gamma(double value)
{
    if (!std::isfinite(value) || value <= 0 || !readyToWrite())
        return false;
    const double exponent = 1.0 / value;
    const Table t = MakeTable([exponent](double i) { return 255.0 * std::pow(i / 255.0, exponent); });
    ApplyTables(*this, t, t, t);
    return true;
}

bool Engine::adjustHsl(int hue, int saturation, int luminance)
{
    if (!readyToWrite())
        return false;
    hue = std::clamp(hue, -100, 100);
    saturation = std::clamp(saturation, -100, 100);
    luminance = std::clamp(luminance, -100, 100);
    if (hue == 0 && saturation == 0 && luminance == 0)
        return true;
    HslShift shift;
    shift.hueSectors = static_cast<float>(hue) * 0.03f;
    if (shift.hueSectors < 0)
        shift.hueSectors += 6.0f;
    shift.saturationScale = 1.0f + static_cast<float>(saturation) / 100.0f;
    const float light = static_cast<float>(luminance) / 100.0f;
    shift.lightScale = light >= 0 ? 1.0f - light : 1.0f + light;
    shift.lightOffset = light >= 0 ? light : 0.0f;
    const int w = processArea().width();
    forEachAreaRow([&](QRgb* row, int) { ShiftHslRow(row, w, shift); });
    return true;
}

bool Engine::adjustRgb(int mode, int red, int green, int blue)
{
    if (mode != 0 || !readyToWrite())
        return false;
    ApplyTables(*this, OffsetTable(red), OffsetTable(green), OffsetTable(blue));
    return true;
}

bool Engine::negate()
{
    const int w = processArea().width();
    return mapAreaRows([w](const QRgb* from, QRgb* to) {
        for (int x = 0; x < w; ++x)
            to[x] = from[x] ^ kRgbMask;
    });
}

bool Engine::equalize()
{
    if (!readyToWrite())
        return false;
    const QRect area = processArea();
    std::array<uint64_t, 256> histogram{};
    std::mutex merge;
    ForEachRowBand(area, [&](int from, int to) {
        std::array<uint64_t, 256> local{};
        for (int y = from; y < to; ++y) {
            const QRgb* row = reinterpret_cast<const QRgb*>(image_.constScanLine(y)) + area.left();
            for (int x = 0; x < area.width(); ++x)
                ++local[static_cast<size_t>(codec::Gray(row[x]))];
        }
        const std::lock_guard<std::mutex> lock(merge);
        for (size_t i = 0; i < 256; ++i)
            histogram[i] += local[i];
    });
    uint64_t total = 0;
    std::array<uint64_t, 256> cumulative{};
    for (size_t i = 0; i < 256; ++i)
        cumulative[i] = total += histogram[i];
    const uint64_t first = *std::find_if(cumulative.begin(), cumulative.end(), [](uint64_t c) { return c > 0; });
    if (total == first)
        return true;  // one level only: nothing to spread
    std::array<int, 256> shift{};
    for (size_t i = 0; i < 256; ++i) {
        const double level = cumulative[i] < first ? 0.0 : double(cumulative[i] - first) * 255.0 / double(total - first);
        shift[i] = To8(level) - static_cast<int>(i);
    }
    // Channel + shift lies in -255 .. 510.
    std::array<uint8_t, 766> clampTable{};
    for (int i = 0; i < 766; ++i)
        clampTable[static_cast<size_t>(i)] = static_cast<uint8_t>(std::clamp(i - 255, 0, 255));
    const uint8_t* clamp = clampTable.data() + 255;
    forEachAreaRow([&](QRgb* row, int) {
        for (int x = 0; x < area.width(); ++x) {
            const QRgb c = row[x];
            const int d = shift[static_cast<size_t>(codec::Gray(c))];
            row[x] = (c & kAlphaMask) | (QRgb(clamp[qRed(c) + d]) << 16) | (QRgb(clamp[qGreen(c) + d]) << 8) |
                     QRgb(clamp[qBlue(c) + d]);
        }
    });
    return true;
}

bool Engine::solarize(int threshold)
{
    if (!readyToWrite())
        return false;
    const Table t = MakeTable([threshold](double i) { return i > threshold ? 255.0 - i : i; });
    ApplyTables(*this, t, t, t);
    return true;
}

bool Engine::parabolic(int concave)
{
    if (!readyToWrite())
        return false;
    const Table t = concave != 0 ? MakeTable([](double i) { return 255.0 - (255.0 - i) * (255.0 - i) / 255.0; })
                                 : MakeTable([](double i) { return i * i / 255.0; });
    ApplyTables(*this, t, t, t);
    return true;
}

bool Engine::colorDepth(int bits, int palette, int dither)
{
    const bool bitsKnown = bits == 1 || bits == 4 || bits == 8 || bits == 24;
    if (!bitsKnown || (palette != 2 && palette != 5) || (dither != 0 && dither != 1) || !readyToWrite())
        return false;
    const QRect area = processArea();
    uchar* const base = image_.bits();
    const qsizetype stride = image_.bytesPerLine();
    const bool grey = palette == 2 || bits == 1;
    if (grey) {
        const GreyLevels levels{bits == 1 ? 2 : bits == 4 ? 16 : 256};
        if (dither != 0 && levels.levels < 256)
            DiffuseError(base, stride, area, Luma, levels);
        else
            MapNearest(*this, Luma, levels);
    } else if (bits < 24) {
        const size_t count = size_t(1) << bits;
        // An area that already has that few colours keeps them.
        if (!FewColours(image_, area, count)) {
            const InverseMap nearest(MakePalette(Histogram15(image_, area), static_cast<int>(count)));
            if (dither != 0)
                DiffuseError(base, stride, area, Channels, nearest);
            else
                MapNearest(*this, Channels, nearest);
        }
    }
    // The depth saving writes; transparency needs 32 bits to survive it.
    if (area == bounds())
        bitsPerPixel_ = hasAlpha_ ? 32 : bits;
    return true;
}

} // namespace img
