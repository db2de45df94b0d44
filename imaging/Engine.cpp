/*
 * Holds one ARGB32 picture with its saving depth, alpha flag and processing area, and controls
 * when its pixels may be written. QImage shares pixel memory between copies, so writers go through
 * readyToWrite or ownPixels first; these make the private copy explicitly and report a failed
 * allocation as false. Only then are raw row pointers taken and handed to the row bands. The area
 * is clipped afresh at each use by processArea.
 */
#include "imaging/Engine.h"

#include "imaging/MirrorRow.h"

#include "imaging/codecs/CodecSupport.h"

#include <QColorSpace>

#include <algorithm>
#include <cstring>

namespace img {

void Engine::setImage(const QImage& image, int bitsPerPixel, bool hasAlpha)
{
    if (image.isNull()) {
        clear();
        return;
    }
    // An image already in kFormat is only shared here, not copied; its pixels are duplicated when
    // a later write needs them.
    image_ = image.format() == kFormat ? image : image.convertToFormat(kFormat);
    bitsPerPixel_ = bitsPerPixel;
    hasAlpha_ = hasAlpha;
    hasArea_ = false;
}

void Engine::copyImage(const QImage& image, int bitsPerPixel, bool hasAlpha)
{
    // Writing in place needs matching geometry and unshared pixels: on shared ones bits() would
    // first duplicate the old content, only to have it overwritten.
    if (image.isNull() || image.format() != kFormat || image_.size() != image.size() || image_.format() != kFormat
        || !image_.isDetached() || image.constBits() == image_.constBits()) {
        setImage(image, bitsPerPixel, hasAlpha);
        return;
    }
    uchar* const to = image_.bits();
    const qsizetype toStride = image_.bytesPerLine();
    const size_t bytes = static_cast<size_t>(image.width()) * sizeof(QRgb);
    ForEachRowBand(image.rect(), [&](int from, int end) {
        for (int y = from; y < end; ++y)
            std::memcpy(to + toStride * y, image.constScanLine(y), bytes);
    });
    bitsPerPixel_ = bitsPerPixel;
    hasAlpha_ = hasAlpha;
    hasArea_ = false;
}

void Engine::clear()
{
    image_ = QImage();
    bitsPerPixel_ = 24;
    hasAlpha_ = false;
    metadata_ = PhotoMetadata();
    hasArea_ = false;
}

bool Engine::readyToWrite()
{
    // ownPixels comes last, so an empty area never costs a copy of the picture.
    return !isNull() && !processArea().isEmpty() && ownPixels();
}

QImage Engine::blankCopy() const
{
    // The copy of a large picture is written on all cores, so that the new memory's page
    // faults are taken in parallel too.
    QImage own = image_.format() == QImage::Format_ARGB32 ? codec::AllocateArgb32(image_.width(), image_.height())
                                                           : QImage(image_.size(), image_.format());
    if (own.isNull())
        return own;
    own.setColorTable(image_.colorTable());
    own.setDotsPerMeterX(image_.dotsPerMeterX());
    own.setDotsPerMeterY(image_.dotsPerMeterY());
    own.setOffset(image_.offset());
    own.setDevicePixelRatio(image_.devicePixelRatio());
    own.setColorSpace(image_.colorSpace());
    for (const QString& key : image_.textKeys())
        own.setText(key, image_.text(key));
    return own;
}

bool Engine::ownPixels()
{
    if (image_.isNull())
        return false;
    if (image_.isDetached())
        return true;
    QImage own = blankCopy();
    if (own.isNull())
        return false;
    uchar* const to = own.bits();
    const qsizetype toStride = own.bytesPerLine();
    // The shorter stride bounds the copy, so neither row is overrun if the two images pad
    // differently.
    const size_t bytes = static_cast<size_t>(std::min(own.bytesPerLine(), image_.bytesPerLine()));
    const QImage& from = image_;
    ForEachRowBand(from.rect(), [&](int first, int end) {
        for (int y = first; y < end; ++y)
            std::memcpy(to + toStride * y, from.constScanLine(y), bytes);
    });
    // Swapped in only once every row is copied. Row pointers taken from image_ before this call no
    // longer point at its pixels.
    image_ = std::move(own);
    return true;
}

std::optional<bool> Engine::settledBeforeWriting(bool inRange, bool changesNothing)
{
    if (!inRange || isNull() || processArea().isEmpty())
        return false;
    // Answered before readyToWrite, so a value that changes nothing leaves shared pixels shared.
    if (changesNothing)
        return true;
    if (!readyToWrite())
        return false;
    return std::nullopt;
}

QRect Engine::processArea() const
{
    if (!hasArea_)
        return bounds();
    // In a 100 x 80 picture, a 20 x 20 request at (90, 70) gives 10 x 10.
    return requestedArea_.normalized().intersected(bounds());
}

bool Engine::flip()
{
    if (!readyToWrite())
        return false;
    const QRect area = processArea();
    uchar* const base = image_.bits();
    const qsizetype stride = image_.bytesPerLine();
    const size_t bytes = static_cast<size_t>(area.width()) * sizeof(QRgb);
    // With top 10 and height 5, half is 2: rows 10 and 14 swap, then 11 and 13, and row 12 stays.
    const int half = area.height() / 2;
    // Bands cover the upper half only, so each pair of rows belongs to one band and no two threads
    // write the same row.
    ForEachRowBand(QRect(area.left(), area.top(), area.width(), half), [&](int from, int to) {
        std::vector<uchar> tmp(bytes);
        for (int y = from; y < to; ++y) {
            const int mirrorY = area.top() + area.bottom() - y;
            uchar* a = base + stride * y + area.left() * sizeof(QRgb);
            uchar* b = base + stride * mirrorY + area.left() * sizeof(QRgb);
            std::memcpy(tmp.data(), a, bytes);
            std::memcpy(a, b, bytes);
            std::memcpy(b, tmp.data(), bytes);
        }
    });
    return true;
}

bool Engine::mirror()
{
    // Both pointers are the same row when the pixels are already owned, so MirrorRow has to work
    // in place too.
    return mapAreaRows([w = processArea().width()](const QRgb* from, QRgb* to) { MirrorRow(from, to, w); });
}

std::optional<QRgb> Engine::pixel(int x, int y) const
{
    if (!image_.valid(x, y))
        return std::nullopt;
    return reinterpret_cast<const QRgb*>(image_.constScanLine(y))[x];
}

bool Engine::setPixel(int x, int y, QRgb colour)
{
    // Coordinates are tested first, so a miss copies nothing; the processing area is not
    // consulted.
    if (!image_.valid(x, y) || !ownPixels())
        return false;
    reinterpret_cast<QRgb*>(image_.scanLine(y))[x] = colour;
    return true;
}

} // namespace img
