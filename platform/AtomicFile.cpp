/*
 * Writes a file through a temporary in the same folder, with AtomicFile as a thin front for
 * Device, a QIODevice that owns the descriptor, the buffer and the temporary's name. The order is
 * begin, any number of writes, then finish or discard. begin settles which file is really
 * replaced; writeData gathers small writes and passes them to put; finish flushes, sets
 * attributes, syncs, closes and renames. The first error is kept in Device and makes all later
 * writes and the commit fail.
 */
#include "platform/AtomicFile.h"

#include "platform/RegularFile.h"

#include <QFile>
#include <QRandomGenerator>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace plat {

namespace {

// Consulted by put, the last flush and the fsync; the default values leave all three alone.
WriteFaults g_faults;
std::atomic<quint64> g_failedWrites{0};

// Large enough that a codec's small writes cost no system call each, small enough that a
// big picture streams to disk instead of being held whole.
constexpr size_t kBufferBytes = size_t(64) << 10;
constexpr int kNameAttempts = 100;

QString errnoText(int e) { return QString::fromLocal8Bit(std::strerror(e)); }

QString kindText(mode_t mode)
{
    if (S_ISDIR(mode))
        return errnoText(EISDIR);
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return QStringLiteral("Is a device, not a regular file");
    if (S_ISFIFO(mode))
        return QStringLiteral("Is a FIFO, not a regular file");
    if (S_ISSOCK(mode))
        return QStringLiteral("Is a socket, not a regular file");
    // Symbolic links also end here, which finish can meet because it uses lstat.
    return QStringLiteral("Not a regular file");
}

// The temporary must share the target's folder, since rename can't cross file systems. "a/b.png"
// gives "a", "/b.png" gives "/", and "b.png" gives ".".
QByteArray folderOf(const QByteArray &path)
{
    const qsizetype i = path.lastIndexOf('/');
    if (i < 0)
        return QByteArrayLiteral(".");
    return i == 0 ? QByteArrayLiteral("/") : path.left(i);
}

// Once the rename is done the new contents are whole either way; this makes the new name
// itself survive a power cut.
void syncFolder(const QByteArray &folder)
{
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

} // namespace

class AtomicFile::Device : public QIODevice {
public:
    explicit Device(const QString &target) : path_(QFile::encodeName(target)) {}
    ~Device() override { discard(); }

    bool begin();
    bool finish();
    void discard();

    bool fail(int e, const QString &why = QString());

    QString reason_;
    int error_ = 0;
    std::optional<Attributes> attributes_;

    bool isSequential() const override { return true; }

protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *data, qint64 len) override;

private:
    bool put(const char *data, qint64 len);
    bool flushBuffer(bool last);
    bool resolveTarget();
    bool createTemporary();

    QByteArray path_;  // as given
    QByteArray final_; // the file that gets the contents (a link's target)
    // Non-empty exactly while there is a temporary to remove; discard relies on this.
    QByteArray temp_;
    int fd_ = -1;
    bool replacing_ = false;
    // Status of the file being replaced, taken from the link's target when the path is a link.
    // Meaningful only when replacing_ is set.
    struct stat old_ {};
    std::vector<char> buffer_;
    size_t used_ = 0;
    // Bytes handed to the system, not counting those still in buffer_; failAtByte is measured
    // against it.
    qint64 written_ = 0;
};

// Returns false in every case, so callers can write `return fail(errno)` or `ok = call() == 0 ||
// fail(errno)`.
bool AtomicFile::Device::fail(int e, const QString &why)
{
    if (error_ != 0)
        return false; // the first failure is the one that explains
    error_ = e;
    reason_ = why.isEmpty() ? errnoText(e) : why;
    setErrorString(reason_);
    return false;
}

bool AtomicFile::Device::resolveTarget()
{
    struct stat st {};
    // lstat looks at the name itself, so a link is recognised as one instead of being silently
    // followed. Only a missing name counts as a new file; any other error, such as an unsearchable
    // folder, is a failure.
    if (::lstat(path_.constData(), &st) != 0) {
        if (errno != ENOENT)
            return fail(errno);
        final_ = path_;
        replacing_ = false;
        return true;
    }
    if (S_ISLNK(st.st_mode)) {
        struct stat to {};
        if (::stat(path_.constData(), &to) != 0)
            return fail(errno, QStringLiteral("The link leads to no file: ") + errnoText(errno));
        if (!S_ISREG(to.st_mode))
            return fail(EINVAL, QStringLiteral("The link leads to something that is not a file: ") + kindText(to.st_mode));
        // Renaming onto the link's own name would replace the link, so the resolved path becomes
        // the target, and the temporary goes beside that file, not beside the link.
        char *real = ::realpath(path_.constData(), nullptr);
        if (!real)
            return fail(errno);
        final_ = QByteArray(real);
        std::free(real);
        st = to;
    } else if (S_ISREG(st.st_mode)) {
        final_ = path_;
    } else {
        return fail(S_ISDIR(st.st_mode) ? EISDIR : EINVAL, kindText(st.st_mode));
    }
    // A file the user may not write is not replaced behind its back by a rename.
    if (::access(final_.constData(), W_OK) != 0)
        return fail(errno);
    replacing_ = true;
    old_ = st;
    return true;
}

bool AtomicFile::Device::createTemporary()
{
    static const char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    const QByteArray folder = folderOf(final_);
    // A new file is created with 0666 so that the umask applies as to any new file; a
    // replacement gets the old file's bits at commit.
    const mode_t mode = replacing_ ? 0600 : 0666;
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        QByteArray name = folder + "/.zindora-";
        // The 62 characters exclude the array's terminating zero, hence the minus one.
        for (int i = 0; i < 8; ++i)
            name += kLetters[QRandomGenerator::global()->bounded(int(sizeof kLetters - 1))];
        name += ".tmp";
        // O_EXCL refuses any existing name, links included, so no other file is ever opened or
        // truncated. Only that collision is worth another name; other errors would repeat.
        const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd >= 0) {
            fd_ = fd;
            temp_ = name;
            return true;
        }
        if (errno != EEXIST)
            return fail(errno);
    }
    return fail(EEXIST);
}

bool AtomicFile::Device::begin()
{
    if (fd_ >= 0 || error_ != 0)
        return false;
    if (path_.isEmpty())
        return fail(ENOENT);
    // resolveTarget must come first: it sets final_ and replacing_, which decide the temporary's
    // folder and mode.
    if (!resolveTarget() || !createTemporary())
        return false;
    buffer_.resize(kBufferBytes);
    // Unbuffered turns off QIODevice's own buffer, so data goes straight to writeData and is held
    // in buffer_ alone.
    return QIODevice::open(QIODevice::WriteOnly | QIODevice::Unbuffered);
}

bool AtomicFile::Device::put(const char *data, qint64 len)
{
    qint64 allowed = len;
    // With failAtByte 100, 60 bytes already written and 64 to come, 40 are let through and the
    // call then fails, like a disk filling up midway.
    if (g_faults.failAtByte >= 0)
        allowed = std::clamp<qint64>(g_faults.failAtByte - written_, 0, len);
    // write may take fewer bytes than asked or be interrupted by a signal; neither is an error, so
    // the loop goes on with the rest.
    for (qint64 done = 0; done < allowed;) {
        const ssize_t w = ::write(fd_, data + done, size_t(allowed - done));
        if (w < 0) {
            if (errno == EINTR)
                continue;
            return fail(errno);
        }
        if (w == 0)
            return fail(ENOSPC);
        done += w;
        written_ += w;
    }
    return allowed == len || fail(g_faults.error);
}

bool AtomicFile::Device::flushBuffer(bool last)
{
    if (last && g_faults.failAtFlush) {
        // Half the buffer still goes out, so the simulated failure leaves a partly written
        // temporary.
        put(buffer_.data(), qint64(used_ / 2));
        return fail(g_faults.error);
    }
    const bool ok = put(buffer_.data(), qint64(used_));
    used_ = 0;
    return ok;
}

qint64 AtomicFile::Device::writeData(const char *data, qint64 len)
{
    if (fd_ < 0 || error_ != 0)
        return -1;
    // With 60000 bytes held, 10000 more exceed 65536, so the 60000 are flushed first and the new
    // ones buffered. A piece as large as the buffer bypasses it, but only after that flush, which
    // keeps the bytes in order.
    if (used_ + size_t(len) > buffer_.size()) {
        if (!flushBuffer(false))
            return -1;
        if (size_t(len) >= buffer_.size())
            return put(data, len) ? len : -1;
    }
    std::memcpy(buffer_.data() + used_, data, size_t(len));
    used_ += size_t(len);
    return len;
}

bool AtomicFile::Device::finish()
{
    if (fd_ < 0) {
        fail(EBADF);
        return false;
    }
    // An earlier failed write stops the commit here, and each later step runs only while ok holds,
    // so the rename is reached only when everything before it succeeded.
    bool ok = error_ == 0 && flushBuffer(true);
    if (ok && attributes_) {
        // The times last: every write moves them.
        const timespec times[2] = {attributes_->accessed, attributes_->modified};
        ok = (::fchmod(fd_, attributes_->mode & 0777) == 0 && ::futimens(fd_, times) == 0) || fail(errno);
    }
    if (ok && replacing_) {
        if (!attributes_)
            ok = ::fchmod(fd_, old_.st_mode & 0777) == 0 || fail(errno);
        // Owner and group back where we may; a user who is not root can only keep a group
        // they belong to.
        if (ok && ::fchown(fd_, old_.st_uid, old_.st_gid) != 0)
            (void)::fchown(fd_, uid_t(-1), old_.st_gid);
    }
    if (ok) {
        // The comma expression sets errno and yields -1, so a simulated failure takes the same
        // path as a real one.
        const int r = g_faults.failAtSync ? (errno = g_faults.error, -1) : ::fsync(fd_);
        ok = r == 0 || fail(errno);
    }
    if (ok) {
        const int fd = fd_;
        // Forgotten before the close, because a descriptor must not be closed a second time by
        // discard even when close reports an error.
        fd_ = -1;
        ok = ::close(fd) == 0 || fail(errno);
    }
    // What stands at the name now, should it have changed since open.
    struct stat now {};
    // A name that has vanished makes lstat fail, which is fine: the rename then simply creates it.
    if (ok && ::lstat(final_.constData(), &now) == 0 && !S_ISREG(now.st_mode))
        ok = fail(EINVAL, kindText(now.st_mode));
    if (ok)
        ok = ::rename(temp_.constData(), final_.constData()) == 0 || fail(errno);
    if (!ok) {
        discard();
        return false;
    }
    // The temporary's name no longer exists after the rename; clearing it keeps the destructor's
    // discard from unlinking anything.
    temp_.clear();
    syncFolder(folderOf(final_));
    QIODevice::close();
    return true;
}

// May run repeatedly and after a successful finish, when it finds nothing to do. It leaves error_
// and reason_ alone, so the cause can still be read afterwards.
void AtomicFile::Device::discard()
{
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
    if (!temp_.isEmpty()) {
        ::unlink(temp_.constData());
        temp_.clear();
    }
    used_ = 0;
    if (isOpen())
        QIODevice::close();
}

AtomicFile::AtomicFile(const QString &target) : device_(std::make_unique<Device>(target)) {}

AtomicFile::~AtomicFile() = default;

bool AtomicFile::open()
{
    if (device_->begin())
        return true;
    ++g_failedWrites;
    return false;
}

QIODevice &AtomicFile::device() { return *device_; }

// A short count is a failure too, not something for the caller to continue.
bool AtomicFile::write(const QByteArray &bytes) { return device_->write(bytes) == bytes.size(); }

void AtomicFile::setAttributes(const Attributes &attributes) { device_->attributes_ = attributes; }

bool AtomicFile::writeContentsOf(const QString &from)
{
    constexpr qint64 kPiece = qint64(1) << 20;
    QFile in;
    if (!OpenRegularFile(in, from)) {
        device_->fail(EINVAL, QStringLiteral("Can't read ") + from);
        return false;
    }
    for (;;) {
        // An empty piece means either the end or a read error, which is why in.error() is checked
        // after the loop. Full pieces of 1 MiB exceed the device's buffer and are written
        // directly.
        const QByteArray piece = in.read(kPiece);
        if (piece.isEmpty())
            break;
        if (!write(piece))
            return false;
    }
    if (in.error() == QFileDevice::NoError)
        return true;
    // Recording the read error in the device makes a later commit fail, so a truncated copy can't
    // replace the target.
    device_->fail(EIO, in.errorString());
    return false;
}

bool AtomicFile::commit()
{
    if (device_->finish())
        return true;
    ++g_failedWrites;
    return false;
}

void AtomicFile::discard() { device_->discard(); }

QString AtomicFile::errorString() const { return device_->reason_; }

int AtomicFile::error() const { return device_->error_; }

bool WriteFileAtomically(const QString &path, const QByteArray &bytes, QString *reason)
{
    AtomicFile file(path);
    // When a step fails, the rest are skipped and the destructor of `file` removes any temporary.
    const bool ok = file.open() && file.write(bytes) && file.commit();
    if (!ok && reason)
        *reason = file.errorString();
    return ok;
}

quint64 FailedWriteCount() { return g_failedWrites.load(); }

void CountFailedWrite() { ++g_failedWrites; }

void setWriteFaults(const WriteFaults &faults) { g_faults = faults; }

} // namespace plat
