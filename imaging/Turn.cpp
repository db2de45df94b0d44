#include "imaging/Turn.h"

#include "imaging/RowBands.h"
#include "imaging/codecs/CodecSupport.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace img {

namespace {

// Source rows and columns are read in tiles of this many pixels, so a quarter turn reads
// down columns without leaving the cache.
constexpr int kTile = 64;

// Pixels ahead whose source lines are fetched before they are needed.
constexpr int kAhead = 8;

// Source positions carry 32 bits of fraction; bilinear weights use the top 8 of them.
constexpr int kFractionBits = 32;

// a to b by f / 256, two channels at a time, rounded.
inline QRgb Lerp(QRgb a, QRgb b, uint32_t f)
{
    const uint32_t g = 256 - f;
    const uint32_t rb = (((a & 0xFF00FFu) * g + (b & 0xFF00FFu) * f + 0x800080u) >> 8) & 0xFF00FFu;
    const uint32_t ag = (((a >> 8) & 0xFF00FFu) * g + ((b >> 8) & 0xFF00FFu) * f + 0x800080u) & 0xFF00FF00u;
    return rb | ag;
}

struct TurnJob {
    const uchar* source;
    qsizetype sourceStride;
    int w, h;
    uchar* out;  // from one detach by the caller: the workers must not detach
    qsizetype outStride;
    int outW, outH;
    double c, s;
    QRgb fill;
};

// Rows from to to of the turned picture. Everything is copied into locals first, so the
// compiler keeps it in registers across the stores to the picture.
void TurnRows(const TurnJob job, int from, int to)
{
    const uchar* const sBase = job.source;
    const qsizetype sStride = job.sourceStride;
    const int w = job.w;
    const int h = job.h;
    const double c = job.c;
    const double s = job.s;
    const QRgb fill = job.fill;
    const double one = std::ldexp(1.0, kFractionBits);
    const int64_t stepX = std::llround(c * one);
    const int64_t stepY = std::llround(s * one);
    auto atOrFill = [=](int64_t x, int64_t y) {
        return x >= 0 && x < w && y >= 0 && y < h ? reinterpret_cast<const QRgb*>(sBase + sStride * y)[x] : fill;
    };
    // Tiles of the output keep the source pixels they read, which lie along a slant, in the
    // cache and in few pages.
    for (int ty = from; ty < to; ty += kTile) {
        const int yEnd = std::min(to, ty + kTile);
        for (int tx = 0; tx < job.outW; tx += kTile) {
            const int xEnd = std::min(job.outW, tx + kTile);
            for (int y = ty; y < yEnd; ++y) {
                // The source point under the centre of the pixel (tx, y), in source pixels
                // whose centres sit at whole numbers: the inverse of the turn about both centres.
                const double dx = tx + 0.5 - job.outW / 2.0;
                const double dy = y + 0.5 - job.outH / 2.0;
                int64_t sx = std::llround((dx * c - dy * s + w / 2.0 - 0.5) * one);
                int64_t sy = std::llround((dx * s + dy * c + h / 2.0 - 0.5) * one);
                QRgb* const d = reinterpret_cast<QRgb*>(job.out + job.outStride * y);
                for (int x = tx; x < xEnd; ++x, sx += stepX, sy += stepY) {
                    const int64_t x0 = sx >> kFractionBits;
                    const int64_t y0 = sy >> kFractionBits;
                    const auto fx = static_cast<uint32_t>((sx >> (kFractionBits - 8)) & 0xFF);
                    const auto fy = static_cast<uint32_t>((sy >> (kFractionBits - 8)) & 0xFF);
                    if (static_cast<uint64_t>(x0) < static_cast<uint64_t>(w - 1) && static_cast<uint64_t>(y0) < static_cast<uint64_t>(h - 1)) {
                        // Along a slant no hardware prefetcher sees the pattern: ask for the
                        // lines a few pixels ahead.
                        const int64_t ax = std::clamp<int64_t>((sx + kAhead * stepX) >> kFractionBits, 0, w - 2);
                        const int64_t ay = std::clamp<int64_t>((sy + kAhead * stepY) >> kFractionBits, 0, h - 2);
                        __builtin_prefetch(sBase + sStride * ay + ax * 4);
                        __builtin_prefetch(sBase + sStride * (ay + 1) + ax * 4);
                        const QRgb* r0 = reinterpret_cast<const QRgb*>(sBase + sStride * y0) + x0;
                        const QRgb* r1 = reinterpret_cast<const QRgb*>(reinterpret_cast<const uchar*>(r0) + sStride);
                        d[x] = Lerp(Lerp(r0[0], r0[1], fx), Lerp(r1[0], r1[1], fx), fy);
                    } else if (x0 >= -1 && x0 < w && y0 >= -1 && y0 < h) {
                        d[x] = Lerp(Lerp(atOrFill(x0, y0), atOrFill(x0 + 1, y0), fx),
                                    Lerp(atOrFill(x0, y0 + 1), atOrFill(x0 + 1, y0 + 1), fx), fy);
                    } else {
                        d[x] = fill;
                    }
                }
            }
        }
    }
}

} // namespace

std::optional<int> QuarterTurns(double degrees)
{
    if (!std::isfinite(degrees))
        return std::nullopt;
    const double turns = std::fmod(degrees, 360.0) / 90.0;
    const double whole = std::round(turns);
    if (std::abs(turns - whole) > 1e-9)
        return std::nullopt;
    const int q = static_cast<int>(whole) % 4;
    return q < 0 ? q + 4 : q;
}

QImage TurnQuarters(const QImage& source, int quarters)
{
    quarters = ((quarters % 4) + 4) % 4;
    if (quarters == 0 || source.isNull())
        return source;
    const int w = source.width();
    const int h = source.height();
    const QSize size = quarters == 2 ? QSize(w, h) : QSize(h, w);
    QImage out = source.format() == QImage::Format_ARGB32 ? codec::AllocateArgb32(size.width(), size.height())
                                                          : QImage(size, source.format());
    if (out.isNull())
        return out;
    const uchar* const sBase = source.constBits();
    const qsizetype sStride = source.bytesPerLine();
    uchar* const dBase = out.bits();
    const qsizetype dStride = out.bytesPerLine();
    auto sourceRow = [&](int y) { return reinterpret_cast<const QRgb*>(sBase + sStride * y); };
    auto outRow = [&](int y) { return reinterpret_cast<QRgb*>(dBase + dStride * y); };

    if (quarters == 2) {
        ForEachRowBand(out.rect(), [&](int from, int to) {
            for (int y = from; y < to; ++y)
                std::reverse_copy(sourceRow(h - 1 - y), sourceRow(h - 1 - y) + w, outRow(y));
        });
        return out;
    }
    // Counter-clockwise: out(x, y) = source(w - 1 - y, x); clockwise: source(y, h - 1 - x).
    const bool ccw = quarters == 1;
    const int outW = out.width();
    ForEachRowBand(out.rect(), [&](int from, int to) {
        for (int ty = from; ty < to; ty += kTile) {
            const int yEnd = std::min(to, ty + kTile);
            for (int tx = 0; tx < outW; tx += kTile) {
                const int xEnd = std::min(outW, tx + kTile);
                for (int y = ty; y < yEnd; ++y) {
                    QRgb* d = outRow(y);
                    if (ccw) {
                        const int column = w - 1 - y;
                        for (int x = tx; x < xEnd; ++x)
                            d[x] = sourceRow(x)[column];
                    } else {
                        for (int x = tx; x < xEnd; ++x)
                            d[x] = sourceRow(h - 1 - x)[y];
                    }
                }
            }
        }
    });
    return out;
}

QSize TurnedSize(QSize source, double degrees)
{
    if (const auto q = QuarterTurns(degrees))
        return *q % 2 ? source.transposed() : source;
    const double rad = degrees * std::numbers::pi / 180.0;
    const double c = std::abs(std::cos(rad));
    const double s = std::abs(std::sin(rad));
    // The tolerance keeps an exact fit from gaining a row of fill through rounding.
    auto side = [](double v) { return std::max(1, static_cast<int>(std::ceil(v - 1e-6))); };
    return QSize(side(source.width() * c + source.height() * s), side(source.width() * s + source.height() * c));
}

QImage TurnImage(const QImage& source, double degrees, QRgb fill, QSize size)
{
    if (source.isNull() || size.isEmpty() || !std::isfinite(degrees))
        return {};
    QImage out = source.format() == QImage::Format_ARGB32 ? codec::AllocateArgb32(size.width(), size.height())
                                                          : QImage(size, source.format());
    if (out.isNull())
        return out;
    const double rad = degrees * std::numbers::pi / 180.0;
    const TurnJob job{source.constBits(), source.bytesPerLine(), source.width(), source.height(),
                      out.bits(), out.bytesPerLine(), size.width(), size.height(),
                      std::cos(rad), std::sin(rad), fill};
    ForEachRowBand(out.rect(), [&job](int from, int to) { TurnRows(job, from, to); });
    return out;
}

} // namespace img
