#include "imaging/DecodeAhead.h"

#include <QFileInfo>

#include <algorithm>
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
    LoadResult result;
    std::optional<FileStamp> stamp;
    qint64 bytes = 0;
};

// What a decode is expected to hold: the picture, from the header's size.
qint64 Estimate(const QString& path)
{
    if (const std::optional<QSize> s = ReadImageSize(path))
        return qint64(s->width()) * s->height() * 4;
    return QFileInfo(path).size() * 8;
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
        }
        changed_.notify_all();
        if (worker_.joinable())
            worker_.join();
    }

    void want(const QStringList& paths)
    {
        std::lock_guard<std::mutex> l(m_);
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
        entries_ = std::move(next);
        if (!worker_.joinable() && !entries_.empty()) {
            try {
                worker_ = std::thread([this] { work(); });
            } catch (...) {
                // No worker: each use decodes on its own thread, as without this cache.
            }
        }
        changed_.notify_all();
    }

    std::optional<LoadResult> use(const QString& path)
    {
        std::unique_lock<std::mutex> l(m_);
        std::shared_ptr<Entry> e = find(path);
        if (!e)
            return std::nullopt;
        changed_.wait(l, [&] { return e->state != Entry::Decoding; });
        if (e->state == Entry::Ready && e->stamp && StampOfFile(path) == e->stamp)
            return e->result;
        // Not decoded yet, left out by the budget, or changed on disk: decoded here, the stale
        // picture let go first so that two of them are never held at once.
        e->result = LoadResult{};
        e->bytes = 0;
        return decode(*e, l);
    }

    void release(const QString& path)
    {
        std::lock_guard<std::mutex> l(m_);
        std::shared_ptr<Entry> e = find(path);
        if (!e || e->state == Entry::Decoding)
            return;
        e->result = LoadResult{};
        e->bytes = 0;
        e->state = Entry::Queued;
        e->tooBig = true; // the worker leaves it for its next use
    }

    void setBudget(qint64 b)
    {
        std::lock_guard<std::mutex> l(m_);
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
    qint64 heldLocked() const
    {
        qint64 total = 0;
        for (const auto& e : entries_)
            total += e->bytes;
        return total;
    }
    std::shared_ptr<Entry> nextToDecode()
    {
        for (auto& e : entries_)
            if (e->state == Entry::Queued && !e->tooBig)
                return e;
        return nullptr;
    }
    // Reads and decodes the entry's file with the lock let go meanwhile; the entry is ready
    // afterwards and whoever waits for it is told.
    LoadResult decode(Entry& e, std::unique_lock<std::mutex>& l)
    {
        e.state = Entry::Decoding;
        const QString path = e.path;
        l.unlock();
        std::optional<FileStamp> stamp;
        LoadResult r = ReadImageFile(path, QSize(), stamp);
        l.lock();
        e.state = Entry::Ready;
        e.result = r;
        e.stamp = stamp;
        e.bytes = r.loaded.image.isNull() ? 0 : qint64(r.loaded.image.sizeInBytes());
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
            l.unlock();
            const qint64 estimate = Estimate(path);
            l.lock();
            if (e->state != Entry::Queued || find(path) != e) {
                busy_ = false;
                continue; // taken by a use, or no longer wanted, meanwhile
            }
            if (heldLocked() + estimate > budget_) {
                e->tooBig = true;
                busy_ = false;
                changed_.notify_all();
                continue;
            }
            // Kept even when no longer wanted: the entry is then only this thread's and goes.
            decode(*e, l);
            busy_ = false;
            changed_.notify_all();
        }
    }

    std::mutex m_;
    std::condition_variable changed_;
    std::vector<std::shared_ptr<Entry>> entries_;
    std::thread worker_;
    qint64 budget_ = DefaultBudget();
    bool busy_ = false;
    bool stop_ = false;
};

Cache& TheCache()
{
    static Cache c;
    return c;
}

} // namespace

void DecodeAhead::Want(const QStringList& paths) { TheCache().want(paths); }
void DecodeAhead::Clear() { TheCache().want({}); }
void DecodeAhead::Release(const QString& path) { TheCache().release(path); }
std::optional<LoadResult> DecodeAhead::Use(const QString& path) { return TheCache().use(path); }
void DecodeAhead::SetBudget(qint64 bytes) { TheCache().setBudget(bytes); }
qint64 DecodeAhead::Budget() { return TheCache().budget(); }
qint64 DecodeAhead::HeldBytes() { return TheCache().held(); }
void DecodeAhead::WaitIdle() { TheCache().waitIdle(); }

} // namespace img
