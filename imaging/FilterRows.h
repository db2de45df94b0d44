// The row kernels of the neighbourhood filters: plain loops over the bytes of whole rows (the
// four bytes of a pixel are worked alike, alpha among them, and put back by StoreKeepingAlpha),
// built for AVX2 as well as the baseline processor and chosen when the program starts.
// "Padded" rows carry copies of their end pixels on either side (PadRow).
#pragma once

#include <QRgb>

#include <array>
#include <cstddef>
#include <cstdint>

namespace img::rows {

constexpr int kMaxKernelRadius = 32;

// A symmetric kernel of whole weights that sum to 256.
struct Kernel {
    int radius = 0;
    std::array<uint16_t, kMaxKernelRadius + 1> w{};  // w[0] the centre, w[t] at distance t
};
// sigma > 0, reach at most 3 sigma and kMaxKernelRadius, without the weights that round to 0.
Kernel GaussianKernel(double sigma);

void PadRow(const QRgb* src, int w, int pad, QRgb* out);
// dst takes the colours of result and keeps its own alpha.
void StoreKeepingAlpha(QRgb* dst, const QRgb* result, int w);

// 1 4 6 4 1 across a row padded by 2 pixels (at most 4080), then down five such rows:
// out = the binomial 5 x 5 blur, exact, or with sharpen > 0 the original moved away from that
// blur by sharpen / 256 of the gap.
void BinomialAcross(const uint8_t* padded, uint16_t* out, size_t n);
void BinomialDown(const uint16_t* const* five, const uint8_t* orig, uint8_t* out, size_t n, int sharpen);

// The kernel across a row padded by its radius (256 times the colour), then down 2r + 1 rows.
void KernelAcross(const uint8_t* padded, uint16_t* out, size_t n, const Kernel& k);
void KernelDown(const uint16_t* const* window, uint8_t* out, size_t n, const Kernel& k);

// The largest or smallest of three: across a row padded by 1 pixel, or down three rows.
void MaxAcross(const uint8_t* padded, uint8_t* out, size_t n);
void MinAcross(const uint8_t* padded, uint8_t* out, size_t n);
void MaxDown(const uint8_t* a, const uint8_t* b, const uint8_t* c, uint8_t* out, size_t n);
void MinDown(const uint8_t* a, const uint8_t* b, const uint8_t* c, uint8_t* out, size_t n);

// Each column of three bytes sorted (lo <= mid <= hi); then the median of nine from three
// neighbouring sorted columns: the median of the largest low, the middle middle and the
// smallest high. The columns are of padded rows, out is unpadded.
void SortColumns(const uint8_t* a, const uint8_t* b, const uint8_t* c, uint8_t* lo, uint8_t* mid, uint8_t* hi,
                 size_t n);
void MedianOfColumns(const uint8_t* lo, const uint8_t* mid, const uint8_t* hi, uint8_t* out, size_t n);

// The sum of three across a row padded by 1 pixel; then down three such rows, weighted with
// the original: out = (orig x own + sum x each) / 65536.
void BoxAcross(const uint8_t* padded, uint16_t* out, size_t n);
void BlendDown(const uint16_t* a, const uint16_t* b, const uint16_t* c, const uint8_t* orig, uint8_t* out, size_t n,
               uint32_t own, uint32_t each);

// acc += src's bytes shifted by shift pixels (src[x + shift]), clamped to the row of w pixels.
void AddShifted(uint16_t* acc, const QRgb* src, int w, int shift);
// acc += add - remove, byte by byte.
void AddAndRemove(uint16_t* acc, const uint8_t* add, const uint8_t* remove, size_t n);
// out = acc / count, rounded.
void Average(const uint16_t* acc, int count, uint8_t* out, size_t n);

// A pseudo-random value tied to a pixel's place, so that the preview and the command, and every
// run, give the same picture.
inline uint32_t PixelHash(uint32_t x, uint32_t y, uint32_t salt)
{
    uint32_t h = x * 0x9E3779B1u ^ (y * 0x85EBCA77u + salt * 0xC2B2AE3Du);
    h ^= h >> 16;
    h *= 0x7FEB352Du;
    h ^= h >> 15;
    h *= 0x846CA68Bu;
    h ^= h >> 16;
    return h;
}

// Row y of an area: the pixels whose hash falls below share (of 65536) get each colour moved
// uniformly by up to reach either way; alpha stays.
void AddNoiseRow(QRgb* row, int w, uint32_t y, uint32_t share, int reach);

} // namespace img::rows
