// Splits the rows of a rectangle into bands and runs them on all cores. The call returns
// only when every band is done, so callers keep the one-thread view of the image.
#pragma once

#include <QRect>

#include <algorithm>
#include <thread>
#include <utility>
#include <vector>

namespace img {

// Below this many pixels the thread start-up costs more than it saves.
constexpr long long kParallelMinPixels = 256 * 1024;

// work: how many pixels the rows stand for (the area's own by default), for loops that read
// more than they write.
inline int BandCount(const QRect& area, long long work = -1)
{
    const long long pixels = work >= 0 ? work : static_cast<long long>(area.width()) * area.height();
    if (pixels < kParallelMinPixels || area.height() < 2)
        return 1;
    const int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    return std::clamp(static_cast<int>(pixels / kParallelMinPixels), 1, std::min(cores, area.height()));
}

// The first row of band i of bands over area; i == bands gives the row past the area.
inline int BandStart(const QRect& area, int bands, int i)
{
    return area.top() + static_cast<int>(static_cast<long long>(area.height()) * i / bands);
}

// fn(band, firstRow, endRow) for bands bands (at most one a row) over area, numbered from 0, so
// that callers can give each band buffers of its own made before any band starts.
template <class Fn>
void ForEachBand(const QRect& area, int bands, Fn&& fn)
{
    if (area.isEmpty())
        return;
    bands = std::clamp(bands, 1, area.height());
    std::vector<std::thread> workers;
    workers.reserve(static_cast<size_t>(bands - 1));
    for (int i = 1; i < bands; ++i)
        workers.emplace_back([&fn, &area, bands, i] { fn(i, BandStart(area, bands, i), BandStart(area, bands, i + 1)); });
    fn(0, BandStart(area, bands, 0), BandStart(area, bands, 1));
    for (auto& w : workers)
        w.join();
}

template <class Fn>
void ForEachBand(const QRect& area, Fn&& fn)
{
    ForEachBand(area, BandCount(area), std::forward<Fn>(fn));
}

// fn(firstRow, endRow) for consecutive row ranges [firstRow, endRow) covering area, split by
// `work` pixels (see BandCount).
template <class Fn>
void ForEachRowBand(const QRect& area, long long work, Fn&& fn)
{
    ForEachBand(area, BandCount(area, work), [&fn](int, int from, int to) { fn(from, to); });
}

// fn(firstRow, endRow) for consecutive row ranges [firstRow, endRow) covering area.
template <class Fn>
void ForEachRowBand(const QRect& area, Fn&& fn)
{
    ForEachRowBand(area, -1, std::forward<Fn>(fn));
}

} // namespace img
