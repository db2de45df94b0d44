// The EXIF rewriter, the reader of the blocks photos carry: the bytes as a block, as a TIFF
// file's first directory, and appended to a small TIFF file. A block it writes must be one it
// reads back and writes the same.

#include "imaging/codecs/ExifBlock.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace img::codec;
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    const QSize picture(640, 480);
    const QByteArray out = ExifForSaving(bytes, picture, kMaxJpegExifBytes);
    if (!out.isEmpty() && ExifForSaving(out, picture, kMaxJpegExifBytes) != out)
        __builtin_trap();
    (void)ExifFromTiffFile(bytes);
    (void)TiffTagsOfExif(bytes);
    QByteArray tiff("II*\0\x08\0\0\0\x02\0\x69\x87\x04\0\x01\0\0\0\0\0\0\0\x25\x88\x04\0\x01\0\0\0\0\0\0\0\0\0\0\0", 38);
    (void)AppendExifDirectories(tiff, bytes, picture);
    return 0;
}
