#pragma once
// One picture's pixels seen in another 32-bit format without a copy: an opaque ARGB32
// picture is also a valid RGB32 one and the other way round (RGB32 keeps its alpha bytes
// at 0xFF). The view is read-only: a change to it first copies the pixels, so the picture
// it was made from is never touched.
#include <QImage>

namespace img {

inline QImage SharedPixelsAs(const QImage& picture, QImage::Format format)
{
    if (picture.isNull() || picture.format() == format)
        return picture;
    auto* owner = new QImage(picture);
    QImage view(owner->constBits(), owner->width(), owner->height(), owner->bytesPerLine(), format,
                [](void* info) { delete static_cast<QImage*>(info); }, owner);
    if (view.isNull())
        delete owner;
    return view;
}

} // namespace img
