/*
 * Prepares slides on one worker thread and hands them out finished. Request queues an entry and
 * wakes Work, which prepares it with m_ released, stores the result and wakes any waiting Take.
 * Take returns a held slide whose file is unchanged, waits for one in work, or prepares it on the
 * calling thread. m_ guards entries_, clock_ and stop_, and changed_ carries both kinds of news:
 * work or stop for the worker, a finished slide for Take.
 */
#include "slideshow/SlideLookAhead.h"

#include "imaging/codecs/Codecs.h"
#include "shell/modMain_paths.h"
#include "slideshow/PlayList.h"
#include "toolkit/Runtime.h"

#include <algorithm>
#include <cmath>
#include <optional>

// What the loader opens through its picture box is drawn over white there, not here.
bool CanPrepareAhead(const QString &path) { return !img::LoadsThroughPictureBox(SacaExtension(path)); }

QSize ShownPixels(int32_t w0, int32_t h0, float z, float tx, float ty)
{
    // At least one pixel, so that a very thin picture never gets an empty size. 15000 twips at
    // factor 0.5 and 15 twips per pixel give 500.
    auto px = [](float twips, float tpp) {
        const double v = std::round(double(twips) / double(tpp));
        return int(std::clamp(v, 1.0, 1e6));
    };
    return QSize(px(tk::SngMul(float(w0), z), tx), px(tk::SngMul(float(h0), z), ty));
}

PreparedSlide PrepareSlide(const SlideRequest &r)
{
    PreparedSlide s;
    // Taken before the header is read, so that a change to the file up to the pixel read shows as
    // a different stamp below.
    const std::optional<img::FileStamp> before = img::StampOfFile(r.path);
    const std::optional<QSize> header = img::ReadImageSize(r.path);
    // A picture over the loader's pixel limit fails as the loader would fail it.
    if (header && (header->isEmpty() || int64_t(header->width()) * header->height() > img::kMaxPixels))
        return s;
    // Also fills s.w0 and s.h0, which ShownPixels needs: 800 pixels at 15 twips give 12000.
    auto natural = [&](QSize px) {
        s.w0 = tk::CLng(double(px.width()) * r.tx);
        s.h0 = tk::CLng(double(px.height()) * r.ty);
        return SlideZoom(float(s.w0), float(s.h0), r.boxW, r.boxH, r.fit);
    };
    QSize decodeWithin;
    if (header) {
        const float z = natural(*header);
        if (z < 1)
            decodeWithin = ShownPixels(s.w0, s.h0, z, r.tx, r.ty);
    }
    std::optional<img::FileStamp> stamp;
    img::LoadResult res = img::ReadImageFile(r.path, decodeWithin, stamp);
    // natural may have filled the size already, so s is reset. Without a stamp, a failed slide is
    // never served from the held ones but tried again.
    if (!res.ok() || res.loaded.image.isNull()) {
        s = PreparedSlide();
        return s;
    }
    // The header and the pixels must come from the same state of the file.
    if (stamp && stamp == before)
        s.stamp = stamp;
    // With a header, its size stands: the decoded image may already be reduced, and measuring it
    // would give too large a factor.
    const float z = header ? SlideZoom(float(s.w0), float(s.h0), r.boxW, r.boxH, r.fit)
                           : natural(res.loaded.image.size());
    QImage picture = std::move(res.loaded.image);
    if (z < 1) {
        const QSize shown = ShownPixels(s.w0, s.h0, z, r.tx, r.ty);
        // The two sides are rounded separately, so the exact size is forced rather than the
        // proportions kept.
        if (picture.size() != shown)
            picture = picture.scaled(shown, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        s.atShownSize = true;
    }
    if (picture.format() != QImage::Format_ARGB32)
        picture = picture.convertToFormat(QImage::Format_ARGB32);
    s.picture = std::move(picture);
    s.loaded = !s.picture.isNull();
    return s;
}

SlideLookAhead::SlideLookAhead()
{
    try {
        // Started in the body, when the mutex, the condition and the list that Work uses at once
        // all exist.
        worker_ = std::thread([this] { Work(); });
    } catch (...) {
        // Without a worker every slide is prepared when it is taken.
    }
}

SlideLookAhead::~SlideLookAhead()
{
    {
        std::lock_guard<std::mutex> l(m_);
        // Set under m_, so that the worker cannot miss it between testing its condition and
        // falling asleep. The join then waits for a slide in work; queued ones are dropped.
        stop_ = true;
    }
    changed_.notify_all();
    if (worker_.joinable())
        worker_.join();
}

std::list<SlideLookAhead::Entry>::iterator SlideLookAhead::Find(const SlideRequest &request)
{
    // The whole request must match: the same file for another box size is another entry. The
    // caller holds m_.
    return std::find_if(entries_.begin(), entries_.end(), [&](const Entry &e) { return e.request == request; });
}

bool SlideLookAhead::StillCurrent(const Entry &e)
{
    return e.state == Entry::Done && e.slide.stamp && img::StampOfFile(e.request.path) == e.slide.stamp;
}

void SlideLookAhead::Trim()
{
    while (entries_.size() > kKept) {
        auto oldest = entries_.end();
        // The entry used longest ago goes, even if still queued. One being worked on is passed
        // over because Work comes back to store its result.
        for (auto it = entries_.begin(); it != entries_.end(); ++it)
            if (it->state != Entry::Working && (oldest == entries_.end() || it->lastUse < oldest->lastUse))
                oldest = it;
        if (oldest == entries_.end())
            return;
        entries_.erase(oldest);
    }
}

void SlideLookAhead::Request(const SlideRequest &request)
{
    // Without a worker nothing would ever take the entry out of the queue.
    if (!worker_.joinable() || request.path.isEmpty() || !CanPrepareAhead(request.path))
        return;
    {
        std::lock_guard<std::mutex> l(m_);
        auto it = Find(request);
        if (it != entries_.end()) {
            it->lastUse = ++clock_;
            return;
        }
        Entry e;
        e.request = request;
        e.lastUse = ++clock_;
        entries_.push_back(std::move(e));
        Trim();
    }
    // All are woken, because a Take may be waiting on the same condition and a single wake-up
    // could go to it instead of the worker.
    changed_.notify_all();
}

PreparedSlide SlideLookAhead::Take(const SlideRequest &request)
{
    std::unique_lock<std::mutex> l(m_);
    auto it = Find(request);
    if (it != entries_.end() && it->state == Entry::Working) {
        // The lock is released while waiting and the list may change, so the entry is looked up
        // again at each wake-up.
        changed_.wait(l, [&] { it = Find(request); return it == entries_.end() || it->state != Entry::Working; });
    }
    if (it != entries_.end() && StillCurrent(*it)) {
        it->lastUse = ++clock_;
        return it->slide;
    }
    // Never asked for, not started yet or its file changed: done here, which is no slower
    // than waiting.
    if (it != entries_.end())
        entries_.erase(it);
    // The queued entry is gone before the lock is released, so the worker cannot pick it up too.
    l.unlock();
    PreparedSlide s = PrepareSlide(request);
    l.lock();
    Entry e;
    e.request = request;
    e.state = Entry::Done;
    e.slide = s;
    e.lastUse = ++clock_;
    entries_.push_back(std::move(e));
    Trim();
    return s;
}

bool SlideLookAhead::IsReady(const SlideRequest &request)
{
    std::lock_guard<std::mutex> l(m_);
    auto it = Find(request);
    // False while the slide is queued or in work; asking does not count as a use for Trim.
    return it != entries_.end() && StillCurrent(*it);
}

void SlideLookAhead::Clear()
{
    std::lock_guard<std::mutex> l(m_);
    entries_.remove_if([](const Entry &e) { return e.state != Entry::Working; });
}

void SlideLookAhead::Work()
{
    std::unique_lock<std::mutex> l(m_);
    for (;;) {
        auto next = entries_.end();
        // The test also sets next to the first queued entry, so slides are prepared in the order
        // requested. stop_ comes first and abandons the queue.
        changed_.wait(l, [&] {
            if (stop_)
                return true;
            next = std::find_if(entries_.begin(), entries_.end(), [](const Entry &e) { return e.state == Entry::Queued; });
            return next != entries_.end();
        });
        if (stop_)
            return;
        next->state = Entry::Working;
        const SlideRequest request = next->request;
        l.unlock();
        PreparedSlide s = PrepareSlide(request);
        l.lock();
        // Clear keeps the entry being worked on, so it is still there.
        auto it = std::find_if(entries_.begin(), entries_.end(),
                               [&](const Entry &e) { return e.state == Entry::Working && e.request == request; });
        if (it != entries_.end()) {
            it->slide = std::move(s);
            it->state = Entry::Done;
        }
        // While in work this entry could not be dropped, so the list may be over kKept until now.
        Trim();
        changed_.notify_all();
    }
}
