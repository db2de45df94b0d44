// Windows metafiles (wmf, placeable or plain) and enhanced metafiles (emf): known here by their
// signatures like every other format, drawn by the metafile player rather than decoded.

#include "imaging/codecs/CodecRegistry.h"
#include "imaging/codecs/CodecSupport.h"

namespace img::codec {

namespace {

bool Sniff(const QByteArray& head)
{
    ByteReader r(head);
    const quint32 first = r.u32le();
    if (!r.ok())
        return false;
    if (first == 0x9AC6CDD7u)                        // the placeable header's key
        return true;
    if (first == 1) {                                // EMR_HEADER, " EMF" at offset 40
        r.seek(40);
        return r.u32le() == 0x464D4520u && r.ok();
    }
    // A plain metafile header: memory or disk type, 9 words long, version 1 or 3.
    r.seek(0);
    const int type = r.u16le(), words = r.u16le(), version = r.u16le();
    return r.ok() && (type == 1 || type == 2) && words == 9 && (version == 0x0100 || version == 0x0300);
}

} // namespace

const Codec& MetafileCodec()
{
    static const Codec c = [] {
        Codec m{"metafile", {"wmf", "emf"}, Sniff, nullptr, nullptr, nullptr, {}};
        m.metafile = true;
        m.pictureBoxExtensions = {"wmf", "emf"};
        return m;
    }();
    return c;
}

} // namespace img::codec
