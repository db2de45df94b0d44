// The one atomic writer: what it replaces, what it refuses, and that no failure, at any
// step, leaves the old file other than it was or a temporary file behind. Full disks are
// real (a tmpfs of the test's own) when the test runs as root, the fault seam otherwise.
#include "platform/AtomicFile.h"
#include "platform/RegularFile.h"
#include "tests/support/Sandbox.h"
#include "tests/support/SmallDisk.h"
#include "tests/support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// Writes files through plat::WriteFileAtomically and plat::AtomicFile in a sandbox folder, then
// compares contents, modes, file kinds and the folder's listing with what was there before. Tests
// prepare files with put, look back with read and namesIn, and drive open, write, commit and
// discard by hand where a failure has to land between those calls. The injected faults are set
// through a free function and would outlive a test body, so the fixture clears them on the way
// out.
QByteArray enc(const QString &p) { return QFile::encodeName(p); }

// Fills n bytes with a pattern that repeats every 251 bytes, so a cut, shifted or mixed file
// compares unequal. With seed 'o' (111) it runs 111, 118, 125 and so on; contents made with 'o'
// and 'n' differ at every position they share.
QByteArray bytesOf(qint64 n, char seed)
{
    QByteArray b(n, Qt::Uninitialized);
    for (qint64 i = 0; i < n; ++i)
        b[i] = char(seed + i * 7 % 251);
    return b;
}

class AtomicFileTest : public ::testing::Test {
protected:
    void SetUp() override { dir = zt::currentSandbox().dir(QStringLiteral("w")); }
    // Runs even after an ASSERT has left the test early, so no later test inherits a fault.
    void TearDown() override { plat::setWriteFaults({}); }

    QString put(const QString &name, const QByteArray &bytes, const QString &folder = QString())
    {
        return zt::putFile((folder.isEmpty() ? dir : folder) + QLatin1Char('/') + name, bytes);
    }
    static QByteArray read(const QString &p)
    {
        QFile f;
        // The marker keeps a file that can't be opened from looking like an empty one.
        return plat::OpenRegularFile(f, p) ? f.readAll() : QByteArray("<unreadable>");
    }
    // The names in the folder other than those expected: a temporary left behind shows here.
    static QStringList namesIn(const QString &folder)
    {
        return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                      QDir::Name);
    }
    // Written the way the codecs write: many small pieces.
    static bool writeInPieces(plat::AtomicFile &f, const QByteArray &bytes, qint64 piece)
    {
        // The last piece is whatever remains: 300'000 bytes in pieces of 8192 are 36 whole ones
        // and one of 5088. True means that the pieces were accepted, not that they reached the
        // disk, since the writer buffers; a failure may still come at commit.
        for (qint64 at = 0; at < bytes.size(); at += piece)
            if (f.device().write(bytes.constData() + at, std::min(piece, bytes.size() - at)) < 0)
                return false;
        return true;
    }
    QString dir;
};

TEST_F(AtomicFileTest, ANewFileGetsTheUsualModeAndAReplacedOneKeepsItsOwn)
{
    const QString fresh = dir + "/new.txt";
    QString why;
    ASSERT_TRUE(plat::WriteFileAtomically(fresh, "hello", &why)) << why.toStdString();
    EXPECT_EQ(read(fresh), "hello");
    // umask tells the old mask only while setting a new one, hence the second call to put it back.
    // Under a mask of 022 the new file must show 0644.
    const mode_t mask = ::umask(022);
    ::umask(mask);
    struct stat st {};
    ASSERT_EQ(::stat(enc(fresh).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0666 & ~mask);

    const QString old = put("old.txt", "old contents");
    ASSERT_EQ(::chmod(enc(old).constData(), 0640), 0);
    ASSERT_TRUE(plat::WriteFileAtomically(old, "new"));
    EXPECT_EQ(read(old), "new");
    ASSERT_EQ(::stat(enc(old).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    EXPECT_EQ(namesIn(dir), (QStringList{"new.txt", "old.txt"}));
}

TEST_F(AtomicFileTest, ALinkToAFileIsWrittenThroughAndStaysALink)
{
    const QString elsewhere = zt::currentSandbox().dir(QStringLiteral("elsewhere"));
    const QString real = put("real.txt", "before", elsewhere);
    const QString link = dir + "/link.txt";
    // A relative target is resolved from the link's own folder, so this works because both folders
    // lie side by side in the sandbox.
    ASSERT_EQ(::symlink("../elsewhere/real.txt", enc(link).constData()), 0);
    QString why;
    ASSERT_TRUE(plat::WriteFileAtomically(link, "after", &why)) << why.toStdString();
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(QFileInfo(link).symLinkTarget(), QFileInfo(real).absoluteFilePath());
    EXPECT_EQ(read(real), "after");
    // The temporary was made beside the file, not beside the link, and is gone.
    EXPECT_EQ(namesIn(dir), QStringList{"link.txt"});
    EXPECT_EQ(namesIn(elsewhere), QStringList{"real.txt"});
}

TEST_F(AtomicFileTest, WhatIsNotARegularFileIsNeverReplaced)
{
    const QString fifo = dir + "/fifo";
    ASSERT_EQ(::mkfifo(enc(fifo).constData(), 0600), 0);
    const QString folder = zt::currentSandbox().dir(QStringLiteral("w/folder"));
    const QString socketPath = dir + "/socket";
    const int s = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    // The zeroed address keeps a terminator after the copied path. The path has to fit sun_path,
    // because a longer one is cut and the socket would appear under another name. The bind creates
    // the node; nobody listens on it.
    std::strncpy(addr.sun_path, enc(socketPath).constData(), sizeof addr.sun_path - 1);
    ASSERT_EQ(::bind(s, reinterpret_cast<sockaddr *>(&addr), sizeof addr), 0);
    const QString toFifo = dir + "/to-fifo", dangling = dir + "/dangling";
    ASSERT_EQ(::symlink("fifo", enc(toFifo).constData()), 0);
    ASSERT_EQ(::symlink("nothing-here", enc(dangling).constData()), 0);
    QString device;
    if (::geteuid() == 0) {
        device = dir + "/mynull";
        ASSERT_EQ(::mknod(enc(device).constData(), S_IFCHR | 0666, makedev(1, 3)), 0);
    }
    // For the two links, kind is that of the link itself, while reason also tells what the link
    // leads to. The device path stays empty without root and its row is skipped.
    const struct {
        QString path;
        const char *reason;
        mode_t kind;
    } cases[] = {
            {fifo, "Is a FIFO, not a regular file", S_IFIFO},
            {folder, "Is a directory", S_IFDIR},
            {socketPath, "Is a socket, not a regular file", S_IFSOCK},
            {toFifo, "The link leads to something that is not a file: Is a FIFO, not a regular file", S_IFLNK},
            {dangling, "The link leads to no file: No such file or directory", S_IFLNK},
            {device, "Is a device, not a regular file", S_IFCHR},
    };
    const QStringList before = namesIn(dir);
    for (const auto &c : cases) {
        if (c.path.isEmpty())
            continue; // device nodes: root only
        SCOPED_TRACE(c.path.toStdString());
        QString why;
        EXPECT_FALSE(plat::WriteFileAtomically(c.path, "settings", &why));
        EXPECT_EQ(why, QString::fromLatin1(c.reason));
        struct stat st {};
        // lstat, because stat would follow the links: it would report a FIFO for one and fail on
        // the dangling one.
        ASSERT_EQ(::lstat(enc(c.path).constData(), &st), 0);
        EXPECT_EQ(st.st_mode & S_IFMT, c.kind);
        EXPECT_EQ(namesIn(dir), before);
    }
    ::close(s);
    EXPECT_TRUE(namesIn(folder).isEmpty());
}

// Every step that can fail, failed by the seam: the old file keeps every byte, no
// temporary stays, the reason is the system's.
TEST_F(AtomicFileTest, AFailureAtAnyStepLeavesTheOldFileAsItWas)
{
    const QByteArray old = bytesOf(5000, 'o');
    const QByteArray fresh = bytesOf(300'000, 'n');
    // The first three rows fail at a byte position below the 300'000 bytes written, so the fault
    // is bound to be reached. The last two pass -1 there and switch on one of the flags, which
    // lets the data through up to that later step.
    const struct {
        const char *name;
        plat::WriteFaults faults;
        const char *reason;
    } cases[] = {
            {"the first byte", {0, false, false, ENOSPC}, "No space left on device"},
            {"in the middle", {150'000, false, false, ENOSPC}, "No space left on device"},
            {"a quota", {200'000, false, false, EDQUOT}, "Disk quota exceeded"},
            {"the last flush", {-1, true, false, ENOSPC}, "No space left on device"},
            {"the fsync", {-1, false, true, EIO}, "Input/output error"},
    };
    const QString path = put("picture.bin", old);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        plat::setWriteFaults(c.faults);
        plat::AtomicFile f(path);
        ASSERT_TRUE(f.open());
        const bool written = writeInPieces(f, fresh, 8192);
        // commit runs only if the pieces were accepted. Buffering decides which of the two calls
        // reports the fault, so the test asks only that they don't both succeed.
        EXPECT_FALSE(written && f.commit());
        EXPECT_EQ(f.errorString(), QString::fromLatin1(c.reason));
        // f is still in scope when the folder is listed, so the temporary is dropped here and not
        // left to the destructor.
        f.discard();
        EXPECT_EQ(read(path), old);
        EXPECT_EQ(namesIn(dir), QStringList{"picture.bin"});
    }
    plat::setWriteFaults({});
    // The same path and bytes succeed once the faults are cleared, so the failed rounds left
    // nothing that blocks a later write.
    ASSERT_TRUE(plat::WriteFileAtomically(path, fresh));
    EXPECT_EQ(read(path), fresh);
}

TEST_F(AtomicFileTest, AFileNeverCommittedIsDropped)
{
    const QString path = put("kept.txt", "kept");
    {
        // The inner block ends f's life with neither commit nor discard, so the destructor has to
        // clean up.
        plat::AtomicFile f(path);
        ASSERT_TRUE(f.open());
        ASSERT_TRUE(f.write("half"));
    }
    EXPECT_EQ(read(path), "kept");
    EXPECT_EQ(namesIn(dir), QStringList{"kept.txt"});
    // The count is compared with its own earlier value because other tests in the process may have
    // raised it.
    const quint64 failed = plat::FailedWriteCount();
    EXPECT_FALSE(plat::WriteFileAtomically(dir + "/no/such/folder/x", "x"));
    EXPECT_EQ(plat::FailedWriteCount(), failed + 1);
}

// A real full disk: at the first byte, and one that fills only during the last flush
// (the earlier pieces fit, the last one does not).
TEST_F(AtomicFileTest, ARealFullDiskLeavesTheOldFileAsItWas)
{
    const QString mountPoint = zt::currentSandbox().dir(QStringLiteral("disk"));
    zt::SmallDisk disk(mountPoint, 2 << 20);
    if (!disk.mounted())
        GTEST_SKIP() << "needs root to mount a tmpfs; the seam cases cover the same paths";
    const QByteArray old = bytesOf(10'000, 'o');
    const QString path = put("photo.png", old, mountPoint);
    const qint64 piece = 8192;
    // 200 KiB + 8 KiB: the writer's 64 KiB buffer flushes three times, the last 8 KiB go
    // at commit.
    const QByteArray fresh = bytesOf(3 * 65536 + piece + 100, 'n');
    // fresh is 204'900 bytes. Its first 24 pieces make 196'608, three full buffers, and 8292 bytes
    // remain for commit. The second row leaves 196'608 + 4096 bytes free, so the three flushes fit
    // and the rest finds only 4096.
    const struct {
        const char *name;
        qint64 free;
    } cases[] = {{"full", 0}, {"fills during the last flush", 3 * 65536 + 4096}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(disk.fillLeaving(c.free));
        plat::AtomicFile f(path);
        ASSERT_TRUE(f.open());
        const bool written = writeInPieces(f, fresh, piece);
        // With nothing free, the first flush fails inside writeInPieces; in the other row the
        // failure waits for commit.
        EXPECT_EQ(written, c.free > 0) << "the pieces before the last flush fit";
        EXPECT_FALSE(written && f.commit());
        EXPECT_EQ(f.errorString(), QStringLiteral("No space left on device"));
        f.discard();
        EXPECT_EQ(read(path), old);
        EXPECT_EQ(namesIn(mountPoint), (QStringList{"filler", "photo.png"}));
        // Gives the space back so that the next round can fill the disk to its own level.
        QFile::remove(mountPoint + "/filler");
    }
}

TEST_F(AtomicFileTest, TheReaderOpensOnlyRegularFiles)
{
    const QString fifo = dir + "/fifo";
    ASSERT_EQ(::mkfifo(enc(fifo).constData(), 0600), 0);
    // One QFile serves all the calls, so a refused open must leave it ready for the next path.
    QFile f;
    EXPECT_FALSE(plat::OpenRegularFile(f, fifo)); // returns at once, no writer needed
    EXPECT_FALSE(plat::OpenRegularFile(f, dir));
    EXPECT_FALSE(plat::OpenRegularFile(f, dir + "/missing"));
    EXPECT_TRUE(plat::OpenRegularFile(f, put("r.txt", "r")));
    EXPECT_EQ(f.readAll(), "r");
}

} // namespace
