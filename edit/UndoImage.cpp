#include "edit/UndoImage.h"

#include <zstd.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <exception>
#include <mutex>
#include <thread>
#include <utility>

namespace {

// Small pictures are packed on the calling thread: starting threads would cost more.
constexpr long long kMinPixelsPerBand = 256 * 1024;
constexpr int kZstdLevel = 1;

// How a band was packed, its first byte: the colour planes and the predictor used.
constexpr uint8_t kLessGreen = 1;    // red and blue less green: for colour that moves together
constexpr uint8_t kAverageOfTwo = 2; // the mean of left and up: for fine grain; else the median edge rule
constexpr uint8_t kOpaque = 4;       // every alpha 255: the alpha plane is not stored

bool packable(QImage::Format f)
{
    return f == QImage::Format_ARGB32 || f == QImage::Format_RGB32 || f == QImage::Format_ARGB32_Premultiplied;
}

// The median edge predictor: the left or upper neighbour at an edge, else the plane's
// local gradient; written as the gradient clamped between the two neighbours, which is
// the same value without a branch (noisy pictures would mispredict every one).
inline uint8_t medianEdge(uint8_t a, uint8_t b, uint8_t c)
{
    const int mx = std::max(a, b);
    const int mn = std::min(a, b);
    return static_cast<uint8_t>(std::clamp(int(a) + int(b) - int(c), mn, mx));
}

template <bool kAverage>
inline uint8_t predict(uint8_t left, uint8_t up, uint8_t upLeft)
{
    if constexpr (kAverage)
        return static_cast<uint8_t>((int(left) + int(up)) >> 1);
    else
        return medianEdge(left, up, upLeft);
}

// The four planes of one pixel: green, red, blue (the last two less green when asked),
// alpha.
inline void split(QRgb p, uint8_t t[4], bool lessGreen)
{
    const uint8_t b = static_cast<uint8_t>(p);
    const uint8_t g = static_cast<uint8_t>(p >> 8);
    const uint8_t r = static_cast<uint8_t>(p >> 16);
    const uint8_t k = lessGreen ? g : 0;
    t[0] = g;
    t[1] = static_cast<uint8_t>(r - k);
    t[2] = static_cast<uint8_t>(b - k);
    t[3] = static_cast<uint8_t>(p >> 24);
}

inline QRgb join(uint8_t g, uint8_t r, uint8_t b, uint8_t a, bool lessGreen)
{
    const uint8_t k = lessGreen ? g : 0;
    r = static_cast<uint8_t>(r + k);
    b = static_cast<uint8_t>(b + k);
    return (QRgb(a) << 24) | (QRgb(r) << 16) | (QRgb(g) << 8) | QRgb(b);
}

// Runs fn(band) for every band, on as many threads as asked (0: cores) and bands.
template <class Fn>
void forEachBand(int bands, long long pixels, int wanted, Fn &&fn)
{
    const int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    const int threads = pixels < 2 * kMinPixelsPerBand ? 1 : std::min(wanted > 0 ? wanted : cores, bands);
    std::atomic<int> next{0};
    auto work = [&] {
        for (int b = next++; b < bands; b = next++)
            fn(b);
    };
    std::vector<std::thread> workers;
    try {
        workers.reserve(static_cast<size_t>(std::max(0, threads - 1)));
        for (int i = 1; i < threads; ++i)
            workers.emplace_back(work);
    } catch (const std::exception &) {
        // Fewer threads than asked for: the ones running and this one share the bands.
    }
    work();
    for (auto &w : workers)
        w.join();
}

int rowsPerBandFor(const QImage &picture)
{
    const int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    const long long pixels = static_cast<long long>(picture.width()) * picture.height();
    // Several bands a core even out bands that pack at different speeds and cores taken by
    // other work meanwhile; each band also picks its own way of packing, which the smaller
    // bands fit closer (a 24-megapixel picture packs a little smaller in 90 bands than in 30).
    const long long bands = std::clamp<long long>(pixels / kMinPixelsPerBand, 1, 6LL * cores);
    return std::max(1, static_cast<int>((picture.height() + bands - 1) / bands));
}

// Picks the band's way of packing from a sample of its rows: the one whose residues are
// smallest, which is what packs smallest.
uint8_t chooseMode(const QImage &picture, int y0, int y1)
{
    long long cost[4] = {0, 0, 0, 0};
    const int w = picture.width();
    for (int y = y0 + 1; y < y1; y += 8) {
        const QRgb *row = reinterpret_cast<const QRgb *>(picture.constScanLine(y));
        const QRgb *up = reinterpret_cast<const QRgb *>(picture.constScanLine(y - 1));
        for (int x = 1; x < w; ++x) {
            for (uint8_t mode = 0; mode < 4; ++mode) {
                uint8_t c[4], l[4], u[4], ul[4];
                const bool sg = mode & kLessGreen;
                split(row[x], c, sg);
                split(row[x - 1], l, sg);
                split(up[x], u, sg);
                split(up[x - 1], ul, sg);
                for (int p = 0; p < 3; ++p) {
                    const uint8_t pr = (mode & kAverageOfTwo) ? predict<true>(l[p], u[p], ul[p])
                                                           : predict<false>(l[p], u[p], ul[p]);
                    cost[mode] += std::abs(static_cast<int8_t>(c[p] - pr));
                }
            }
        }
    }
    uint8_t best = kLessGreen;
    for (uint8_t mode = 0; mode < 4; ++mode)
        if (cost[mode] < cost[best])
            best = mode;
    return best;
}

// Residues of one plane's row: each value less its prediction from the value to its left,
// the one above and the one above-left; the band's first row has only the left one.
template <bool kAverage>
void residueRow(const uint8_t *cur, const uint8_t *up, uint8_t *dst, int w, bool firstRow)
{
    if (firstRow) {
        dst[0] = cur[0];
        for (int x = 1; x < w; ++x)
            dst[x] = static_cast<uint8_t>(cur[x] - cur[x - 1]);
        return;
    }
    dst[0] = static_cast<uint8_t>(cur[0] - up[0]);
    for (int x = 1; x < w; ++x)
        dst[x] = static_cast<uint8_t>(cur[x] - predict<kAverage>(cur[x - 1], up[x], up[x - 1]));
}

// The inverse, for the planes of a row at once (alpha, the fourth, only when stored: else
// every alpha is 255), each pixel written as soon as its planes are. Each value needs the one
// just made to its left: kept in registers, and the planes' chains side by side, so the loop
// runs at the speed of the arithmetic rather than of the store and reload.
template <bool kAverage, int kPlanes>
void restoreRow(const uint8_t *res, size_t sw, uint8_t *cur, const uint8_t *up, int w, bool firstRow, bool lessGreen,
                QRgb *dst)
{
    static_assert(kPlanes == 3 || kPlanes == 4);
    if (firstRow) {
        for (int p = 0; p < kPlanes; ++p) {
            const uint8_t *r = res + size_t(p) * sw;
            uint8_t *c = cur + size_t(p) * sw;
            uint8_t left = r[0];
            c[0] = left;
            for (int x = 1; x < w; ++x) {
                left = static_cast<uint8_t>(r[x] + left);
                c[x] = left;
            }
        }
        for (int x = 0; x < w; ++x)
            dst[x] = join(cur[x], cur[sw + size_t(x)], cur[2 * sw + size_t(x)],
                          kPlanes == 4 ? cur[3 * sw + size_t(x)] : uint8_t(255), lessGreen);
        return;
    }
    const uint8_t *r0 = res, *r1 = res + sw, *r2 = res + 2 * sw, *r3 = res + (kPlanes - 1) * sw;
    const uint8_t *u0 = up, *u1 = up + sw, *u2 = up + 2 * sw, *u3 = up + (kPlanes - 1) * sw;
    uint8_t *c0 = cur, *c1 = cur + sw, *c2 = cur + 2 * sw, *c3 = cur + (kPlanes - 1) * sw;
    uint8_t l0 = static_cast<uint8_t>(r0[0] + u0[0]), l1 = static_cast<uint8_t>(r1[0] + u1[0]);
    uint8_t l2 = static_cast<uint8_t>(r2[0] + u2[0]), l3 = kPlanes == 4 ? static_cast<uint8_t>(r3[0] + u3[0]) : uint8_t(255);
    uint8_t ul0 = u0[0], ul1 = u1[0], ul2 = u2[0], ul3 = kPlanes == 4 ? u3[0] : uint8_t(255);
    c0[0] = l0;
    c1[0] = l1;
    c2[0] = l2;
    if constexpr (kPlanes == 4)
        c3[0] = l3;
    dst[0] = join(l0, l1, l2, l3, lessGreen);
    for (int x = 1; x < w; ++x) {
        const uint8_t a0 = u0[x], a1 = u1[x], a2 = u2[x];
        l0 = static_cast<uint8_t>(r0[x] + predict<kAverage>(l0, a0, ul0));
        l1 = static_cast<uint8_t>(r1[x] + predict<kAverage>(l1, a1, ul1));
        l2 = static_cast<uint8_t>(r2[x] + predict<kAverage>(l2, a2, ul2));
        c0[x] = l0;
        c1[x] = l1;
        c2[x] = l2;
        ul0 = a0;
        ul1 = a1;
        ul2 = a2;
        if constexpr (kPlanes == 4) {
            const uint8_t a3 = u3[x];
            l3 = static_cast<uint8_t>(r3[x] + predict<kAverage>(l3, a3, ul3));
            c3[x] = l3;
            ul3 = a3;
        }
        dst[x] = join(l0, l1, l2, l3, lessGreen);
    }
}

// Every pixel of the rows fully opaque.
bool opaqueRows(const QImage &picture, int y0, int y1)
{
    const int w = picture.width();
    for (int y = y0; y < y1; ++y) {
        const QRgb *row = reinterpret_cast<const QRgb *>(picture.constScanLine(y));
        QRgb all = 0xFF000000u;
        for (int x = 0; x < w; ++x)
            all &= row[x];
        if (all != 0xFF000000u)
            return false;
    }
    return true;
}

// The residues row after row, each row its planes one after the other, so that unpacking
// can take a few rows at a time.
template <bool kAverage>
void residues(const QImage &picture, int y0, int y1, bool lessGreen, int planes, uint8_t *out)
{
    const int w = picture.width();
    const size_t sw = static_cast<size_t>(w);
    const size_t np = static_cast<size_t>(planes);
    // Two rows of the four planes: the current one and the one above.
    std::vector<uint8_t> rows(8 * sw);
    uint8_t *cur = rows.data();
    uint8_t *up = rows.data() + 4 * sw;
    for (int y = y0; y < y1; ++y) {
        const QRgb *src = reinterpret_cast<const QRgb *>(picture.constScanLine(y));
        for (int x = 0; x < w; ++x) {
            uint8_t t[4];
            split(src[x], t, lessGreen);
            for (size_t p = 0; p < 4; ++p)
                cur[p * sw + static_cast<size_t>(x)] = t[p];
        }
        uint8_t *const row = out + static_cast<size_t>(y - y0) * np * sw;
        for (size_t p = 0; p < np; ++p)
            residueRow<kAverage>(cur + p * sw, up + p * sw, row + p * sw, w, y == y0);
        std::swap(cur, up);
    }
}

// Unpacking decompresses this much at a time, so the residues stay in the core's cache and
// no band needs a buffer of its whole size.
constexpr size_t kChunkBytes = 96 * 1024;

// The band's next `bytes` bytes of residues; false when its data ends first or is damaged.
// last keeps zstd's last answer (0 once the frame is complete).
bool readResidues(ZSTD_DCtx *dctx, ZSTD_inBuffer &in, uint8_t *to, size_t bytes, size_t &last)
{
    ZSTD_outBuffer out{to, bytes, 0};
    while (out.pos < out.size) {
        const size_t inBefore = in.pos, outBefore = out.pos;
        last = ZSTD_decompressStream(dctx, &out, &in);
        if (ZSTD_isError(last) || (last == 0 && out.pos < out.size) || (in.pos == inBefore && out.pos == outBefore))
            return false;
    }
    return true;
}

// The frame ends with the band's last row, and the band's data with the frame.
bool bandEnds(ZSTD_DCtx *dctx, ZSTD_inBuffer &in, size_t last)
{
    if (last != 0) {
        uint8_t extra = 0;
        ZSTD_outBuffer out{&extra, 1, 0};
        last = ZSTD_decompressStream(dctx, &out, &in);
        if (ZSTD_isError(last) || last != 0 || out.pos != 0)
            return false;
    }
    return in.pos == in.size;
}

// Writes rows y0 to y1 of a picture w pixels wide whose pixels start at base, from the
// band's residues as zstd gives them.
template <bool kAverage, int kPlanes>
bool restore(ZSTD_DCtx *dctx, ZSTD_inBuffer &in, uchar *base, qsizetype stride, int w, int y0, int y1, bool lessGreen)
{
    const size_t sw = static_cast<size_t>(w);
    const size_t rowBytes = kPlanes * sw;
    const int chunkRows = static_cast<int>(std::max<size_t>(1, kChunkBytes / rowBytes));
    std::vector<uint8_t> chunk(static_cast<size_t>(chunkRows) * rowBytes);
    std::vector<uint8_t> rows(2 * kPlanes * sw);
    uint8_t *cur = rows.data();
    uint8_t *up = rows.data() + kPlanes * sw;
    size_t last = 1;
    for (int y = y0; y < y1; y += chunkRows) {
        const int n = std::min(chunkRows, y1 - y);
        if (!readResidues(dctx, in, chunk.data(), static_cast<size_t>(n) * rowBytes, last))
            return false;
        for (int k = 0; k < n; ++k) {
            const int yy = y + k;
            restoreRow<kAverage, kPlanes>(chunk.data() + static_cast<size_t>(k) * rowBytes, sw, cur, up, w, yy == y0,
                                          lessGreen, reinterpret_cast<QRgb *>(base + stride * yy));
            std::swap(cur, up);
        }
    }
    return bandEnds(dctx, in, last);
}

#if defined(__SSE2__)
// The same inverse, two rows at a time in one register: each pixel's four planes in 16-bit
// lanes (blue, green, red, alpha: the order of the pixel's bytes), the upper row at x and
// the lower at x - 1, whose upper neighbour the lanes below have just made. That halves the
// chain of dependent steps per pixel.

// A row's residues in four 16-bit lanes a pixel; alpha 0 when not stored.
void interleaveRow(const uint8_t *res, size_t sw, bool hasAlpha, int w, uint16_t *out)
{
    const uint8_t *g = res, *r = res + sw, *b = res + 2 * sw, *a = res + 3 * sw;
    const __m128i zero = _mm_setzero_si128();
    int x = 0;
    for (; x + 8 <= w; x += 8) {
        const __m128i vb = _mm_loadl_epi64(reinterpret_cast<const __m128i *>(b + x));
        const __m128i vg = _mm_loadl_epi64(reinterpret_cast<const __m128i *>(g + x));
        const __m128i vr = _mm_loadl_epi64(reinterpret_cast<const __m128i *>(r + x));
        const __m128i va = hasAlpha ? _mm_loadl_epi64(reinterpret_cast<const __m128i *>(a + x)) : zero;
        const __m128i bg = _mm_unpacklo_epi8(vb, vg);
        const __m128i ra = _mm_unpacklo_epi8(vr, va);
        const __m128i lo = _mm_unpacklo_epi16(bg, ra);
        const __m128i hi = _mm_unpackhi_epi16(bg, ra);
        __m128i *o = reinterpret_cast<__m128i *>(out + 4 * x);
        _mm_storeu_si128(o, _mm_unpacklo_epi8(lo, zero));
        _mm_storeu_si128(o + 1, _mm_unpackhi_epi8(lo, zero));
        _mm_storeu_si128(o + 2, _mm_unpacklo_epi8(hi, zero));
        _mm_storeu_si128(o + 3, _mm_unpackhi_epi8(hi, zero));
    }
    for (; x < w; ++x) {
        uint16_t *o = out + 4 * x;
        o[0] = b[x];
        o[1] = g[x];
        o[2] = r[x];
        o[3] = hasAlpha ? a[x] : 0;
    }
}

// The band's first row: each value from its left neighbour only. An alpha not stored is 255.
void firstRow16(const uint16_t *res, uint16_t *cur, int w, bool hasAlpha)
{
    for (int p = 0; p < 4; ++p)
        cur[p] = res[p];
    if (!hasAlpha)
        cur[3] = 255;
    for (int x = 1; x < w; ++x)
        for (int p = 0; p < 4; ++p)
            cur[4 * x + p] = static_cast<uint16_t>((res[4 * x + p] + cur[4 * x - 4 + p]) & 0xFF);
}

inline __m128i load4(const uint16_t *p) { return _mm_loadl_epi64(reinterpret_cast<const __m128i *>(p)); }

// Rows y (into c0) and y + 1 (into c1) from row y - 1 (up) and their residues.
template <bool kAverage>
void restorePair(const uint16_t *up, const uint16_t *r0, const uint16_t *r1, uint16_t *c0, uint16_t *c1, int w)
{
    const __m128i mask = _mm_set1_epi16(0xFF);
    const auto step = [&mask](__m128i left, __m128i above, __m128i aboveLeft, __m128i res) {
        __m128i p;
        if constexpr (kAverage) {
            p = _mm_srli_epi16(_mm_add_epi16(left, above), 1);
        } else {
            const __m128i mn = _mm_min_epi16(left, above);
            const __m128i mx = _mm_max_epi16(left, above);
            const __m128i t = _mm_add_epi16(above, _mm_sub_epi16(left, aboveLeft));
            p = _mm_max_epi16(_mm_min_epi16(t, mx), mn);
        }
        return _mm_and_si128(_mm_add_epi16(p, res), mask);
    };
    // A row's first pixel is predicted from the one above it alone.
    const __m128i up0 = load4(up);
    const __m128i first = _mm_and_si128(_mm_add_epi16(up0, load4(r0)), mask);
    _mm_storel_epi64(reinterpret_cast<__m128i *>(c0), first);
    __m128i l = _mm_unpacklo_epi64(first, first);
    __m128i before = first;  // row y at x - 2, the lower row's upper left
    __m128i upLeft = up0;
    for (int x = 1; x < w; ++x) {
        const __m128i upX = load4(up + 4 * x);
        const __m128i above = _mm_unpacklo_epi64(upX, l);
        const __m128i aboveLeft = _mm_unpacklo_epi64(upLeft, before);
        const __m128i res = _mm_unpacklo_epi64(load4(r0 + 4 * x), load4(r1 + 4 * (x - 1)));
        before = l;
        l = step(l, above, aboveLeft, res);
        _mm_storel_epi64(reinterpret_cast<__m128i *>(c0 + 4 * x), l);
        _mm_storel_epi64(reinterpret_cast<__m128i *>(c1 + 4 * (x - 1)), _mm_unpackhi_epi64(l, l));
        upLeft = upX;
    }
    // The lower row's last pixel.
    const __m128i above = _mm_unpacklo_epi64(l, l);
    const __m128i aboveLeft = _mm_unpacklo_epi64(before, before);
    const __m128i res = _mm_unpacklo_epi64(_mm_setzero_si128(), load4(r1 + 4 * (w - 1)));
    l = step(l, above, aboveLeft, res);
    _mm_storel_epi64(reinterpret_cast<__m128i *>(c1 + 4 * (w - 1)), _mm_unpackhi_epi64(l, l));
}

// A row of 16-bit lanes to pixels, red and blue given green back when it was taken away.
void joinRow16(const uint16_t *c, QRgb *dst, int w, bool lessGreen)
{
    const __m128i redBlue = _mm_set_epi16(0, -1, 0, -1, 0, -1, 0, -1);
    const __m128i mask = _mm_set1_epi16(0xFF);
    auto plusGreen = [&](__m128i v) {
        const __m128i g = _mm_shufflehi_epi16(_mm_shufflelo_epi16(v, _MM_SHUFFLE(1, 1, 1, 1)), _MM_SHUFFLE(1, 1, 1, 1));
        return _mm_and_si128(_mm_add_epi16(v, _mm_and_si128(g, redBlue)), mask);
    };
    int x = 0;
    for (; x + 4 <= w; x += 4) {
        __m128i v0 = _mm_loadu_si128(reinterpret_cast<const __m128i *>(c + 4 * x));
        __m128i v1 = _mm_loadu_si128(reinterpret_cast<const __m128i *>(c + 4 * x + 8));
        if (lessGreen) {
            v0 = plusGreen(v0);
            v1 = plusGreen(v1);
        }
        _mm_storeu_si128(reinterpret_cast<__m128i *>(dst + x), _mm_packus_epi16(v0, v1));
    }
    for (; x < w; ++x) {
        const uint16_t *p = c + 4 * x;
        dst[x] = join(uint8_t(p[1]), uint8_t(p[2]), uint8_t(p[0]), uint8_t(p[3]), lessGreen);
    }
}

template <bool kAverage>
bool restoreWide(ZSTD_DCtx *dctx, ZSTD_inBuffer &in, uchar *base, qsizetype stride, int w, int y0, int y1,
                 bool lessGreen, bool hasAlpha)
{
    const size_t sw = static_cast<size_t>(w);
    const size_t rowBytes = (hasAlpha ? 4 : 3) * sw;
    const int chunkRows = static_cast<int>(std::max<size_t>(1, kChunkBytes / rowBytes));
    std::vector<uint8_t> chunk(static_cast<size_t>(chunkRows) * rowBytes);
    // The residues of two rows, the row above, the two made, and a row of nothing.
    std::vector<uint16_t> rows(6 * 4 * sw);
    uint16_t *resA = rows.data(), *resB = resA + 4 * sw, *up = resB + 4 * sw;
    uint16_t *c0 = up + 4 * sw, *c1 = c0 + 4 * sw, *none = c1 + 4 * sw;
    int decoded = 0, used = 0, left = y1 - y0;
    size_t last = 1;
    // The next row's residues, decompressing the next few rows when those at hand are used.
    auto fetch = [&](uint16_t *dst) {
        if (used == decoded) {
            decoded = std::min(chunkRows, left);
            left -= decoded;
            used = 0;
            if (!readResidues(dctx, in, chunk.data(), static_cast<size_t>(decoded) * rowBytes, last))
                return false;
        }
        interleaveRow(chunk.data() + static_cast<size_t>(used) * rowBytes, sw, hasAlpha, w, dst);
        ++used;
        return true;
    };
    auto row = [&](int y) { return reinterpret_cast<QRgb *>(base + stride * y); };
    if (!fetch(resA))
        return false;
    firstRow16(resA, up, w, hasAlpha);
    joinRow16(up, row(y0), w, lessGreen);
    int y = y0 + 1;
    for (; y + 1 < y1; y += 2) {
        if (!fetch(resA) || !fetch(resB))
            return false;
        restorePair<kAverage>(up, resA, resB, c0, c1, w);
        joinRow16(c0, row(y), w, lessGreen);
        joinRow16(c1, row(y + 1), w, lessGreen);
        std::swap(up, c1);
    }
    if (y < y1) {
        if (!fetch(resA))
            return false;
        restorePair<kAverage>(up, resA, none, c0, c1, w);
        joinRow16(c0, row(y), w, lessGreen);
    }
    return bandEnds(dctx, in, last);
}
#endif

bool packBand(const QImage &picture, int y0, int y1, std::vector<uint8_t> &out)
{
    const size_t n = static_cast<size_t>(picture.width()) * static_cast<size_t>(y1 - y0);
    uint8_t mode = chooseMode(picture, y0, y1);
    if (opaqueRows(picture, y0, y1))
        mode |= kOpaque;
    const int planes = (mode & kOpaque) ? 3 : 4;
    std::vector<uint8_t> res(static_cast<size_t>(planes) * n);
    if (mode & kAverageOfTwo)
        residues<true>(picture, y0, y1, mode & kLessGreen, planes, res.data());
    else
        residues<false>(picture, y0, y1, mode & kLessGreen, planes, res.data());
    std::vector<uint8_t> packed(1 + ZSTD_compressBound(res.size()));
    packed[0] = mode;
    const size_t size = ZSTD_compress(packed.data() + 1, packed.size() - 1, res.data(), res.size(), kZstdLevel);
    if (ZSTD_isError(size))
        return false;
    packed.resize(1 + size);
    packed.shrink_to_fit();
    out = std::move(packed);
    return true;
}

bool unpackBand(const std::vector<uint8_t> &packed, uchar *base, qsizetype stride, int w, int y0, int y1)
{
    if (packed.empty() || packed[0] > (kLessGreen | kAverageOfTwo | kOpaque))
        return false;
    const uint8_t mode = packed[0];
    const std::unique_ptr<ZSTD_DCtx, size_t (*)(ZSTD_DCtx *)> dctx(ZSTD_createDCtx(), ZSTD_freeDCtx);
    if (!dctx)
        return false;
    ZSTD_inBuffer in{packed.data() + 1, packed.size() - 1, 0};
    const bool lessGreen = mode & kLessGreen;
#if defined(__SSE2__)
    if (mode & kAverageOfTwo)
        return restoreWide<true>(dctx.get(), in, base, stride, w, y0, y1, lessGreen, !(mode & kOpaque));
    return restoreWide<false>(dctx.get(), in, base, stride, w, y0, y1, lessGreen, !(mode & kOpaque));
#endif
    switch (mode & (kAverageOfTwo | kOpaque)) {
    case 0: return restore<false, 4>(dctx.get(), in, base, stride, w, y0, y1, lessGreen);
    case kAverageOfTwo: return restore<true, 4>(dctx.get(), in, base, stride, w, y0, y1, lessGreen);
    case kOpaque: return restore<false, 3>(dctx.get(), in, base, stride, w, y0, y1, lessGreen);
    default: return restore<true, 3>(dctx.get(), in, base, stride, w, y0, y1, lessGreen);
    }
}

} // namespace

bool UndoImage::PackPicture(const QImage &picture, Packed &out, int threads)
{
    if (picture.isNull() || !packable(picture.format()))
        return false;
    Packed p;
    p.size = picture.size();
    p.format = picture.format();
    p.rowsPerBand = rowsPerBandFor(picture);
    const int bands = (picture.height() + p.rowsPerBand - 1) / p.rowsPerBand;
    p.bands.resize(static_cast<size_t>(bands));
    std::atomic<bool> ok{true};
    try {
        forEachBand(bands, static_cast<long long>(picture.width()) * picture.height(), threads, [&](int b) {
            const int y0 = b * p.rowsPerBand;
            const int y1 = std::min(picture.height(), y0 + p.rowsPerBand);
            try {
                if (!packBand(picture, y0, y1, p.bands[static_cast<size_t>(b)]))
                    ok = false;
            } catch (const std::bad_alloc &) {
                ok = false;
            }
        });
    } catch (const std::exception &) {
        return false;
    }
    if (!ok)
        return false;
    out = std::move(p);
    return true;
}

QImage UndoImage::UnpackPicture(const Packed &packed, int threads)
{
    if (packed.bands.empty() || packed.rowsPerBand <= 0 || !packable(packed.format))
        return QImage();
    QImage picture(packed.size, packed.format);
    if (picture.isNull())
        return QImage();
    const int bands = static_cast<int>(packed.bands.size());
    if (static_cast<long long>(bands) * packed.rowsPerBand < picture.height())
        return QImage();
    // The pixels' address is taken once here; the bands only write their own rows.
    uchar *const base = picture.bits();
    const qsizetype stride = picture.bytesPerLine();
    const int w = picture.width();
    std::atomic<bool> ok{true};
    try {
        forEachBand(bands, static_cast<long long>(picture.width()) * picture.height(), threads, [&](int b) {
            const int y0 = b * packed.rowsPerBand;
            const int y1 = std::min(picture.height(), y0 + packed.rowsPerBand);
            try {
                if (y0 < y1 && !unpackBand(packed.bands[static_cast<size_t>(b)], base, stride, w, y0, y1))
                    ok = false;
            } catch (const std::bad_alloc &) {
                ok = false;
            }
        });
    } catch (const std::exception &) {
        return QImage();
    }
    return ok ? picture : QImage();
}

// ---- The slot, and the worker that packs and unpacks in the background

struct UndoImage::Slot {
    mutable std::mutex m;
    std::condition_variable settled;
    QImage picture;
    std::shared_ptr<const Packed> packed;
    img::SavedLevel level;
    QSize size;
    int bits = 24;
    bool alpha = false;
    // Background tasks of the present picture not finished yet; a Clear makes the ones in
    // flight belong to an older generation, whose results are thrown away.
    int pending = 0;
    uint64_t generation = 0;
};

namespace {

struct Job {
    std::shared_ptr<UndoImage::Slot> slot;
    uint64_t generation;
};

// Background packing leaves cores to the interface and its painting.
int backgroundThreads() { return std::max(1, static_cast<int>(std::thread::hardware_concurrency()) / 2); }

void run(const Job &job)
{
    UndoImage::Slot &s = *job.slot;
    std::unique_lock<std::mutex> l(s.m);
    if (job.generation == s.generation) {
        if (!s.packed && !s.picture.isNull()) {
            const QImage picture = s.picture;
            l.unlock();
            auto packed = std::make_shared<UndoImage::Packed>();
            const bool ok = UndoImage::PackPicture(picture, *packed, backgroundThreads());
            l.lock();
            if (ok && job.generation == s.generation && !s.packed)
                s.packed = std::move(packed);
        }
        if (job.generation == s.generation && s.packed)
            s.picture = QImage();
    }
    if (job.generation == s.generation)
        --s.pending;
    s.settled.notify_all();
}

class Worker {
public:
    ~Worker()
    {
        {
            std::lock_guard<std::mutex> l(m_);
            stop_ = true;
        }
        wake_.notify_all();
        if (thread_.joinable())
            thread_.join();
    }
    // False when no worker thread could start: the caller does the work itself.
    bool post(Job job)
    {
        std::lock_guard<std::mutex> l(m_);
        if (!thread_.joinable()) {
            try {
                thread_ = std::thread([this] { loop(); });
            } catch (const std::exception &) {
                return false;
            }
        }
        jobs_.push_back(std::move(job));
        wake_.notify_all();
        return true;
    }
    void settleAll()
    {
        std::unique_lock<std::mutex> l(m_);
        idle_.wait(l, [&] { return jobs_.empty() && !busy_; });
    }

private:
    void loop()
    {
        std::unique_lock<std::mutex> l(m_);
        for (;;) {
            wake_.wait(l, [&] { return stop_ || !jobs_.empty(); });
            if (stop_)
                return;
            const Job job = std::move(jobs_.front());
            jobs_.erase(jobs_.begin());
            busy_ = true;
            l.unlock();
            try {
                run(job);
            } catch (const std::exception &) {
                // No memory for the work: the slot stays as it was, still exact.
                std::lock_guard<std::mutex> sl(job.slot->m);
                if (job.generation == job.slot->generation)
                    --job.slot->pending;
                job.slot->settled.notify_all();
            }
            l.lock();
            busy_ = false;
            idle_.notify_all();
        }
    }

    std::mutex m_;
    std::condition_variable wake_, idle_;
    std::vector<Job> jobs_;
    std::thread thread_;
    bool busy_ = false;
    bool stop_ = false;
};

Worker &TheWorker()
{
    static Worker w;
    return w;
}

void post(const std::shared_ptr<UndoImage::Slot> &slot)
{
    uint64_t generation;
    {
        std::lock_guard<std::mutex> l(slot->m);
        generation = slot->generation;
        ++slot->pending;
    }
    const Job job{slot, generation};
    if (!TheWorker().post(job))
        run(job);
}

// Waits until the slot's background work on its present picture is done.
std::unique_lock<std::mutex> settledLock(UndoImage::Slot &s)
{
    std::unique_lock<std::mutex> l(s.m);
    s.settled.wait(l, [&] { return s.pending == 0; });
    return l;
}

} // namespace

UndoImage::UndoImage() : slot_(std::make_shared<Slot>()) {}
UndoImage::~UndoImage() { Clear(); }

void UndoImage::ReleaseSoon() { post(slot_); }
void UndoImage::Settle() { (void)settledLock(*slot_); }
void UndoImage::SettleAll() { TheWorker().settleAll(); }

bool UndoImage::Keep(const QImage &picture, int bitsPerPixel, bool hasAlpha)
{
    Clear();
    if (picture.isNull())
        return false;
    std::lock_guard<std::mutex> l(slot_->m);
    slot_->picture = picture;
    slot_->size = picture.size();
    slot_->bits = bitsPerPixel;
    slot_->alpha = hasAlpha;
    return true;
}

bool UndoImage::Pack()
{
    std::unique_lock<std::mutex> l = settledLock(*slot_);
    if (slot_->packed)
        return true;
    if (slot_->picture.isNull())
        return false;
    auto packed = std::make_shared<Packed>();
    if (!PackPicture(slot_->picture, *packed))
        return false;
    slot_->packed = std::move(packed);
    return true;
}

void UndoImage::Release()
{
    if (!Pack())
        return;
    std::lock_guard<std::mutex> l(slot_->m);
    slot_->picture = QImage();
}

QImage UndoImage::Restore()
{
    std::unique_lock<std::mutex> l = settledLock(*slot_);
    if (slot_->picture.isNull() && slot_->packed)
        slot_->picture = UnpackPicture(*slot_->packed);
    return slot_->picture;
}

void UndoImage::Clear()
{
    std::lock_guard<std::mutex> l(slot_->m);
    ++slot_->generation;
    slot_->pending = 0;
    slot_->picture = QImage();
    slot_->packed.reset();
    slot_->level = img::SavedLevel();
    slot_->size = QSize();
    slot_->bits = 24;
    slot_->alpha = false;
    slot_->settled.notify_all();
}

bool UndoImage::IsEmpty() const
{
    std::lock_guard<std::mutex> l(slot_->m);
    return slot_->picture.isNull() && !slot_->packed;
}

bool UndoImage::IsPacked() const
{
    std::unique_lock<std::mutex> l = settledLock(*slot_);
    return slot_->packed != nullptr;
}

bool UndoImage::HasPicture() const
{
    std::unique_lock<std::mutex> l = settledLock(*slot_);
    return !slot_->picture.isNull();
}

QSize UndoImage::Size() const
{
    std::lock_guard<std::mutex> l(slot_->m);
    return slot_->size;
}

int UndoImage::BitsPerPixel() const
{
    std::lock_guard<std::mutex> l(slot_->m);
    return slot_->bits;
}

bool UndoImage::HasAlpha() const
{
    std::lock_guard<std::mutex> l(slot_->m);
    return slot_->alpha;
}

QImage UndoImage::Picture() const
{
    std::unique_lock<std::mutex> l = settledLock(*slot_);
    return slot_->picture;
}

size_t UndoImage::PackedBytes() const
{
    std::unique_lock<std::mutex> l = settledLock(*slot_);
    size_t total = 0;
    if (slot_->packed)
        for (const auto &b : slot_->packed->bands)
            total += b.capacity();
    return total;
}

bool UndoImage::KeepLevel(img::SavedLevel level)
{
    std::unique_lock<std::mutex> l = settledLock(*slot_);
    const bool same = level && !slot_->picture.isNull() && level.pictureKey == slot_->picture.cacheKey();
    slot_->level = same ? std::move(level) : img::SavedLevel();
    return same;
}

img::SavedLevel UndoImage::TakeLevel()
{
    std::lock_guard<std::mutex> l(slot_->m);
    return std::exchange(slot_->level, img::SavedLevel());
}

void UndoImage::DropLevel()
{
    std::lock_guard<std::mutex> l(slot_->m);
    slot_->level = img::SavedLevel();
}

size_t UndoImage::LevelBytes() const
{
    std::lock_guard<std::mutex> l(slot_->m);
    return static_cast<size_t>(slot_->level.image.sizeInBytes());
}
