// The distortions: each pixel of the processing area takes the colour found, by bilinear
// sampling of a copy of the area, where the inverse of the distortion sends it. Samples are
// clamped to the area (Perspective fills what its trapezoid leaves uncovered with white);
// every pixel keeps its alpha; rows run on all cores. The copy is made before any pixel
// changes, so a shortage of memory leaves the picture as it was.
#include "imaging/AreaCopy.h"
#include "imaging/Engine.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace img {

namespace {

constexpr QRgb kColourBits = 0x00FFFFFFu;
constexpr QRgb kAlphaBits = 0xFF000000u;
constexpr QRgb kFill = 0xFFFFFFFFu;

// a + (b - a) * f / 256 for each byte, f from 0 to 256.
inline QRgb Lerp(QRgb a, QRgb b, uint32_t f)
{
    const uint32_t g = 256 - f;
    const uint32_t rb = ((a & 0x00FF00FFu) * g + (b & 0x00FF00FFu) * f + 0x00800080u) >> 8;
    const uint32_t ag = (((a >> 8) & 0x00FF00FFu) * g + ((b >> 8) & 0x00FF00FFu) * f + 0x00800080u) >> 8;
    return (rb & 0x00FF00FFu) | ((ag & 0x00FF00FFu) << 8);
}

inline uint32_t Fraction(float t) { return static_cast<uint32_t>(t * 256.0f + 0.5f); }

// The copy of the area, read in area pixels.
struct Source {
    explicit Source(const QImage& copy)
        : bits(copy.constBits()), stride(copy.bytesPerLine()), w(copy.width()), h(copy.height())
    {
    }
    const QRgb* row(int y) const { return reinterpret_cast<const QRgb*>(bits + stride * y); }

    // Bilinear, with the point clamped to the area.
    QRgb at(float u, float v) const
    {
        u = std::clamp(u, 0.0f, static_cast<float>(w - 1));
        v = std::clamp(v, 0.0f, static_cast<float>(h - 1));
        const int x0 = static_cast<int>(u), y0 = static_cast<int>(v);
        const int x1 = std::min(x0 + 1, w - 1), y1 = std::min(y0 + 1, h - 1);
        const uint32_t fx = Fraction(u - static_cast<float>(x0));
        const QRgb* r0 = row(y0);
        const QRgb* r1 = row(y1);
        return Lerp(Lerp(r0[x0], r0[x1], fx), Lerp(r1[x0], r1[x1], fx), Fraction(v - static_cast<float>(y0)));
    }

    const uchar* bits;
    qsizetype stride;
    int w, h;
};

inline void Put(QRgb& pixel, QRgb colour) { pixel = (colour & kColourBits) | (pixel & kAlphaBits); }

// Runs fn(source, row, y) for each row of the area (row at the area's left, y from the area's
// top, both in area pixels) after copying the area. False when the copy cannot be had.
template <class Fn>
bool Remap(QImage& image, const QRect& area, Fn&& fn)
{
    const QImage copy = CopyOfArea(image, area);
    if (copy.isNull())
        return false;
    const Source source(copy);
    uchar* const base = image.bits();
    const qsizetype stride = image.bytesPerLine();
    ForEachRowBand(area, [&](int from, int to) {
        for (int y = from; y < to; ++y)
            fn(source, reinterpret_cast<QRgb*>(base + stride * y) + area.left(), y - area.top());
    });
    return true;
}

// The ellipse inscribed in the area, worked as a circle of radius R: offsets from the centre
// are scaled by sx and sy into circle units and back.
struct Ellipse {
    explicit Ellipse(const QRect& area)
        : cx((area.width() - 1) / 2.0f), cy((area.height() - 1) / 2.0f),
          radius(std::max(area.width(), area.height()) / 2.0f),
          sx(radius / (area.width() / 2.0f)), sy(radius / (area.height() / 2.0f)), backX(1 / sx), backY(1 / sy)
    {
    }
    // The columns of row y inside the ellipse, [first, end).
    std::pair<int, int> span(int y, int w) const
    {
        const float dy = (static_cast<float>(y) - cy) * sy;
        const float left = radius * radius - dy * dy;
        if (left <= 0)
            return {0, 0};
        const float half = std::sqrt(left) / sx;
        const int first = std::max(0, static_cast<int>(std::ceil(cx - half)));
        const int end = std::min(w, static_cast<int>(std::floor(cx + half)) + 1);
        return {first, std::max(first, end)};
    }
    // fn(x, dx, dy, r) for the pixels of row y inside the ellipse: their offset from the centre
    // and radius in circle units.
    template <class Fn>
    void forEachInside(int y, int w, Fn&& fn) const
    {
        const auto [first, end] = span(y, w);
        const float dy = (static_cast<float>(y) - cy) * sy;
        for (int x = first; x < end; ++x) {
            const float dx = (static_cast<float>(x) - cx) * sx;
            const float r = std::sqrt(dx * dx + dy * dy);
            if (r < radius)
                fn(x, dx, dy, r);
        }
    }
    // The colour of source at an offset in circle units.
    QRgb sample(const Source& s, float dx, float dy) const { return s.at(cx + dx * backX, cy + dy * backY); }
    float cx, cy, radius, sx, sy, backX, backY;
};

// f(r) for r from 0 to radius, in steps fine enough that linear interpolation between them
// stands for f: the distortions need it once a pixel, where sin, cos and pow cost far more.
class RadialTable {
public:
    template <class F>
    bool fill(float radius, int steps, F&& f)
    {
        try {
            values_.resize(static_cast<size_t>(steps) + 2);
        } catch (const std::bad_alloc&) {
            return false;
        }
        scale_ = static_cast<float>(steps) / radius;
        for (int i = 0; i <= steps + 1; ++i)
            values_[static_cast<size_t>(i)] = f(static_cast<float>(i) / scale_);
        last_ = static_cast<float>(steps);
        return true;
    }
    float at(float r) const
    {
        const float t = std::min(r * scale_, last_);
        const int i = static_cast<int>(t);
        const float a = values_[static_cast<size_t>(i)], b = values_[static_cast<size_t>(i) + 1];
        return a + (b - a) * (t - static_cast<float>(i));
    }

private:
    std::vector<float> values_;
    float scale_ = 1, last_ = 0;
};

constexpr int kMaxTableSteps = 1 << 20;

// Perspective's trapezoid: k is the width (or height) of the picture's line, from 0 to 1;
// where is the position along it. Outside the line, white; its edge is bilinear too.
inline QRgb AlongLine(const QRgb* line, qsizetype step, int length, float centre, float k, float where)
{
    if (k < 1e-6f)  // the line has shrunk to its middle point
        return std::abs(where - centre) < 0.5f ? line[static_cast<int>(std::lround(centre)) * step] : kFill;
    const float u = centre + (where - centre) / k;
    if (!(u > -1.0f && u < static_cast<float>(length)))
        return kFill;
    const float f = std::floor(u);
    const int i0 = static_cast<int>(f);
    const QRgb a = i0 >= 0 ? line[i0 * step] : kFill;
    const QRgb b = i0 + 1 < length ? line[(i0 + 1) * step] : kFill;
    return Lerp(a, b, Fraction(u - f));
}

} // namespace

bool Engine::swirl(double angle)
{
    if (const auto settled = settledBeforeWriting(std::isfinite(angle) && Within(angle, -1000.0, 1000.0), angle == 0))
        return *settled;
    // The turn is angle degrees at the centre, falling as (1 - r / R)^2 to none at the rim.
    const QRect area = processArea();
    const Ellipse e(area);
    const double turn = angle * std::numbers::pi / 180.0;
    // A step of the table turns by at most a hundredth of a radian.
    const int steps
        = static_cast<int>(std::min<double>(kMaxTableSteps, std::max(4.0 * e.radius, 200.0 * std::abs(turn)) + 1));
    auto turnAt = [&](float r) {
        const double fall = std::max(0.0, 1.0 - r / e.radius);
        return turn * fall * fall;
    };
    RadialTable cosine, sine;
    if (!cosine.fill(e.radius, steps, [&](float r) { return static_cast<float>(std::cos(turnAt(r))); })
        || !sine.fill(e.radius, steps, [&](float r) { return static_cast<float>(std::sin(turnAt(r))); }))
        return false;
    return Remap(image_, area, [&](const Source& s, QRgb* row, int y) {
        e.forEachInside(y, s.w, [&](int x, float dx, float dy, float r) {
            const float c = cosine.at(r), sn = sine.at(r);
            Put(row[x], e.sample(s, c * dx - sn * dy, sn * dx + c * dy));
        });
    });
}

bool Engine::pinch(int value)
{
    if (const auto settled = settledBeforeWriting(Within(value, -100, 100), value == 0))
        return *settled;
    // Inside the ellipse a point at radius r shows what lies at r / sin(pi r / 2R)^(value / 100):
    // further out when pinching, nearer the centre when bulging; the rim stays.
    const QRect area = processArea();
    const Ellipse e(area);
    const double amount = value / 100.0;
    const double quarter = std::numbers::pi / 2 / e.radius;
    RadialTable reach;  // the radius a point at r shows
    const int steps = static_cast<int>(std::min<double>(kMaxTableSteps, std::max(64.0, 4.0 * e.radius)));
    if (!reach.fill(e.radius, steps, [&](float r) {
            const double sine = std::sin(quarter * std::min<double>(r, e.radius));
            if (sine <= 0)  // the centre: the limit, 0 or (for a full pinch) 2R / pi
                return amount >= 1 ? static_cast<float>(1 / quarter) : 0.0f;
            return static_cast<float>(r * std::pow(sine, -amount));
        }))
        return false;
    return Remap(image_, area, [&](const Source& s, QRgb* row, int y) {
        e.forEachInside(y, s.w, [&](int x, float dx, float dy, float r) {
            if (r == 0.0f)
                return;
            const float factor = reach.at(r) / r;
            Put(row[x], e.sample(s, dx * factor, dy * factor));
        });
    });
}

bool Engine::ripple(int frequency, int intensity, int direction)
{
    if (const auto settled = settledBeforeWriting(
            Within(frequency, 1, 100) && Within(intensity, 1, 100) && Within(direction, 0, 1), intensity == 1))
        return *settled;
    // frequency sine waves across the area; each column (horizontal direction) or row (vertical
    // direction) moves across them by up to (intensity - 1) % of a tenth of the area's extent.
    const QRect area = processArea();
    const bool across = direction == 0;
    const int along = across ? area.width() : area.height();
    const double amplitude = (intensity - 1) / 100.0 * (across ? area.height() : area.width()) / 10.0;
    std::vector<int> whole;
    std::vector<uint32_t> part;
    try {
        whole.resize(static_cast<size_t>(along));
        part.resize(static_cast<size_t>(along));
    } catch (const std::bad_alloc&) {
        return false;
    }
    // At most one wave per two lines, each line taken at its middle: more waves would alias,
    // and a whole or half number of waves per line would put every line on a zero of the sine.
    const double waves = std::min<double>(frequency, along / 2.0);
    for (int i = 0; i < along; ++i) {
        const double shift = amplitude * std::sin(2 * std::numbers::pi * waves * (i + 0.5) / along);
        const double f = std::floor(shift);
        whole[static_cast<size_t>(i)] = static_cast<int>(f);
        part[static_cast<size_t>(i)] = Fraction(static_cast<float>(shift - f));
    }
    if (across) {
        return Remap(image_, area, [&](const Source& s, QRgb* row, int y) {
            for (int x = 0; x < s.w; ++x) {
                const int v = y + whole[static_cast<size_t>(x)];
                const int y0 = std::clamp(v, 0, s.h - 1), y1 = std::clamp(v + 1, 0, s.h - 1);
                Put(row[x], Lerp(s.row(y0)[x], s.row(y1)[x], part[static_cast<size_t>(x)]));
            }
        });
    }
    return Remap(image_, area, [&](const Source& s, QRgb* row, int y) {
        const QRgb* line = s.row(y);
        const int shift = whole[static_cast<size_t>(y)];
        const uint32_t f = part[static_cast<size_t>(y)];
        for (int x = 0; x < s.w; ++x) {
            const int u = x + shift;
            Put(row[x], Lerp(line[std::clamp(u, 0, s.w - 1)], line[std::clamp(u + 1, 0, s.w - 1)], f));
        }
    });
}

bool Engine::perspective(int direction, int value)
{
    if (const auto settled = settledBeforeWriting(Within(direction, 0, 3) && Within(value, 0, 100), value == 100))
        return *settled;
    // A trapezoid: the far edge (the top for 0, the bottom for 1, the right for 2, the left for
    // 3) keeps value % of its length, the lines between narrow evenly and stay where they are.
    const QRect area = processArea();
    const float far = static_cast<float>(value) / 100.0f;
    auto width = [far](int i, int n, bool farAtStart) {
        const float t = n > 1 ? static_cast<float>(i) / static_cast<float>(n - 1) : 1.0f;
        return far + (1.0f - far) * (farAtStart ? t : 1.0f - t);
    };
    if (direction <= 1) {
        return Remap(image_, area, [&](const Source& s, QRgb* row, int y) {
            const float k = width(y, s.h, direction == 0);
            const float centre = (s.w - 1) / 2.0f;
            const QRgb* line = s.row(y);
            for (int x = 0; x < s.w; ++x)
                Put(row[x], AlongLine(line, 1, s.w, centre, k, static_cast<float>(x)));
        });
    }
    std::vector<float> k;
    try {
        k.resize(static_cast<size_t>(area.width()));
    } catch (const std::bad_alloc&) {
        return false;
    }
    for (int x = 0; x < area.width(); ++x)
        k[static_cast<size_t>(x)] = width(x, area.width(), direction == 3);
    return Remap(image_, area, [&](const Source& s, QRgb* row, int y) {
        const float centre = (s.h - 1) / 2.0f;
        const qsizetype step = s.stride / static_cast<qsizetype>(sizeof(QRgb));
        for (int x = 0; x < s.w; ++x)
            Put(row[x], AlongLine(s.row(0) + x, step, s.h, centre, k[static_cast<size_t>(x)], static_cast<float>(y)));
    });
}

} // namespace img
