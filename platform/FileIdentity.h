#pragma once
// Whether two paths name one file on disk.
#include <QString>

namespace plat {

// True when both paths lead (links followed) to the same file: the same device and inode.
// Another spelling, a link or, on a case-insensitive disk, a change of letter case all name
// the same file; two files with equal texts on a case-sensitive disk do not. False when
// either path does not exist.
bool sameFile(const QString &a, const QString &b);

} // namespace plat
