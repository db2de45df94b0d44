#pragma once
// The XMP packet of a photo as it is to be written with upright pixels of a new size: the
// orientation and pixel sizes it states (tiff:Orientation, tiff:ImageWidth, tiff:ImageLength,
// exif:PixelXDimension, exif:PixelYDimension, as attributes or elements) told anew, the rest as
// it was. A packet that is not UTF-8 is left as it was.

#include <QByteArray>
#include <QSize>

namespace img::codec {

QByteArray XmpForSaving(const QByteArray& xmp, QSize size);

} // namespace img::codec
