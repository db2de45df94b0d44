/*
 * Walks a folder's directory stream once and hands each regular file's name to a callback; the
 * full list and the stop-at-first test are both built on that walk. The image filter judges by the
 * name alone, never by the contents. The extension list and the set made from it are built on
 * first use and then shared by later calls.
 */
#include "browse/FolderScan.h"

#include "imaging/codecs/Codecs.h"
#include "platform/DiskNames.h"
#include "shell/modMain_paths.h"

#include <QFile>
#include <dirent.h>
#include <sys/stat.h>

#include <QSet>

#include <algorithm>

namespace {

// A regular file, following a link; the entry's own type when the stream gives it, so that
// most files need no stat at all.
bool isRegularFileEntry(int dirFd, const struct dirent *e)
{
    if (e->d_type == DT_REG)
        return true;
    if (e->d_type != DT_LNK && e->d_type != DT_UNKNOWN)
        return false;
    // Flag 0 makes fstatat follow a link, so a link to a file counts and a broken one fails here.
    // The name is resolved against the open directory.
    struct stat st {};
    if (::fstatat(dirFd, e->d_name, &st, 0) != 0)
        return false;
    return S_ISREG(st.st_mode);
}

} // namespace

const QStringList &ImageExtensions()
{
    static const QStringList list = [] {
        QStringList l = img::ImageFileExtensions();
        std::sort(l.begin(), l.end());
        return l;
    }();
    return list;
}

bool IsImageExtension(const QString &sExtension)
{
    static const QSet<QString> set(ImageExtensions().begin(), ImageExtensions().end());
    return set.contains(sExtension);
}

bool IsImageFileName(const QString &name)
{
    const qsizetype dot = name.lastIndexOf(u'.');
    const QStringView ext = dot < 0 ? QStringView() : QStringView(name).sliced(dot + 1);
    // An extension in small letters and digits is its own SacaExtension: found without making
    // a text of it, which a folder of 10,000 files would do 10,000 times.
    const bool plain = !ext.isEmpty() && std::all_of(ext.begin(), ext.end(), [](QChar c) {
        return (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9');
    });
    if (!plain)
        return IsImageExtension(SacaExtension(name));
    const QStringList &known = ImageExtensions();
    // The size test must come first: ext is not empty here, so an equal size is what makes k[0]
    // valid.
    return std::any_of(known.begin(), known.end(),
                       [ext](const QString &k) { return k.size() == ext.size() && k[0] == ext[0] && QStringView(k) == ext; });
}

bool VisitFolderFiles(const QString &sCarpeta, const std::function<bool(const QString &)> &visit)
{
    // A NUL inside the path would end the C string early: "a\0b" would open "a".
    if (sCarpeta.isEmpty() || sCarpeta.contains(QChar(u'\0')))
        return false;
    const QByteArray native = QFile::encodeName(sCarpeta);
    DIR *dir = ::opendir(native.constData());
    if (!dir)
        return false;
    // The descriptor belongs to dir and goes with closedir; it must not be closed separately.
    const int fd = ::dirfd(dir);
    while (const struct dirent *e = ::readdir(dir)) {
        const char *n = e->d_name;
        if (n[0] == '.' && (n[1] == '\0' || (n[1] == '.' && n[2] == '\0')))
            continue;
        if (!isRegularFileEntry(fd, e))
            continue;
        if (!visit(plat::nameFromDisk(n)))
            break;
    }
    ::closedir(dir);
    // Also true when visit ended the walk early.
    return true;
}

QStringList FolderFiles(const QString &sCarpeta, bool soloImagenes)
{
    QStringList names;
    VisitFolderFiles(sCarpeta, [&](const QString &n) {
        if (!soloImagenes || IsImageFileName(n))
            names.append(n);
        return true;
    });
    return names;
}

bool FolderHasFiles(const QString &sCarpeta, bool soloImagenes)
{
    bool found = false;
    VisitFolderFiles(sCarpeta, [&](const QString &n) {
        // Overwritten at each file, but the walk stops at the first true, so the last value is the
        // answer.
        found = !soloImagenes || IsImageFileName(n);
        return !found;
    });
    return found;
}
