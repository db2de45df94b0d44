#include "platform/FileTransfer.h"

#include "platform/AtomicFile.h"
#include "platform/FileIdentity.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace plat {

namespace {

FileTransferFaults g_faults;

std::error_code lastError() { return {errno, std::generic_category()}; }
std::error_code errorOf(std::errc e) { return std::make_error_code(e); }

// Nothing for a name that leads to no file of its own (see DiskNames.h): every call refuses it.
QByteArray native(const QString &path) { return path.isValidUtf16() ? QFile::encodeName(path) : QByteArray(); }

QByteArray folderOf(const QByteArray &path)
{
    const qsizetype i = path.lastIndexOf('/');
    if (i < 0)
        return QByteArrayLiteral(".");
    return i == 0 ? QByteArrayLiteral("/") : path.left(i);
}

QByteArray nameOf(const QByteArray &path) { return path.mid(path.lastIndexOf('/') + 1); }

class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;
    int get() const { return fd_; }
    // Closes now, so that a failing close is seen.
    bool close()
    {
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0;
    }

private:
    int fd_;
};

// A new empty file with a name no other file has, in `folder`; its path in `path`.
int makeTemporary(const QByteArray &folder, QByteArray &path)
{
    path = folder + "/.zindora-XXXXXX";
    return ::mkostemp(path.data(), O_CLOEXEC);
}

std::error_code makeTemporaryName(const QByteArray &folder, QByteArray &path)
{
    Descriptor fd(makeTemporary(folder, path));
    return fd.get() < 0 ? lastError() : std::error_code();
}

// The folder holds an entry spelt exactly `name` (a case-insensitive disk answers a
// lookup of any spelling, but lists only the one it keeps).
bool hasEntry(const QByteArray &folder, const QByteArray &name)
{
    DIR *dir = ::opendir(folder.constData());
    if (!dir)
        return true; // cannot tell: the caller must not take it for another spelling
    bool found = false;
    while (const dirent *e = ::readdir(dir))
        if (name == e->d_name) {
            found = true;
            break;
        }
    ::closedir(dir);
    return found;
}

void syncFolder(const QByteArray &folder)
{
    Descriptor fd(::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.get() >= 0)
        ::fsync(fd.get());
}

std::error_code renameExclusive(const QByteArray &from, const QByteArray &to)
{
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0)
        return {};
    if (errno != EINVAL && errno != ENOSYS)
        return lastError();
    // The file system has no exclusive rename: a hard link is just as exclusive.
    if (::link(from.constData(), to.constData()) == 0) {
        if (::unlink(from.constData()) != 0) {
            const std::error_code e = lastError();
            ::unlink(to.constData());
            return e;
        }
        return {};
    }
    if (errno == EEXIST)
        return lastError();
    // Nor hard links (FAT): the test and the rename can only be two steps.
    struct stat st {};
    if (::lstat(to.constData(), &st) == 0)
        return errorOf(std::errc::file_exists);
    return ::rename(from.constData(), to.constData()) == 0 ? std::error_code() : lastError();
}

// A copy of `from` in a new temporary file in `folder`, with from's permission bits and
// times, flushed; its path in `temporary`. Nothing is left behind on failure.
std::error_code copyToTemporary(const QByteArray &from, const QByteArray &folder, QByteArray &temporary)
{
    Descriptor in(::open(from.constData(), O_RDONLY | O_CLOEXEC));
    if (in.get() < 0)
        return lastError();
    struct stat st {};
    if (::fstat(in.get(), &st) != 0)
        return lastError();
    if (!S_ISREG(st.st_mode))
        return errorOf(std::errc::invalid_argument);
    Descriptor out(makeTemporary(folder, temporary));
    if (out.get() < 0)
        return lastError();
    const auto fail = [&temporary](std::error_code e) {
        ::unlink(temporary.constData());
        return e;
    };

    std::vector<char> buffer(size_t(1) << 20);
    for (;;) {
        const ssize_t n = ::read(in.get(), buffer.data(), buffer.size());
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return fail(lastError());
        }
        if (n == 0)
            break;
        for (ssize_t done = 0; done < n;) {
            const ssize_t w = ::write(out.get(), buffer.data() + done, size_t(n - done));
            if (w < 0) {
                if (errno == EINTR)
                    continue;
                return fail(lastError());
            }
            done += w;
        }
    }
    // The times last: every write above would move them.
    const timespec times[2] = {st.st_atim, st.st_mtim};
    if (::fchmod(out.get(), st.st_mode & 0777) != 0 || ::futimens(out.get(), times) != 0 ||
        ::fsync(out.get()) != 0)
        return fail(lastError());
    if (!out.close())
        return fail(lastError());
    return {};
}

std::error_code removeSource(const QByteArray &from)
{
    if (g_faults.removeSourceError != 0)
        return {g_faults.removeSourceError, std::generic_category()};
    return ::unlink(from.constData()) == 0 ? std::error_code() : lastError();
}

// Across file systems: the copy is made whole beside `to` before anything at `to` changes,
// and the old `to` is kept until the source is gone.
std::error_code moveByCopy(const QByteArray &from, const QByteArray &to)
{
    struct stat st {};
    const bool existed = ::lstat(to.constData(), &st) == 0;
    if (existed && S_ISDIR(st.st_mode))
        return errorOf(std::errc::is_a_directory);
    const QByteArray folder = folderOf(to);
    QByteArray copy;
    if (const std::error_code e = copyToTemporary(from, folder, copy))
        return e;

    if (!existed) {
        if (const std::error_code e = renameExclusive(copy, to)) {
            ::unlink(copy.constData());
            return e;
        }
        if (const std::error_code e = removeSource(from)) {
            ::unlink(to.constData());
            return e;
        }
        syncFolder(folder);
        return {};
    }

    if (!g_faults.noExchange &&
        ::renameat2(AT_FDCWD, copy.constData(), AT_FDCWD, to.constData(), RENAME_EXCHANGE) == 0) {
        // `copy` now names the old destination.
        if (const std::error_code e = removeSource(from)) {
            ::renameat2(AT_FDCWD, copy.constData(), AT_FDCWD, to.constData(), RENAME_EXCHANGE);
            ::unlink(copy.constData());
            return e;
        }
        ::unlink(copy.constData());
        syncFolder(folder);
        return {};
    }

    // No swap in one step: the old destination steps aside under a temporary name.
    QByteArray aside;
    if (const std::error_code e = makeTemporaryName(folder, aside)) {
        ::unlink(copy.constData());
        return e;
    }
    if (::rename(to.constData(), aside.constData()) != 0) {
        const std::error_code e = lastError();
        ::unlink(aside.constData());
        ::unlink(copy.constData());
        return e;
    }
    if (::rename(copy.constData(), to.constData()) != 0) {
        const std::error_code e = lastError();
        ::rename(aside.constData(), to.constData());
        ::unlink(copy.constData());
        return e;
    }
    if (const std::error_code e = removeSource(from)) {
        ::rename(aside.constData(), to.constData());
        return e;
    }
    ::unlink(aside.constData());
    syncFolder(folder);
    return {};
}

} // namespace

std::error_code renameNoReplace(const QString &from, const QString &to)
{
    const QByteArray f = native(from), t = native(to);
    if (f.isEmpty() || t.isEmpty())
        return errorOf(std::errc::invalid_argument);
    if (f == t)
        return {};
    struct stat sf {}, stt {};
    if (::lstat(f.constData(), &sf) != 0)
        return lastError();
    if (::lstat(t.constData(), &stt) == 0) {
        const bool sameEntry = sf.st_dev == stt.st_dev && sf.st_ino == stt.st_ino && folderOf(f) == folderOf(t) &&
                               !hasEntry(folderOf(t), nameOf(t));
        if (!sameEntry)
            return errorOf(std::errc::file_exists);
        // The disk found `to` by another spelling of `from`: step through a temporary name.
        QByteArray temporary;
        if (const std::error_code e = makeTemporaryName(folderOf(t), temporary))
            return e;
        if (::rename(f.constData(), temporary.constData()) != 0) {
            const std::error_code e = lastError();
            ::unlink(temporary.constData());
            return e;
        }
        if (const std::error_code e = renameExclusive(temporary, t)) {
            ::rename(temporary.constData(), f.constData());
            return e;
        }
        return {};
    }
    return renameExclusive(f, t);
}

std::error_code copyFile(const QString &from, const QString &to)
{
    const QByteArray f = native(from);
    struct stat st {};
    if (f.isEmpty() || to.isEmpty())
        return errorOf(std::errc::invalid_argument);
    if (::stat(f.constData(), &st) != 0)
        return lastError();
    if (!S_ISREG(st.st_mode))
        return errorOf(std::errc::invalid_argument);
    // The writer follows a link at `to` to the file it leads to, and replaces nothing that
    // is not a regular file.
    AtomicFile out(to);
    out.setAttributes({unsigned(st.st_mode & 0777), st.st_atim, st.st_mtim});
    if (out.open() && out.writeContentsOf(from) && out.commit())
        return {};
    return {out.error() != 0 ? out.error() : EIO, std::generic_category()};
}

std::error_code moveFile(const QString &from, const QString &to)
{
    const QByteArray f = native(from), t = native(to);
    if (f.isEmpty() || t.isEmpty())
        return errorOf(std::errc::invalid_argument);
    struct stat st {};
    if (::lstat(f.constData(), &st) != 0)
        return lastError();
    if (sameFile(from, to))
        return errorOf(std::errc::invalid_argument);
    // A rename would take the name from a FIFO or a device node standing there; a link of
    // that name is replaced itself, leaving what it leads to alone.
    struct stat dest {};
    if (::lstat(t.constData(), &dest) == 0 && !S_ISREG(dest.st_mode) && !S_ISLNK(dest.st_mode) &&
        !S_ISDIR(dest.st_mode))
        return errorOf(std::errc::invalid_argument);
    int r = 0;
    if (g_faults.renameError != 0) {
        errno = g_faults.renameError;
        r = -1;
    } else {
        r = ::rename(f.constData(), t.constData());
    }
    if (r == 0)
        return {};
    if (errno != EXDEV)
        return lastError();
    return moveByCopy(f, t);
}

void setFileTransferFaults(const FileTransferFaults &faults) { g_faults = faults; }

} // namespace plat
