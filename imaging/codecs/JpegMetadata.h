#pragma once
// The photo's EXIF, XMP and ICC profile in a JPEG's APP1 and APP2 segments, read through
// libjpeg's saved markers and written through jpeg_write_marker.

#include "imaging/codecs/PhotoMetadata.h"

#include <QSize>

#include <cstdio>
#include <utility>
#include <vector>

#include <jpeglib.h>

namespace img::codec {

// Before jpeg_read_header: keeps the segments that carry the metadata.
void KeepMetadataMarkers(j_decompress_ptr cinfo);
// After jpeg_read_header: what the kept segments hold (a profile split over several APP2
// segments put together again).
PhotoMetadata MetadataOfMarkers(j_decompress_ptr cinfo);

// The segments (marker code, contents) that carry the metadata of a picture saved at that size
// as grey or colour JPEG: the EXIF block and the XMP packet rewritten for the new pixels, the
// packet when it fits one segment, the profile when it fits the pixels, in as many APP2 segments as it needs.
using JpegMarkers = std::vector<std::pair<int, QByteArray>>;
JpegMarkers MetadataMarkers(const PhotoMetadata& metadata, QSize size, bool grey);
// After jpeg_start_compress.
void WriteMarkers(j_compress_ptr cinfo, const JpegMarkers& markers);

} // namespace img::codec
