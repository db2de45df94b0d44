#include "browse/FolderListing.h"

#include "browse/FolderScan.h"
#include "shell/modMain_paths.h"
#include "toolkit/ListOrder.h"

#include <QFile>
#include <sys/stat.h>

#include <algorithm>
#include <ctime>
#include <future>
#include <mutex>
#include <optional>
#include <vector>

namespace {

// A folder as it was when read: the same folder (device, inode) with the same times has the
// same entries, since adding, removing or renaming an entry sets both times.
struct FolderStamp {
    dev_t dev = 0;
    ino_t ino = 0;
    timespec mtime{};
    timespec ctime{};
    bool operator==(const FolderStamp &o) const
    {
        return dev == o.dev && ino == o.ino && mtime.tv_sec == o.mtime.tv_sec && mtime.tv_nsec == o.mtime.tv_nsec &&
               ctime.tv_sec == o.ctime.tv_sec && ctime.tv_nsec == o.ctime.tv_nsec;
    }
};

std::optional<FolderStamp> stampOf(const QString &sCarpeta)
{
    struct stat st {};
    if (sCarpeta.isEmpty() || ::stat(QFile::encodeName(sCarpeta).constData(), &st) != 0 || !S_ISDIR(st.st_mode))
        return std::nullopt;
    return FolderStamp{st.st_dev, st.st_ino, st.st_mtim, st.st_ctim};
}

struct Scan {
    tk::ListItemBlock items;
    std::vector<bool> image; // per item, read ahead only: it has an image extension
    std::optional<FolderStamp> stamp;
    // The stamp tells changes apart: the folder was last changed well before it was read, so
    // a change after the read cannot fall in the same tick of the file system's clock.
    bool stampHolds = false;
};

bool hasAsciiLowercase(const QString &s)
{
    return std::any_of(s.begin(), s.end(), [](QChar c) { return c >= u'a' && c <= u'z'; });
}

// keepAll: every file, each marked whether it is an image (the setting is not known yet);
// otherwise soloImagenes decides which files are kept.
Scan readFolder(const QString &sCarpeta, bool keepAll, bool soloImagenes)
{
    Scan scan;
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    scan.stamp = stampOf(sCarpeta);
    scan.stampHolds = scan.stamp && scan.stamp->mtime.tv_sec + 2 < now.tv_sec;
    const QStringList reales = FolderFiles(sCarpeta, !keepAll && soloImagenes);
    QStringList textos;
    textos.reserve(reales.size());
    // A name with a small letter is never in capitals only, and keeps its text as it is.
    for (const QString &n : reales)
        textos.append(hasAsciiLowercase(n) ? n : SacaNombre(n));
    const std::vector<qsizetype> order = tk::ListOrder(textos, reales);
    QStringList realesInOrder, textosInOrder;
    realesInOrder.reserve(reales.size());
    textosInOrder.reserve(reales.size());
    for (const qsizetype i : order) {
        realesInOrder.append(reales[i]);
        textosInOrder.append(textos[i]);
        if (keepAll)
            scan.image.push_back(IsImageFileName(reales[i]));
    }
    scan.items = tk::ListItemBlock(textosInOrder, realesInOrder);
    return scan;
}

// The read in flight or done.
struct Ahead {
    std::mutex lock;
    QString folder;
    std::future<Scan> scan;
};

Ahead &ahead()
{
    // The extension tables the read uses are made first, so that they are let go after this
    // state at exit, when it waits for a read still in flight.
    [[maybe_unused]] static const bool tablesMade = IsImageFileName(QString()) || true;
    static Ahead a;
    return a;
}

bool lastWasAhead = false;

// The listing read ahead for this folder; let go whatever the folder (a read in flight for
// another one is finished first).
std::optional<Scan> takeAhead(const QString &sCarpeta)
{
    std::future<Scan> f;
    QString folder;
    {
        const std::lock_guard<std::mutex> hold(ahead().lock);
        f = std::move(ahead().scan);
        folder = std::move(ahead().folder);
        ahead().folder.clear();
    }
    if (!f.valid())
        return std::nullopt;
    Scan scan = f.get();
    if (folder != sCarpeta)
        return std::nullopt;
    return scan;
}

} // namespace

void ReadFolderAhead(const QString &sCarpeta)
{
    if (!stampOf(sCarpeta))
        return;
    Ahead &a = ahead();
    std::future<Scan> started = std::async(std::launch::async, readFolder, sCarpeta, true, false);
    std::future<Scan> previous;
    {
        const std::lock_guard<std::mutex> hold(a.lock);
        previous = std::move(a.scan);
        a.scan = std::move(started);
        a.folder = sCarpeta;
    }
}

tk::ListItemBlock ListFolder(const QString &sCarpeta, bool soloImagenes)
{
    lastWasAhead = false;
    if (std::optional<Scan> scan = takeAhead(sCarpeta); scan && scan->stampHolds && stampOf(sCarpeta) == scan->stamp) {
        lastWasAhead = true;
        if (soloImagenes)
            scan->items.keepOnly(scan->image);
        return std::move(scan->items);
    }
    return std::move(readFolder(sCarpeta, false, soloImagenes).items);
}

void WaitFolderReadAhead()
{
    const std::lock_guard<std::mutex> hold(ahead().lock);
    if (ahead().scan.valid())
        ahead().scan.wait();
}

bool LastListingWasReadAhead() { return lastWasAhead; }
