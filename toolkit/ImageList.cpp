#include "toolkit/ImageList.h"

#include "toolkit/PictureBox.h"

#include <QPainter>

namespace tk {

void ImageList::setImageSize(int w, int h)
{
    width_ = std::clamp(w, 1, 4096);
    height_ = std::clamp(h, 1, 4096);
}

int ImageList::Add(const QImage &picture, const QString &key)
{
    Entry e;
    e.raw = picture.convertToFormat(QImage::Format_ARGB32);
    e.masked = e.raw;
    const QRgb mask = qRgb(RedOf(mask_), GreenOf(mask_), BlueOf(mask_));
    for (int y = 0; y < e.masked.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(e.masked.scanLine(y));
        for (int x = 0; x < e.masked.width(); ++x)
            if ((line[x] & 0xFFFFFFu) == (mask & 0xFFFFFFu))
                line[x] = 0;
    }
    e.key = key;
    if (images_.empty() && !picture.isNull()) {
        // A picture drawn for a scaled screen has the size of its plain pixels.
        width_ = qRound(picture.deviceIndependentSize().width());
        height_ = qRound(picture.deviceIndependentSize().height());
    }
    images_.push_back(std::move(e));
    return int(images_.size());
}

void ImageList::Remove(int index)
{
    // Later pictures move down by one: after Remove(2) the old 3 is found at 2.
    if (index >= 1 && index <= Count())
        images_.erase(images_.begin() + (index - 1));
}

void ImageList::Clear() { images_.clear(); }

int ImageList::IndexOf(const QString &key) const
{
    for (size_t i = 0; i < images_.size(); ++i)
        if (images_[i].key == key)
            return int(i) + 1;
    return 0;
}

QImage ImageList::Picture(int index) const
{
    if (index < 1 || index > Count())
        return QImage();
    const Entry &e = images_[size_t(index - 1)];
    return useMask_ ? e.masked : e.raw;
}

QIcon ImageList::Icon(int index) const
{
    const QImage p = Picture(index);
    return p.isNull() ? QIcon() : QIcon(QPixmap::fromImage(p));
}

void ImageList::Draw(int index, QPainter &painter, int xPixels, int yPixels, bool transparent) const
{
    if (index < 1 || index > Count())
        return;
    const Entry &e = images_[size_t(index - 1)];
    painter.drawImage(xPixels, yPixels, transparent && useMask_ ? e.masked : e.raw);
}

void ImageList::Draw(int index, PictureBox &target, float x, float y, bool transparent) const
{
    if (index < 1 || index > Count())
        return;
    const Entry &e = images_[size_t(index - 1)];
    target.PaintPicture(transparent && useMask_ ? e.masked : e.raw, x, y);
}

} // namespace tk
