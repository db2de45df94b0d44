#include "platform/Trash.h"

#include <QByteArray>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// Our own freedesktop trash rather than QFile::moveToTrash: Qt 6.4 reports success when it
// cannot make the trash folder, having moved the file into files/ under the working folder.
namespace plat {

namespace {

QByteArray native(const QString &path) { return QFile::encodeName(path); }

bool isOwnFolder(const QByteArray &path)
{
    struct stat st {};
    return ::lstat(path.constData(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::getuid();
}

// `path` is a folder of ours, made (0700) when missing; never a link.
bool ensureOwnFolder(const QByteArray &path)
{
    if (::mkdir(path.constData(), 0700) != 0 && errno != EEXIST)
        return false;
    return isOwnFolder(path);
}

bool ensureTrash(const QByteArray &trash)
{
    return ensureOwnFolder(trash) && ensureOwnFolder(trash + "/files") && ensureOwnFolder(trash + "/info");
}

QString homeTrash()
{
    QString data = qEnvironmentVariable("XDG_DATA_HOME");
    if (data.isEmpty() || !QDir::isAbsolutePath(data))
        data = QDir::homePath() + QStringLiteral("/.local/share");
    return data + QStringLiteral("/Trash");
}

// The top folder of the file system that holds `folder`.
QByteArray topFolderOf(const QByteArray &folder, dev_t device)
{
    QByteArray top = folder;
    while (top != "/") {
        const qsizetype i = top.lastIndexOf('/');
        const QByteArray parent = i <= 0 ? QByteArray("/") : top.left(i);
        struct stat st {};
        if (::stat(parent.constData(), &st) != 0 || st.st_dev != device)
            break;
        top = parent;
    }
    return top;
}

// The trash of another volume: $top/.Trash/<uid> when the administrator made a shared
// .Trash (a sticky folder, not a link), else $top/.Trash-<uid>.
QByteArray volumeTrash(const QByteArray &top)
{
    const QByteArray base = top == "/" ? QByteArray() : top;
    const QByteArray uid = QByteArray::number(qulonglong(::getuid()));
    const QByteArray shared = base + "/.Trash";
    struct stat st {};
    if (::lstat(shared.constData(), &st) == 0 && S_ISDIR(st.st_mode) && (st.st_mode & S_ISVTX) &&
        ensureTrash(shared + '/' + uid))
        return shared + '/' + uid;
    const QByteArray own = base + "/.Trash-" + uid;
    return ensureTrash(own) ? own : QByteArray();
}

// Claims a name in the trash by creating its .trashinfo exclusively; the name in `name`.
bool writeInfo(const QByteArray &trash, const QString &fileName, const QString &pathInInfo, QByteArray &name)
{
    const QByteArray text = "[Trash Info]\nPath=" + QUrl::toPercentEncoding(pathInInfo, "/") +
                            "\nDeletionDate=" +
                            QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")).toLatin1() +
                            "\n";
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    for (int n = 1; n < 10000; ++n) {
        QString candidate = fileName;
        if (n > 1) {
            const QString suffix = QStringLiteral(" (%1)").arg(n);
            candidate = dot > 0 ? fileName.left(dot) + suffix + fileName.mid(dot) : fileName + suffix;
        }
        name = native(candidate);
        const QByteArray info = trash + "/info/" + name + ".trashinfo";
        const int fd = ::open(info.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            return false;
        }
        const bool written = ::write(fd, text.constData(), size_t(text.size())) == text.size();
        if (::close(fd) != 0 || !written) {
            ::unlink(info.constData());
            return false;
        }
        // A file of that name may be in files/ without its info (left by another program).
        struct stat st {};
        if (::lstat((trash + "/files/" + name).constData(), &st) == 0) {
            ::unlink(info.constData());
            continue;
        }
        return true;
    }
    return false;
}

bool moveInto(const QByteArray &trash, const QByteArray &source, const QString &fileName, const QString &pathInInfo)
{
    QByteArray name;
    if (!writeInfo(trash, fileName, pathInInfo, name))
        return false;
    if (::rename(source.constData(), (trash + "/files/" + name).constData()) == 0)
        return true;
    ::unlink((trash + "/info/" + name + ".trashinfo").constData());
    return false;
}

} // namespace

bool moveToTrash(const QString &path)
{
    // A name that leads to no file of its own (see DiskNames.h) could only reach another one.
    if (path.isEmpty() || !path.isValidUtf16())
        return false;
    const QFileInfo info(path);
    const QString absolute = QDir::cleanPath(info.absoluteFilePath());
    const QByteArray source = native(absolute);
    struct stat st {};
    if (::lstat(source.constData(), &st) != 0)
        return false;
    const QString fileName = info.fileName();
    if (fileName.isEmpty() || fileName == QLatin1String(".") || fileName == QLatin1String(".."))
        return false;

    // The home trash takes the files of its own volume, and only those: a trash never
    // copies. When it cannot be made, the file stays where it is.
    const QString home = homeTrash();
    const QString homeParent = QFileInfo(home).absolutePath();
    QDir().mkpath(homeParent);
    struct stat homeSt {};
    if (::stat(native(homeParent).constData(), &homeSt) == 0 && homeSt.st_dev == st.st_dev)
        return ensureTrash(native(home)) && moveInto(native(home), source, fileName, absolute);

    const QByteArray folder = native(QFileInfo(absolute).absolutePath());
    const QByteArray top = topFolderOf(folder, st.st_dev);
    const QByteArray trash = volumeTrash(top);
    if (trash.isEmpty())
        return false;
    // Paths in a volume's trash are kept relative to its top, so that they hold wherever
    // the volume is mounted.
    const QString relative = QDir(QFile::decodeName(top)).relativeFilePath(absolute);
    return moveInto(trash, source, fileName, relative);
}

} // namespace plat
