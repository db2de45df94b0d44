#pragma once
// One undo slot's picture, kept exactly. While its state is the one shown it shares the
// viewer's pixels (QImage shares until one side changes, so that costs no copy) and is not
// packed, so that loading a picture costs nothing here; a state no longer needed at hand
// keeps only its packed form: green taken from red and blue, each plane predicted from its
// neighbours (the median edge rule), the residues compressed with zstd, in bands of rows
// packed and unpacked on all cores. Unpacking gives back the very same pixels, format and
// depth. Packing and unpacking can also run in the background, on one worker thread shared
// by the slots; whatever asks for the picture waits for its slot's background work.
#include "imaging/ZoomView.h"

#include <QImage>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

class UndoImage {
public:
    UndoImage();
    ~UndoImage();
    UndoImage(const UndoImage &) = delete;
    UndoImage &operator=(const UndoImage &) = delete;

    // Keeps the picture, shared, with the depth it is saved at and whether it has see-through
    // pixels. False for a null picture, which leaves the slot empty.
    bool Keep(const QImage &picture, int bitsPerPixel, bool hasAlpha = false);
    // Packs the kept picture, keeping the unpacked one as well. A picture that does not
    // pack (an unusual pixel format, no memory) stays unpacked, still exact: false then.
    bool Pack();
    // Packs it when it is not packed yet, and lets the unpacked picture go when the packed
    // form holds it.
    void Release();
    // The state's picture, exactly: the kept one, or unpacked afresh (and kept). Null when
    // the slot is empty or the packed data does not unpack.
    QImage Restore();
    void Clear();

    // Release in the background.
    void ReleaseSoon();
    // Waits for this slot's background work, or for every slot's.
    void Settle();
    static void SettleAll();

    bool IsEmpty() const;
    bool IsPacked() const;
    bool HasPicture() const;
    QSize Size() const;
    int BitsPerPixel() const;
    bool HasAlpha() const;
    // The memory held by the packed form.
    size_t PackedBytes() const;
    // The unpacked picture as kept (null when only the packed form is held).
    QImage Picture() const;

    // A reduced level of the state's picture, as the display built it while the state was
    // shown, kept beside the state so that the display can take it back on returning to it.
    // Kept only when it was made from the very picture kept (its pictureKey is the picture's
    // cacheKey); false, and dropped, otherwise. A Keep or Clear drops it.
    bool KeepLevel(img::SavedLevel level);
    img::SavedLevel TakeLevel();
    void DropLevel();
    size_t LevelBytes() const;

    // The packing alone, for tests and measurements: a 32-bit picture in and out. threads 0
    // uses every core.
    struct Packed {
        QSize size;
        QImage::Format format = QImage::Format_Invalid;
        int rowsPerBand = 0;
        std::vector<std::vector<uint8_t>> bands;
    };
    static bool PackPicture(const QImage &picture, Packed &out, int threads = 0);
    static QImage UnpackPicture(const Packed &packed, int threads = 0);

    struct Slot;

private:
    std::shared_ptr<Slot> slot_;
};
