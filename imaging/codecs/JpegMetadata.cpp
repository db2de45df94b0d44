/*
 * Carries a photo's EXIF, XMP and ICC profile between a JPEG stream and PhotoMetadata. On reading,
 * KeepMetadataMarkers has to run before the header is parsed, or MetadataOfMarkers finds no
 * segments in marker_list. On saving, MetadataMarkers builds the segments without touching
 * libjpeg, and WriteMarkers emits them in that order, ahead of the first row.
 */
#include "imaging/codecs/JpegMetadata.h"

#include "imaging/codecs/ExifBlock.h"
#include "imaging/codecs/XmpPacket.h"

#include <algorithm>
#include <cstdlib>

namespace img::codec {

namespace {

const QByteArray kExifHeader("Exif\0\0", 6);
const QByteArray kXmpHeader("http://ns.adobe.com/xap/1.0/\0", 29);
const QByteArray kIccHeader("ICC_PROFILE\0", 12);
// A segment holds 65533 bytes after its length; an ICC segment's own header takes 14.
constexpr qsizetype kSegmentBytes = 65533;
constexpr qsizetype kIccChunkBytes = kSegmentBytes - 14;

} // namespace

void KeepMetadataMarkers(j_decompress_ptr cinfo)
{
    // 0xFFFF exceeds the longest possible segment, so none is cut short; jpeg_read_icc_profile
    // depends on the APP2 segments kept here.
    jpeg_save_markers(cinfo, JPEG_APP0 + 1, 0xFFFF);
    jpeg_save_markers(cinfo, JPEG_APP0 + 2, 0xFFFF);
}

PhotoMetadata MetadataOfMarkers(j_decompress_ptr cinfo)
{
    PhotoMetadata m;
    for (jpeg_saved_marker_ptr s = cinfo->marker_list; s; s = s->next) {
        if (s->marker != JPEG_APP0 + 1)
            continue;
        const QByteArray data(reinterpret_cast<const char*>(s->data), qsizetype(s->data_length));
        // The first non-empty block of each kind wins; later ones are passed over.
        if (m.exif.isEmpty() && data.startsWith(kExifHeader))
            m.exif = data.mid(kExifHeader.size());
        else if (m.xmp.isEmpty() && data.startsWith(kXmpHeader))
            m.xmp = data.mid(kXmpHeader.size());
    }
    JOCTET* icc = nullptr;
    unsigned int length = 0;
    // The profile arrives in a malloc'ed buffer that the caller owns, so it is copied and then
    // freed.
    if (jpeg_read_icc_profile(cinfo, &icc, &length) && icc) {
        m.icc = QByteArray(reinterpret_cast<const char*>(icc), qsizetype(length));
        std::free(icc);
    }
    return m;
}

JpegMarkers MetadataMarkers(const PhotoMetadata& metadata, QSize size, bool grey)
{
    JpegMarkers out;
    const QByteArray exif = ExifForSaving(metadata.exif, size, kMaxJpegExifBytes);
    if (!exif.isEmpty())
        out.emplace_back(JPEG_APP0 + 1, kExifHeader + exif);
    const QByteArray xmp = XmpForSaving(metadata.xmp, size);
    if (!xmp.isEmpty() && xmp.size() <= kSegmentBytes - kXmpHeader.size())
        out.emplace_back(JPEG_APP0 + 1, kXmpHeader + xmp);
    // Rounds up: 100000 bytes give (100000 + 65518) / 65519 = 2 segments, of 65519 and 34481
    // bytes. Number (from 1) and count take one byte each, hence the limit of 255.
    const qsizetype chunks = (metadata.icc.size() + kIccChunkBytes - 1) / kIccChunkBytes;
    if (IccProfileFits(metadata.icc, grey) && chunks <= 255)
        for (qsizetype i = 0; i < chunks; ++i) {
            QByteArray seg = kIccHeader;
            seg.append(char(i + 1));
            seg.append(char(chunks));
            seg.append(metadata.icc.mid(i * kIccChunkBytes, kIccChunkBytes));
            out.emplace_back(JPEG_APP0 + 2, seg);
        }
    return out;
}

void WriteMarkers(j_compress_ptr cinfo, const JpegMarkers& markers)
{
    for (const auto& [code, data] : markers)
        jpeg_write_marker(cinfo, code, reinterpret_cast<const JOCTET*>(data.constData()), unsigned(data.size()));
}

} // namespace img::codec
