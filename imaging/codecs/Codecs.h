#pragma once
// The imaging component's file codecs: one entry point for loading, one for saving.
// Formats are kept behind a registry (CodecRegistry.h); callers never pick a codec themselves.

#include "platform/RegularFile.h"

#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QSize>
#include <QString>
#include <QtGlobal>

#include "imaging/codecs/PhotoMetadata.h"

#include <atomic>
#include <optional>

namespace img {

constexpr qint64 kMaxPixels = 200'000'000;          // larger images are refused as a failed load

// Decoded pictures of more bytes (4 a pixel) are refused like pictures over the pixel limit:
// a quarter of the machine's memory, since a shown picture is held with its display copy
// and, once edited, with its undo states. Tests set their own.
qint64 MaxDecodedBytes();
void SetMaxDecodedBytes(qint64 bytes);
// The machine's physical memory, the base of the budgets.
qint64 MachineMemoryBytes();

enum class LoadError { None, NotFound, Unsupported, Corrupt, TooLarge };

struct LoadedImage {
    QImage image;            // QImage::Format_ARGB32 (opaque formats: alpha 255)
    int bitsPerPixel = 24;   // the depth the file had (1, 4, 8, 16, 24, 32), kept for saving and properties
    bool hasAlpha = false;
    PhotoMetadata metadata;  // what the file carried besides its pixels
};

struct LoadResult {
    LoadedImage loaded;
    LoadError error = LoadError::None;
    bool ok() const { return error == LoadError::None; }
};

// Reads by content (magic bytes) first, by extension where content says nothing (TGA, CALS, ...).
// fitWithin, when valid, lets a codec decode at a reduced scale that still covers that size
// (JPEG: libjpeg scale_denom 1/2/4/8), else full size. A full-size read of a file that
// DecodeAhead holds, unchanged, takes its picture instead of decoding again.
LoadResult LoadImageFile(const QString& path, QSize fitWithin = QSize());
LoadResult LoadImageData(const QByteArray& data, const QString& extensionHint, QSize fitWithin = QSize());

// ---- The state of a file as a picture was read from it, so that a picture decoded ahead is
// handed on only while its file is unchanged.
struct FileStamp {
    qint64 size = -1;
    qint64 modifiedNs = 0;
    quint64 inode = 0;
    quint64 device = 0;
    friend bool operator==(const FileStamp&, const FileStamp&) = default;
};
std::optional<FileStamp> StampOfFile(const QString& path);
// LoadImageFile without the pictures decoded ahead: it always reads the file. `stamp` tells the
// state read, and stays empty when the file changed while it was read, or so shortly before
// that a later change could leave the same modification time.
LoadResult ReadImageFile(const QString& path, QSize fitWithin, std::optional<FileStamp>& stamp);
// The file read as ReadImageFile reads it, but decoded only to its reduced level `level` (1 the
// half, 2 the quarter... at most 4), the very pixels ReducedLevels builds of the full picture,
// which is never held. `data` keeps the file's bytes (for LoadImageData of the full picture)
// and `size` the full picture's. Unsupported when the file's codec makes no such level
// (then LoadImageData of `data` decodes it whole).
LoadResult ReadImageLevel(const QString& path, int level, std::optional<FileStamp>& stamp, QByteArray& data,
                          QSize& size);

// While a flag is set on a thread, a JPEG decode on that thread gives up (a failed load) as
// soon as the flag turns true: a picture decoded ahead that is no longer wanted gives its
// memory back at once instead of when it is whole. nullptr clears it.
void SetDecodeStop(const std::atomic<bool>* stop);
bool DecodeStopAsked();

// Pictures are opened as every outside file is (platform/RegularFile.h).
using plat::OpenRegularFile;

// From the header only, no decode (for thumbnail captions).
std::optional<QSize> ReadImageSize(const QString& path);

enum class SaveFormat { Bmp, Dcx, Dib, Jpg, Pbm, Pcx, Pgm, Png, Ppm, Tga, Tif, Wpg };

// "bmp","dcx","dib","jpg","jpeg","jpe","jif","pbm","pcx","pgm","png","ppm","tga","tif","tiff","wpg";
// case-insensitive, with or without the leading dot.
std::optional<SaveFormat> SaveFormatForExtension(const QString& ext);

// jpegLumFactor / jpegChromFactor: 0 (best) .. 255 (worst), see JpegCodec.cpp for the mapping.
// bitsPerPixel: the depth to write; each format rounds it to the nearest depth it can hold
// (pbm always 1, pgm always 8, ppm and jpg 24 or 8 = grey).
struct SaveOptions {
    int jpegLumFactor = 13;
    int jpegChromFactor = 13;
    int bitsPerPixel = 24;
    // Written back as far as the format holds it (JPEG, PNG, TIFF), the EXIF block rewritten
    // for the pixels saved.
    PhotoMetadata metadata;
};

// Written through the program's one atomic writer (platform/AtomicFile.h): a failure at any
// step, a full disk included, leaves any existing file exactly as it was.
bool SaveImageFile(const QImage& image, const QString& path, SaveFormat format, const SaveOptions& options);

// Lower-case extensions LoadImageFile reads (emf/wmf are drawn by the metafile player, not here).
QStringList ReadableExtensions();

// The extensions the program opens images by, in lower case: every extension of the registry
// but those it reads only as well (tiff, jfif, ...), the metafiles' included.
QStringList ImageFileExtensions();

// What the registry knows of an extension (any case, blanks around it and a leading dot ignored).
// A metafile extension: the file is drawn by the metafile player.
bool IsMetafileExtension(const QString& ext);
// Opened through the program's picture box: cur, emf, gif, ico, rle, wmf.
bool LoadsThroughPictureBox(const QString& ext);
// Read by a codec or the metafile player, but written by no codec under that extension.
bool IsReadOnlyExtension(const QString& ext);
// Whether the first bytes of a file are a metafile's (placeable key, EMF signature, plain header).
bool IsMetafileData(const QByteArray& head);

} // namespace img
