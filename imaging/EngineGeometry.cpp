// The operations that change the picture's size: crop, resize and rotate.
#include "imaging/Engine.h"

#include "imaging/Resample.h"
#include "imaging/Turn.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace img {

namespace {

bool SizeAllowed(long long w, long long h)
{
    return w > 0 && h > 0 && w * h <= kMaxWorkingPixels;
}

// Filters mix neighbours; with transparency they must mix premultiplied colours, or
// see-through pixels would bleed their hidden colour into the edges.
QImage Mixable(const QImage& image, bool alpha)
{
    return alpha ? image.convertToFormat(QImage::Format_ARGB32_Premultiplied) : image;
}

QImage Working(const QImage& image)
{
    return image.isNull() || image.format() == Engine::kFormat ? image : image.convertToFormat(Engine::kFormat);
}

// piece copied into image with its top left at at, clipped to image.
void Paste(QImage& image, const QImage& piece, QPoint at)
{
    const QRect target = QRect(at, piece.size()).intersected(image.rect());
    if (target.isEmpty())
        return;
    const size_t bytes = static_cast<size_t>(target.width()) * sizeof(QRgb);
    for (int y = target.top(); y <= target.bottom(); ++y)
        std::memcpy(image.scanLine(y) + target.left() * sizeof(QRgb),
                    piece.constScanLine(y - at.y()) + (target.left() - at.x()) * sizeof(QRgb), bytes);
}

} // namespace

bool Engine::crop(const QRect& rect)
{
    if (isNull() || rect.width() <= 0 || rect.height() <= 0)
        return false;
    const QRect kept = rect.intersected(bounds());
    if (kept.isEmpty())
        return false;
    image_ = image_.copy(kept);
    hasArea_ = false;
    return true;
}

bool Engine::resize(int newWidth, int newHeight)
{
    if (isNull() || !SizeAllowed(newWidth, newHeight))
        return false;
    if (newWidth != width() || newHeight != height()) {
        QImage scaled = Working(ResampleImage(Mixable(image_, hasAlpha_), newWidth, newHeight));
        if (scaled.isNull())
            return false;
        image_ = scaled;
    }
    hasArea_ = false;
    return true;
}

bool Engine::rotate(double degrees, QRgb fill)
{
    if (isNull() || !std::isfinite(degrees))
        return false;
    const QRect area = processArea();
    if (area.isEmpty())
        return false;
    fill |= 0xFF000000u;
    const auto quarters = QuarterTurns(degrees);
    if (area == bounds()) {
        const QSize size = TurnedSize(image_.size(), degrees);
        if (!SizeAllowed(size.width(), size.height()))
            return false;
        QImage out = quarters ? TurnQuarters(image_, *quarters)
                              : Working(TurnImage(Mixable(image_, hasAlpha_), degrees, fill, size));
        if (out.isNull())
            return false;
        image_ = out;
        hasArea_ = false;
        return true;
    }
    // Inside an area the content turns about the area's centre and is clipped to it.
    const QImage part = image_.copy(area);
    QImage turned;
    if (quarters) {
        const QImage exact = TurnQuarters(part, *quarters);
        turned = QImage(area.size(), kFormat);
        turned.fill(fill);
        Paste(turned, exact, QPoint((area.width() - exact.width()) / 2, (area.height() - exact.height()) / 2));
    } else {
        turned = Working(TurnImage(Mixable(part, hasAlpha_), degrees, fill, area.size()));
    }
    if (turned.isNull() || !readyToWrite())
        return false;
    Paste(image_, turned, area.topLeft());
    return true;
}

} // namespace img
