// Windows metafile (16-bit) records played onto a Device.
#pragma once

#include "imaging/metafile/MetafileBytes.h"
#include "imaging/metafile/MetafileDevice.h"

#include <QRectF>

#include <optional>

namespace img::meta {

constexpr uint32_t kPlaceableKey = 0x9AC6CDD7;
constexpr int64_t kMaxRecords = 2'000'000;

struct WmfWindow {
    std::optional<QPointF> org;
    std::optional<QPointF> ext;
    int mapMode = MmText;
};

// True when a META_HEADER starts at offset.
bool IsWmfHeader(const Bytes& data, int64_t offset);

// The first window origin and extent the records set, for a plain metafile's frame.
WmfWindow ScanWmfWindow(const Bytes& data, int64_t recordsOffset);

void PlayWmf(const Bytes& data, int64_t recordsOffset, Device& device);

} // namespace img::meta
