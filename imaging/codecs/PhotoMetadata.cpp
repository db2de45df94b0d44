#include "imaging/codecs/PhotoMetadata.h"

namespace img {

bool IccProfileFits(const QByteArray& icc, bool greyPixels)
{
    // The header is 128 bytes and a tag count; its first field is the profile's size, its
    // colour space signature sits at byte 16.
    if (icc.size() < 132)
        return false;
    const auto* p = reinterpret_cast<const uchar*>(icc.constData());
    const quint32 size = quint32(p[0]) << 24 | quint32(p[1]) << 16 | quint32(p[2]) << 8 | p[3];
    if (size != quint32(icc.size()) || icc.mid(36, 4) != "acsp")
        return false;
    return icc.mid(16, 4) == (greyPixels ? "GRAY" : "RGB ");
}

} // namespace img
