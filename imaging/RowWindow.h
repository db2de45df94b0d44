// Runs a filter that makes each row of an area from the original rows around it, in place,
// bands of rows on all cores. Rows are read clamped to the area. Each band keeps a ring of
// 2r+1 prepared rows (a padded copy, a horizontal pass...) so that it can overwrite its own
// rows as it goes; the few rows next to each band that other bands overwrite are saved
// before any band starts. Memory: those rows and the rings, less than a copy of the area.
#pragma once

#include "imaging/RowBands.h"

#include <QImage>
#include <QRect>
#include <QRgb>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>
#include <vector>

namespace img {

// Filters with a larger reach take a copy of the area instead.
constexpr int kMaxWindowRadius = 32;

// prepare(const QRgb* original, T* slot, uint8_t* scratch): one original row of the area
//   (width pixels) into its ring slot of slotElements.
// writeRow(const T* const* window, QRgb* row, int y, uint8_t* scratch): window[k] is the prepared
//   row y - radius + k; row is line y of the picture at the area's left, still holding its
//   original pixels, to be overwritten with the result.
// Returns false, the picture untouched, when the buffers cannot be had.
template <class T, class Prepare, class WriteRow>
bool RunRowWindow(QImage& image, const QRect& area, int radius, size_t slotElements, size_t scratchBytes,
                  Prepare&& prepare, WriteRow&& writeRow)
{
    if (area.isEmpty() || radius < 0 || radius > kMaxWindowRadius)
        return false;
    const int w = area.width();
    const int span = 2 * radius + 1;
    // A band as high as three windows at least: the rings and saved rows of all bands then
    // hold less than the area does.
    const int bands = std::min(BandCount(area), std::max(1, area.height() / (3 * span)));
    struct Band {
        std::vector<T> ring;
        std::vector<QRgb> saved;  // rows from - radius .. from - 1, then to .. to + radius - 1
        std::vector<const T*> window;
        std::vector<uint8_t> scratch;
    };
    std::vector<Band> state;
    try {
        state.resize(static_cast<size_t>(bands));
        for (Band& b : state) {
            b.ring.resize(slotElements * static_cast<size_t>(span));
            b.saved.resize(static_cast<size_t>(w) * 2 * static_cast<size_t>(radius));
            b.window.resize(static_cast<size_t>(span));
            b.scratch.resize(scratchBytes);
        }
    } catch (const std::bad_alloc&) {
        return false;
    }
    uchar* const base = image.bits();
    const qsizetype stride = image.bytesPerLine();
    auto rowAt = [&](int y) { return reinterpret_cast<QRgb*>(base + stride * y) + area.left(); };
    auto clampRow = [&](int y) { return std::clamp(y, area.top(), area.bottom()); };
    const size_t rowBytes = static_cast<size_t>(w) * sizeof(QRgb);
    for (int i = 0; i < bands; ++i) {
        const int from = BandStart(area, bands, i), to = BandStart(area, bands, i + 1);
        QRgb* saved = state[static_cast<size_t>(i)].saved.data();
        for (int k = 0; k < radius; ++k) {
            std::memcpy(saved + static_cast<size_t>(k) * w, rowAt(clampRow(from - radius + k)), rowBytes);
            std::memcpy(saved + static_cast<size_t>(radius + k) * w, rowAt(clampRow(to + k)), rowBytes);
        }
    }
    ForEachBand(area, bands, [&](int band, int from, int to) {
        Band& b = state[static_cast<size_t>(band)];
        auto original = [&](int y) -> const QRgb* {
            if (y >= from && y < to)
                return rowAt(y);
            const int k = y < from ? y - (from - radius) : radius + (y - to);
            return b.saved.data() + static_cast<size_t>(k) * w;
        };
        auto slot
            = [&](int y) { return b.ring.data() + slotElements * static_cast<size_t>((y - from + radius) % span); };
        for (int y = from - radius; y <= from + radius; ++y)
            prepare(original(y), slot(y), b.scratch.data());
        for (int y = from; y < to; ++y) {
            for (int k = 0; k < span; ++k)
                b.window[static_cast<size_t>(k)] = slot(y - radius + k);
            writeRow(b.window.data(), rowAt(y), y, b.scratch.data());
            if (y + 1 < to)
                prepare(original(y + radius + 1), slot(y + radius + 1), b.scratch.data());
        }
    });
    return true;
}

} // namespace img
