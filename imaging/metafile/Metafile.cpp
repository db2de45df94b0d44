/*
 * Recognises a metafile's kind from its leading bytes, works out its frame and natural size, and
 * replays its records through a Device. Load reads a file and hands the bytes to FromData, which
 * fills the private fields and refuses a truncated record stream. Render draws through Draw, and
 * Draw through Play, which picks the EMF or WMF player by kind. FromData itself calls Play for a
 * plain WMF that sets no window, to measure the drawing, so the fields Play reads must be set by
 * then.
 */
#include "imaging/metafile/Metafile.h"

#include "imaging/codecs/Codecs.h"
#include "imaging/metafile/EmfPlayer.h"
#include "imaging/metafile/MetafileDevice.h"
#include "imaging/metafile/WmfPlayer.h"

#include <QFile>
#include <QPainter>
#include <QPicture>

#include <algorithm>
#include <cmath>

namespace img {
namespace {

using meta::Bytes;

constexpr int kMaxNaturalSide = 16384;

// The result only points into the array, so the array must outlive it and stay unmodified
// meanwhile.
meta::Bytes BytesOf(const QByteArray& data)
{
    return meta::Bytes(reinterpret_cast<const unsigned char*>(data.constData()), data.size());
}

// A natural size in pixels: at least 1, the longer side at most kMaxNaturalSide.
QSize NaturalSize(double w, double h, double longest = kMaxNaturalSide)
{
    w = std::abs(w);
    h = std::abs(h);
    // Tested before the division and rounding below, which have no usable result for zero or NaN.
    // The default QSize counts as empty, and FromData refuses the file on that.
    if (!std::isfinite(w) || !std::isfinite(h) || w <= 0 || h <= 0)
        return {};
    // One factor serves both sides, so the aspect ratio holds: 32768 x 100 with a limit of 16384
    // gives f = 0.5 and 16384 x 50.
    double f = std::max(w, h) > longest ? longest / std::max(w, h) : 1.0;
    return QSize(std::max(1, int(std::lround(w * f))), std::max(1, int(std::lround(h * f))));
}

// Whether the records from offset on are whole: none reaches past the end of the data, and the
// size the header declares is there. A truncated file must fail like any other truncated
// picture, not play as far as it goes and show blank.
bool RecordsWhole(const Bytes& b, bool emf, int64_t headerOffset, int64_t offset)
{
    while (offset < b.size()) {
        if (emf) {
            if (!b.has(offset, 8))
                return false;
            // Held in 64 bits, so a declared size near 4 GiB neither turns negative nor overflows
            // when added to the offset.
            const int64_t type = b.u32(offset), size = b.u32(offset + 4);
            // The minimum of 8 also guarantees progress: a record of size 0 would keep the loop at
            // the same offset forever.
            if (size < 8 || !b.has(offset, size))
                return false;
            if (type == 14)                         // EMR_EOF
                return true;
            offset += size;
        } else {
            if (!b.has(offset, 6))
                return false;
            // WMF sizes count 16-bit words, so the smallest record, 3 words, is 6 bytes.
            const int64_t size = int64_t(b.u32(offset)) * 2;
            if (size < 6 || !b.has(offset, size))
                return false;
            if (b.u16(offset + 4) == 0)             // the end record
                return true;
            offset += size;
        }
    }
    // No end record: whole only when the size the header declares is all there.
    const int64_t declared = emf ? int64_t(b.u32(48)) : int64_t(b.u32(headerOffset + 6)) * 2;
    // The declared size leaves out a placeable header. With headerOffset 22, a file of 1022 bytes
    // has 1000 to offer, enough for a declared 500 words.
    return declared <= b.size() - headerOffset;
}

} // namespace

std::optional<Metafile> Metafile::Load(const QString& path)
{
    QFile file;
    // The size is tested before readAll, so an oversized file is never pulled into memory.
    if (!OpenRegularFile(file, path) || file.size() > kMaxFileBytes)
        return std::nullopt;
    return FromData(file.readAll());
}

std::optional<Metafile> Metafile::FromData(const QByteArray& data)
{
    // 18 bytes is the length of the plain WMF header, the shortest of the accepted headers.
    if (data.size() < 18 || data.size() > kMaxFileBytes)
        return std::nullopt;
    const Bytes b = BytesOf(data);
    Metafile mf;
    mf.data_ = data;

    if (b.u32(0) == meta::kPlaceableKey) {
        if (!meta::IsWmfHeader(b, 22))
            return std::nullopt;
        mf.kind_ = Kind::PlaceableWmf;
        // The ordinary 18-byte WMF header follows the 22-byte placeable one, so the records start
        // at 40.
        mf.recordsOffset_ = 22 + 18;
        const double left = b.s16(6), top = b.s16(8), right = b.s16(10), bottom = b.s16(12);
        double inch = b.u16(14);
        if (inch <= 0)
            inch = 1440;
        mf.refDpiX_ = mf.refDpiY_ = inch;
        // The corners may be stored in either order; normalized() makes width and height positive.
        mf.bounds_ = QRectF(QPointF(left, top), QPointF(right, bottom)).normalized();
        if (mf.bounds_.width() <= 0 || mf.bounds_.height() <= 0) {
            // An empty box: fall back on the window the records set.
            meta::WmfWindow w = meta::ScanWmfWindow(b, mf.recordsOffset_);
            if (!w.ext || w.ext->x() == 0 || w.ext->y() == 0)
                return std::nullopt;
            QPointF org = w.org.value_or(QPointF());
            // Extents may be negative: origin (0, 100) with extent (200, -100) becomes the box
            // from (0, 0) to (200, 100).
            mf.bounds_ = QRectF(org, QSizeF(w.ext->x(), w.ext->y())).normalized();
        }
        // At 1440 units per inch, a box 2880 units wide is two inches, or 192 pixels.
        mf.naturalSize_ = NaturalSize(mf.bounds_.width() / inch * 96, mf.bounds_.height() / inch * 96);
    } else if (b.u32(0) == 1 && b.has(0, 88) && b.u32(40) == meta::kEmfSignature) {
        mf.kind_ = Kind::Emf;
        const int64_t headerSize = b.u32(4);
        // The fields read below end at byte 88. A longer header is fine, as the records start
        // wherever it ends.
        if (headerSize < 88 || !b.has(0, headerSize))
            return std::nullopt;
        mf.recordsOffset_ = headerSize;
        // The stored right and bottom edges are inclusive, so 0 to 99 is 100 wide. The addition is
        // done in double because the largest int32 plus 1 would overflow.
        const QRectF bounds(QPointF(b.s32(8), b.s32(12)), QPointF(double(b.s32(16)) + 1, double(b.s32(20)) + 1));
        const QRectF frame(QPointF(b.s32(24), b.s32(28)), QPointF(b.s32(32), b.s32(36)));
        const double devW = b.s32(72), devH = b.s32(76), mmW = b.s32(80), mmH = b.s32(84);
        // Pixels over inches: 1920 pixels across 508 mm (20 inches) give 96.
        mf.refDpiX_ = devW > 0 && mmW > 0 ? devW / (mmW / 25.4) : 96;
        mf.refDpiY_ = devH > 0 && mmH > 0 ? devH / (mmH / 25.4) : 96;
        if (!std::isfinite(mf.refDpiX_) || mf.refDpiX_ < 1 || mf.refDpiX_ > 100000)
            mf.refDpiX_ = 96;
        if (!std::isfinite(mf.refDpiY_) || mf.refDpiY_ < 1 || mf.refDpiY_ > 100000)
            mf.refDpiY_ = 96;
        if (frame.width() > 0 && frame.height() > 0) {
            // The frame is in hundredths of a millimetre; the records speak reference-device pixels.
            mf.bounds_ = QRectF(frame.left() * mf.refDpiX_ / 2540, frame.top() * mf.refDpiY_ / 2540,
                                frame.width() * mf.refDpiX_ / 2540, frame.height() * mf.refDpiY_ / 2540);
            // A frame 2540 wide is one inch: 96 pixels here whatever the reference device, while
            // bounds_ takes refDpiX_ units for it.
            mf.naturalSize_ = NaturalSize(frame.width() / 2540 * 96, frame.height() / 2540 * 96);
        } else if (bounds.width() > 0 && bounds.height() > 0) {
            mf.bounds_ = bounds;
            mf.naturalSize_ = NaturalSize(bounds.width() * 96 / mf.refDpiX_, bounds.height() * 96 / mf.refDpiY_);
        } else {
            return std::nullopt;
        }
    } else if (meta::IsWmfHeader(b, 0)) {
        mf.kind_ = Kind::Wmf;
        mf.recordsOffset_ = 18;
        meta::WmfWindow w = meta::ScanWmfWindow(b, mf.recordsOffset_);
        if (w.ext && w.ext->x() != 0 && w.ext->y() != 0) {
            QPointF org = w.org.value_or(QPointF());
            mf.bounds_ = QRectF(org, QSizeF(w.ext->x(), w.ext->y())).normalized();
            // Without a placeable header nothing says how large a unit is: one pixel, within reason.
            mf.naturalSize_ = NaturalSize(mf.bounds_.width(), mf.bounds_.height(), 4096);
        } else {
            // No window: measure what the records draw, with logical units taken as pixels.
            QPicture picture;
            {
                // The inner scope ends the painter, which completes the recording before
                // boundingRect() is read.
                QPainter painter(&picture);
                // A provisional frame, equal to the target passed to Play, so the mapping between
                // them does not scale. Clipping is off, because the drawing may reach far outside
                // this unit square.
                mf.bounds_ = QRectF(0, 0, 1, 1);
                mf.Play(painter, QRectF(0, 0, 1, 1), false, 1.0);
            }
            QRectF drawn = picture.boundingRect();
            // Records that draw nothing measurable leave no size to show, so the file is refused.
            if (drawn.width() <= 0 || drawn.height() <= 0)
                return std::nullopt;
            mf.bounds_ = drawn;
            mf.naturalSize_ = NaturalSize(drawn.width(), drawn.height(), 4096);
        }
    } else {
        return std::nullopt;
    }
    if (mf.naturalSize_.isEmpty() || !std::isfinite(mf.bounds_.width()) || !std::isfinite(mf.bounds_.height()))
        return std::nullopt;
    if (!RecordsWhole(b, mf.kind_ == Kind::Emf, mf.kind_ == Kind::PlaceableWmf ? 22 : 0, mf.recordsOffset_))
        return std::nullopt;
    return mf;
}

void Metafile::Play(QPainter& painter, const QRectF& target, bool clipToTarget, double zoom) const
{
    const Bytes b = BytesOf(data_);
    // bounds_ is the frame to be mapped onto target, so it must be set before Play is called.
    meta::Device device(painter, bounds_, target, refDpiX_, refDpiY_, zoom, clipToTarget);
    if (kind_ == Kind::Emf) {
        meta::PlayEmf(b, recordsOffset_, device);
        return;
    }
    // A 16-bit metafile is played as an application plays it into a frame: anisotropic,
    // with its window first covering the frame.
    device.setMapMode(meta::MmAnisotropic);
    // Window and viewport get the same rectangle, so at the start they cancel out and one logical
    // unit is one unit of the frame.
    device.setWindowOrg(bounds_.left(), bounds_.top());
    device.setWindowExt(bounds_.width(), bounds_.height());
    device.setViewportOrg(bounds_.left(), bounds_.top());
    device.setViewportExt(bounds_.width(), bounds_.height());
    meta::PlayWmf(b, recordsOffset_, device);
}

void Metafile::Draw(QPainter& painter, const QRectF& target) const
{
    // isValid() is false for a zero or negative side, so such a target draws nothing.
    if (!painter.isActive() || !target.isValid() || !std::isfinite(target.width()) || !std::isfinite(target.height())
        || naturalSize_.isEmpty())
        return;
    // Device takes a single zoom even if the target stretches the picture, so the smaller ratio is
    // used: 200 x 100 drawn into 400 x 300 gives min(2, 3) = 2.
    const double zoom = std::min(target.width() / naturalSize_.width(), target.height() / naturalSize_.height());
    Play(painter, target, true, zoom);
}

QImage Metafile::Render(QSize size, QColor background) const
{
    if (size.width() <= 0 || size.height() <= 0)
        return {};
    double w = size.width(), h = size.height();
    double f = 1.0;
    // The factor applies to both sides, hence the square root: 8192 x 8192 is four times the cap,
    // so f = 0.5 and the image is 4096 x 4096.
    if (w * h > double(kMaxRenderPixels))
        f = std::sqrt(double(kMaxRenderPixels) / (w * h));
    // The pixel cap alone lets long thin images through: 100000 x 100 is under it, but this limits
    // f to about 0.33.
    f = std::min({f, 32767.0 / w, 32767.0 / h});
    if (f < 1.0)
        size = QSize(std::max(1, int(w * f)), std::max(1, int(h * f)));
    QImage image(size, background.alpha() == 255 ? QImage::Format_RGB32 : QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return {};
    // A new QImage holds uninitialised pixels, so the fill is needed for a transparent background
    // too.
    image.fill(background);
    QPainter painter(&image);
    Draw(painter, QRectF(QPointF(0, 0), QSizeF(size)));
    // The painter must let go of the image before it is returned.
    painter.end();
    return image;
}

} // namespace img
