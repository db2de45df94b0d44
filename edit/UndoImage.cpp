#include "edit/UndoImage.h"

#include <zstd.h>

#include <algorithm>
#include <atomic>
#include <thread>

namespace {

// Small pictures are packed on the calling thread: starting threads would cost more.
constexpr long long kMinPixelsPerBand = 256 * 1024;
constexpr int kZstdLevel = 1;

bool packable(QImage::Format f)
{
    return f == QImage::Format_ARGB32 || f == QImage::Format_RGB32 || f == QImage::Format_ARGB32_Premultiplied;
}

// The median edge predictor: the left or upper neighbour at an edge, else the plane's
// local gradient.
inline uint8_t predict(uint8_t a, uint8_t b, uint8_t c)
{
    const uint8_t mx = std::max(a, b);
    const uint8_t mn = std::min(a, b);
    if (c >= mx)
        return mn;
    if (c <= mn)
        return mx;
    return static_cast<uint8_t>(a + b - c);
}

// The four planes of one pixel: green, red minus green, blue minus green, alpha.
inline void split(QRgb p, uint8_t t[4])
{
    const uint8_t b = static_cast<uint8_t>(p);
    const uint8_t g = static_cast<uint8_t>(p >> 8);
    const uint8_t r = static_cast<uint8_t>(p >> 16);
    t[0] = g;
    t[1] = static_cast<uint8_t>(r - g);
    t[2] = static_cast<uint8_t>(b - g);
    t[3] = static_cast<uint8_t>(p >> 24);
}

inline QRgb join(const uint8_t t[4])
{
    const uint8_t g = t[0];
    const uint8_t r = static_cast<uint8_t>(t[1] + g);
    const uint8_t b = static_cast<uint8_t>(t[2] + g);
    return (QRgb(t[3]) << 24) | (QRgb(r) << 16) | (QRgb(g) << 8) | QRgb(b);
}

inline uint8_t predictAt(const uint8_t *row, const uint8_t *up, int x, int plane, bool firstRow)
{
    if (firstRow)
        return x > 0 ? row[(x - 1) * 4 + plane] : 0;
    if (x == 0)
        return up[plane];
    return predict(row[(x - 1) * 4 + plane], up[x * 4 + plane], up[(x - 1) * 4 + plane]);
}

// Runs fn(band) for every band, on as many threads as there are cores and bands.
template <class Fn>
void forEachBand(int bands, long long pixels, Fn &&fn)
{
    const int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    const int threads = pixels < 2 * kMinPixelsPerBand ? 1 : std::min(cores, bands);
    std::atomic<int> next{0};
    auto work = [&] {
        for (int b = next++; b < bands; b = next++)
            fn(b);
    };
    std::vector<std::thread> workers;
    workers.reserve(static_cast<size_t>(std::max(0, threads - 1)));
    for (int i = 1; i < threads; ++i)
        workers.emplace_back(work);
    work();
    for (auto &w : workers)
        w.join();
}

int rowsPerBandFor(const QImage &picture)
{
    const int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    const long long pixels = static_cast<long long>(picture.width()) * picture.height();
    // Twice as many bands as cores evens out bands that pack at different speeds.
    const long long bands = std::clamp<long long>(pixels / kMinPixelsPerBand, 1, 2LL * cores);
    return std::max(1, static_cast<int>((picture.height() + bands - 1) / bands));
}

bool packBand(const QImage &picture, int y0, int y1, std::vector<uint8_t> &out)
{
    const int w = picture.width();
    const size_t n = static_cast<size_t>(w) * static_cast<size_t>(y1 - y0);
    std::vector<uint8_t> residues(4 * n);
    std::vector<uint8_t> prev(static_cast<size_t>(w) * 4), cur(static_cast<size_t>(w) * 4);
    for (int y = y0; y < y1; ++y) {
        const QRgb *src = reinterpret_cast<const QRgb *>(picture.constScanLine(y));
        for (int x = 0; x < w; ++x)
            split(src[x], &cur[static_cast<size_t>(x) * 4]);
        const size_t rowBase = static_cast<size_t>(y - y0) * static_cast<size_t>(w);
        for (int plane = 0; plane < 4; ++plane) {
            uint8_t *dst = residues.data() + static_cast<size_t>(plane) * n + rowBase;
            for (int x = 0; x < w; ++x)
                dst[x] = static_cast<uint8_t>(cur[static_cast<size_t>(x) * 4 + plane] -
                                              predictAt(cur.data(), prev.data(), x, plane, y == y0));
        }
        std::swap(prev, cur);
    }
    std::vector<uint8_t> packed(ZSTD_compressBound(residues.size()));
    const size_t size = ZSTD_compress(packed.data(), packed.size(), residues.data(), residues.size(), kZstdLevel);
    if (ZSTD_isError(size))
        return false;
    packed.resize(size);
    packed.shrink_to_fit();
    out = std::move(packed);
    return true;
}

bool unpackBand(const std::vector<uint8_t> &packed, QImage &picture, int y0, int y1)
{
    const int w = picture.width();
    const size_t n = static_cast<size_t>(w) * static_cast<size_t>(y1 - y0);
    std::vector<uint8_t> residues(4 * n);
    const size_t size = ZSTD_decompress(residues.data(), residues.size(), packed.data(), packed.size());
    if (ZSTD_isError(size) || size != residues.size())
        return false;
    std::vector<uint8_t> prev(static_cast<size_t>(w) * 4), cur(static_cast<size_t>(w) * 4);
    for (int y = y0; y < y1; ++y) {
        const size_t rowBase = static_cast<size_t>(y - y0) * static_cast<size_t>(w);
        // Left to right: each value's prediction needs the value just to its left.
        for (int x = 0; x < w; ++x)
            for (int plane = 0; plane < 4; ++plane)
                cur[static_cast<size_t>(x) * 4 + plane] = static_cast<uint8_t>(
                    residues[static_cast<size_t>(plane) * n + rowBase + static_cast<size_t>(x)] +
                    predictAt(cur.data(), prev.data(), x, plane, y == y0));
        QRgb *dst = reinterpret_cast<QRgb *>(picture.scanLine(y));
        for (int x = 0; x < w; ++x)
            dst[x] = join(&cur[static_cast<size_t>(x) * 4]);
        std::swap(prev, cur);
    }
    return true;
}

} // namespace

bool UndoImage::PackPicture(const QImage &picture, Packed &out)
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
        forEachBand(bands, static_cast<long long>(picture.width()) * picture.height(), [&](int b) {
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

QImage UndoImage::UnpackPicture(const Packed &packed)
{
    if (packed.bands.empty() || packed.rowsPerBand <= 0 || !packable(packed.format))
        return QImage();
    QImage picture(packed.size, packed.format);
    if (picture.isNull())
        return QImage();
    const int bands = static_cast<int>(packed.bands.size());
    if (static_cast<long long>(bands) * packed.rowsPerBand < picture.height())
        return QImage();
    std::atomic<bool> ok{true};
    try {
        forEachBand(bands, static_cast<long long>(picture.width()) * picture.height(), [&](int b) {
            const int y0 = b * packed.rowsPerBand;
            const int y1 = std::min(picture.height(), y0 + packed.rowsPerBand);
            try {
                if (y0 < y1 && !unpackBand(packed.bands[static_cast<size_t>(b)], picture, y0, y1))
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

bool UndoImage::Keep(const QImage &picture, int bitsPerPixel)
{
    Clear();
    if (picture.isNull())
        return false;
    picture_ = picture;
    size_ = picture.size();
    bitsPerPixel_ = bitsPerPixel;
    return true;
}

bool UndoImage::Pack()
{
    return IsPacked() || PackPicture(picture_, packed_);
}

void UndoImage::Release()
{
    if (IsPacked())
        picture_ = QImage();
}

QImage UndoImage::Restore()
{
    if (picture_.isNull() && IsPacked())
        picture_ = UnpackPicture(packed_);
    return picture_;
}

void UndoImage::Clear()
{
    picture_ = QImage();
    packed_ = Packed();
    size_ = QSize();
    bitsPerPixel_ = 24;
}

size_t UndoImage::PackedBytes() const
{
    size_t total = 0;
    for (const auto &b : packed_.bands)
        total += b.capacity();
    return total;
}
