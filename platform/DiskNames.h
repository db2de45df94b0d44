#pragma once
// Names on disk are bytes, ours are UTF-8. Qt turns every string into valid UTF-8 bytes, so a
// name that is not valid UTF-8 has no string that leads back to its file: whatever string it
// is given (U+FFFD for the stray bytes), a file call would reach another file or none. Such a
// name is given with each stray byte as a lone surrogate (U+DC80..U+DCFF): a string no valid
// name gives, so never the name of another file, and one that QString::isValidUtf16 rejects,
// which every file call of ours refuses.
#include <QString>

namespace plat {

QString nameFromDisk(const char *bytes);

} // namespace plat
