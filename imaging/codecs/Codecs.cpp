/*
 * Picks a codec for a file or a block of bytes and runs its load, reduced-level, size or save
 * function, checking what comes back. Loading from disk goes through ReadFileData, which also
 * decides whether the bytes can be tied to a stamp of the file, and then chooses by content before
 * extension. LoadImageFile first asks DecodeAhead for a finished picture when full size is wanted.
 * Saving chooses by format instead, brings the pixels to ARGB32, and writes through an AtomicFile
 * that is committed last. The stop flag is kept per thread, so a decode can be abandoned without
 * disturbing others.
 */
#include "imaging/codecs/Codecs.h"

#include "imaging/DecodeAhead.h"
#include "imaging/codecs/CodecRegistry.h"
#include "imaging/codecs/CodecSupport.h"
#include "platform/AtomicFile.h"

#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

namespace img {

using namespace codec;

namespace {

// Makes " .JPG " into "jpg". One leading dot is removed, and the trim comes first so that a blank
// before the dot does not hide it.
QString NormalExtension(const QString& ext)
{
    QString e = ext.trimmed().toLower();
    if (e.startsWith(u'.'))
        e.remove(0, 1);
    return e;
}

// The first codec whose sniff accepts wins, so registry order matters: weak signatures must come
// after strong ones. Codecs without a sniff function are passed over.
const Codec* CodecForContent(const QByteArray& head)
{
    for (const Codec* c : AllCodecs())
        if (c->sniff && c->sniff(head))
            return c;
    return nullptr;
}

// Compares exactly, so the extension must already have been through NormalExtension.
const Codec* CodecForExtension(const QString& e)
{
    for (const Codec* c : AllCodecs())
        if (c->extensions.contains(e))
            return c;
    return nullptr;
}

// Content wins over the name; the name only decides for formats without a signature (TGA, headerless).
const Codec* ChooseCodec(const QByteArray& head, const QString& ext)
{
    if (const Codec* c = CodecForContent(head))
        return c;
    return CodecForExtension(ext);
}

QString ExtensionOf(const QString& path) { return NormalExtension(QFileInfo(path).suffix()); }

} // namespace

bool IsMetafileExtension(const QString& ext)
{
    const Codec* c = CodecForExtension(NormalExtension(ext));
    return c && c->metafile;
}

bool LoadsThroughPictureBox(const QString& ext)
{
    const QString e = NormalExtension(ext);
    for (const Codec* c : AllCodecs())
        if (c->pictureBoxExtensions.contains(e))
            return true;
    return false;
}

// An extension no codec knows is not read-only but unknown, and gives false, as a blank one does.
bool IsReadOnlyExtension(const QString& ext)
{
    const QString e = NormalExtension(ext);
    return !e.isEmpty() && CodecForExtension(e) && !SaveFormatForExtension(e);
}

bool IsMetafileData(const QByteArray& head)
{
    const Codec* c = CodecForContent(head);
    return c && c->metafile;
}

// A metafile (by its content, or by its name where the content says nothing) is the metafile
// player's: the codecs answer Unsupported and the caller draws it.
LoadResult LoadImageData(const QByteArray& data, const QString& extensionHint, QSize fitWithin)
{
    const QString ext = NormalExtension(extensionHint);
    const Codec* codec = ChooseCodec(data.left(kHeadBytes), ext);
    if (!codec || !codec->load)
        return Fail(LoadError::Unsupported);
    // Tested after the codec is chosen: an empty file with a known extension is Corrupt, one with
    // an unknown extension Unsupported.
    if (data.isEmpty())
        return Fail(LoadError::Corrupt);
    LoadResult r = codec->load(data, fitWithin);
    // A codec's success is not taken at its word: a null picture or one over the limits becomes a
    // failed load.
    if (r.ok() && (r.loaded.image.isNull() || !SizeAllowed(r.loaded.image.width(), r.loaded.image.height())))
        return Fail(LoadError::Corrupt);
    // A failed load hands on no partial picture or metadata, and a successful one has the ARGB32
    // format callers count on.
    if (!r.ok())
        r.loaded = LoadedImage{};
    else if (r.loaded.image.format() != QImage::Format_ARGB32)
        r.loaded.image = r.loaded.image.convertToFormat(QImage::Format_ARGB32);
    return r;
}

namespace {

// Inode and device tell apart a file replaced by another of the same size and modification time.
FileStamp StampOf(const struct stat& st)
{
    return FileStamp{qint64(st.st_size), qint64(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec,
                     quint64(st.st_ino), quint64(st.st_dev)};
}

// Wall-clock time, because it is compared with file modification times; a monotonic clock has a
// different origin.
qint64 RealTimeNs()
{
    timespec t{};
    clock_gettime(CLOCK_REALTIME, &t);
    return qint64(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

// File times move in clock ticks of a few milliseconds: a file last changed this close to
// the read may change again without its time changing.
constexpr qint64 kUnsureChangeNs = 50'000'000;

} // namespace

// Follows symbolic links. A directory, device or pipe gives no stamp, just as a missing file does.
std::optional<FileStamp> StampOfFile(const QString& path)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return std::nullopt;
    return StampOf(st);
}

namespace {

// The file's bytes, and its stamp when they are surely the file as it stands (ReadImageFile).
LoadError ReadFileData(const QString& path, QByteArray& data, std::optional<FileStamp>& stamp)
{
    stamp.reset();
    QFile f;
    if (!OpenRegularFile(f, path))
        return LoadError::NotFound;
    // A compressed file far larger than any image we accept is refused before reading it in.
    if (f.size() > kMaxPixels * 4 + (qint64(1) << 24))
        return LoadError::TooLarge;
    // Taken before the first fstat and the read, so that a change during either counts as too
    // recent.
    const qint64 readStart = RealTimeNs();
    struct stat before {}, after {};
    const bool statted = ::fstat(f.handle(), &before) == 0;
    data = f.readAll();
    // The stamp is given when the state before and after the read agrees, the byte count matches,
    // and the last change is over 50 ms older than the read. A file changed 20 ms before is still
    // loaded, but without a stamp.
    if (statted && ::fstat(f.handle(), &after) == 0 && StampOf(before) == StampOf(after) &&
        StampOf(before).modifiedNs < readStart - kUnsureChangeNs && data.size() == StampOf(before).size)
        stamp = StampOf(before);
    return LoadError::None;
}

} // namespace

namespace {
// Borrowed, not owned: the flag must outlive its use here, so the thread clears the pointer before
// the flag goes away.
thread_local const std::atomic<bool>* decodeStop = nullptr;
} // namespace

void SetDecodeStop(const std::atomic<bool>* stop) { decodeStop = stop; }
// Relaxed order is enough, as the flag guards no other data; a decode that sees it a little late
// merely stops a little later.
bool DecodeStopAsked() { return decodeStop && decodeStop->load(std::memory_order_relaxed); }

LoadResult ReadImageFile(const QString& path, QSize fitWithin, std::optional<FileStamp>& stamp)
{
    QByteArray data;
    // The stamp describes the read alone, so it can be set even when the decode then fails.
    if (const LoadError e = ReadFileData(path, data, stamp); e != LoadError::None)
        return Fail(e);
    return LoadImageData(data, ExtensionOf(path), fitWithin);
}

LoadResult ReadImageLevel(const QString& path, int level, std::optional<FileStamp>& stamp, QByteArray& data,
                          QSize& size)
{
    // Outputs from an earlier call are cleared first. After that, data stays filled even when the
    // level cannot be made, so the caller can decode the whole picture without reading the file
    // again.
    data.clear();
    size = QSize();
    if (const LoadError e = ReadFileData(path, data, stamp); e != LoadError::None)
        return Fail(e);
    const Codec* codec = ChooseCodec(data.left(kHeadBytes), NormalExtension(ExtensionOf(path)));
    if (!codec || !codec->loadLevel || !codec->readSize || level < 1 || level > 4 || data.isEmpty())
        return Fail(LoadError::Unsupported);
    // Only the head is consulted here: a size that cannot be found in it makes the level
    // Unsupported, without the whole-file retry of ReadImageSize.
    const std::optional<QSize> s = codec->readSize(data.left(kHeadBytes));
    if (!s || !s->isValid())
        return Fail(LoadError::Unsupported);
    // Levels 1 to 4 become factors 2, 4, 8 and 16.
    LoadResult r = codec->loadLevel(data, 1 << level);
    if (!r.ok() || r.loaded.image.isNull()) {
        r.loaded = LoadedImage{};
        if (r.ok())
            r.error = LoadError::Corrupt;
        return r;
    }
    size = *s;
    return r;
}

LoadResult LoadImageFile(const QString& path, QSize fitWithin)
{
    // A default QSize is invalid and means full size. A request to fit a size skips the pictures
    // decoded ahead.
    if (!fitWithin.isValid())
        if (std::optional<LoadResult> ahead = DecodeAhead::Use(path))
            return std::move(*ahead);
    std::optional<FileStamp> stamp;
    return ReadImageFile(path, fitWithin, stamp);
}

std::optional<QSize> ReadImageSize(const QString& path)
{
    const QString ext = ExtensionOf(path);
    QFile f;
    if (!OpenRegularFile(f, path))
        return std::nullopt;
    const QByteArray head = f.read(kHeadBytes);
    const Codec* codec = ChooseCodec(head, ext);
    if (!codec || !codec->readSize)
        return std::nullopt;
    std::optional<QSize> s = codec->readSize(head);
    // Formats whose header may sit at the end (TIFF directories) get the whole file, still undecoded.
    if (!s && f.size() > head.size() && f.size() <= kMaxPixels * 4) {
        // The head has already been consumed, so the file is rewound before it is read whole.
        f.seek(0);
        s = codec->readSize(f.readAll());
    }
    if (s && !s->isValid())
        return std::nullopt;
    return s;
}

// Several extensions can share a format: "JPEG" and ".jpe" both give Jpg. One missing from the
// table gives nothing, which IsReadOnlyExtension relies on.
std::optional<SaveFormat> SaveFormatForExtension(const QString& ext)
{
    const QString e = NormalExtension(ext);
    static const struct { const char* ext; SaveFormat f; } kTable[] = {
        {"bmp", SaveFormat::Bmp}, {"dcx", SaveFormat::Dcx}, {"dib", SaveFormat::Dib},
        {"jpg", SaveFormat::Jpg}, {"jpeg", SaveFormat::Jpg}, {"jpe", SaveFormat::Jpg}, {"jif", SaveFormat::Jpg},
        {"pbm", SaveFormat::Pbm}, {"pcx", SaveFormat::Pcx}, {"pgm", SaveFormat::Pgm}, {"png", SaveFormat::Png},
        {"ppm", SaveFormat::Ppm}, {"tga", SaveFormat::Tga}, {"tif", SaveFormat::Tif}, {"tiff", SaveFormat::Tif},
        {"wpg", SaveFormat::Wpg},
    };
    for (const auto& t : kTable)
        if (e == QLatin1String(t.ext))
            return t.f;
    return std::nullopt;
}

// Includes the extensions ImageFileExtensions leaves out as unlisted, but omits the metafiles',
// which that one keeps.
QStringList ReadableExtensions()
{
    QStringList out;
    for (const Codec* c : AllCodecs())
        if (!c->metafile)
            out += c->extensions;
    return out;
}

QStringList ImageFileExtensions()
{
    QStringList out;
    for (const Codec* c : AllCodecs())
        for (const QString& e : c->extensions)
            if (!c->unlistedExtensions.contains(e))
                out += e;
    return out;
}

bool SaveImageFile(const QImage& image, const QString& path, SaveFormat format, const SaveOptions& options)
{
    if (image.isNull() || path.isEmpty())
        return false;
    // The search does not stop at a match, so if two codecs listed the same format, the later in
    // the registry would write it.
    const Codec* codec = nullptr;
    for (const Codec* c : AllCodecs())
        for (SaveFormat f : c->saveFormats)
            if (f == format)
                codec = c;
    if (!codec || !codec->save)
        return false;
    QImage argb = ToArgb32(image);
    if (argb.isNull())
        return false;
    // With alphaFromBits 32, saving at 24 bits composites over white while saving at 32 keeps the
    // alpha. The pixel scan comes last in the test, and an opaque picture is spared the extra
    // copy.
    if ((codec->alphaFromBits == 0 || options.bitsPerPixel < codec->alphaFromBits) && !IsOpaque(argb))
        argb = OverWhite(argb);
    plat::AtomicFile out(path);
    // The order matters: commit is reached only after the codec reports success, so a failed write
    // never replaces the existing file.
    return out.open() && codec->save(argb, out.device(), format, options) && out.commit();
}

} // namespace img
