// A Windows metafile (WMF, placeable WMF, EMF) read and replayed onto a QPainter.
// The player is our own: the records are decoded here and drawn as vectors, so a
// metafile stays sharp at any shown size.
#pragma once

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QRect>
#include <QRectF>
#include <QSize>
#include <QString>

#include <cstdint>
#include <optional>

class QPainter;

namespace img {

class Metafile {
public:
    enum class Kind { Wmf, PlaceableWmf, Emf };

    // Hostile input is refused rather than trusted: files above this size are not read.
    static constexpr qint64 kMaxFileBytes = 256LL * 1024 * 1024;
    // Render never allocates more pixels than this; larger requests keep their aspect ratio.
    static constexpr qint64 kMaxRenderPixels = 16LL * 1024 * 1024;

    // nullopt when the file is missing, too large, not a metafile, or its header is corrupt.
    static std::optional<Metafile> Load(const QString& path);
    static std::optional<Metafile> FromData(const QByteArray& data);

    Kind kind() const { return kind_; }

    // The size at 100 % on a 96-DPI screen (placeable: bbox / inch * 96; EMF: rclFrame
    // in .01 mm; plain WMF: the window extent it sets, or the extent of its drawing).
    QSize naturalSizePixels() const { return naturalSize_; }

    // The frame that Draw maps onto its target, in reference-device units (placeable: the
    // bounding box; EMF: rclFrame in the reference device's pixels, else rclBounds; plain
    // WMF: the first window origin and extent, else the extent of what the records draw).
    QRectF logicalBounds() const { return bounds_; }

    // Draws the whole picture scaled into target. The painter's state is restored afterwards.
    void Draw(QPainter& painter, const QRectF& target) const;

    // A bitmap of the given size over the background; sizes above kMaxRenderPixels are
    // drawn at the cap keeping the aspect ratio. An empty size gives a null image.
    QImage Render(QSize size, QColor background = Qt::white) const;

    // The raw bytes, for callers that re-save the file unchanged.
    const QByteArray& data() const { return data_; }

private:
    Metafile() = default;

    void Play(QPainter& painter, const QRectF& target, bool clipToTarget, double zoom) const;

    Kind kind_ = Kind::Wmf;
    QByteArray data_;
    QRectF bounds_;        // frame in reference-device units, mapped onto the target by Draw
    QSize naturalSize_;
    qint64 recordsOffset_ = 0;  // first record after the header(s)
    double refDpiX_ = 96;       // reference-device units per inch, for the metric mapping modes
    double refDpiY_ = 96;
};

} // namespace img
