#pragma once
// The registry of formats: each codec file fills one Codec entry; Codecs.cpp consults the list.

#include "imaging/codecs/Codecs.h"

#include <QIODevice>
#include <QStringList>

#include <optional>
#include <vector>

namespace img::codec {

struct Codec {
    const char* name = "";
    QStringList extensions;                                            // lower case, no dot
    bool (*sniff)(const QByteArray& head) = nullptr;                   // null: known by extension only
    LoadResult (*load)(const QByteArray& data, QSize fitWithin) = nullptr;
    std::optional<QSize> (*readSize)(const QByteArray& head) = nullptr; // from the first bytes of the file
    bool (*save)(const QImage& argb, QIODevice& out, SaveFormat format, const SaveOptions& options) = nullptr;
    std::vector<SaveFormat> saveFormats;
    // The smallest depth at which the writer keeps transparency; 0: it never does. Below it,
    // transparent pixels are written as the viewer shows them, over white.
    int alphaFromBits = 0;
    // Drawn by the metafile player, not decoded here.
    bool metafile = false;
    // The extensions the program opens through its picture box (as the original system loaded
    // cursors, icons, GIF, RLE bitmaps and metafiles) rather than straight into the control.
    QStringList pictureBoxExtensions = {};
    // Extensions also read, by content or as a hint, that are not among those the program
    // opens images by (the folder list leaves them out).
    QStringList unlistedExtensions = {};
    // Optional: the picture's reduced level (LoadImageLevel), decoded without holding the picture.
    LoadResult (*loadLevel)(const QByteArray& data, int factor) = nullptr;
};

// How many leading bytes of a file sniff() and readSize() get.
constexpr qint64 kHeadBytes = 1 << 20;

const Codec& BmpCodec();
const Codec& IconCodec();
const Codec& GifCodec();
const Codec& JpegCodec();
const Codec& PngCodec();
const Codec& TiffCodec();
const Codec& PnmCodec();
const Codec& PcxCodec();
const Codec& DcxCodec();
const Codec& TgaCodec();
const Codec& WpgCodec();
const Codec& CalsCodec();
const Codec& MetafileCodec();

// In the order content detection tries them.
const std::vector<const Codec*>& AllCodecs();

} // namespace img::codec
