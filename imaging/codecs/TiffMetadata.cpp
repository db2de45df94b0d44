/*
 * Carries colour profile, XMP and EXIF between an open TIFF and a PhotoMetadata. Reading takes the
 * first two from libtiff's current directory and the EXIF from the file's own bytes; saving sets
 * tags on a directory that has yet to be written.
 */
#include "imaging/codecs/TiffMetadata.h"

#include "imaging/codecs/XmpPacket.h"

namespace img::codec {

namespace {

QByteArray Blob(TIFF* t, ttag_t tag)
{
    uint32_t count = 0;
    void* data = nullptr;
    if (!TIFFGetField(t, tag, &count, &data) || !data)
        return {};
    // The pointer leads into libtiff's own storage for the directory, so the bytes are copied here
    // to outlive it.
    return QByteArray(static_cast<const char*>(data), qsizetype(count));
}

} // namespace

PhotoMetadata MetadataOfTiff(TIFF* t, const QByteArray& file)
{
    PhotoMetadata m;
    m.icc = Blob(t, TIFFTAG_ICCPROFILE);
    m.xmp = Blob(t, TIFFTAG_XMLPACKET);
    m.exif = ExifFromTiffFile(file);
    return m;
}

void SetTiffMetadata(TIFF* t, const PhotoMetadata& m, const ExifTiffTags& tags, bool grey, QSize size)
{
    if (IccProfileFits(m.icc, grey))
        TIFFSetField(t, TIFFTAG_ICCPROFILE, uint32_t(m.icc.size()), m.icc.constData());
    if (const QByteArray xmp = XmpForSaving(m.xmp, size); !xmp.isEmpty())
        TIFFSetField(t, TIFFTAG_XMLPACKET, uint32_t(xmp.size()), xmp.constData());
    for (const auto& [tag, text] : tags.text)
        TIFFSetField(t, tag, text.constData());
    // Filled in once the file is written and the directories' places are known.
    if (tags.exifDirectory)
        TIFFSetField(t, TIFFTAG_EXIFIFD, uint64_t(0));
    if (tags.gpsDirectory)
        TIFFSetField(t, TIFFTAG_GPSIFD, uint64_t(0));
}

} // namespace img::codec
