// Device-independent bitmaps as stored in metafile records, decoded by us with every
// size checked against the data present and a pixel limit.
#pragma once

#include "imaging/metafile/MetafileBytes.h"

#include <QImage>
#include <QList>
#include <QRgb>

#include <optional>

namespace img::meta {

constexpr int64_t kMaxDibPixels = 16LL * 1024 * 1024;
constexpr int kMaxDibSide = 32767;

struct DibOptions {
    // DIB_PAL_COLORS: the colour table holds 16-bit indices into the selected palette.
    bool paletteIndices = false;
    const QList<QRgb>* palette = nullptr;
    // Keep the alpha of 32-bit pixels (AlphaBlend); GDI otherwise ignores it.
    bool keepAlpha = false;
};

// header: the BITMAPINFO (header, masks, colour table); bits: the pixel data.
std::optional<QImage> DecodeDib(const Bytes& header, const Bytes& bits, const DibOptions& options = {});

// A packed DIB (as in WMF records): BITMAPINFO immediately followed by the bits.
std::optional<QImage> DecodePackedDib(const Bytes& packed, const DibOptions& options = {});

// True when the DIB header describes a bottom-up bitmap (source rectangles count from the bottom).
bool DibIsBottomUp(const Bytes& header);

} // namespace img::meta
