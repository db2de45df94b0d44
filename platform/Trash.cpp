#include "platform/Trash.h"

#include "platform/GioLibrary.h"

#include <QFile>
#include <QFileInfo>

// GIO's trash follows the freedesktop rules (the home trash for files of its volume,
// $topdir/.Trash/$uid or $topdir/.Trash-$uid elsewhere, a .trashinfo for each entry, never
// a copy across volumes) and fails rather than deleting when no trash can take the file.
// Qt 6.4's QFile::moveToTrash is not used: it reports success when it cannot make the
// trash folder, having moved the file into files/ under the working folder.
namespace plat {

bool moveToTrash(const QString &path)
{
    // A name that leads to no file of its own (see DiskNames.h) could only reach another one.
    if (path.isEmpty() || !path.isValidUtf16())
        return false;
    const QString fileName = QFileInfo(path).fileName();
    if (fileName.isEmpty() || fileName == QLatin1String(".") || fileName == QLatin1String(".."))
        return false;
    const GioFunctions *gio = Gio();
    if (!gio)
        return false;
    GFile *file = gio->file_new_for_path(QFile::encodeName(path).constData());
    GError *error = nullptr;
    const gboolean ok = gio->file_trash(file, nullptr, &error);
    if (error)
        g_error_free(error);
    gio->object_unref(file);
    return ok != FALSE;
}

} // namespace plat
