// Renames, copies and moves that never lose a file, the same-file test, and the trash,
// on files written into the test's sandbox.
#include "platform/FileIdentity.h"
#include "platform/FileTransfer.h"
#include "platform/Trash.h"
#include "tests/support/FreshProcess.h"
#include "tests/support/Sandbox.h"
#include "tests/support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>
#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Carries out renames, copies, moves and trashing between two sandbox folders, then checks
// contents, modes, times, inodes and leftover entries on both sides. The rename, copy and move
// calls return an error code that is false on success, so EXPECT_FALSE there means that the call
// worked, whereas plat::sameFile and plat::moveToTrash return true for yes or done. Both folders
// lie in one sandbox, so a move to another file system is staged by a fault that makes the rename
// report EXDEV. Those faults outlast a test body and are cleared by the fixture.
QByteArray enc(const QString &p) { return QFile::encodeName(p); }

// dir holds the sources and otra the destinations, so a listing of otra shows what a copy or move
// left there, temporaries included.
class FileTransfer : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir = zt::currentSandbox().dir(QStringLiteral("ficheros"));
        otra = zt::currentSandbox().dir(QStringLiteral("otra"));
    }
    // Also reached when an ASSERT ends a test while faults are set.
    void TearDown() override { plat::setFileTransferFaults({}); }

    QString write(const QString &name, const QByteArray &bytes, const QString &folder = QString())
    {
        return zt::putFile((folder.isEmpty() ? dir : folder) + QLatin1Char('/') + name, bytes);
    }
    // Follows links and tells a missing file from an empty one. It opens the path plainly, which
    // would block on a FIFO with no writer, so the FIFO test looks at the node with lstat.
    static QByteArray read(const QString &p)
    {
        QFile f(p);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    // Describes the file a link leads to, not the link. When stat fails, the test is marked failed
    // and a zeroed struct comes back.
    static struct stat info(const QString &p)
    {
        struct stat st {};
        EXPECT_EQ(::stat(enc(p).constData(), &st), 0) << p.toStdString();
        return st;
    }
    // An old modification time and unusual mode bits, for the copy to keep.
    static void age(const QString &p, mode_t mode)
    {
        // Access time first, then modification time, the one checked on the copies. Its odd
        // nanoseconds would expose a copy that keeps whole seconds or microseconds only.
        const timespec t[2] = {{1000000000, 123456789}, {1100000000, 987654321}};
        // A failing ASSERT leaves this helper but not the test that called it, which goes on.
        ASSERT_EQ(::utimensat(AT_FDCWD, enc(p).constData(), t, 0), 0);
        ASSERT_EQ(::chmod(enc(p).constData(), mode), 0);
    }
    // What the folder holds, hidden entries (temporaries) included.
    static QStringList entries(const QString &folder)
    {
        // Without the System filter, QDir would leave out FIFOs and broken links.
        return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                      QDir::Name);
    }
    QString dir, otra;
};

TEST_F(FileTransfer, SameFileIsOneDeviceAndInode)
{
    const QString a = write(QStringLiteral("a.jpg"), "a");
    const QString b = write(QStringLiteral("b.jpg"), "a");
    ASSERT_EQ(::link(enc(a).constData(), enc(dir + QStringLiteral("/enlace.jpg")).constData()), 0);
    ASSERT_TRUE(QFile::link(a, dir + QStringLiteral("/simbolico.jpg")));
    EXPECT_TRUE(plat::sameFile(a, a));
    EXPECT_TRUE(plat::sameFile(a, dir + QStringLiteral("/./a.jpg")));
    // The spellings differ but lead to one inode, so comparing the paths as text would not do.
    EXPECT_TRUE(plat::sameFile(a, otra + QStringLiteral("/../ficheros/a.jpg")));
    EXPECT_TRUE(plat::sameFile(a, dir + QStringLiteral("/enlace.jpg")));
    EXPECT_TRUE(plat::sameFile(dir + QStringLiteral("/simbolico.jpg"), a));
    EXPECT_FALSE(plat::sameFile(a, b)); // equal contents are not the same file
    EXPECT_FALSE(plat::sameFile(a, dir + QStringLiteral("/A.jpg"))); // a case-sensitive disk
    EXPECT_FALSE(plat::sameFile(a, dir + QStringLiteral("/no.jpg")));
    // Equal strings, yet no file behind them: what can't be found is not the same as anything.
    EXPECT_FALSE(plat::sameFile(QString(), QString()));
}

TEST_F(FileTransfer, RenameNeverReplacesAnotherFile)
{
    const QString a = write(QStringLiteral("a.jpg"), "a");
    const QString b = write(QStringLiteral("b.jpg"), "b");
    const QString mayus = write(QStringLiteral("A.jpg"), "A");
    EXPECT_EQ(plat::renameNoReplace(a, b), std::errc::file_exists);
    EXPECT_EQ(plat::renameNoReplace(a, mayus), std::errc::file_exists); // only the case differs
    // A plain rename between two hard links of one file reports success and leaves both names, so
    // this case has to be caught and reported as a name already taken.
    ASSERT_EQ(::link(enc(a).constData(), enc(dir + QStringLiteral("/enlace.jpg")).constData()), 0);
    EXPECT_EQ(plat::renameNoReplace(a, dir + QStringLiteral("/enlace.jpg")), std::errc::file_exists);
    EXPECT_EQ(read(a), "a");
    EXPECT_EQ(read(b), "b");
    EXPECT_EQ(read(mayus), "A");

    EXPECT_FALSE(plat::renameNoReplace(a, dir + QStringLiteral("/c.jpg")));
    EXPECT_EQ(read(dir + QStringLiteral("/c.jpg")), "a");
    EXPECT_FALSE(QFileInfo::exists(a));
    EXPECT_FALSE(plat::renameNoReplace(b, dir + QStringLiteral("/B.JPG"))); // case only, free
    EXPECT_EQ(read(dir + QStringLiteral("/B.JPG")), "b");
    // b.jpg has just become B.JPG, so nothing is at this path any more; equal names count as done
    // all the same.
    EXPECT_FALSE(plat::renameNoReplace(b, b));
    EXPECT_EQ(plat::renameNoReplace(dir + QStringLiteral("/no.jpg"), dir + QStringLiteral("/si.jpg")),
              std::errc::no_such_file_or_directory);
    EXPECT_TRUE(plat::renameNoReplace(mayus, dir + QStringLiteral("/falta/x.jpg")));
    // enlace.jpg is still there as the other link to the file now called c.jpg, and A.jpg stayed
    // because its move into a missing folder failed.
    EXPECT_EQ(entries(dir), (QStringList{"A.jpg", "B.JPG", "c.jpg", "enlace.jpg"}));
}

TEST_F(FileTransfer, CopyKeepsModeAndTimeAndReplacesTheDestination)
{
    // The 17 extra bytes make the last read a short one for any buffer of an even size, so a copy
    // that drops or pads the tail is noticed.
    const QByteArray datos(3 * 1024 * 1024 + 17, 'x'); // more than one buffer
    const QString a = write(QStringLiteral("a.jpg"), datos);
    age(a, 0640);
    const QString viejo = write(QStringLiteral("a.jpg"), "viejo", otra);
    const QString nuevo = otra + QStringLiteral("/nuevo.jpg");
    for (const QString &destino : {viejo, nuevo}) {
        SCOPED_TRACE(destino.toStdString());
        ASSERT_FALSE(plat::copyFile(a, destino));
        EXPECT_EQ(read(destino), datos);
        const struct stat st = info(destino);
        // The mode is the source's in both rounds, even where a file with a mode of its own was
        // replaced.
        EXPECT_EQ(st.st_mode & 07777, 0640u);
        // Writing moves the modification time, so the copy has to set it after its last byte.
        EXPECT_EQ(st.st_mtim.tv_sec, 1100000000);
        EXPECT_EQ(st.st_mtim.tv_nsec, 987654321);
    }
    EXPECT_EQ(read(a), datos);
    EXPECT_EQ(entries(otra), (QStringList{"a.jpg", "nuevo.jpg"})); // no temporary left
}

TEST_F(FileTransfer, CopyOfAReadOnlySourceAndThroughALink)
{
    const QString a = write(QStringLiteral("a.jpg"), "a");
    // The copy must end up read-only too, without that mode getting in the way of writing it.
    age(a, 0444);
    const QString destino = write(QStringLiteral("real.jpg"), "old", otra);
    const QString enlace = otra + QStringLiteral("/enlace.jpg");
    ASSERT_TRUE(QFile::link(destino, enlace));
    ASSERT_FALSE(plat::copyFile(a, enlace));
    EXPECT_TRUE(QFileInfo(enlace).isSymLink()); // the link still leads to the file it led to
    EXPECT_EQ(read(destino), "a");
    // The mode lands on the file behind the link, together with the contents.
    EXPECT_EQ(info(destino).st_mode & 07777, 0444u);
}

TEST_F(FileTransfer, FailedCopyLeavesTheDestinationAsItWas)
{
    const QString destino = write(QStringLiteral("d.jpg"), "destino", otra);
    // True is an error here. The first two calls fail on the source, the next two on the
    // destination, and the listing at the end covers all four.
    EXPECT_TRUE(plat::copyFile(dir + QStringLiteral("/no.jpg"), destino));
    EXPECT_EQ(plat::copyFile(dir, destino), std::errc::invalid_argument); // a folder is no file
    const QString a = write(QStringLiteral("a.jpg"), "a");
    EXPECT_TRUE(plat::copyFile(a, otra + QStringLiteral("/falta/d.jpg")));
    const QString carpeta = zt::currentSandbox().dir(QStringLiteral("otra/sub"));
    EXPECT_TRUE(plat::copyFile(a, carpeta)); // onto a folder
    EXPECT_EQ(read(destino), "destino");
    EXPECT_EQ(entries(otra), (QStringList{"d.jpg", "sub"}));
    // A copy onto a folder must not turn into a copy placed inside it.
    EXPECT_TRUE(entries(carpeta).isEmpty());
}

TEST_F(FileTransfer, ACopyNeverReplacesWhatIsNotAFile)
{
    const QString a = write(QStringLiteral("a.jpg"), "a");
    const QString fifo = otra + QStringLiteral("/fifo.jpg");
    ASSERT_EQ(::mkfifo(enc(fifo).constData(), 0600), 0);
    EXPECT_TRUE(plat::copyFile(a, fifo));
    struct stat st {};
    ASSERT_EQ(::lstat(enc(fifo).constData(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    EXPECT_EQ(entries(otra), QStringList{"fifo.jpg"});
    // Nor does a move, on one disk or across.
    for (int renameError : {0, EXDEV}) {
        // With 0 the rename is left to work, and a plain rename would silently put the file in the
        // FIFO's place. With EXDEV the move takes the copying path. Both must refuse with the same
        // error and keep the source.
        plat::setFileTransferFaults({renameError, 0, false});
        EXPECT_EQ(plat::moveFile(a, fifo), std::errc::invalid_argument);
        ASSERT_EQ(::lstat(enc(fifo).constData(), &st), 0);
        EXPECT_TRUE(S_ISFIFO(st.st_mode));
        EXPECT_EQ(read(a), "a");
    }
}

TEST_F(FileTransfer, MoveOnOneFileSystemIsARename)
{
    const QString a = write(QStringLiteral("a.jpg"), "a");
    // A rename keeps the inode while a copy gets a new one, so this number proves which of the two
    // took place.
    const ino_t inodo = info(a).st_ino;
    const QString viejo = write(QStringLiteral("a.jpg"), "viejo", otra);
    ASSERT_FALSE(plat::moveFile(a, viejo));
    EXPECT_FALSE(QFileInfo::exists(a));
    EXPECT_EQ(read(viejo), "a");
    EXPECT_EQ(info(viejo).st_ino, inodo);
    EXPECT_TRUE(plat::moveFile(a, viejo)); // the source is gone now
    // Another spelling of the file's own path. It is refused, since copying a file onto itself and
    // then removing the source would lose it.
    EXPECT_EQ(plat::moveFile(viejo, otra + QStringLiteral("/./a.jpg")), std::errc::invalid_argument);
    EXPECT_EQ(read(viejo), "a");
}

TEST_F(FileTransfer, MoveToAnotherFileSystemCopiesAndRemovesOnlyOnceTheCopyIsInPlace)
{
    // One row of the move test. What is expected follows from targetExists and failsOnRemove;
    // sinIntercambio is handed on as a fault and must make no difference to the outcome.
    struct TableCase {
        const char *nombre;
        bool targetExists;
        bool sinIntercambio;
        int failsOnRemove; // the source cannot be removed once the copy is in place
    };
    // Three starting situations, first with a source that can be removed and then again with
    // EACCES on the removal.
    const TableCase casos[] = {{"nuevo", false, false, 0},          {"existente", true, false, 0},
                          {"sin intercambio", true, true, 0},  {"nuevo, falla", false, false, EACCES},
                          {"existente, falla", true, false, EACCES}, {"sin intercambio, falla", true, true, EACCES}};
    for (const TableCase &c : casos) {
        SCOPED_TRACE(c.nombre);
        // A successful round takes the source away, so it is made anew each time, and b.jpg is
        // removed or rewritten to suit the row.
        const QString a = write(QStringLiteral("a.jpg"), "contenido");
        age(a, 0604);
        const QString destino = otra + QStringLiteral("/b.jpg");
        QFile::remove(destino);
        if (c.targetExists)
            write(QStringLiteral("b.jpg"), "viejo", otra);
        // EXDEV is the error a real rename gives between two file systems, and it sends moveFile
        // into copying first and removing afterwards.
        plat::setFileTransferFaults({EXDEV, c.failsOnRemove, c.sinIntercambio});
        const std::error_code e = plat::moveFile(a, destino);
        if (c.failsOnRemove) {
            // The caller gets the error of the failed removal, not the EXDEV that started the
            // copy.
            EXPECT_EQ(e, std::errc::permission_denied);
            EXPECT_EQ(read(a), "contenido");
            // The copy was already in place when the removal failed, so it has to be undone. In
            // \"existente, falla\" b.jpg must read \"viejo\" again; in \"nuevo, falla\" it must be
            // gone. Otherwise the file would exist twice, or the old destination would be lost.
            EXPECT_EQ(read(destino), c.targetExists ? QByteArray("viejo") : QByteArray("<missing>"));
            EXPECT_EQ(entries(otra), c.targetExists ? QStringList{"b.jpg"} : QStringList{});
            continue;
        }
        ASSERT_FALSE(e);
        EXPECT_FALSE(QFileInfo::exists(a));
        EXPECT_EQ(read(destino), "contenido");
        // 0604 is not a mode a new file would usually get, so it can only have come from the
        // source.
        EXPECT_EQ(info(destino).st_mode & 07777, 0604u);
        EXPECT_EQ(info(destino).st_mtim.tv_sec, 1100000000);
        EXPECT_EQ(entries(otra), QStringList{"b.jpg"});
    }
}

TEST_F(FileTransfer, MoveRetriesOnlyAcrossFileSystems)
{
    // A rename failing for any other reason than another file system is not retried.
    const QString a = write(QStringLiteral("a.jpg"), "contenido");
    plat::setFileTransferFaults({EACCES, 0, false});
    EXPECT_EQ(plat::moveFile(a, otra + QStringLiteral("/c.jpg")), std::errc::permission_denied);
    EXPECT_EQ(read(a), "contenido");
    // An empty folder shows that no copy was begun, not even a temporary one.
    EXPECT_TRUE(entries(otra).isEmpty());
}

// GIO keeps the data folder it first saw for the life of the process, so each trash test
// runs in a process of its own.
TEST_F(FileTransfer, TrashKeepsTheFileAndItsTrashInfo)
{
    if (zt::RunInFreshProcess())
        return;
    // The space in the name matters: the file under files keeps it as it is, while the Path line
    // must hold it percent-encoded, as foto%20uno.jpg, with the slashes left alone.
    const QString a = write(QStringLiteral("foto uno.jpg"), "a");
    ASSERT_TRUE(plat::moveToTrash(a));
    EXPECT_FALSE(QFileInfo::exists(a));
    const QString trash = zt::currentSandbox().dataHome() + QStringLiteral("/Trash");
    EXPECT_EQ(read(trash + QStringLiteral("/files/foto uno.jpg")), "a");
    const QByteArray infoTrash = read(trash + QStringLiteral("/info/foto uno.jpg.trashinfo"));
    EXPECT_TRUE(infoTrash.startsWith("[Trash Info]\n")) << infoTrash.constData();
    EXPECT_TRUE(infoTrash.contains("\nPath=" + QUrl::toPercentEncoding(a, "/") + "\n")) << infoTrash.constData();
    EXPECT_TRUE(infoTrash.contains("\nDeletionDate=")) << infoTrash.constData();

    EXPECT_FALSE(plat::moveToTrash(a)); // gone already
    EXPECT_FALSE(plat::moveToTrash(QString()));
}

TEST_F(FileTransfer, TrashGivesASecondFileOfOneNameItsOwnEntry)
{
    if (zt::RunInFreshProcess())
        return;
    const QString trash = zt::currentSandbox().dataHome() + QStringLiteral("/Trash");
    // The first a.jpg has left the folder by the time the second is written, so both come from
    // exactly the same path and collide only in the trash. The pair named b repeats this without
    // an extension.
    ASSERT_TRUE(plat::moveToTrash(write(QStringLiteral("a.jpg"), "uno")));
    ASSERT_TRUE(plat::moveToTrash(write(QStringLiteral("a.jpg"), "dos")));
    const QString sinExtension = write(QStringLiteral("b"), "tres");
    ASSERT_TRUE(plat::moveToTrash(sinExtension));
    ASSERT_TRUE(plat::moveToTrash(write(QStringLiteral("b"), "cuatro")));
    EXPECT_EQ(read(trash + QStringLiteral("/files/a.jpg")), "uno");
    EXPECT_EQ(read(trash + QStringLiteral("/files/b")), "tres");
    // The later ones get names of their own (the rules leave the form of the name open),
    // each with the record of where it came from.
    const QStringList infos = entries(trash + QStringLiteral("/info"));
    ASSERT_EQ(infos.size(), 4) << infos.join(' ').toStdString();
    QStringList contents;
    for (const QString &i : infos) {
        ASSERT_TRUE(i.endsWith(QLatin1String(".trashinfo")));
        // \".trashinfo\" is 10 characters long, and what remains is the entry's name under files.
        const QString name = i.chopped(10);
        contents << QString::fromUtf8(read(trash + QStringLiteral("/files/") + name));
        const QByteArray record = read(trash + QStringLiteral("/info/") + i);
        // A name made up by the trash is expected to keep its first letter, which is enough to
        // tell the two originals apart.
        const QString from = name.startsWith('a') ? QStringLiteral("a.jpg") : QStringLiteral("b");
        EXPECT_TRUE(record.contains("\nPath=" + QUrl::toPercentEncoding(dir + '/' + from, "/") + "\n"))
                << record.constData();
    }
    // Sorted because the made-up names, and so the order of the listing, are not fixed.
    contents.sort();
    EXPECT_EQ(contents, (QStringList{"cuatro", "dos", "tres", "uno"}));
    EXPECT_EQ(entries(trash + QStringLiteral("/files")).size(), 4);
}

TEST_F(FileTransfer, TrashThatCannotTakeTheFileLeavesIt)
{
    if (zt::RunInFreshProcess())
        return;
    const QString trash = zt::currentSandbox().dataHome() + QStringLiteral("/Trash");
    // A plain file where the trash folder belongs keeps the folder from being created. It has to
    // be there before the first call to moveToTrash.
    write(QStringLiteral("Trash"), "not a folder", zt::currentSandbox().dataHome());
    const QString a = write(QStringLiteral("a.jpg"), "a");
    EXPECT_FALSE(plat::moveToTrash(a));
    // A refusal must not turn into a deletion, and the file in the way must be left alone as well.
    EXPECT_EQ(read(a), "a");
    EXPECT_EQ(read(trash), "not a folder");
}

} // namespace
