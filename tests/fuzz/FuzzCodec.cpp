// One libFuzzer target per codec of ours: the bytes go straight to that codec's reader (no detection),
// and to its header reader. A result must be a clean failure or a real image.

#include "imaging/codecs/CodecRegistry.h"

#include <cstddef>
#include <cstdint>

// A few hundred bytes may rightly declare a picture of 800 MB (a blank fax page, a run-length
// bitmap that ends at once): decoding one takes seconds under the sanitizers, and the fuzzer
// learns nothing from it. Pictures of up to 64 MB go through; the memory of larger ones is
// measured by the bench's bombs.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    img::SetMaxDecodedBytes(qint64(64) << 20);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    const img::codec::Codec& codec = img::codec::ZINDORA_FUZZ_CODEC();
    const img::LoadResult r = codec.load(bytes, QSize(64, 64));
    if (r.ok() == r.loaded.image.isNull())
        __builtin_trap();
    if (r.ok() && qint64(r.loaded.image.width()) * r.loaded.image.height() > img::kMaxPixels)
        __builtin_trap();
    if (codec.loadLevel && size > 0) {
        // The reduced level, at a factor of 2 to 16 the last byte picks.
        const img::LoadResult level = codec.loadLevel(bytes, 2 << (data[size - 1] % 4));
        if (level.ok() == level.loaded.image.isNull())
            __builtin_trap();
    }
    if (codec.readSize)
        (void)codec.readSize(bytes);
    if (codec.sniff)
        (void)codec.sniff(bytes);
    return 0;
}
