#include "imaging/codecs/CodecRegistry.h"

namespace img::codec {

const std::vector<const Codec*>& AllCodecs()
{
    // Strong signatures first; PCX's single byte last of those; TGA is chosen by its extension.
    static const std::vector<const Codec*> all = {
        &JpegCodec(), &PngCodec(), &GifCodec(), &TiffCodec(), &BmpCodec(), &WpgCodec(), &DcxCodec(),
        &CalsCodec(), &PnmCodec(), &MetafileCodec(), &IconCodec(), &PcxCodec(), &TgaCodec(),
    };
    return all;
}

} // namespace img::codec
