#include "platform/Trash.h"

#include <QFile>

namespace plat {

bool moveToTrash(const QString &path)
{
    if (path.isEmpty())
        return false;
    // Qt picks $XDG_DATA_HOME/Trash on the home volume and the volume's own .Trash-<uid>
    // elsewhere, and writes the .trashinfo before it moves the file.
    return QFile::moveToTrash(path);
}

} // namespace plat
