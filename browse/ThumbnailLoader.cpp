#include "browse/ThumbnailLoader.h"

#include "browse/CargaImagen.h"
#include "imaging/Engine.h"
#include "imaging/codecs/Codecs.h"
#include "shell/modMain_paths.h"
#include "toolkit/Runtime.h"

#include <QFileInfo>
#include <QPainter>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>

namespace {

bool throughPictureBox(const QString &path) { return img::LoadsThroughPictureBox(SacaExtension(path)); }

// Memory a decode is expected to hold: the file read in, and the decoded picture at the
// scale it will be decoded at (twice for a picture drawn over white, as the box does).
int64_t estimatedBytes(const QString &path, std::optional<QSize> size, QSize fit)
{
    const int64_t file = QFileInfo(path).size();
    if (!size)
        return file + file * 8 + (int64_t(4) << 20);
    int64_t pixels = int64_t(size->width()) * size->height();
    if (throughPictureBox(path))
        return file + pixels * 8;
    // JPEG decodes at a reduced scale.
    if (img::SaveFormatForExtension(SacaExtension(path)) == img::SaveFormat::Jpg && fit.isValid()) {
        for (int d : {8, 4, 2}) {
            if (size->width() / d >= fit.width() && size->height() / d >= fit.height()) {
                pixels /= int64_t(d) * d;
                break;
            }
        }
    }
    return file + pixels * 4;
}

constexpr int64_t kPixelsScaledFirst = 1'000'000;

LoadedThumbnail loadWithSize(const ThumbnailRequest &p, const std::optional<QSize> &size)
{
    LoadedThumbnail t;
    QSize fit;
    if (size) {
        // A picture over the loader's pixel limit fails as the loader would fail it.
        if (int64_t(size->width()) * size->height() > img::kMaxPixels || size->isEmpty())
            return t;
        t.W0 = tk::CLng(double(size->width()) * p.tx);
        t.H0 = tk::CLng(double(size->height()) * p.ty);
        const ThumbnailFit a = FitThumbnail(t.W0, t.H0, p.bw, p.bh, p.tx, p.ty);
        if (a.w > 0 && a.h > 0)
            fit = QSize(a.w, a.h);
    }
    const bool box = throughPictureBox(p.path);
    img::LoadResult r = img::LoadImageFile(p.path, box ? QSize() : fit);
    if (r.error == img::LoadError::Unsupported) {
        // What no codec decodes may be a metafile known by its content: drawn on the
        // interface thread, as the image loader draws it.
        t.onInterfaceThread = true;
        return t;
    }
    if (!r.ok() || r.loaded.image.isNull())
        return t;
    if (!size || box) {
        t.W0 = tk::CLng(double(r.loaded.image.width()) * p.tx);
        t.H0 = tk::CLng(double(r.loaded.image.height()) * p.ty);
    }
    if (box) {
        // What the work control holds after the box: opaque, 24 bits.
        const QImage drawn = OverWhiteBox(std::move(r.loaded.image));
        if (drawn.isNull())
            return t;
        FitLoaded(t, drawn, 24, false, p.bw, p.bh, p.tx, p.ty);
        return t;
    }
    FitLoaded(t, r.loaded.image, r.loaded.bitsPerPixel, r.loaded.hasAlpha, p.bw, p.bh, p.tx, p.ty);
    return t;
}

} // namespace

bool LoadsOnInterfaceThread(const QString &path) { return img::IsMetafileExtension(SacaExtension(path)); }

void FitLoaded(LoadedThumbnail &t, const QImage &picture, int bitsPerPixel, bool alpha, float bw, float bh, float tx,
               float ty)
{
    t.loaded = true;
    t.fit = FitThumbnail(t.W0, t.H0, bw, bh, tx, ty);
    if (t.W0 <= 0 || t.H0 <= 0 || t.fit.w <= 0 || t.fit.h <= 0)
        return; // nothing shows in the box
    img::Engine engine;
    engine.setImage(picture, bitsPerPixel, alpha);
    if (t.fit.remuestrear) {
        // A refused resize leaves the picture as loaded; the drawing then scales it.
        engine.resize(t.fit.w, t.fit.h);
        t.picture = engine.image();
        return;
    }
    // Not resampled: the drawing scales it into the fitted rectangle. A large one is scaled
    // here already so that the page does not hold it.
    if (int64_t(engine.width()) * engine.height() > kPixelsScaledFirst)
        t.picture = engine.image().scaled(t.fit.w, t.fit.h, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    else
        t.picture = engine.image();
}

LoadedThumbnail LoadThumbnail(const ThumbnailRequest &p)
{
    if (p.path.isEmpty() || LoadsOnInterfaceThread(p.path)) {
        LoadedThumbnail t;
        t.onInterfaceThread = !p.path.isEmpty();
        return t;
    }
    return loadWithSize(p, img::ReadImageSize(p.path));
}

struct ThumbnailPageLoader::State {
    std::vector<ThumbnailRequest> requests;
    std::vector<LoadedThumbnail> done;
    std::vector<char> ready;
    size_t next = 0;
    int64_t inUse = 0;
    int inFlight = 0;
    mutable std::mutex m;
    std::condition_variable changed;
};

namespace {

int64_t realTimeNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::system_clock::now().time_since_epoch())
            .count();
}

// File times move in clock ticks: a file changed this close to the start of its decoding may
// change again without its time changing.
constexpr int64_t kUnsureChangeNs = 50'000'000;

} // namespace

ThumbnailPageLoader::ThumbnailPageLoader(std::vector<ThumbnailRequest> requests, int threads)
    : state_(std::make_shared<State>())
{
    State &s = *state_;
    s.requests = std::move(requests);
    startedNs_ = realTimeNs();
    for (const ThumbnailRequest &r : s.requests)
        stamps_.push_back(r.path.isEmpty() ? std::nullopt : img::StampOfFile(r.path));
    s.done.resize(s.requests.size());
    s.ready.assign(s.requests.size(), 0);
    size_t work = 0;
    for (size_t k = 0; k < s.requests.size(); ++k) {
        if (s.requests[k].path.isEmpty() || LoadsOnInterfaceThread(s.requests[k].path)) {
            s.done[k] = LoadThumbnail(s.requests[k]);
            s.ready[k] = 1;
        } else {
            ++work;
        }
    }
    if (threads <= 0)
        threads = int(std::max(1u, std::thread::hardware_concurrency()));
    const size_t n = std::min(size_t(threads), work);
    for (size_t i = 0; i < n; ++i) {
        try {
            threads_.emplace_back([this] { Work(); });
        } catch (...) {
            break; // the threads already started (or Wait itself) do the rest
        }
    }
}

ThumbnailPageLoader::~ThumbnailPageLoader()
{
    {
        std::lock_guard<std::mutex> l(state_->m);
        state_->next = state_->requests.size();
    }
    for (std::thread &t : threads_)
        t.join();
}

const std::vector<ThumbnailRequest> &ThumbnailPageLoader::Requests() const { return state_->requests; }

bool ThumbnailPageLoader::FilesUnchanged() const
{
    for (size_t k = 0; k < stamps_.size(); ++k) {
        const ThumbnailRequest &r = state_->requests[k];
        if (r.path.isEmpty())
            continue;
        const std::optional<img::FileStamp> now = img::StampOfFile(r.path);
        if (now != stamps_[k] || (now && now->modifiedNs >= startedNs_ - kUnsureChangeNs))
            return false;
    }
    return true;
}

void ThumbnailPageLoader::Work()
{
    State &s = *state_;
    std::unique_lock<std::mutex> l(s.m);
    for (;;) {
        while (s.next < s.requests.size() && s.ready[s.next])
            ++s.next;
        if (s.next >= s.requests.size())
            return;
        const size_t k = s.next++;
        const ThumbnailRequest request = s.requests[k];
        l.unlock();
        const std::optional<QSize> size = img::ReadImageSize(request.path);
        QSize fit;
        if (size && size->width() > 0 && size->height() > 0) {
            const ThumbnailFit a = FitThumbnail(tk::CLng(double(size->width()) * request.tx),
                                              tk::CLng(double(size->height()) * request.ty), request.bw, request.bh,
                                              request.tx, request.ty);
            fit = QSize(a.w, a.h);
        }
        const int64_t share = std::min(estimatedBytes(request.path, size, fit), kMemoryBudget);
        l.lock();
        s.changed.wait(l, [&] { return s.inFlight == 0 || s.inUse + share <= kMemoryBudget; });
        s.inUse += share;
        ++s.inFlight;
        l.unlock();
        LoadedThumbnail t = loadWithSize(request, size);
        l.lock();
        s.inUse -= share;
        --s.inFlight;
        s.done[k] = std::move(t);
        s.ready[k] = 1;
        s.changed.notify_all();
    }
}

bool ThumbnailPageLoader::Ready(size_t k) const { return ReadyWithin(k, 0); }

bool ThumbnailPageLoader::ReadyWithin(size_t k, int ms) const
{
    std::unique_lock<std::mutex> l(state_->m);
    if (k >= state_->requests.size())
        return true;
    if (threads_.empty())
        return state_->ready[k] != 0; // nothing works on it: Wait loads it
    return state_->changed.wait_for(l, std::chrono::milliseconds(ms), [&] { return state_->ready[k] != 0; });
}

LoadedThumbnail ThumbnailPageLoader::Wait(size_t k)
{
    State &s = *state_;
    if (k >= s.requests.size())
        return LoadedThumbnail();
    std::unique_lock<std::mutex> l(s.m);
    if (threads_.empty() && !s.ready[k]) {
        // No worker could start: the file is loaded here.
        s.ready[k] = 1;
        l.unlock();
        return LoadThumbnail(s.requests[k]);
    }
    s.changed.wait(l, [&] { return s.ready[k] != 0; });
    return std::move(s.done[k]);
}
