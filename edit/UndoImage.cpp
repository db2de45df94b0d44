#include "edit/UndoImage.h"

#include <zstd.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <exception>
#include <mutex>
#include <thread>

namespace {

// Small pictures are packed on the calling thread: starting threads would cost more.
constexpr long long kMinPixelsPerBand = 256 * 1024;
constexpr int kZstdLevel = 1;

// How a band was packed, its first byte: the colour planes and the predictor used.
constexpr uint8_t kLessGreen = 1;    // red and blue less green: for colour that moves together
constexpr uint8_t kAverageOfTwo = 2; // the mean of left and up: for fine grain; else the median edge rule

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
    // Twice as many bands as cores evens out bands that pack at different speeds.
    const long long bands = std::clamp<long long>(pixels / kMinPixelsPerBand, 1, 2LL * cores);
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

// The inverse, for the four planes of a row at once. Each value needs the one just made
// to its left: kept in registers, and the four planes' chains side by side, so the loop
// runs at the speed of the arithmetic rather than of the store and reload.
template <bool kAverage>
void restoreRow(const uint8_t *const res[4], uint8_t *const cur[4], const uint8_t *const up[4], int w, bool firstRow)
{
    if (firstRow) {
        for (int p = 0; p < 4; ++p) {
            uint8_t left = res[p][0];
            cur[p][0] = left;
            for (int x = 1; x < w; ++x) {
                left = static_cast<uint8_t>(res[p][x] + left);
                cur[p][x] = left;
            }
        }
        return;
    }
    const uint8_t *r0 = res[0], *r1 = res[1], *r2 = res[2], *r3 = res[3];
    const uint8_t *u0 = up[0], *u1 = up[1], *u2 = up[2], *u3 = up[3];
    uint8_t *c0 = cur[0], *c1 = cur[1], *c2 = cur[2], *c3 = cur[3];
    uint8_t l0 = static_cast<uint8_t>(r0[0] + u0[0]), l1 = static_cast<uint8_t>(r1[0] + u1[0]);
    uint8_t l2 = static_cast<uint8_t>(r2[0] + u2[0]), l3 = static_cast<uint8_t>(r3[0] + u3[0]);
    uint8_t ul0 = u0[0], ul1 = u1[0], ul2 = u2[0], ul3 = u3[0];
    c0[0] = l0;
    c1[0] = l1;
    c2[0] = l2;
    c3[0] = l3;
    for (int x = 1; x < w; ++x) {
        const uint8_t a0 = u0[x], a1 = u1[x], a2 = u2[x], a3 = u3[x];
        l0 = static_cast<uint8_t>(r0[x] + predict<kAverage>(l0, a0, ul0));
        l1 = static_cast<uint8_t>(r1[x] + predict<kAverage>(l1, a1, ul1));
        l2 = static_cast<uint8_t>(r2[x] + predict<kAverage>(l2, a2, ul2));
        l3 = static_cast<uint8_t>(r3[x] + predict<kAverage>(l3, a3, ul3));
        c0[x] = l0;
        c1[x] = l1;
        c2[x] = l2;
        c3[x] = l3;
        ul0 = a0;
        ul1 = a1;
        ul2 = a2;
        ul3 = a3;
    }
}

template <bool kAverage>
void residues(const QImage &picture, int y0, int y1, bool lessGreen, uint8_t *out)
{
    const int w = picture.width();
    const size_t sw = static_cast<size_t>(w);
    const size_t n = sw * static_cast<size_t>(y1 - y0);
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
        const size_t rowBase = static_cast<size_t>(y - y0) * sw;
        for (size_t p = 0; p < 4; ++p)
            residueRow<kAverage>(cur + p * sw, up + p * sw, out + p * n + rowBase, w, y == y0);
        std::swap(cur, up);
    }
}

// Writes rows y0 to y1 of a picture w pixels wide whose pixels start at base.
template <bool kAverage>
void restore(const uint8_t *residues, uchar *base, qsizetype stride, int w, int y0, int y1, bool lessGreen)
{
    const size_t sw = static_cast<size_t>(w);
    const size_t n = sw * static_cast<size_t>(y1 - y0);
    std::vector<uint8_t> rows(8 * sw);
    uint8_t *cur = rows.data();
    uint8_t *up = rows.data() + 4 * sw;
    for (int y = y0; y < y1; ++y) {
        const size_t rowBase = static_cast<size_t>(y - y0) * sw;
        const uint8_t *res[4];
        uint8_t *c[4];
        const uint8_t *u[4];
        for (size_t p = 0; p < 4; ++p) {
            res[p] = residues + p * n + rowBase;
            c[p] = cur + p * sw;
            u[p] = up + p * sw;
        }
        restoreRow<kAverage>(res, c, u, w, y == y0);
        QRgb *dst = reinterpret_cast<QRgb *>(base + stride * y);
        for (int x = 0; x < w; ++x)
            dst[x] = join(c[0][x], c[1][x], c[2][x], c[3][x], lessGreen);
        std::swap(cur, up);
    }
}

bool packBand(const QImage &picture, int y0, int y1, std::vector<uint8_t> &out)
{
    const size_t n = static_cast<size_t>(picture.width()) * static_cast<size_t>(y1 - y0);
    const uint8_t mode = chooseMode(picture, y0, y1);
    std::vector<uint8_t> res(4 * n);
    if (mode & kAverageOfTwo)
        residues<true>(picture, y0, y1, mode & kLessGreen, res.data());
    else
        residues<false>(picture, y0, y1, mode & kLessGreen, res.data());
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
    if (packed.empty() || packed[0] > (kLessGreen | kAverageOfTwo))
        return false;
    const uint8_t mode = packed[0];
    const size_t n = static_cast<size_t>(w) * static_cast<size_t>(y1 - y0);
    std::vector<uint8_t> res(4 * n);
    const size_t size = ZSTD_decompress(res.data(), res.size(), packed.data() + 1, packed.size() - 1);
    if (ZSTD_isError(size) || size != res.size())
        return false;
    if (mode & kAverageOfTwo)
        restore<true>(res.data(), base, stride, w, y0, y1, mode & kLessGreen);
    else
        restore<false>(res.data(), base, stride, w, y0, y1, mode & kLessGreen);
    return true;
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
