// Enhanced metafile (32-bit) records played onto a Device.
#pragma once

#include "imaging/metafile/MetafileBytes.h"
#include "imaging/metafile/MetafileDevice.h"

namespace img::meta {

constexpr uint32_t kEmfSignature = 0x464D4520;  // " EMF"

void PlayEmf(const Bytes& data, int64_t recordsOffset, Device& device);

} // namespace img::meta
