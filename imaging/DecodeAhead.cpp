#include "imaging/DecodeAhead.h"

#include <QFileInfo>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace img {

namespace {

struct Entry {
    QString path;
    enum State { Queued, Decoding, Ready } state = Queued;
    bool tooBig = false;   // left for its first use: it did not fit the budget
    LoadResult result;     // the picture, or with `level` its reduced level
    std::optional<FileStamp> stamp;
    qint64 bytes = 0;
    int level = 0;         // the level held (0: the whole picture)
    QSize size;            // the picture's, with a level
    QByteArray data;       // the file's bytes, with a level or for the full decode
    bool fullFromData = false; // the picture is to be decoded from data
    std::atomic<bool> stop{false}; // no longer wanted: a decode in flight gives up
};

// The level a file is to be held as, and the bytes that is expected to take.
struct Plan {
    int level = 0;
    qint64 estimate = 0;
};

Plan PlanFor(const QString& path, const DecodeAhead::LevelChooser& chooser)
{
    const std::optional<QSize> s = ReadImageSize(path);
    if (!s)
        return {0, QFileInfo(path).size() * 8};
    const qint64 whole = qint64(s->width()) * s->height() * 4;
    const int level = chooser ? std::clamp(chooser(*s), 0, 4) : 0;
    if (level == 0)
        return {0, whole};
    return {level, (whole >> (2 * level)) + QFileInfo(path).size()};
}

qint64 DefaultBudget() { return std::clamp(MachineMemoryBytes() / 16, qint64(64) << 20, qint64(256) << 20); }

class Cache {
public:
    ~Cache()
    {
        {
            std::lock_guard<std::mutex> l(m_);
            stop_ = true;
            entries_.clear();
            shown_.reset();
        }
        changed_.notify_all();
        if (worker_.joinable())
            worker_.join();
    }

    void want(const QStringList& paths, DecodeAhead::LevelChooser chooser)
    {
        std::lock_guard<std::mutex> l(m_);
        chooser_ = std::move(chooser);
        std::vector<std::shared_ptr<Entry>> next;
        for (const QString& p : paths) {
            if (p.isEmpty() || std::any_of(next.begin(), next.end(), [&](const auto& e) { return e->path == p; }))
                continue;
            auto it = std::find_if(entries_.begin(), entries_.end(), [&](const auto& e) { return e->path == p; });
            std::shared_ptr<Entry> e = it != entries_.end() ? *it : std::make_shared<Entry>();
            e->path = p;
            e->tooBig = false; // the budget is weighed again for the new list
            next.push_back(std::move(e));
        }
        for (const auto& e : entries_)
            if (std::find(next.begin(), next.end(), e) == next.end())
                e->stop = true;
        entries_ = std::move(next);
        startWorker();
        changed_.notify_all();
    }

    std::optional<HeldLevel> takeLevel(const QString& path)
    {
        std::unique_lock<std::mutex> l(m_);
        std::shared_ptr<Entry> e = settledEntry(path, l);
        if (!e)
            return std::nullopt;
        if (e->state != Entry::Ready || e->level == 0 || !e->result.ok() || !e->stamp || StampOfFile(path) != e->stamp)
            return std::nullopt;
        HeldLevel held{e->result.loaded.image, e->level, e->size, e->result.loaded.bitsPerPixel,
                       e->result.loaded.hasAlpha};
        // The entry becomes the shown picture's full decode: no longer a wanted neighbour, and
        // not counted in the budget, since the display holds what it decodes.
        entries_.erase(std::find(entries_.begin(), entries_.end(), e));
        e->result = LoadResult{};
        e->bytes = 0;
        e->level = 0;
        e->fullFromData = true;
        e->state = Entry::Queued;
        if (shown_)
            shown_->stop = true;
        shown_ = e;
        startWorker();
        changed_.notify_all();
        return held;
    }

    LoadResult takeFull(const QString& path)
    {
        std::unique_lock<std::mutex> l(m_);
        std::shared_ptr<Entry> e = shown_;
        if (e && e->path == path) {
            changed_.wait(l, [&] { return e->state != Entry::Decoding; });
            if (e->state == Entry::Queued)
                decode(*e, l, 0);
            if (shown_ == e)
                shown_.reset();
            return std::move(e->result);
        }
        l.unlock();
        std::optional<FileStamp> stamp;
        return ReadImageFile(path, QSize(), stamp);
    }

    void dropFull()
    {
        std::lock_guard<std::mutex> l(m_);
        if (shown_)
            shown_->stop = true;
        shown_.reset();
    }

    void startWorker()
    {
        if (!worker_.joinable() && (!entries_.empty() || shown_)) {
            try {
                worker_ = std::thread([this] { work(); });
            } catch (...) {
                // No worker: each use decodes on its own thread, as without this cache.
            }
        }
    }

    std::optional<LoadResult> use(const QString& path)
    {
        std::unique_lock<std::mutex> l(m_);
        std::shared_ptr<Entry> e = settledEntry(path, l);
        if (!e)
            return std::nullopt;
        if (e->state == Entry::Ready && e->level == 0 && e->stamp && StampOfFile(path) == e->stamp)
            return e->result;
        // Not decoded yet, left out by the budget, held as a level only, or changed on disk:
        // decoded here, the stale picture let go first so that two of them are never held at once.
        forget(*e);
        return decode(*e, l, 0);
    }

    void release(const QString& path)
    {
        std::lock_guard<std::mutex> l(m_);
        std::shared_ptr<Entry> e = find(path);
        if (!e || e->state == Entry::Decoding)
            return;
        forget(*e);
        e->state = Entry::Queued;
        e->tooBig = true; // the worker leaves it for its next use
    }

    void setBudget(qint64 b)
    {
        std::lock_guard<std::mutex> l(m_);
        // Lowering the budget lets no held picture go; it only holds back further decodes by the
        // worker.
        budget_ = std::max<qint64>(0, b);
        for (auto& e : entries_)
            e->tooBig = false;
        changed_.notify_all();
    }
    qint64 budget()
    {
        std::lock_guard<std::mutex> l(m_);
        return budget_;
    }
    qint64 held()
    {
        std::lock_guard<std::mutex> l(m_);
        return heldLocked();
    }
    void waitIdle()
    {
        std::unique_lock<std::mutex> l(m_);
        changed_.wait(l, [&] { return stop_ || (!busy_ && !nextToDecode()); });
    }

private:
    std::shared_ptr<Entry> find(const QString& path)
    {
        for (auto& e : entries_)
            if (e->path == path)
                return e;
        return nullptr;
    }
    // The wanted file's entry once no decode of it is in flight; null for a file not wanted.
    std::shared_ptr<Entry> settledEntry(const QString& path, std::unique_lock<std::mutex>& l)
    {
        std::shared_ptr<Entry> e = find(path);
        if (e)
            changed_.wait(l, [&] { return e->state != Entry::Decoding; });
        return e;
    }
    qint64 heldLocked() const
    {
        qint64 total = 0;
        for (const auto& e : entries_)
            total += e->bytes;
        return total;
    }
    static void forget(Entry& e)
    {
        e.result = LoadResult{};
        e.bytes = 0;
        e.level = 0;
        e.data.clear();
        e.fullFromData = false;
    }
    std::shared_ptr<Entry> nextToDecode()
    {
        // The shown picture first: everything that needs its pixels waits for it.
        if (shown_ && shown_->state == Entry::Queued)
            return shown_;
        for (auto& e : entries_)
            if (e->state == Entry::Queued && !e->tooBig)
                return e;
        return nullptr;
    }
    // Reads and decodes the entry's file (as its level, when level is not 0 and its codec
    // makes one) with the lock let go meanwhile; the entry is ready afterwards and whoever
    // waits for it is told.
    LoadResult decode(Entry& e, std::unique_lock<std::mutex>& l, int level)
    {
        e.state = Entry::Decoding;
        const QString path = e.path;
        const bool fromData = e.fullFromData;
        QByteArray data = e.data;
        std::optional<FileStamp> stamp = e.stamp;
        e.stop = false;
        l.unlock();
        SetDecodeStop(&e.stop);
        LoadResult r;
        QSize size;
        int held = 0;
        if (fromData) {
            // The bytes the level was made of, so the picture is the one the level shows.
            r = LoadImageData(data, QFileInfo(path).suffix());
            data.clear();
        } else if (level > 0) {
            // No level made of what was read: the picture is decoded from it whole.
            r = ReadImageLevel(path, level, stamp, data, size);
            if (r.error == LoadError::Unsupported)
                r = LoadImageData(data, QFileInfo(path).suffix());
            else if (r.ok())
                held = level;
            if (held == 0)
                data.clear();
        } else {
            r = ReadImageFile(path, QSize(), stamp);
        }
        SetDecodeStop(nullptr);
        l.lock();
        e.state = Entry::Ready;
        e.result = r;
        e.stamp = stamp;
        e.level = held;
        e.size = size;
        e.data = data;
        e.fullFromData = false;
        e.bytes = (r.loaded.image.isNull() ? 0 : qint64(r.loaded.image.sizeInBytes())) + data.size();
        changed_.notify_all();
        return r;
    }

    void work()
    {
        std::unique_lock<std::mutex> l(m_);
        for (;;) {
            changed_.wait(l, [&] { return stop_ || nextToDecode(); });
            if (stop_)
                return;
            std::shared_ptr<Entry> e = nextToDecode();
            const QString path = e->path;
            busy_ = true;
            if (e == shown_) {
                decode(*e, l, 0);
                busy_ = false;
                changed_.notify_all();
                continue;
            }
            const DecodeAhead::LevelChooser chooser = chooser_;
            l.unlock();
            const Plan plan = PlanFor(path, chooser);
            l.lock();
            if (e->state != Entry::Queued || find(path) != e) {
                busy_ = false;
                continue; // taken by a use, or no longer wanted, meanwhile
            }
            if (heldLocked() + plan.estimate > budget_) {
                e->tooBig = true;
                busy_ = false;
                changed_.notify_all();
                continue;
            }
            // Kept even when no longer wanted: the entry is then only this thread's and goes.
            decode(*e, l, plan.level);
            busy_ = false;
            changed_.notify_all();
        }
    }

    std::mutex m_;
    std::condition_variable changed_;
    std::vector<std::shared_ptr<Entry>> entries_;
    std::shared_ptr<Entry> shown_;  // the picture TakeLevel gave, to be decoded whole
    DecodeAhead::LevelChooser chooser_;
    std::thread worker_;
    qint64 budget_ = DefaultBudget();
    bool busy_ = false;
    bool stop_ = false;
};

Cache& TheCache()
{
    // Made at the first call and destroyed at program exit, when the destructor ends the worker.
    static Cache c;
    return c;
}

} // namespace

void DecodeAhead::Want(const QStringList& paths, LevelChooser chooser) { TheCache().want(paths, std::move(chooser)); }
void DecodeAhead::Clear() { TheCache().want({}, {}); }
void DecodeAhead::Release(const QString& path) { TheCache().release(path); }
std::optional<LoadResult> DecodeAhead::Use(const QString& path) { return TheCache().use(path); }
std::optional<HeldLevel> DecodeAhead::TakeLevel(const QString& path) { return TheCache().takeLevel(path); }
LoadResult DecodeAhead::TakeFull(const QString& path) { return TheCache().takeFull(path); }
void DecodeAhead::DropFull() { TheCache().dropFull(); }
void DecodeAhead::SetBudget(qint64 bytes) { TheCache().setBudget(bytes); }
qint64 DecodeAhead::Budget() { return TheCache().budget(); }
qint64 DecodeAhead::HeldBytes() { return TheCache().held(); }
void DecodeAhead::WaitIdle() { TheCache().waitIdle(); }

} // namespace img
