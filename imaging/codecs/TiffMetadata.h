#pragma once
// The photo's metadata in a TIFF file: the ICC profile and XMP tags, the descriptive text tags
// of the first directory and its EXIF and GPS directories.

#include "imaging/codecs/ExifBlock.h"
#include "imaging/codecs/PhotoMetadata.h"

#include <tiffio.h>

namespace img::codec {

// The first directory's metadata; file is the whole TIFF, whose EXIF and GPS directories are
// read by our own bounded reader rather than libtiff's.
PhotoMetadata MetadataOfTiff(TIFF* t, const QByteArray& file);

// Before the directory is written: the profile (when it fits grey or colour pixels), the XMP
// packet rewritten for pixels of that size, the EXIF block's text tags, and the pointers that AppendExifDirectories fills in
// (ExifTiffTags says which).
void SetTiffMetadata(TIFF* t, const PhotoMetadata& metadata, const ExifTiffTags& tags, bool grey, QSize size);

} // namespace img::codec
