/*
 * Holds one picture in an engine, edits it, draws it scaled in a child widget and saves it, with
 * the outcome left in lastError_. A load may at first take only a reduced level, kept in pending_;
 * settled() swaps in the full picture, so code that works on pixels calls it or needPicture()
 * before using engine_. Successful edits end in finish() or finishTurned(), which drop or turn the
 * reduced levels and queue a paint. Painting uses those levels when reducing. Refresh() skips a
 * frame while drawnCurrent_ holds, so any change of look has to go through lookChanged().
 */
#include "imaging/ImagingControl.h"

#include "imaging/SharedPixels.h"
#include "imaging/codecs/Codecs.h"
#include "imaging/metafile/Metafile.h"
#include "toolkit/Clipboard.h"
#include "toolkit/MouseEvents.h"
#include "toolkit/Runtime.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QPaintEvent>
#include <QPainter>
#include <QWidget>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <utility>

namespace img {

// The widget the control shows itself in. It only paints; the toolkit's dispatcher turns
// its mouse events into the control's events.
class ImagingDisplay : public QWidget {
public:
    ImagingDisplay(ImagingControl* owner, QWidget* parent) : QWidget(parent), owner_(owner)
    {
        // Qt then does not erase the widget before a paint, so PaintExposed has to cover every
        // exposed pixel itself; it fills the exposed rectangle with the back colour first.
        setAttribute(Qt::WA_OpaquePaintEvent);
        setFocusPolicy(Qt::ClickFocus);
    }

protected:
    void paintEvent(QPaintEvent* e) override
    {
        QPainter p(this);
        owner_->PaintExposed(p, e->rect());
        // Only a paint that covers the whole widget proves the screen current. After a partial one
        // the rest may still show an older look, so the flag stays as it was.
        if (e->rect().contains(rect())) {
            owner_->drawnCurrent_ = true;
            owner_->drawnSize_ = size();
        }
    }

private:
    // Not owned, and used at every paint: the control has to be alive whenever this widget paints.
    ImagingControl* owner_;
};

namespace {

ImagingError ErrorOfLoad(LoadError e)
{
    switch (e) {
    case LoadError::None: return ImagingOk;
    case LoadError::NotFound: return ImagingErrNotFound;
    case LoadError::Unsupported: return ImagingErrUnsupported;
    case LoadError::Corrupt: return ImagingErrCorrupt;
    case LoadError::TooLarge: return ImagingErrTooLarge;
    }
    // Reached only by a value outside the enumerators; it counts as a corrupt file.
    return ImagingErrCorrupt;
}

// The path matters only for SaveTypeByExtension, where the part after the last dot decides:
// "a.b.png" is looked up as "png". A type not listed gives nullopt, which SaveFile reports as
// ImagingErrSaveType.
std::optional<SaveFormat> FormatOfType(int32_t type, const QString& path)
{
    switch (type) {
    case SaveTypeByExtension: return SaveFormatForExtension(QFileInfo(path).suffix());
    case SaveTypeBmp: return SaveFormat::Bmp;
    case SaveTypeDcx: return SaveFormat::Dcx;
    case SaveTypeDib: return SaveFormat::Dib;
    case SaveTypePbm: return SaveFormat::Pbm;
    case SaveTypePcx: return SaveFormat::Pcx;
    case SaveTypePgm: return SaveFormat::Pgm;
    case SaveTypePng: return SaveFormat::Png;
    case SaveTypeJpeg: return SaveFormat::Jpg;
    case SaveTypePpm: return SaveFormat::Ppm;
    case SaveTypeTga: return SaveFormat::Tga;
    case SaveTypeTif: return SaveFormat::Tif;
    case SaveTypeWpg: return SaveFormat::Wpg;
    default: return std::nullopt;
    }
}

bool HasTransparentPixel(const QImage& image)
{
    if (!image.hasAlphaChannel())
        return false;
    // The scan reads each pixel as a QRgb, so other layouts are converted first; an image already
    // in ARGB32 is only shared.
    const QImage argb = image.format() == QImage::Format_ARGB32 ? image : image.convertToFormat(QImage::Format_ARGB32);
    // Shared by all bands, hence atomic, so that they may run on different threads. Relaxed reads
    // are enough because no other data depends on the flag. It is tested once a row: after a hit,
    // another band finishes at most the row it is in.
    std::atomic<bool> found{false};
    ForEachRowBand(argb.rect(), [&](int from, int to) {
        for (int y = from; y < to && !found.load(std::memory_order_relaxed); ++y) {
            const QRgb* row = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
            for (int x = 0; x < argb.width(); ++x) {
                if (qAlpha(row[x]) != 255) {
                    found = true;
                    break;
                }
            }
        }
    });
    return found;
}

// A 32-bit rectangle made safe for QRect, whose right edge is left + width - 1.
QRect SafeRect(int32_t left, int32_t top, int32_t width, int32_t height)
{
    // 2^29, so left + width is at most 2^30 and stays within 32 bits. A left and a width of
    // 2000000000 both become 536870912, which puts the right edge at 1073741823. A negative length
    // becomes 0, an empty rectangle.
    static constexpr int32_t kLimit = 1 << 29;
    auto clampPos = [](int32_t v) { return std::clamp(v, -kLimit, kLimit); };
    auto clampLen = [](int32_t v) { return std::clamp(v, 0, kLimit); };
    return QRect(clampPos(left), clampPos(top), clampLen(width), clampLen(height));
}

} // namespace

ImagingControl::ImagingControl(tk::Control* container) : tk::Control(container)
{
    display_ = new ImagingDisplay(this, containerWidget());
    attach(display_);
    tk::MouseDispatcher* mouse = tk::attachMouseDispatcher(display_);
    mouse->Down = &MouseDown;
    mouse->Move = &MouseMove;
    mouse->Up = &MouseUp;
    mouse->Click = &Click;
    mouse->DblClick = &DblClick;
    // Comes after display_ is set, as the override also queues a paint of the widget.
    setBackColor(tk::vbWhite);
}

ImagingControl::~ImagingControl() { dropPending(); }

void ImagingControl::setResult(bool ok, ImagingError failure)
{
    lastError_ = ok ? ImagingOk : failure;
}

// Opens the operations: it first settles a pending load, so that once it returns true engine_
// holds the full picture and can be used directly.
bool ImagingControl::needPicture()
{
    if (settled().isNull()) {
        lastError_ = ImagingErrNoPicture;
        return false;
    }
    return true;
}

// A failed operation only records its error: the levels stay, and no paint is queued.
void ImagingControl::finish(bool ok)
{
    setResult(ok);
    if (ok)
        pictureEdited();
}

void ImagingControl::finishTurned(bool ok, bool mirror)
{
    setResult(ok);
    if (!ok)
        return;
    // The whole picture turned: its reduced levels turn with it, which costs a fraction of
    // building them again from the picture.
    SavedLevel before = levels_.lastDrawn();
    // With a smaller processing area only part of the picture has turned, so the levels cannot
    // simply follow. The new size and cache key are passed because the edit has changed the image
    // the levels belong to. When turn() declines, the levels are reset as after any other edit.
    if (engine_.processArea() == engine_.bounds()
        && levels_.turn(engine_.image().size(), mirror, engine_.image().cacheKey()))
        lookChanged();
    else
        pictureChanged();
    levelBeforeEdit_ = std::move(before);
}

// For a picture that replaces the old one: no level from before is kept for TakeLevelBeforeEdit().
// Edits use pictureEdited(), which keeps the last drawn one.
void ImagingControl::pictureChanged()
{
    levels_.reset();
    levelBeforeEdit_ = SavedLevel();
    lookChanged();
}

void ImagingControl::pictureEdited()
{
    SavedLevel before = levels_.lastDrawn();
    pictureChanged();
    levelBeforeEdit_ = std::move(before);
}

// Hands the level over once; a second call without an edit in between gets an empty SavedLevel.
SavedLevel ImagingControl::TakeLevelBeforeEdit()
{
    return std::exchange(levelBeforeEdit_, SavedLevel());
}

void ImagingControl::OfferLevel(SavedLevel level)
{
    levels_.offer(std::move(level));
}

// Clearing the flag is what makes the next Refresh() really paint; update() only queues a paint
// for later.
void ImagingControl::lookChanged()
{
    drawnCurrent_ = false;
    if (display_)
        display_->update();
}

// Const so that readers such as GetPixel's callers and CopyPictureOf can force the full picture
// in, though it changes the engine, the levels and lastError_. Without a pending load it merely
// returns the engine.
Engine& ImagingControl::settled() const
{
    if (!pending_)
        return engine_;
    const Pending p = std::move(*pending_);
    // Emptied before anything else happens, so a PictureArrived or PictureFailed handler that
    // calls back into the control finds the load settled and does not start it again.
    pending_.reset();
    LoadResult r = DecodeAhead::TakeFull(p.path);
    auto* self = const_cast<ImagingControl*>(this);
    if (r.ok() && !r.loaded.image.isNull()) {
        engine_.setImage(r.loaded.image, r.loaded.bitsPerPixel, r.loaded.hasAlpha);
        engine_.setMetadata(std::move(r.loaded.metadata));
        // An area chosen while the load was pending is applied only now, after setImage, when
        // there is a picture for it.
        if (p.area)
            engine_.setProcessArea(*p.area);
        // The level shown meanwhile is the one the picture gives: nothing on screen changes.
        levels_.reset();
        // The offer is tied to the picture by its cache key, so it has to follow setImage.
        // lookChanged() is not called: drawnCurrent_ keeps its value and no paint is queued.
        levels_.offer(SavedLevel{p.held.index, p.held.level, engine_.image().cacheKey()});
        if (PictureArrived)
            PictureArrived();
    } else {
        // As the load would have ended had it decoded the picture itself.
        engine_.clear();
        self->pictureChanged();
        lastError_ = r.ok() ? ImagingErrCorrupt : ErrorOfLoad(r.error);
        if (PictureFailed)
            PictureFailed();
    }
    return engine_;
}

// DropFull() is called only when this control has a load pending, so a control without one leaves
// DecodeAhead alone.
void ImagingControl::dropPending()
{
    if (!pending_)
        return;
    pending_.reset();
    DecodeAhead::DropFull();
}

// Answers for a pending load from the size held with its level, which is the full picture's and
// not the level's, so asking for the size forces no decoding.
QSize ImagingControl::pictureSize() const
{
    return pending_ ? pending_->held.size : engine_.image().size();
}

// ---- Loading and the picture's size

void ImagingControl::setLoadFileName(const QString& path)
{
    LoadFileFitting(path, QSize());
}

void ImagingControl::LoadFileFitting(const QString& path, QSize fitWithin)
{
    // Has to come before pending_ is set below, since it clears whichever load is pending.
    dropPending();
    loadFileName_ = path;
    // The picture shown so far is let go first: it and the new one are never held together.
    engine_.clear();
    levels_.reset();
    // A default QSize is invalid and means no limit. A caller that gives a size to fit always gets
    // a finished load here, never a pending one.
    if (showsLevelFirst_ && !fitWithin.isValid()) {
        if (std::optional<HeldLevel> held = DecodeAhead::TakeLevel(path)) {
            // The engine stays empty from here until settled(); the load already counts as
            // successful, and a later decoding failure is told through lastError_ and
            // PictureFailed.
            pending_ = Pending{path, std::move(*held), std::nullopt};
            lastError_ = ImagingOk;
            pictureChanged();
            return;
        }
    }
    LoadResult result = LoadImageFile(path, fitWithin);
    if (result.error == LoadError::Unsupported) {
        // What no codec decodes may be a metafile (the registry tells them by content or name):
        // drawn at its natural size over white.
        if (const auto meta = Metafile::Load(path)) {
            const QImage drawn = meta->Render(meta->naturalSizePixels(), Qt::white);
            if (!drawn.isNull()) {
                result.loaded.image = drawn;
                // Drawn over white, the result has no see-through pixels, hence 24 bits and no
                // alpha.
                result.loaded.bitsPerPixel = 24;
                result.loaded.hasAlpha = false;
                result.error = LoadError::None;
            }
        }
    }
    if (result.ok() && !result.loaded.image.isNull()) {
        engine_.setImage(result.loaded.image, result.loaded.bitsPerPixel, result.loaded.hasAlpha);
        engine_.setMetadata(std::move(result.loaded.metadata));
        lastError_ = ImagingOk;
    } else {
        engine_.clear();
        // A load that reports success but brings a null image counts as corrupt.
        lastError_ = result.ok() ? ImagingErrCorrupt : ErrorOfLoad(result.error);
    }
    pictureChanged();
}

int32_t ImagingControl::ImageWidth() const
{
    // In twips, 1440 to the inch: at 96 dots per inch a pixel is 15 twips, so a width of 800
    // pixels gives 12000.
    return tk::CLng(static_cast<double>(pictureSize().width()) * twipsPerPixelX());
}

int32_t ImagingControl::ImageHeight() const
{
    return tk::CLng(static_cast<double>(pictureSize().height()) * twipsPerPixelY());
}

void ImagingControl::setPicture(const QImage& picture)
{
    dropPending();
    // A picture from a picture box or the clipboard is a new one: it carries nothing.
    engine_.setMetadata(PhotoMetadata());
    // What a picture box shows is opaque: its pixels serve as they are, not copied.
    if (picture.format() == QImage::Format_RGB32) {
        setPicture(SharedPixelsAs(picture, Engine::kFormat), 24, false);
        return;
    }
    // Picture boxes hand over 32-bit images that are opaque all through; only a picture
    // with some see-through pixel counts as one with transparency.
    const bool alpha = HasTransparentPixel(picture);
    engine_.setImage(picture, alpha ? 32 : 24, alpha);
    lastError_ = ImagingOk;
    pictureChanged();
}

void ImagingControl::CopyPictureOf(const ImagingControl& other)
{
    // Without this return, dropPending() would throw away the very load that was to be copied.
    if (&other == this)
        return;
    dropPending();
    // Settles the other control's pending load, which may run its PictureArrived or PictureFailed
    // handler. An empty source is no error: this control becomes empty too and reports ImagingOk.
    const Engine& source = other.settled();
    if (source.isNull())
        engine_.clear();
    else
        engine_.copyImage(source.image(), source.bitsPerPixel(), source.hasAlpha());
    engine_.setMetadata(source.metadata());
    lastError_ = ImagingOk;
    pictureChanged();
}

// Leaves the metadata alone; the overload above clears it before coming here.
void ImagingControl::setPicture(const QImage& picture, int bitsPerPixel, bool hasAlpha)
{
    dropPending();
    engine_.setImage(picture, bitsPerPixel, hasAlpha);
    lastError_ = ImagingOk;
    pictureChanged();
}

// ---- Display

void ImagingControl::ZoomFactor(float factor)
{
    // NaN fails every comparison, so the test for <= 0 alone would let it through. A refused
    // factor leaves the zoom as it was.
    if (!std::isfinite(factor) || factor <= 0) {
        lastError_ = ImagingErrArgument;
        return;
    }
    zoom_ = factor;
    lastError_ = ImagingOk;
    lookChanged();
}

void ImagingControl::setBackColor(int32_t colour)
{
    tk::Control::setBackColor(colour);
    lookChanged();
}

void ImagingControl::Refresh()
{
    if (!display_)
        return;
    // Drawing the same pixels again (the selection's area set before an edit or an Undo, say)
    // would cost a whole frame of a large picture for nothing.
    if (drawnCurrent_ && drawnSize_ == display_->size() && display_->isVisible())
        return;
    display_->repaint();
    // Showing a child widget queues one more paint of all of it for later; the repaint has
    // just drawn the same, so a caller that shows the control and refreshes it (the layout
    // after every zoom) paints the picture once, not twice.
    if (display_->isVisible())
        QCoreApplication::removePostedEvents(display_, QEvent::UpdateLater);
}

void ImagingControl::setFitToControl(bool fit)
{
    fit_ = fit;
    lookChanged();
}

void ImagingControl::PaintExposed(QPainter& painter, const QRect& exposed)
{
    painter.save();
    // The piece drawn below may be a pixel wider than needed on each side; the clip keeps that
    // margin from being painted outside the exposed area.
    painter.setClipRect(exposed);
    painter.fillRect(exposed, tk::ToQColor(BackColor()));
    // A pending picture is drawn from its level when that is the level this zoom draws from.
    const QImage* held = nullptr;
    if (pending_) {
        // Fitting, enlarging or a zoom that needs another level settles the load here, in the
        // middle of the paint, so the picture is read from the engine only afterwards.
        if (!fit_ && zoom_ < 1.0f && ReducedLevels::IndexFor(pending_->held.size, zoom_) == pending_->held.index)
            held = &pending_->held.level;
        else
            settled();
    }
    const QImage& picture = engine_.image();
    const QSize size = held ? pending_->held.size : picture.size();
    double zoom = zoom_;
    QPoint origin;
    if (fit_ && !picture.isNull()) {
        const QSize box = display_ ? display_->size() : QSize();
        // The smaller ratio makes the whole picture fit: 400 x 300 in a box of 200 x 200 gives
        // min(0.5, 0.67) = 0.5, drawn as 200 x 150 from (0, 25). An empty box gives 0, and nothing
        // is drawn.
        zoom = box.isEmpty() ? 0.0
                             : std::min(double(box.width()) / picture.width(), double(box.height()) / picture.height());
        origin = QPoint(int((box.width() - picture.width() * zoom) / 2), int((box.height() - picture.height() * zoom) / 2));
    }
    // No reduced level is used at this zoom, so one on offer would only take up memory. While a
    // held level is shown the engine's picture is null as well, hence the test for held.
    if (!held && (picture.isNull() || zoom >= 1.0))
        levels_.discardOffer();
    if (!size.isEmpty() && zoom > 0) {
        const bool reducing = zoom < 1.0;
        // Enlarging by less than two looks better smoothed; from 200 % pixels show as squares.
        const bool smooth = reducing || zoom < 2.0;
        const QImage& level = held ? *held : reducing ? levels_.levelFor(picture, zoom) : picture;
        // Scale from the level, not the picture, to the screen: 1000 pixels at zoom 0.4 from a
        // level 500 wide give 400 / 500 = 0.8. Each axis has its own factor, so rounding in the
        // level's sides does not alter the size drawn.
        const double zx = size.width() * zoom / level.width();
        const double zy = size.height() * zoom / level.height();
        painter.translate(origin);
        if (auto piece = PieceForExposed(exposed.translated(-origin), level.size(), zx, zy)) {
            if (smooth && zoom != 1.0) {
                // One more pixel around the piece, so the filter sees the neighbours it
                // would see if the whole picture were drawn: no seams between exposures.
                const QRect wider = piece->source.adjusted(-1, -1, 1, 1).intersected(level.rect());
                piece->target = QRectF(wider.left() * zx, wider.top() * zy, wider.width() * zx, wider.height() * zy);
                piece->source = wider;
            }
            painter.setRenderHint(QPainter::SmoothPixmapTransform, smooth && zoom != 1.0);
            painter.drawImage(piece->target, level, QRectF(piece->source));
        }
    }
    painter.restore();
}

// ---- Processing area

void ImagingControl::ProcessArea(bool limit, int32_t left, int32_t top, int32_t width, int32_t height)
{
    if (!limit) {
        engine_.clearProcessArea();
        // The engine is empty while a load is pending, so the choice is also kept with the load
        // for settled() to apply.
        if (pending_)
            pending_->area.reset();
        lastError_ = ImagingOk;
        return;
    }
    // An empty rectangle still limits: the operations then change nothing.
    engine_.setProcessArea(SafeRect(left, top, width, height));
    if (pending_)
        pending_->area = SafeRect(left, top, width, height);
    // An empty rectangle is in force from here on, yet the call reports a failure.
    setResult(width > 0 && height > 0);
}

// ---- Operations

void ImagingControl::Flip() { if (needPicture()) finishTurned(engine_.flip(), false); }
void ImagingControl::Mirror() { if (needPicture()) finishTurned(engine_.mirror(), true); }
void ImagingControl::Negate() { if (needPicture()) finish(engine_.negate()); }
void ImagingControl::Equalize() { if (needPicture()) finish(engine_.equalize()); }
void ImagingControl::Blur() { if (needPicture()) finish(engine_.blur()); }
void ImagingControl::Diffuse() { if (needPicture()) finish(engine_.diffuse()); }
void ImagingControl::Dilate() { if (needPicture()) finish(engine_.dilate()); }
void ImagingControl::Erode() { if (needPicture()) finish(engine_.erode()); }
void ImagingControl::Median() { if (needPicture()) finish(engine_.median()); }
void ImagingControl::Brightness(int16_t value) { if (needPicture()) finish(engine_.brightness(value)); }
void ImagingControl::Contrast(int16_t value) { if (needPicture()) finish(engine_.contrast(value)); }
void ImagingControl::Mosaic(int16_t size) { if (needPicture()) finish(engine_.mosaic(size)); }
void ImagingControl::Sharpen(int16_t value) { if (needPicture()) finish(engine_.sharpen(value)); }
void ImagingControl::Soften(int16_t value) { if (needPicture()) finish(engine_.soften(value)); }
void ImagingControl::Solarize(int16_t threshold) { if (needPicture()) finish(engine_.solarize(threshold)); }
void ImagingControl::Parabolic(int16_t concave) { if (needPicture()) finish(engine_.parabolic(concave)); }
void ImagingControl::Blend(int16_t value) { if (needPicture()) finish(engine_.blend(value)); }
void ImagingControl::Pinch(int16_t value) { if (needPicture()) finish(engine_.pinch(value)); }
void ImagingControl::AddNoise(int16_t frequency, int16_t intensity) { if (needPicture()) finish(engine_.addNoise(frequency, intensity)); }
void ImagingControl::Perspective(int16_t direction, int16_t value) { if (needPicture()) finish(engine_.perspective(direction, value)); }
void ImagingControl::ResizeImage(int16_t width, int16_t height) { if (needPicture()) finish(engine_.resize(width, height)); }
void ImagingControl::MotionBlur(int16_t intensity, int16_t speedX, int16_t speedY)
{
    if (needPicture())
        finish(engine_.motionBlur(intensity, speedX, speedY));
}
void ImagingControl::Ripple(int16_t frequency, int16_t intensity, int16_t direction)
{
    if (needPicture())
        finish(engine_.ripple(frequency, intensity, direction));
}
void ImagingControl::AdjustHSL(int16_t hue, int16_t saturation, int16_t luminance)
{
    if (needPicture())
        finish(engine_.adjustHsl(hue, saturation, luminance));
}
void ImagingControl::ColorDepth(int16_t bits, int16_t palette, int16_t dither)
{
    if (needPicture())
        finish(engine_.colorDepth(bits, palette, dither));
}
void ImagingControl::AdjustRGB(int16_t mode, int16_t red, int16_t green, int16_t blue)
{
    if (needPicture())
        finish(engine_.adjustRgb(mode, red, green, blue));
}
void ImagingControl::Crop(int16_t left, int16_t top, int16_t width, int16_t height)
{
    if (needPicture())
        finish(engine_.crop(QRect(left, top, width, height)));
}
// The finite test comes first and short-circuits, so NaN or infinity never reaches the engine and
// ends as a failed operation.
void ImagingControl::Gamma(float value) { if (needPicture()) finish(std::isfinite(value) && engine_.gamma(value)); }
void ImagingControl::Rotate(double degrees) { if (needPicture()) finish(engine_.rotate(degrees, LongToRgb(BackColor()))); }
void ImagingControl::Swirl(double& angle) { if (needPicture()) finish(std::isfinite(angle) && engine_.swirl(angle)); }

void ImagingControl::CopyToClipboard()
{
    if (!needPicture())
        return;
    tk::Clipboard::SetData(engine_.image());
    lastError_ = ImagingOk;
}

void ImagingControl::CommitPixels()
{
    if (!needPicture())
        return;
    lastError_ = ImagingOk;
    // Throws away the reduced levels once for a whole run of SetPixel calls, however many pixels
    // were set, and queues one paint.
    pictureEdited();
}

// ---- Pixels

int32_t ImagingControl::GetPixel(int16_t x, int16_t y)
{
    const auto c = settled().pixel(x, y);
    // The settled() call above makes engine_ current. A null engine then means there is no
    // picture, otherwise the place lies outside it; both return -1.
    setResult(c.has_value(), engine_.isNull() ? ImagingErrNoPicture : ImagingErrArgument);
    return c ? RgbToLong(*c) : -1;
}

void ImagingControl::SetPixel(int16_t x, int16_t y, int32_t& colour)
{
    const auto old = settled().pixel(x, y);
    if (!old) {
        lastError_ = engine_.isNull() ? ImagingErrNoPicture : ImagingErrArgument;
        return;
    }
    // Shown once CommitPixels ends the run.
    engine_.setPixel(x, y, LongToRgb(colour, qAlpha(*old)));
    lastError_ = ImagingOk;
}

// ---- Saving

void ImagingControl::SaveFile()
{
    if (!needPicture())
        return;
    if (saveFileName_.isEmpty()) {
        lastError_ = ImagingErrSave;
        return;
    }
    const auto format = FormatOfType(saveFileType_, saveFileName_);
    if (!format) {
        lastError_ = ImagingErrSaveType;
        return;
    }
    SaveOptions options;
    // Values outside 0 to 255 are brought to the nearer end: 300 is saved as 255 and -5 as 0, and
    // the property itself keeps what was set.
    options.jpegLumFactor = std::clamp(jpegLumFactor_, 0, 255);
    options.jpegChromFactor = std::clamp(jpegChromFactor_, 0, 255);
    options.bitsPerPixel = engine_.bitsPerPixel();
    options.metadata = engine_.metadata();
    setResult(SaveImageFile(engine_.image(), saveFileName_, *format, options), ImagingErrSave);
}

} // namespace img
