#pragma once
// The photo's metadata in PNG chunks: iCCP (the profile), eXIf (the EXIF block), tEXt, zTXt and
// iTXt (the texts; the XMP packet is the iTXt chunk of its own keyword).

#include "imaging/codecs/PhotoMetadata.h"

#include <QSize>

#include <vector>

#include <png.h>

namespace img::codec {

// After png_read_end(png, info).
PhotoMetadata MetadataOfPng(png_structp png, png_infop info);

// The chunks of a picture saved at that size, made ready before libpng is called so that
// nothing here is lost to libpng's long jump: the EXIF block and XMP packet rewritten for the
// new pixels, the
// profile when it is an RGB one, the texts whose keyword libpng accepts.
struct PngChunks {
    QByteArray exif;
    QByteArray icc;
    std::vector<PhotoMetadata::Text> texts;
    std::vector<png_text> entries;   // filled by SetPngChunks, pointing into texts
};
PngChunks PngChunksFor(const PhotoMetadata& metadata, QSize size);
// Before png_write_info. A profile libpng finds wrong is left out, not an error.
void SetPngChunks(png_structp png, png_infop info, PngChunks& chunks);

} // namespace img::codec
