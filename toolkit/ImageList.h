#pragma once
// An image list: pictures of one size drawn with a mask colour (RGB(255, 0, 255) by
// default) as transparent.
#include "toolkit/Constants.h"

#include <QIcon>
#include <QImage>
#include <QString>
#include <vector>

class QPainter;

namespace tk {

class PictureBox;

class ImageList {
public:
    ImageList() = default;
    int ImageWidth() const { return width_; }
    int ImageHeight() const { return height_; }
    void setImageSize(int w, int h);
    int32_t MaskColor() const { return mask_; }
    void setMaskColor(int32_t c) { mask_ = c; }
    bool UseMaskColor() const { return useMask_; }
    void setUseMaskColor(bool u) { useMask_ = u; }
    int Count() const { return int(images_.size()); }
    // Adds a picture, returns its 1-based index.
    int Add(const QImage &picture, const QString &key = QString());
    void Remove(int index);
    void Clear();
    int IndexOf(const QString &key) const;
    // The picture with the mask colour made transparent (1-based); null out of range.
    QImage Picture(int index) const;
    QIcon Icon(int index) const;
    // Draws image `index` at x, y (the target's scale); transparent uses the mask.
    void Draw(int index, PictureBox &target, float x, float y, bool transparent = true) const;
    void Draw(int index, QPainter &painter, int xPixels, int yPixels, bool transparent = true) const;

private:
    struct Entry {
        QImage raw;
        QImage masked;
        QString key;
    };
    std::vector<Entry> images_;
    int width_ = 16, height_ = 16;
    int32_t mask_ = RGB(255, 0, 255);
    bool useMask_ = true;
};

} // namespace tk
