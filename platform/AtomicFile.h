#pragma once
// How every file the program writes reaches the disk: the new contents go to a temporary
// file beside the target, every write, the last flush and the fsync are checked, and only
// then is the temporary renamed onto the target. On any failure the temporary is removed
// and the target is exactly as it was; the reason is kept (the system's errno text).
//
// A target that exists and is not a regular file (a directory, a device, a FIFO, a socket)
// is never replaced. A symbolic link to a regular file is written through: the link stays,
// the file it leads to gets the new contents. A link to anything else, or to nothing, fails.
// A file replaced keeps its permission bits, and its owner and group where we may set them;
// a new file gets the usual 0666 less the umask.
#include <QByteArray>
#include <QIODevice>
#include <QString>

#include <cerrno>
#include <ctime>
#include <memory>
#include <optional>

namespace plat {

class AtomicFile {
public:
    explicit AtomicFile(const QString &target);
    ~AtomicFile(); // a file never committed is discarded
    AtomicFile(const AtomicFile &) = delete;
    AtomicFile &operator=(const AtomicFile &) = delete;

    // Checks the target and creates the temporary file. False (with the reason) when the
    // target may not be replaced or nothing can be written beside it.
    bool open();
    // Where the contents are written: sequential and write-only, buffered here; a write that
    // fails returns -1 and fails every later one and the commit.
    QIODevice &device();
    bool write(const QByteArray &bytes);
    // Appends the bytes of the regular file `from`, streamed in pieces.
    bool writeContentsOf(const QString &from);
    // A copy's own permission bits and times, given to the file at commit in place of the
    // replaced file's bits and the time of the writing.
    struct Attributes {
        unsigned mode = 0644;
        timespec accessed{}, modified{};
    };
    void setAttributes(const Attributes &attributes);
    // Flushes, syncs and renames into place. False (the temporary removed) on any failure.
    bool commit();
    // Drops what was written; the target stays as it was.
    void discard();

    // Why the last step failed, for a message: "No space left on device", ...
    QString errorString() const;
    // The errno of that failure (0 when none).
    int error() const;

private:
    class Device;
    std::unique_ptr<Device> device_;
};

// The whole of `bytes` as the new contents of `path`, through an AtomicFile. False on any
// failure; `reason`, when given, then says why.
bool WriteFileAtomically(const QString &path, const QByteArray &bytes, QString *reason = nullptr);

// How many writes of this process failed so far (an open or a commit that failed), for the
// commands that run procedures with no result of their own and must still tell the user.
quint64 FailedWriteCount();
// Counts a write refused before it reached the writer (a file that would be too large).
void CountFailedWrite();

// Faults the tests make happen in every AtomicFile, so that a full disk can be had without
// one. A negative byte leaves writing alone.
struct WriteFaults {
    qint64 failAtByte = -1;   // no byte from this offset on reaches the file
    bool failAtFlush = false; // the last flush, in commit, fails
    bool failAtSync = false;  // the fsync fails
    int error = ENOSPC;       // the errno given
};
void setWriteFaults(const WriteFaults &faults);

} // namespace plat
