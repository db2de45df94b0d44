#pragma once
// The EXIF block (a small TIFF structure) read from outside bytes and written anew for a saved
// picture. What is kept: the descriptive tags of the first directory (camera, date, author,
// copyright, description, software, resolution), the whole EXIF, GPS and interoperability
// directories (the maker's note as its bytes). What is not: the second directory and its
// thumbnail, which show the picture as it was, and tags describing the old pixel data.
// A block whose structure is damaged (a directory or value outside it, directories that overlap
// or point back into each other) is refused whole.

#include <QByteArray>
#include <QSize>

#include <utility>
#include <vector>

namespace img::codec {

// The largest block a JPEG APP1 segment holds after its "Exif\0\0" header.
constexpr qsizetype kMaxJpegExifBytes = 65533 - 6;

// The block to write with upright pixels of that size: Orientation 1, PixelXDimension and
// PixelYDimension the new size, no thumbnail, in the block's own byte order. Empty when the
// block is damaged or, even without the maker's note, over maxBytes.
QByteArray ExifForSaving(const QByteArray& exif, QSize size, qsizetype maxBytes = qsizetype(1) << 24);

// A block made of what a TIFF file's first directory carries of the same kind, with its EXIF
// and GPS directories. Empty when there is nothing of the kind or the file's tags are damaged.
QByteArray ExifFromTiffFile(const QByteArray& file);

// For a TIFF writer: the text tags of the block's first directory that a TIFF directory holds
// itself (ImageDescription, Make, Model, Software, DateTime, Artist, Copyright, ...), without
// their closing zero, and which sub-directories AppendExifDirectories will add.
struct ExifTiffTags {
    std::vector<std::pair<quint16, QByteArray>> text;
    bool exifDirectory = false;
    bool gpsDirectory = false;
};
ExifTiffTags TiffTagsOfExif(const QByteArray& exif);

// Appends the block's EXIF and GPS directories (rewritten as ExifForSaving does) to a finished
// classic TIFF file whose first directory already has the pointer tags TiffTagsOfExif asked for
// (any value), and points those tags at them. False, with the file unchanged, when it cannot.
bool AppendExifDirectories(QByteArray& tiffFile, const QByteArray& exif, QSize size);

} // namespace img::codec
