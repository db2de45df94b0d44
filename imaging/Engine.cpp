#include "imaging/Engine.h"

#include <QPainter>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace img {

namespace {

bool SizeAllowed(long long w, long long h)
{
    return w > 0 && h > 0 && w * h <= kMaxWorkingPixels;
}

// Quarter turns are done exactly, without resampling.
std::optional<int> QuarterTurns(double degrees)
{
    const double turns = degrees / 90.0;
    const double whole = std::round(turns);
    if (std::abs(turns - whole) > 1e-9)
        return std::nullopt;
    int q = static_cast<int>(std::fmod(whole, 4.0));
    return q < 0 ? q + 4 : q;
}

// Screen y points down, so counter-clockwise on screen is a negative Qt angle.
QTransform TurnOnScreen(double degrees)
{
    return QTransform().rotate(-degrees);
}

// opaque: no pixel of the source is see-through, so it is resampled as 32-bit RGB into a
// premultiplied image (the same bytes when everything is opaque), Qt's fastest route.
QImage Turned(const QImage& source, double degrees, QRgb fill, bool opaque)
{
    if (const auto q = QuarterTurns(degrees)) {
        if (*q == 0)
            return source;
        return source.transformed(TurnOnScreen(90.0 * *q), Qt::FastTransformation)
            .convertToFormat(Engine::kFormat);
    }
    const QTransform turn = TurnOnScreen(degrees);
    const QRect target = turn.mapRect(QRectF(source.rect())).toAlignedRect();
    if (!SizeAllowed(target.width(), target.height()))
        return {};
    QImage out(target.size(), Engine::kFormat);
    if (out.isNull())
        return {};
    const bool plain = opaque && qAlpha(fill) == 255 && source.format() == Engine::kFormat;
    const QImage drawn =
            plain ? QImage(source.constBits(), source.width(), source.height(), source.bytesPerLine(), QImage::Format_RGB32)
                  : source;
    const QImage::Format bandFormat = plain ? QImage::Format_ARGB32_Premultiplied : Engine::kFormat;
    // Each band of rows is drawn on its own core, through an image over the band's rows;
    // a pixel here and there may round a shade apart from one drawing of the whole.
    uchar* const base = out.bits();
    const qsizetype stride = out.bytesPerLine();
    ForEachRowBand(out.rect(), [&](int from, int to) {
        QImage band(base + stride * from, out.width(), to - from, stride, bandFormat);
        band.fill(fill);
        QPainter p(&band);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.setRenderHint(QPainter::Antialiasing);
        p.translate(target.width() / 2.0, target.height() / 2.0 - from);
        p.setTransform(turn, true);
        p.drawImage(QPointF(-source.width() / 2.0, -source.height() / 2.0), drawn);
    });
    return out;
}

} // namespace

void Engine::setImage(const QImage& image, int bitsPerPixel, bool hasAlpha)
{
    if (image.isNull()) {
        clear();
        return;
    }
    image_ = image.format() == kFormat ? image : image.convertToFormat(kFormat);
    bitsPerPixel_ = bitsPerPixel;
    hasAlpha_ = hasAlpha;
    hasArea_ = false;
}

void Engine::copyImage(const QImage& image, int bitsPerPixel, bool hasAlpha)
{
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
    hasArea_ = false;
}

bool Engine::readyToWrite()
{
    if (isNull() || processArea().isEmpty())
        return false;
    if (image_.isDetached())
        return true;
    QImage own = image_.copy();
    if (own.isNull())
        return false;
    image_ = std::move(own);
    return true;
}

QRect Engine::processArea() const
{
    if (!hasArea_)
        return bounds();
    return requestedArea_.normalized().intersected(bounds());
}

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
    if (newWidth == width() && newHeight == height()) {
        hasArea_ = false;
        return true;
    }
    QImage scaled = image_.scaled(newWidth, newHeight, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    if (scaled.isNull())
        return false;
    image_ = scaled.format() == kFormat ? scaled : scaled.convertToFormat(kFormat);
    hasArea_ = false;
    return true;
}

bool Engine::rotate(double degrees, QRgb fill)
{
    if (isNull() || !std::isfinite(degrees))
        return false;
    degrees = std::fmod(degrees, 360.0);
    const QRect area = processArea();
    if (area.isEmpty())
        return false;
    if (area == bounds()) {
        QImage out = Turned(image_, degrees, fill, !hasAlpha_);
        if (out.isNull())
            return false;
        image_ = out;
        hasArea_ = false;
        return true;
    }
    // Inside an area the content turns about the area's centre and is clipped to it.
    const QImage part = image_.copy(area);
    QImage turned = QuarterTurns(degrees) ? Turned(part, degrees, fill, !hasAlpha_) : QImage();
    QImage out(area.size(), kFormat);
    out.fill(fill);
    {
        QPainter p(&out);
        p.setCompositionMode(QPainter::CompositionMode_Source);
        if (!turned.isNull()) {
            p.drawImage(QPointF((area.width() - turned.width()) / 2.0, (area.height() - turned.height()) / 2.0), turned);
        } else {
            p.setRenderHint(QPainter::SmoothPixmapTransform);
            p.setRenderHint(QPainter::Antialiasing);
            p.setCompositionMode(QPainter::CompositionMode_SourceOver);
            p.translate(area.width() / 2.0, area.height() / 2.0);
            p.setTransform(TurnOnScreen(degrees), true);
            p.drawImage(QPointF(-area.width() / 2.0, -area.height() / 2.0), part);
        }
    }
    QPainter back(&image_);
    back.setCompositionMode(QPainter::CompositionMode_Source);
    back.drawImage(area.topLeft(), out);
    return true;
}

bool Engine::flip()
{
    const QRect area = processArea();
    if (isNull() || area.isEmpty())
        return false;
    uchar* const base = image_.bits();
    const qsizetype stride = image_.bytesPerLine();
    const size_t bytes = static_cast<size_t>(area.width()) * sizeof(QRgb);
    const int half = area.height() / 2;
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
    if (isNull() || processArea().isEmpty())
        return false;
    forEachAreaRow([w = processArea().width()](QRgb* row, int) { std::reverse(row, row + w); });
    return true;
}

std::optional<QRgb> Engine::pixel(int x, int y) const
{
    if (!image_.valid(x, y))
        return std::nullopt;
    return reinterpret_cast<const QRgb*>(image_.constScanLine(y))[x];
}

bool Engine::setPixel(int x, int y, QRgb colour)
{
    if (!image_.valid(x, y))
        return false;
    reinterpret_cast<QRgb*>(image_.scanLine(y))[x] = colour;
    return true;
}

} // namespace img
