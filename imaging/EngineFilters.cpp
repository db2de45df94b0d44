// The neighbourhood filters. Each changes only the processing area and reads its neighbours
// clamped to the area, so a selection is filtered as if it were the whole picture; each keeps
// every pixel's alpha and either completes or leaves the picture as it was. Rows run on all
// cores; the inner loops work on the bytes of whole rows so that the compiler vectorises them.
#include "imaging/AreaCopy.h"
#include "imaging/Engine.h"
#include "imaging/FilterRows.h"
#include "imaging/RowWindow.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

namespace img {

namespace {

using namespace rows;

// The two masks split a pixel into colour and alpha for the filters that write pixels directly,
// diffuse and mosaic, instead of through StoreKeepingAlpha.
constexpr QRgb kColourBits = 0x00FFFFFFu;
constexpr QRgb kAlphaBits = 0xFF000000u;

// Four bytes a pixel: the row loops run over n = w * 4 bytes and treat alpha like a colour; its
// result is dropped when the row is stored.
uint8_t* Bytes(QRgb* p) { return reinterpret_cast<uint8_t*>(p); }
const uint8_t* Bytes(const QRgb* p) { return reinterpret_cast<const uint8_t*>(p); }

// A filter of rows padded by pad pixels: across(padded row, slot) makes each ring slot of
// slotElements, down(window, row, result) the result row from the window and the original row.
template <class T, class Across, class Down>
bool PaddedRowFilter(QImage& image, const QRect& area, int radius, int pad, size_t slotElements, Across across,
                     Down down)
{
    const int w = area.width();
    // One scratch buffer serves both steps: the padded row comes first and the result row after
    // it. With w = 100 and pad = 2 that is 416 + 400 bytes.
    const size_t paddedBytes = (static_cast<size_t>(w) + 2 * static_cast<size_t>(pad)) * 4;
    const size_t resultBytes = static_cast<size_t>(w) * 4;
    return RunRowWindow<T>(
        image, area, radius, slotElements, paddedBytes + resultBytes,
        [w, pad, across](const QRgb* src, T* slot, uint8_t* scratch) {
            PadRow(src, w, pad, reinterpret_cast<QRgb*>(scratch));
            across(scratch, slot);
        },
        [w, paddedBytes, down](const T* const* window, QRgb* row, int, uint8_t* scratch) {
            // The result is built beside the row, not in it, because down may still read the
            // original pixels and the store needs their alpha.
            QRgb* result = reinterpret_cast<QRgb*>(scratch + paddedBytes);
            down(window, Bytes(row), Bytes(result));
            StoreKeepingAlpha(row, result, w);
        });
}

// Shared by blur and sharpen. The 5 x 5 filter is split into a pass along each row, kept as 16-bit
// sums in the ring, and a pass down five of those rows. sharpenAmount counts in 256ths of the gap
// between pixel and blur; 0 gives the plain blur.
bool Binomial(QImage& image, const QRect& area, int sharpenAmount)
{
    const size_t n = static_cast<size_t>(area.width()) * 4;
    return PaddedRowFilter<uint16_t>(
        image, area, 2, 2, n, [n](const uint8_t* padded, uint16_t* slot) { BinomialAcross(padded, slot, n); },
        [n, sharpenAmount](const uint16_t* const* window, const uint8_t* orig, uint8_t* out) {
            BinomialDown(window, orig, out, n, sharpenAmount);
        });
}

// The extreme of a 3 x 3 square is the extreme of its three row extremes, so across reduces each
// row once and down compares three reduced rows. Extremes still fit a byte, hence the 8-bit slots,
// and the original row is not needed.
bool Rank3x3Extreme(QImage& image, const QRect& area, bool largest)
{
    const size_t n = static_cast<size_t>(area.width()) * 4;
    return PaddedRowFilter<uint8_t>(
        image, area, 1, 1, n,
        [n, largest](const uint8_t* padded, uint8_t* slot) {
            if (largest)
                MaxAcross(padded, slot, n);
            else
                MinAcross(padded, slot, n);
        },
        [n, largest](const uint8_t* const* window, const uint8_t*, uint8_t* out) {
            if (largest)
                MaxDown(window[0], window[1], window[2], out, n);
            else
                MinDown(window[0], window[1], window[2], out, n);
        });
}

// A median cannot be split into a row pass and a column pass, so the ring holds the padded rows
// themselves and all the work is done on the window.
bool Median3x3(QImage& image, const QRect& area)
{
    const int w = area.width();
    const size_t n = static_cast<size_t>(w) * 4;
    // One extra pixel, 4 bytes, on each side. Scratch holds three padded rows (low, middle and
    // high of each column) and then the result: for w = 100, 3 * 408 + 400 bytes.
    const size_t padded = n + 8;
    return RunRowWindow<uint8_t>(
        image, area, 1, padded, 3 * padded + n,
        [w](const QRgb* src, uint8_t* slot, uint8_t*) { PadRow(src, w, 1, reinterpret_cast<QRgb*>(slot)); },
        [w, n, padded](const uint8_t* const* window, QRgb* row, int, uint8_t* scratch) {
            uint8_t* lo = scratch;
            uint8_t* mid = scratch + padded;
            uint8_t* hi = scratch + 2 * padded;
            uint8_t* out = scratch + 3 * padded;
            // The padding columns are sorted too, since the first and last pixels need the sorted
            // column beyond the edge.
            SortColumns(window[0], window[1], window[2], lo, mid, hi, padded);
            MedianOfColumns(lo, mid, hi, out, n);
            StoreKeepingAlpha(row, reinterpret_cast<const QRgb*>(out), w);
        });
}

constexpr int kDiffuseRadius = 2;
constexpr uint32_t kDiffuseSalt = 1;

// The offset from a pixel to one of the samples motionBlur averages for it.
struct LineTap {
    int dx, dy;
};

} // namespace

bool Engine::blend(int value)
{
    // The first argument says whether the parameters are in range, the second whether they would
    // change nothing. A value that comes back ends the call, and the code below counts on the
    // range; the other filters open in the same way.
    if (const auto settled = settledBeforeWriting(Within(value, 0, 100), value == 0))
        return *settled;
    // value % of the way from each pixel to the mean of its 3 x 3 neighbourhood.
    const double a = value / 100.0;
    // Weights in 65536ths. The pixel counts twice, once through own and once as one of the nine.
    // For value = 50, own is 32768 and each is 3641, so the total is 65537: rounding can leave it
    // a little off 65536.
    const auto own = static_cast<uint32_t>(std::lround((1 - a) * 65536));
    const auto each = static_cast<uint32_t>(std::lround(a / 9 * 65536));
    const size_t n = static_cast<size_t>(processArea().width()) * 4;
    return PaddedRowFilter<uint16_t>(
        image_, processArea(), 1, 1, n, [n](const uint8_t* padded, uint16_t* slot) { BoxAcross(padded, slot, n); },
        [n, own, each](const uint16_t* const* window, const uint8_t* orig, uint8_t* out) {
            BlendDown(window[0], window[1], window[2], orig, out, n, own, each);
        });
}

bool Engine::blur()
{
    if (const auto settled = settledBeforeWriting(true, false))
        return *settled;
    return Binomial(image_, processArea(), 0);
}

bool Engine::soften(int value)
{
    if (const auto settled = settledBeforeWriting(Within(value, 1, 9), value == 1))
        return *settled;
    // The argument runs from 0.5 for value 2 to 4 for value 9. The kernel's radius sets both the
    // rows in the window and the padding, so the two passes reach equally far. The lambdas hold k
    // by reference, so it has to outlive the filter run.
    const Kernel k = GaussianKernel(0.5 * (value - 1));
    const size_t n = static_cast<size_t>(processArea().width()) * 4;
    return PaddedRowFilter<uint16_t>(
        image_, processArea(), k.radius, k.radius, n,
        [n, &k](const uint8_t* padded, uint16_t* slot) { KernelAcross(padded, slot, n, k); },
        [n, &k](const uint16_t* const* window, const uint8_t*, uint8_t* out) { KernelDown(window, out, n, k); });
}

bool Engine::sharpen(int value)
{
    if (const auto settled = settledBeforeWriting(Within(value, 1, 9), value == 1))
        return *settled;
    // Unsharp mask: the pixel moves away from its blur by (value - 1) / 4 of the gap.
    return Binomial(image_, processArea(), (value - 1) * 64);
}

// The largest value is taken for each channel separately, so the result may be a colour that none
// of the nine pixels has: red beside blue can give magenta.
bool Engine::dilate()
{
    if (const auto settled = settledBeforeWriting(true, false))
        return *settled;
    return Rank3x3Extreme(image_, processArea(), true);
}

bool Engine::erode()
{
    if (const auto settled = settledBeforeWriting(true, false))
        return *settled;
    return Rank3x3Extreme(image_, processArea(), false);
}

bool Engine::median()
{
    if (const auto settled = settledBeforeWriting(true, false))
        return *settled;
    return Median3x3(image_, processArea());
}

bool Engine::diffuse()
{
    if (const auto settled = settledBeforeWriting(true, false))
        return *settled;
    const QRect area = processArea();
    const int w = area.width();
    constexpr int r = kDiffuseRadius, side = 2 * kDiffuseRadius + 1;
    const int top = area.top();
    // The slots are padded copies of the rows, so no scratch is needed, and samples come from the
    // ring instead of the row being overwritten.
    return RunRowWindow<QRgb>(
        image_, area, r, static_cast<size_t>(w) + 2 * r, 0,
        [w](const QRgb* src, QRgb* slot, uint8_t*) { PadRow(src, w, r, slot); },
        [w, top](const QRgb* const* window, QRgb* row, int y, uint8_t*) {
            for (int x = 0; x < w; ++x) {
                // The hash takes the position within the area, so the choice does not depend on
                // where the area lies or which band handles the row.
                const uint32_t h = PixelHash(static_cast<uint32_t>(x), static_cast<uint32_t>(y - top), kDiffuseSalt);
                // Scales 16 bits of the hash to a cell from 0 to 24 without a division: 32768 * 25
                // >> 16 is 12, the middle cell, which is the pixel itself; 65535 gives 24.
                const uint32_t cell = ((h & 0xFFFFu) * side * side) >> 16;
                // The slot starts two pixels left of the area, so adding a column of 0 to 4 to x
                // reaches from x - 2 to x + 2. Likewise window[2] is the pixel's own row.
                const QRgb c = window[cell / side][x + static_cast<int>(cell % side)];
                row[x] = (c & kColourBits) | (row[x] & kAlphaBits);
            }
        });
}

bool Engine::addNoise(int frequency, int intensity)
{
    if (const auto settled
        = settledBeforeWriting(Within(frequency, 1, 20) && Within(intensity, 1, 128), intensity == 1))
        return *settled;
    // The share of pixels in 65536ths: 3276 for frequency 1, the full 65536 for 20. Multiplying
    // first keeps the full share exact.
    const uint32_t share = static_cast<uint32_t>(frequency) * 65536u / 20u;
    const int top = processArea().top(), w = processArea().width();
    // Noise needs no neighbours, so rows are changed in place without a copy.
    forEachAreaRow(
        [=](QRgb* row, int y) { AddNoiseRow(row, w, static_cast<uint32_t>(y - top), share, intensity - 1); });
    return true;
}

bool Engine::mosaic(int size)
{
    if (const auto settled = settledBeforeWriting(size >= 1, size == 1))
        return *settled;
    const QRect area = processArea();
    const int w = area.width();
    // size has no upper limit. Cutting it to the longer side still lets one block cover the area,
    // and keeps the sums and products below from overflowing: a 100 x 60 area with size 5000 uses
    // a block of 100.
    const int block = std::min(size, std::max(w, area.height()));
    // Rounded up, so a narrower last block takes the remainder: a width of 100 in blocks of 30
    // gives four columns, the last 10 wide.
    const int columns = (w + block - 1) / block;
    const int blockRows = (area.height() + block - 1) / block;
    // Bands of rows of blocks, split by the pixels they hold.
    const QRect blocks(0, 0, w, blockRows);
    const int bands = BandCount(blocks, static_cast<long long>(w) * area.height());
    std::vector<std::vector<uint64_t>> sums;  // a block may hold the whole picture
    try {
        // For each band, four numbers a column: three channel sums and the packed mean. They are
        // allocated before any pixel is written, so a failure changes nothing.
        sums.assign(static_cast<size_t>(bands), std::vector<uint64_t>(static_cast<size_t>(columns) * 4));
    } catch (const std::bad_alloc&) {
        return false;
    }
    // Taken once, before the bands start: the non-const bits() may detach the image from shared
    // data, which must not happen inside the parallel loop.
    uchar* const base = image_.bits();
    const qsizetype stride = image_.bytesPerLine();
    ForEachBand(blocks, bands, [&](int band, int from, int to) {
        uint64_t* sum = sums[static_cast<size_t>(band)].data();
        for (int by = from; by < to; ++by) {
            const int top = area.top() + by * block;
            const int bottom = std::min(top + block, area.top() + area.height());
            // The sums are reused for each row of blocks in the band, so they start again from
            // zero.
            std::fill(sum, sum + static_cast<size_t>(columns) * 4, uint64_t(0));
            for (int y = top; y < bottom; ++y) {
                const uint8_t* p = base + stride * y + static_cast<qsizetype>(area.left()) * 4;
                for (int bx = 0; bx < columns; ++bx) {
                    const int end = std::min(block, w - bx * block);
                    // 32 bits are enough for one line of a block, up to 16,843,009 pixels of 255;
                    // the total over the block's lines goes into the 64-bit sums.
                    uint32_t s0 = 0, s1 = 0, s2 = 0;
                    for (int x = 0; x < end; ++x, p += 4) {
                        s0 += p[0];
                        s1 += p[1];
                        s2 += p[2];
                    }
                    sum[bx * 4] += s0;
                    sum[bx * 4 + 1] += s1;
                    sum[bx * 4 + 2] += s2;
                }
            }
            for (int bx = 0; bx < columns; ++bx) {
                // The pixels really in the block, fewer at the right and bottom edges. Rounding up
                // the block counts leaves at least one, so the division is defined.
                const auto count
                    = static_cast<uint64_t>(bottom - top) * static_cast<uint64_t>(std::min(block, w - bx * block));
                uint64_t* s = sum + bx * 4;
                // Adding half the count rounds to nearest: a sum of 500 over 3 pixels gives 167.
                // The means are packed in the byte order they were read in, with the alpha bits
                // left zero for the OR below.
                s[3] = (s[0] + count / 2) / count | (s[1] + count / 2) / count << 8 | (s[2] + count / 2) / count << 16;
            }
            // Painting waits until the whole row of blocks is summed. Blocks share no pixels, so
            // this can be done in place.
            for (int y = top; y < bottom; ++y) {
                QRgb* row = reinterpret_cast<QRgb*>(base + stride * y) + area.left();
                for (int bx = 0; bx < columns; ++bx) {
                    const auto colour = static_cast<QRgb>(sum[bx * 4 + 3]);
                    QRgb* p = row + bx * block;
                    const int end = std::min(block, w - bx * block);
                    for (int x = 0; x < end; ++x)
                        p[x] = colour | (p[x] & kAlphaBits);
                }
            }
        }
    });
    return true;
}

bool Engine::motionBlur(int intensity, int speedX, int speedY)
{
    const int tx = speedX * intensity, ty = speedY * intensity;
    // The length of the streak along its longer axis. Intensity 3 with speeds 2 and -1 gives tx =
    // 6, ty = -3 and 6 steps, hence 7 samples.
    const int steps = std::max(std::abs(tx), std::abs(ty));
    if (const auto settled = settledBeforeWriting(
            Within(intensity, 1, 25) && Within(speedX, -10, 10) && Within(speedY, -10, 10), steps == 0))
        return *settled;
    const QRect area = processArea();
    const int w = area.width();
    // At most 25 * 10 + 1 = 251 samples, whose sum, 251 * 255 = 64005, still fits the 16-bit
    // accumulators. Wider parameter ranges would need wider ones.
    const int count = steps + 1;
    const size_t n = static_cast<size_t>(w) * 4;
    // The pixels from p to p - (tx, ty), one per step along the longer axis.
    std::vector<LineTap> taps;
    const int bands = BandCount(area);
    std::vector<std::vector<uint16_t>> accs;
    std::vector<std::vector<QRgb>> rowsOf;
    try {
        // Reserved here so that the push_back calls below, outside the try, do not allocate.
        taps.reserve(static_cast<size_t>(count));
        accs.assign(static_cast<size_t>(bands), std::vector<uint16_t>(n));
        // Room for a row with count pixels of padding on each side, as the horizontal case needs;
        // the other cases use only the first w pixels as scratch for the averages.
        rowsOf.assign(
            static_cast<size_t>(bands), std::vector<QRgb>(static_cast<size_t>(w) + 2 * static_cast<size_t>(count)));
    } catch (const std::bad_alloc&) {
        return false;
    }
    // steps is not zero here, so the division is defined. For tx = 6, ty = -3 the offsets run (0,
    // 0), (-1, 1), (-2, 1), (-3, 2) and so on to (-6, 3), halves rounding away from zero.
    for (int k = 0; k <= steps; ++k)
        taps.push_back({static_cast<int>(std::lround(-static_cast<double>(k) * tx / steps)),
                        static_cast<int>(std::lround(-static_cast<double>(k) * ty / steps))});
    uchar* const base = image_.bits();
    const qsizetype stride = image_.bytesPerLine();
    auto rowAt = [&](int y) { return reinterpret_cast<QRgb*>(base + stride * y) + area.left(); };
    // Turns a row of sums into means and writes their colour. scratch needs w pixels and is
    // overwritten.
    auto store = [&](const uint16_t* acc, QRgb* row, QRgb* scratch) {
        Average(acc, count, Bytes(scratch), n);
        StoreKeepingAlpha(row, scratch, w);
    };
    if (ty == 0) {
        // Along the rows: a sliding sum over each row's own padded copy, in place.
        const int lo = std::min(0, -tx), hi = std::max(0, -tx);
        ForEachBand(area, [&](int band, int from, int to) {
            uint16_t* acc = accs[static_cast<size_t>(band)].data();
            QRgb* padded = rowsOf[static_cast<size_t>(band)].data();
            for (int y = from; y < to; ++y) {
                QRgb* row = rowAt(y);
                // Padding by count, one more than steps, matters: after the last pixel the sliding
                // sum still reads s[w + hi], which can be the last padded pixel.
                PadRow(row, w, count, padded);
                const uint8_t* s = Bytes(padded + count);
                uint32_t sum[4] = {0, 0, 0, 0};
                // The sum for x = 0. From lo to hi there are exactly count samples: tx = 3 gives
                // -3 to 0, four of them.
                for (int x = lo; x <= hi; ++x)
                    for (int c = 0; c < 4; ++c)
                        sum[c] += s[x * 4 + c];
                for (int x = 0; x < w; ++x)
                    for (int c = 0; c < 4; ++c) {
                        // The sum is recorded before it slides: the sample entering on the right
                        // is added and the one leaving on the left taken off, so the cost of a
                        // pixel does not grow with the streak.
                        acc[x * 4 + c] = static_cast<uint16_t>(sum[c]);
                        sum[c] += s[(x + hi + 1) * 4 + c];
                        sum[c] -= s[(x + lo) * 4 + c];
                    }
                // The padded copy can serve as scratch now, as all the sums are in acc and the
                // next row fills it afresh.
                store(acc, row, padded);
            }
        });
        return true;
    }
    // From here on samples come from other rows, which this band or another may already have
    // overwritten, so a copy of the area is read instead.
    const QImage source = CopyOfArea(image_, area);
    if (source.isNull())
        return false;
    // Takes a row number of the image, clamps it to the area and turns it into a row of the copy:
    // with the area's top at 10 and height 5, row 20 reads row 4 of the copy.
    auto sourceRow = [&](int y) {
        return reinterpret_cast<const QRgb*>(
            source.constScanLine(std::clamp(y, area.top(), area.bottom()) - area.top()));
    };
    if (tx == 0) {
        // Down the columns: a running sum of whole rows.
        const int lo = std::min(0, -ty), hi = std::max(0, -ty);
        ForEachBand(area, [&](int band, int from, int to) {
            uint16_t* acc = accs[static_cast<size_t>(band)].data();
            std::fill(acc, acc + n, uint16_t(0));
            // Each band sums the full window for its own first row, so it does not depend on the
            // band above.
            for (int y = from + lo; y <= from + hi; ++y)
                AddShifted(acc, sourceRow(y), w, 0);
            for (int y = from; y < to; ++y) {
                store(acc, rowAt(y), rowsOf[static_cast<size_t>(band)].data());
                // Moves the window down one row, after the store. Rows beyond the area are clamped
                // by sourceRow, so an edge row may enter or leave several times.
                AddAndRemove(acc, Bytes(sourceRow(y + hi + 1)), Bytes(sourceRow(y + lo)), n);
            }
        });
        return true;
    }
    // A slanted line: its rounded offsets do not simply slide from one row to the next, so each
    // row adds up all its samples afresh, at a cost that grows with count.
    ForEachBand(area, [&](int band, int from, int to) {
        uint16_t* acc = accs[static_cast<size_t>(band)].data();
        for (int y = from; y < to; ++y) {
            std::fill(acc, acc + n, uint16_t(0));
            for (const LineTap& t : taps)
                AddShifted(acc, sourceRow(y + t.dy), w, t.dx);
            store(acc, rowAt(y), rowsOf[static_cast<size_t>(band)].data());
        }
    });
    return true;
}

} // namespace img
