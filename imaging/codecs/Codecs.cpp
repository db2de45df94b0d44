#include "imaging/codecs/Codecs.h"

#include "imaging/DecodeAhead.h"
#include "imaging/codecs/CodecRegistry.h"
#include "imaging/codecs/CodecSupport.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

namespace img {

using namespace codec;

namespace {

QString NormalExtension(const QString& ext)
{
    QString e = ext.trimmed().toLower();
    if (e.startsWith(u'.'))
        e.remove(0, 1);
    return e;
}

const Codec* CodecForContent(const QByteArray& head)
{
    for (const Codec* c : AllCodecs())
        if (c->sniff && c->sniff(head))
            return c;
    return nullptr;
}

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
    if (data.isEmpty())
        return Fail(LoadError::Corrupt);
    LoadResult r = codec->load(data, fitWithin);
    if (r.ok() && (r.loaded.image.isNull() || !SizeAllowed(r.loaded.image.width(), r.loaded.image.height())))
        return Fail(LoadError::Corrupt);
    if (!r.ok())
        r.loaded = LoadedImage{QImage(), 24, false};
    else if (r.loaded.image.format() != QImage::Format_ARGB32)
        r.loaded.image = r.loaded.image.convertToFormat(QImage::Format_ARGB32);
    return r;
}

bool OpenRegularFile(QFile& file, const QString& path)
{
    // Non-blocking, so that opening a FIFO returns at once; the type is then checked on the
    // open descriptor itself, not on a name that may change in between.
    // A name that is not valid UTF-8 on disk leads to no file of its own: refused, never another file.
    if (!path.isValidUtf16())
        return false;
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return false;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return false;
    }
    return true;
}

namespace {

FileStamp StampOf(const struct stat& st)
{
    return FileStamp{qint64(st.st_size), qint64(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec,
                     quint64(st.st_ino), quint64(st.st_dev)};
}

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

std::optional<FileStamp> StampOfFile(const QString& path)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return std::nullopt;
    return StampOf(st);
}

LoadResult ReadImageFile(const QString& path, QSize fitWithin, std::optional<FileStamp>& stamp)
{
    stamp.reset();
    const QString ext = ExtensionOf(path);
    QFile f;
    if (!OpenRegularFile(f, path))
        return Fail(LoadError::NotFound);
    // A compressed file far larger than any image we accept is refused before reading it in.
    if (f.size() > kMaxPixels * 4 + (qint64(1) << 24))
        return Fail(LoadError::TooLarge);
    const qint64 readStart = RealTimeNs();
    struct stat before {}, after {};
    const bool statted = ::fstat(f.handle(), &before) == 0;
    const QByteArray data = f.readAll();
    if (statted && ::fstat(f.handle(), &after) == 0 && StampOf(before) == StampOf(after) &&
        StampOf(before).modifiedNs < readStart - kUnsureChangeNs && data.size() == StampOf(before).size)
        stamp = StampOf(before);
    f.close();
    return LoadImageData(data, ext, fitWithin);
}

LoadResult LoadImageFile(const QString& path, QSize fitWithin)
{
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
        f.seek(0);
        s = codec->readSize(f.readAll());
    }
    if (s && !s->isValid())
        return std::nullopt;
    return s;
}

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

QStringList ReadableExtensions()
{
    QStringList out;
    for (const Codec* c : AllCodecs())
        if (!c->metafile)
            out += c->extensions;
    return out;
}

bool SaveImageFile(const QImage& image, const QString& path, SaveFormat format, const SaveOptions& options)
{
    if (image.isNull() || path.isEmpty())
        return false;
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
    if ((codec->alphaFromBits == 0 || options.bitsPerPixel < codec->alphaFromBits) && !IsOpaque(argb))
        argb = OverWhite(argb);
    struct stat before {};
    const bool replacing = ::stat(QFile::encodeName(path).constData(), &before) == 0;
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    if (!codec->save(argb, out, format, options)) {
        out.cancelWriting();
        return false;
    }
    if (!out.commit())
        return false;
    // The new file replaced the old one by rename: give it back the old owner and group where
    // we may (its mode QSaveFile keeps), or at least the group.
    if (replacing) {
        const QByteArray name = QFile::encodeName(path);
        if (::chown(name.constData(), before.st_uid, before.st_gid) != 0)
            (void)::chown(name.constData(), uid_t(-1), before.st_gid);
    }
    return true;
}

} // namespace img
