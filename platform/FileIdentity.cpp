/*
 * Asks stat for what each path leads to and answers false whenever that fails, for a forbidden
 * folder as for a missing file.
 */
#include "platform/FileIdentity.h"

#include <QFile>

#include <sys/stat.h>

namespace plat {

bool sameFile(const QString &a, const QString &b)
{
    if (a.isEmpty() || b.isEmpty())
        return false;
    struct stat sa {}, sb {};
    if (::stat(QFile::encodeName(a).constData(), &sa) != 0 || ::stat(QFile::encodeName(b).constData(), &sb) != 0)
        return false;
    return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

} // namespace plat
