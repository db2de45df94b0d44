// Pictures decoded before they are asked for: the files a program is likely to show next are
// read and decoded on one worker thread, within a memory budget, and a full-size
// LoadImageFile of one of them takes the picture from here. A file may be held instead as
// the reduced level it is to be shown from (TakeLevel), its picture decoded once it is shown
// (TakeFull). A picture is handed on only while its file is as it was read (size,
// modification time, inode); otherwise the file is read again. Nothing here changes what a
// load gives, only when the work is done.
#pragma once

#include "imaging/codecs/Codecs.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace img {

// A wanted file held as the reduced level its picture is to be shown from, and what is
// known of the picture without its pixels.
struct HeldLevel {
    QImage level;      // what ReducedLevels builds as level `index` of the decoded picture
    int index = 0;     // 1 the half, 2 the quarter...
    QSize size;        // the picture's
    int bitsPerPixel = 24;
    bool hasAlpha = false;
};

class DecodeAhead {
public:
    // For a picture size, the reduced level it will be shown from (ReducedLevels::IndexFor);
    // 0 keeps the whole picture. Called on the worker thread.
    using LevelChooser = std::function<int(QSize)>;

    // The files to keep decoded, most wanted first. Pictures of other files are let go (a
    // decode in flight for one of them is finished and thrown away); the wanted ones are
    // decoded in this order while their pictures fit the budget together. With a chooser, a
    // file whose codec can make the level it names is held as that level alone (and its
    // file's bytes), far less than its picture.
    static void Want(const QStringList& paths, LevelChooser chooser = {});
    // Lets every picture go (the folder changed, nothing is shown).
    static void Clear();
    // Lets the picture of one file go, for a user that is to change the pixels it took in
    // place (no copy beside them); the file's next use decodes it again.
    static void Release(const QString& path);

    // For LoadImageFile: the picture of a wanted file, waiting for a decode in flight. A
    // wanted file not decoded yet (or changed since) is decoded here, on the calling
    // thread, and kept for the next use while it stays wanted. None for a file not wanted.
    static std::optional<LoadResult> Use(const QString& path);

    // For a display that can show a level at once: the level of a wanted file held as one,
    // while its file is unchanged. The file's full picture is then decoded at once on the
    // worker, from the bytes read with the level, for TakeFull. None otherwise (LoadImageFile
    // then loads it as ever).
    static std::optional<HeldLevel> TakeLevel(const QString& path);
    // The full picture of the file TakeLevel last gave, as LoadImageFile would give it: waits
    // for its decode, or decodes it here when the worker has not begun it. A file TakeLevel
    // did not give is read.
    static LoadResult TakeFull(const QString& path);
    // The picture TakeLevel last gave is no longer wanted (another was loaded over it).
    static void DropFull();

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
