#pragma once
// Renaming, copying and moving files so that no step can lose one: nothing is replaced by a
// rename that was not asked to replace, and a copy reaches its name only once it is whole.
// Each returns the error of the step that failed (errno values), empty on success.
#include <QString>

#include <system_error>

namespace plat {

// Renames `from` to `to` and never replaces another file: fails with file_exists when `to`
// is taken. When `to` is `from` itself under another spelling (a change of letter case on
// a case-insensitive disk), the file goes through a temporary name so that the new
// spelling is kept.
std::error_code renameNoReplace(const QString &from, const QString &to);

// Copies the regular file `from` to `to`, replacing `to` (a link at `to` is followed, so
// the file it leads to is the one replaced; what is not a regular file is never replaced).
// The copy goes through the atomic writer with the permission bits and times of `from`:
// on failure `to` is as it was and no temporary file is left.
std::error_code copyFile(const QString &from, const QString &to);

// Moves the file `from` to `to`, replacing `to`: a rename on one file system; across file
// systems a copy as copyFile makes, then the removal of `from`. On any failure `from` is
// still there and `to` is as it was. Two names of one file are refused (invalid_argument),
// since a rename between them would do nothing, and so is a destination that is a FIFO, a
// device or a socket (invalid_argument).
std::error_code moveFile(const QString &from, const QString &to);

// Faults the tests make happen in moveFile (0: none). A second file system is not needed
// to walk the cross-device path: failing the rename with EXDEV takes it.
struct FileTransferFaults {
    int renameError = 0;       // the first rename of moveFile fails with this
    int removeSourceError = 0; // the removal of the source after a copy fails with this
    bool noExchange = false;   // the file system cannot swap two names in one step
};
void setFileTransferFaults(const FileTransferFaults &faults);

} // namespace plat
