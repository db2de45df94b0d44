#pragma once
// One undo slot's picture, kept exactly. While its state is the one shown it shares the
// viewer's pixels (QImage shares until one side changes, so that costs no copy) and is not
// packed, so that loading a picture costs nothing here; once the state is left it is
// packed without loss: green taken from red and blue, each plane
// predicted from its neighbours (the median edge rule), the residues compressed with zstd,
// in bands of rows packed and unpacked on all cores. Unpacking gives back the very same
// pixels, format and depth.
#include <QImage>

#include <cstddef>
#include <cstdint>
#include <vector>

class UndoImage {
public:
    // Keeps the picture, shared, with the depth it is saved at. False for a null picture,
    // which leaves the slot empty.
    bool Keep(const QImage &picture, int bitsPerPixel);
    // Packs the kept picture, keeping the unpacked one as well while the state is shown.
    // A picture that does not pack (an unusual pixel format, no memory) stays unpacked,
    // still exact: false then.
    bool Pack();
    // The state is no longer shown: packs it when it is not packed yet, and lets the
    // unpacked picture go when the packed form holds it.
    void Release();
    // The state's picture, exactly: the kept one, or unpacked afresh (and kept, so that
    // the state now shown costs nothing more than the viewer's own picture). Null when
    // the slot is empty or the packed data does not unpack.
    QImage Restore();
    void Clear();

    bool IsEmpty() const { return picture_.isNull() && packed_.bands.empty(); }
    bool IsPacked() const { return !packed_.bands.empty(); }
    bool HasPicture() const { return !picture_.isNull(); }
    QSize Size() const { return size_; }
    int BitsPerPixel() const { return bitsPerPixel_; }
    // The memory held by the packed form.
    size_t PackedBytes() const;
    // The unpacked picture as kept (null when only the packed form is held).
    const QImage &Picture() const { return picture_; }

    // The packing alone, for tests and measurements: a 32-bit picture in and out.
    struct Packed {
        QSize size;
        QImage::Format format = QImage::Format_Invalid;
        int rowsPerBand = 0;
        std::vector<std::vector<uint8_t>> bands;
    };
    static bool PackPicture(const QImage &picture, Packed &out);
    static QImage UnpackPicture(const Packed &packed);

private:
    QImage picture_;
    QSize size_;
    Packed packed_;
    int bitsPerPixel_ = 24;
};
