/*
 * Runs the inner loops of neighbourhood filters one row at a time, on plain buffers that the
 * caller owns, keeping no state between calls. Filters of two passes first go across a row widened
 * by PadRow, then down a window of such results, so that edges need no test inside the loops. Most
 * loops treat pixels as bytes, four to a pixel: n counts bytes, w counts pixels, and the neighbour
 * in the same channel lies 4 bytes away. Alpha is thereby filtered like the colours, and
 * StoreKeepingAlpha puts the destination's own back at the end.
 */
#include "imaging/FilterRows.h"

#include <algorithm>
#include <cmath>
#include <cstring>

// Each kernel twice: for processors with AVX2 and for the rest, picked once at start-up. Only
// with GCC: clang refuses the clones on a kernel kept out of line, and the ThreadSanitizer
// runtime is not yet up when the loader resolves the clones' ifunc, so those builds take the
// plain kernels.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__) && !defined(__SANITIZE_THREAD__)
#define ROW_KERNEL __attribute__((target_clones("avx2", "default")))
#else
#define ROW_KERNEL
#endif

namespace img::rows {

// Weights are in 256ths and total exactly 256, so flat colour keeps its level. For sigma 1 the
// sides round to 62, 14 and 1, and the centre gets 256 - 154 = 102.
Kernel GaussianKernel(double sigma)
{
    Kernel k;
    const int reach = std::clamp(static_cast<int>(std::ceil(3 * sigma)), 0, kMaxKernelRadius);
    std::array<double, kMaxKernelRadius + 1> g{};
    double sum = 0;
    for (int t = 0; t <= reach; ++t) {
        g[t] = std::exp(-t * t / (2 * sigma * sigma));
        sum += t == 0 ? g[t] : 2 * g[t];
    }
    int sides = 0;
    for (int t = 1; t <= reach; ++t) {
        k.w[t] = static_cast<uint16_t>(std::lround(256 * g[t] / sum));
        sides += 2 * k.w[t];
        // Outer weights that round to 0 are left out of the radius, which saves their passes and
        // padding.
        if (k.w[t] > 0)
            k.radius = t;
    }
    // The centre takes whatever rounding left over; rounding it separately could make the total
    // miss 256.
    k.w[0] = static_cast<uint16_t>(256 - sides);
    return k;
}

// Repeats the edge pixels pad times on each side. Needs w of at least 1 and room for w + 2 * pad
// pixels in out.
void PadRow(const QRgb* src, int w, int pad, QRgb* out)
{
    std::fill(out, out + pad, src[0]);
    std::memcpy(out + pad, src, static_cast<size_t>(w) * sizeof(QRgb));
    std::fill(out + pad + w, out + pad + w + pad, src[w - 1]);
}

ROW_KERNEL void StoreKeepingAlpha(QRgb* __restrict dst, const QRgb* __restrict result, int w)
{
    for (int x = 0; x < w; ++x)
        dst[x] = (result[x] & 0x00FFFFFFu) | (dst[x] & 0xFF000000u);
}

// Weights 1 4 6 4 1, left undivided for BinomialDown: at most 16 * 255 = 4080. Needs 2 pixels of
// padding on each side.
ROW_KERNEL void BinomialAcross(const uint8_t* __restrict padded, uint16_t* __restrict out, size_t n)
{
    const uint8_t* __restrict c = padded + 8;
    for (size_t i = 0; i < n; ++i)
        out[i] = static_cast<uint16_t>(c[i - 8] + c[i + 8] + 4 * (c[i - 4] + c[i + 4]) + 6 * c[i]);
}

// The weights of both passes multiply to 256, so the sum peaks at 65280 and fits 16 bits. Orig is
// read only when sharpening.
ROW_KERNEL void BinomialDown(const uint16_t* const* five, const uint8_t* __restrict orig, uint8_t* __restrict out,
                             size_t n, int sharpen)
{
    const uint16_t* __restrict f0 = five[0];
    const uint16_t* __restrict f1 = five[1];
    const uint16_t* __restrict f2 = five[2];
    const uint16_t* __restrict f3 = five[3];
    const uint16_t* __restrict f4 = five[4];
    // Zero asks for the blur itself; the sharpening formula below would give back the original
    // pixel instead.
    if (sharpen == 0) {
        for (size_t i = 0; i < n; ++i) {
            const uint16_t sum = static_cast<uint16_t>(f0[i] + f4[i] + 4 * (f1[i] + f3[i]) + 6 * f2[i]);
            out[i] = static_cast<uint8_t>((sum + 128u) >> 8);
        }
        return;
    }
    for (size_t i = 0; i < n; ++i) {
        const int sum = static_cast<uint16_t>(f0[i] + f4[i] + 4 * (f1[i] + f3[i]) + 6 * f2[i]);
        const int p = orig[i];
        const int gap = (p << 8) - sum;  // 256 times the pixel less its blur
        // Adds sharpen / 256 of the pixel's difference from its blur. With p 100, blur 90 and
        // sharpen 128, gap is 2560 and the result 105. The clamp catches overshoot at strong
        // edges.
        out[i] = static_cast<uint8_t>(std::clamp(p + ((gap * sharpen + 32768) >> 16), 0, 255));
    }
}

// The padding must be exactly k.radius pixels, since the first real pixel is looked for there. The
// weights total 256, so the sums stay within 65280.
ROW_KERNEL void KernelAcross(const uint8_t* __restrict padded, uint16_t* __restrict out, size_t n, const Kernel& k)
{
    const uint8_t* __restrict c = padded + 4 * k.radius;
    const uint16_t w0 = k.w[0];
    for (size_t i = 0; i < n; ++i)
        out[i] = static_cast<uint16_t>(w0 * c[i]);
    for (int t = 1; t <= k.radius; ++t) {
        const uint16_t wt = k.w[t];
        const uint8_t* __restrict a = c - 4 * t;
        const uint8_t* __restrict b = c + 4 * t;
        for (size_t i = 0; i < n; ++i)
            out[i] = static_cast<uint16_t>(out[i] + wt * (a[i] + b[i]));
    }
}

namespace {

// acc += (a x w + b x w) / 65536, each product's fraction dropped. Not inlined: the compiler
// would otherwise fuse the passes of two rows into one loop that it no longer vectorises.
ROW_KERNEL __attribute__((noinline)) void AddWeighted(
    uint16_t* __restrict acc, const uint16_t* __restrict a, const uint16_t* __restrict b, size_t n, uint16_t w)
{
    // Widened to unsigned first: two 16-bit values would multiply as int and could overflow it.
    for (size_t i = 0; i < n; ++i)
        acc[i] = static_cast<uint16_t>(acc[i] + ((static_cast<uint32_t>(a[i]) * w) >> 16)
                                       + ((static_cast<uint32_t>(b[i]) * w) >> 16));
}

// Assigns where AddWeighted adds, so it must come first in each chunk; acc is never cleared.
inline void StartWeighted(uint16_t* __restrict acc, const uint16_t* __restrict a, size_t n, uint16_t w)
{
    for (size_t i = 0; i < n; ++i)
        acc[i] = static_cast<uint16_t>((static_cast<uint32_t>(a[i]) * w) >> 16);
}

inline void Rescale(const uint16_t* __restrict acc, uint8_t* __restrict out, size_t n, uint16_t round)
{
    for (size_t i = 0; i < n; ++i)
        out[i] = static_cast<uint8_t>(std::min(255, (acc[i] + round) >> 8));
}

} // namespace

// Each row's share is its value times weight / 256 with the fraction dropped, in 16 bits; the
// rounding adds back half a step for each row so dropped.
ROW_KERNEL void KernelDown(const uint16_t* const* window, uint8_t* __restrict out, size_t n, const Kernel& k)
{
    // Working in short chunks keeps the accumulator small enough to stay in cache while every row
    // of the window is added to it.
    constexpr size_t kChunk = 1024;
    uint16_t acc[kChunk];
    const int r = k.radius;
    const auto round = static_cast<uint16_t>(128 + r);
    // A centre weight of 256, a kernel of radius 0, would become 65536 and wrap to 0, blackening
    // the row. Capped at 65535 it loses one step at most, which the rounding makes up.
    const auto w0 = static_cast<uint16_t>(std::min(65535, k.w[0] * 256));
    for (size_t c0 = 0; c0 < n; c0 += kChunk) {
        const size_t len = std::min(kChunk, n - c0);
        StartWeighted(acc, window[r] + c0, len, w0);
        for (int t = 1; t <= r; ++t)
            AddWeighted(acc, window[r - t] + c0, window[r + t] + c0, len, static_cast<uint16_t>(k.w[t] * 256));
        Rescale(acc, out + c0, len, round);
    }
}

// Largest of three neighbours, with 1 pixel of padding on each side; MaxDown over three such rows
// completes a 3 x 3 maximum. MinAcross and MinDown pair up likewise.
ROW_KERNEL void MaxAcross(const uint8_t* __restrict padded, uint8_t* __restrict out, size_t n)
{
    const uint8_t* __restrict c = padded + 4;
    for (size_t i = 0; i < n; ++i)
        out[i] = std::max(std::max(c[i - 4], c[i]), c[i + 4]);
}

ROW_KERNEL void MinAcross(const uint8_t* __restrict padded, uint8_t* __restrict out, size_t n)
{
    const uint8_t* __restrict c = padded + 4;
    for (size_t i = 0; i < n; ++i)
        out[i] = std::min(std::min(c[i - 4], c[i]), c[i + 4]);
}

ROW_KERNEL void MaxDown(const uint8_t* __restrict a, const uint8_t* __restrict b, const uint8_t* __restrict c,
                        uint8_t* __restrict out, size_t n)
{
    for (size_t i = 0; i < n; ++i)
        out[i] = std::max(std::max(a[i], b[i]), c[i]);
}

ROW_KERNEL void MinDown(const uint8_t* __restrict a, const uint8_t* __restrict b, const uint8_t* __restrict c,
                        uint8_t* __restrict out, size_t n)
{
    for (size_t i = 0; i < n; ++i)
        out[i] = std::min(std::min(a[i], b[i]), c[i]);
}

// Sorts each column of three: 9, 2, 5 gives lo 2, mid 5, hi 9. MedianOfColumns reads 8 bytes
// beyond its n, so n here must include the padding.
ROW_KERNEL void SortColumns(const uint8_t* __restrict a, const uint8_t* __restrict b, const uint8_t* __restrict c,
                            uint8_t* __restrict lo, uint8_t* __restrict mid, uint8_t* __restrict hi, size_t n)
{
    for (size_t i = 0; i < n; ++i) {
        const uint8_t l = std::min(a[i], b[i]), h = std::max(a[i], b[i]);
        lo[i] = std::min(l, c[i]);
        const uint8_t m = std::max(l, c[i]);
        mid[i] = std::min(h, m);
        hi[i] = std::max(h, m);
    }
}

// The median of nine is the median of the largest low, the middle mid and the smallest high.
// Columns 1 5 9, 2 3 4 and 6 7 8 give 6, 5 and 4, hence 5.
ROW_KERNEL void MedianOfColumns(const uint8_t* __restrict lo, const uint8_t* __restrict mid,
                                const uint8_t* __restrict hi, uint8_t* __restrict out, size_t n)
{
    for (size_t i = 0; i < n; ++i) {
        const uint8_t x = std::max(std::max(lo[i], lo[i + 4]), lo[i + 8]);
        const uint8_t z = std::min(std::min(hi[i], hi[i + 4]), hi[i + 8]);
        const uint8_t m0 = mid[i], m1 = mid[i + 4], m2 = mid[i + 8];
        const uint8_t y = std::max(std::min(m0, m1), std::min(std::max(m0, m1), m2));
        out[i] = std::max(std::min(x, y), std::min(std::max(x, y), z));
    }
}

ROW_KERNEL void BoxAcross(const uint8_t* __restrict padded, uint16_t* __restrict out, size_t n)
{
    const uint8_t* __restrict c = padded + 4;
    for (size_t i = 0; i < n; ++i)
        out[i] = static_cast<uint16_t>(c[i - 4] + c[i] + c[i + 4]);
}

// Mixes the pixel with its 3 x 3 sum from BoxAcross, in 65536ths. The sum includes the pixel
// itself, so flat colour keeps its level when own + 9 * each is about 65536.
ROW_KERNEL void BlendDown(const uint16_t* __restrict a, const uint16_t* __restrict b, const uint16_t* __restrict c,
                          const uint8_t* __restrict orig, uint8_t* __restrict out, size_t n, uint32_t own,
                          uint32_t each)
{
    for (size_t i = 0; i < n; ++i) {
        const uint32_t sum = static_cast<uint32_t>(a[i]) + b[i] + c[i];
        out[i] = static_cast<uint8_t>(std::min<uint32_t>(255, (orig[i] * own + sum * each + 32768) >> 16));
    }
}

// Adds to each pixel x the source pixel at x + shift, held to the row's ends. With w 5 and shift
// 2, x 0 to 2 read pixels 2 to 4, and x 3 and 4 repeat pixel 4. The 16-bit sums have room for 257
// rows.
ROW_KERNEL void AddShifted(uint16_t* __restrict acc, const QRgb* src, int w, int shift)
{
    const auto* s = reinterpret_cast<const uint8_t*>(src);
    const int first = std::clamp(-shift, 0, w);       // x + shift >= 0 from here on
    const int end = std::clamp(w - shift, first, w);  // x + shift < w before here
    for (int c = 0; c < 4; ++c) {
        const uint16_t left = s[c], right = s[static_cast<size_t>(w - 1) * 4 + c];
        for (int x = 0; x < first; ++x)
            acc[x * 4 + c] = static_cast<uint16_t>(acc[x * 4 + c] + left);
        for (int x = end; x < w; ++x)
            acc[x * 4 + c] = static_cast<uint16_t>(acc[x * 4 + c] + right);
    }
    const uint8_t* __restrict from = s + static_cast<ptrdiff_t>(first + shift) * 4;
    uint16_t* __restrict to = acc + static_cast<size_t>(first) * 4;
    const size_t n = static_cast<size_t>(end - first) * 4;
    for (size_t i = 0; i < n; ++i)
        to[i] = static_cast<uint16_t>(to[i] + from[i]);
}

// Slides a running sum along by one row without adding up the whole window again; remove must be a
// row already in the sum.
ROW_KERNEL void AddAndRemove(uint16_t* __restrict acc, const uint8_t* __restrict add, const uint8_t* __restrict remove,
                             size_t n)
{
    for (size_t i = 0; i < n; ++i)
        acc[i] = static_cast<uint16_t>(acc[i] + add[i] - remove[i]);
}

// Rounds to nearest and leaves acc unchanged, so the running sum can go on. Count must be the
// number of rows summed, at least 1.
ROW_KERNEL void Average(const uint16_t* __restrict acc, int count, uint8_t* __restrict out, size_t n)
{
    const float inverse = 1.0f / static_cast<float>(count);
    for (size_t i = 0; i < n; ++i)
        out[i] = static_cast<uint8_t>(static_cast<int>(static_cast<float>(acc[i]) * inverse + 0.5f));
}

ROW_KERNEL void AddNoiseRow(QRgb* __restrict row, int w, uint32_t y, uint32_t share, int reach)
{
    const int spread = 2 * reach + 1;
    for (int x = 0; x < w; ++x) {
        const auto ux = static_cast<uint32_t>(x);
        // Share is in 65536ths: 0 hits no pixel, 65536 hits all. The mask of all ones or zeros
        // switches the noise without a branch.
        const int hit = (PixelHash(ux, y, 2) & 0xFFFFu) < share ? -1 : 0;
        const uint32_t h = PixelHash(ux, y, 3);
        const uint32_t p = row[x];
        uint32_t out = p & 0xFF000000u;
        for (int c = 0; c < 3; ++c) {
            // Scales a hash byte to -reach..reach: with reach 10, bytes 0, 128 and 255 give -10, 0
            // and 10. Each channel uses its own byte, so the noise is coloured.
            const int d = ((static_cast<int>((h >> (8 * c)) & 0xFFu) * spread) >> 8) - reach;
            const int v = std::clamp(static_cast<int>((p >> (8 * c)) & 0xFFu) + (d & hit), 0, 255);
            out |= static_cast<uint32_t>(v) << (8 * c);
        }
        row[x] = out;
    }
}

} // namespace img::rows
