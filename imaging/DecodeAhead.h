// Pictures decoded before they are asked for: the files a program is likely to show next are
// read and decoded at full size on one worker thread, within a memory budget, and a
// full-size LoadImageFile of one of them takes the picture from here. A picture is handed
// on only while its file is as it was read (size, modification time, inode); otherwise the
// file is read again. Nothing here changes what a load gives, only when the work is done.
#pragma once

#include "imaging/codecs/Codecs.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace img {

class DecodeAhead {
public:
    // The files to keep decoded, most wanted first. Pictures of other files are let go (a
    // decode in flight for one of them is finished and thrown away); the wanted ones are
    // decoded in this order while their pictures fit the budget together.
    static void Want(const QStringList& paths);
    // Lets every picture go (the folder changed, nothing is shown).
    static void Clear();
    // Lets the picture of one file go, for a user that is to change the pixels it took in
    // place (no copy beside them); the file's next use decodes it again.
    static void Release(const QString& path);

    // For LoadImageFile: the picture of a wanted file, waiting for a decode in flight. A
    // wanted file not decoded yet (or changed since) is decoded here, on the calling
    // thread, and kept for the next use while it stays wanted. None for a file not wanted.
    static std::optional<LoadResult> Use(const QString& path);

    // Bytes the decoded pictures may hold together (the pictures taken by a use count too,
    // until they are no longer wanted). The default is a share of the machine's memory.
    static void SetBudget(qint64 bytes);
    static qint64 Budget();
    // Bytes of the pictures held now.
    static qint64 HeldBytes();
    // Returns once the worker has nothing left to do (tests, benchmarks).
    static void WaitIdle();
};

} // namespace img
