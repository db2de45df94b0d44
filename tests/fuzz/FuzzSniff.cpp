// Content detection: the bytes go to every codec's signature check and header reader, and to
// the metafile test, as an opened file's first bytes do before any decoder is chosen.

#include "imaging/codecs/CodecRegistry.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    int metafiles = 0;
    for (const img::codec::Codec* c : img::codec::AllCodecs()) {
        const bool claimed = c->sniff && c->sniff(bytes);
        if (claimed && c->metafile)
            ++metafiles;
        if (c->readSize)
            (void)c->readSize(bytes);
    }
    // The metafile test is the metafile codec's signature check.
    if (img::IsMetafileData(bytes) != (metafiles > 0))
        __builtin_trap();
    return 0;
}
