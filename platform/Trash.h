#pragma once
// The desktop's trash, as freedesktop.org lays it out (files/ and info/ with .trashinfo records).
#include <QString>

namespace plat {

// Moves the file to the trash of its volume, with the .trashinfo that lets file managers
// restore it. False when the trash cannot take it; the file is then left where it was and
// is never deleted for good instead.
bool moveToTrash(const QString &path);

} // namespace plat
