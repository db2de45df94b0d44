/*
 * Gives codecs their pixel memory, the pixel passes that writers reduce depth with, and a decoding
 * path through Qt's image readers. NewImage checks a size against the limits and then takes memory
 * from AllocateArgb32, which maps large pictures itself and lets QImage hand them back through
 * Unmap. The release time Unmap records decides whether the next large allocation asks for huge
 * pages. The budget in maxDecodedBytes is shared process-wide and read through MaxDecodedBytes, so
 * changing it affects later size checks, not pictures already held.
 */
#include "imaging/codecs/CodecSupport.h"

#include <QTransform>

#include <QBuffer>
#include <QHash>
#include <QImageReader>

#include <atomic>
#include <limits>
#include <new>

#include <time.h>

#include <sys/mman.h>
#include <unistd.h>

namespace img::codec {

namespace {

constexpr size_t kHugePage = size_t(2) << 20;
// From 16 MiB on, a picture gets its own mapping: 2048 x 2048 at 4 bytes a pixel reaches this
// exactly, 2048 x 2047 still goes to QImage's own allocation.
constexpr size_t kLargeImage = size_t(16) << 20;

struct Mapping {
    void* base;
    size_t length;
};

qint64 MonotonicNs()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return qint64(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

// When this process last gave a large picture's memory back.
std::atomic<qint64> lastLargeRelease{std::numeric_limits<qint64>::min() / 2};

// Huge pages come back fast only while memory given back moments ago is at hand: a virtual
// machine's hypervisor soon takes free huge pages back, and faulting those in again costs
// more than the small pages' faults (a first decode took 250-350 ms with them, 150-200
// without; decodes that follow one another gain a third with them).
constexpr qint64 kHugePagesWarmNs = 1'500'000'000;

// QImage calls this when the last copy sharing the pixels goes. The Mapping keeps the address and
// length mmap gave, since the pixel pointer was moved forward to a boundary and munmap must get
// the whole range.
void Unmap(void* info)
{
    auto* m = static_cast<Mapping*>(info);
    munmap(m->base, m->length);
    delete m;
    lastLargeRelease.store(MonotonicNs(), std::memory_order_relaxed);
}

} // namespace

namespace {

// With 2 GiB of memory the budget is 512 MiB, or 134,217,728 pixels, below kMaxPixels; with 8 GiB
// it is 2 GiB and the pixel limit is reached first.
std::atomic<qint64> maxDecodedBytes{MachineMemoryBytes() / 4};

} // namespace

QImage AllocateArgb32(int w, int h)
{
    if (w <= 0 || h <= 0)
        return QImage();
    const size_t bpl = size_t(w) * 4;
    const size_t bytes = bpl * size_t(h);
    if (bytes < kLargeImage)
        return QImage(w, h, QImage::Format_ARGB32);
    // The spare 2 MiB leaves room to move the start up to a boundary, by at most 2 MiB less one
    // byte, with the last row still inside the mapping.
    const size_t length = bytes + kHugePage;
    void* base = mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (base == MAP_FAILED)
        return QImage();
    // Rounds up to the next 2 MiB boundary, where a huge page can begin: 0x201000 becomes
    // 0x400000, and an address already on a boundary stays.
    auto* aligned = reinterpret_cast<uchar*>((reinterpret_cast<uintptr_t>(base) + kHugePage - 1) & ~(uintptr_t(kHugePage) - 1));
    // The advice is a hint whose result is ignored: if the kernel declines, the memory works the
    // same with small pages.
    if (MonotonicNs() - lastLargeRelease.load(std::memory_order_relaxed) < kHugePagesWarmNs)
        madvise(aligned, bytes, MADV_HUGEPAGE);
    auto* info = new (std::nothrow) Mapping{base, length};
    if (!info) {
        munmap(base, length);
        return QImage();
    }
    QImage im(aligned, w, h, qsizetype(bpl), QImage::Format_ARGB32, Unmap, info);
    // A null image has not taken over the buffer, so nothing else would release the mapping.
    if (im.isNull())
        Unmap(info);
    return im;
}

std::optional<QImage> NewImage(qint64 w, qint64 h)
{
    // Checked before the casts below: a side that passes is at most kMaxPixels, which fits an int.
    if (!SizeAllowed(w, h))
        return std::nullopt;
    QImage im = AllocateArgb32(int(w), int(h));
    if (im.isNull())
        return std::nullopt;
    return im;
}

QImage ToArgb32(const QImage& image)
{
    if (image.format() == QImage::Format_ARGB32)
        return image;
    return image.convertToFormat(QImage::Format_ARGB32);
}

bool IsOpaque(const QImage& argb)
{
    for (int y = 0; y < argb.height(); ++y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        for (int x = 0; x < argb.width(); ++x)
            if (qAlpha(row[x]) != 255)
                return false;
    }
    return true;
}

// Cases 5 and 7 combine two steps. For 5, the clockwise turn takes pixel (x, y) of a picture h
// high to (h-1-y, x), and the mirroring then takes it to (y, x), the transpose.
QImage ApplyOrientation(QImage image, int orientation)
{
    switch (orientation) {
    case 2: return image.mirrored(true, false);
    case 3: return image.mirrored(true, true);
    case 4: return image.mirrored(false, true);
    case 5: return image.transformed(QTransform().rotate(90)).mirrored(true, false);
    case 6: return image.transformed(QTransform().rotate(90));
    case 7: return image.transformed(QTransform().rotate(-90)).mirrored(true, false);
    case 8: return image.transformed(QTransform().rotate(-90));
    default: return image;
    }
}

bool IsGrey(const QImage& argb)
{
    for (int y = 0; y < argb.height(); ++y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        for (int x = 0; x < argb.width(); ++x)
            if (qRed(row[x]) != qGreen(row[x]) || qGreen(row[x]) != qBlue(row[x]))
                return false;
    }
    return true;
}

QImage OverWhite(const QImage& argb)
{
    QImage out(argb.size(), QImage::Format_ARGB32);
    for (int y = 0; y < argb.height(); ++y) {
        const QRgb* s = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        QRgb* d = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < argb.width(); ++x) {
            const int a = qAlpha(s[x]);
            // Adding 127 rounds to the nearest value instead of down. Black at alpha 128 gives (0
            // + 32385 + 127) / 255 = 127; alpha 0 gives 255 and alpha 255 leaves the colour
            // unchanged.
            auto over = [a](int c) { return (c * a + 255 * (255 - a) + 127) / 255; };
            d[x] = qRgb(over(qRed(s[x])), over(qGreen(s[x])), over(qBlue(s[x])));
        }
    }
    return out;
}

namespace {

// The 16 colours of the VGA default palette: what a 4-bit file without a better choice uses.
const QList<QRgb> kVga16 = {
    qRgb(0, 0, 0),       qRgb(128, 0, 0),   qRgb(0, 128, 0),   qRgb(128, 128, 0),
    qRgb(0, 0, 128),     qRgb(128, 0, 128), qRgb(0, 128, 128), qRgb(192, 192, 192),
    qRgb(128, 128, 128), qRgb(255, 0, 0),   qRgb(0, 255, 0),   qRgb(255, 255, 0),
    qRgb(0, 0, 255),     qRgb(255, 0, 255), qRgb(0, 255, 255), qRgb(255, 255, 255),
};

// The distinct opaque colours of the image, when there are at most maxColors of them.
std::optional<QList<QRgb>> ExactPalette(const QImage& argb, int maxColors)
{
    QHash<QRgb, int> seen;
    QList<QRgb> pal;
    for (int y = 0; y < argb.height(); ++y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        for (int x = 0; x < argb.width(); ++x) {
            // Alpha is forced to 255 so that it never splits one colour into two entries; the
            // lookup in ToIndexed masks its pixels the same way.
            const QRgb c = row[x] | 0xFF000000u;
            if (!seen.contains(c)) {
                // Gives up at the first colour too many, so a photograph seldom needs a full scan.
                if (pal.size() >= maxColors)
                    return std::nullopt;
                seen.insert(c, int(pal.size()));
                pal.append(c);
            }
        }
    }
    if (pal.isEmpty())
        pal.append(qRgb(0, 0, 0));
    return pal;
}

} // namespace

// The exact palette lists colours in order of first appearance, and may be shorter than maxColors.
// Indexes are stored in one byte, so maxColors must not exceed 256. Transparency is dropped here;
// a caller that wants it shown over white composites first.
QImage ToIndexed(const QImage& argb, int maxColors)
{
    const QImage opaque = argb.convertToFormat(QImage::Format_RGB32);
    if (auto pal = ExactPalette(opaque, maxColors)) {
        QImage out(opaque.size(), QImage::Format_Indexed8);
        if (out.isNull())
            return out;
        out.setColorTable(*pal);
        QHash<QRgb, int> index;
        for (int i = 0; i < pal->size(); ++i)
            index.insert((*pal)[i], i);
        for (int y = 0; y < opaque.height(); ++y) {
            const QRgb* src = reinterpret_cast<const QRgb*>(opaque.constScanLine(y));
            uchar* dst = out.scanLine(y);
            for (int x = 0; x < opaque.width(); ++x)
                dst[x] = uchar(index.value(src[x] | 0xFF000000u));
        }
        return out;
    }
    if (maxColors >= 256)
        return opaque.convertToFormat(QImage::Format_Indexed8, Qt::DiffuseDither);
    return opaque.convertToFormat(QImage::Format_Indexed8, kVga16, Qt::DiffuseDither);
}

// Pure green has luminance 150 and turns white, pure red has 76 and turns black. Alpha plays no
// part.
QImage ToMono(const QImage& argb)
{
    QImage out(argb.size(), QImage::Format_Indexed8);
    if (out.isNull())
        return out;
    out.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
    for (int y = 0; y < argb.height(); ++y) {
        const QRgb* src = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        uchar* dst = out.scanLine(y);
        for (int x = 0; x < argb.width(); ++x)
            dst[x] = Gray(src[x]) >= 128 ? 1 : 0;
    }
    return out;
}

LoadResult LoadWithQt(const QByteArray& data, const char* format)
{
    // QBuffer needs a non-const array. The copy shares its bytes with data, and opening it
    // read-only keeps it that way.
    QByteArray copy = data;
    QBuffer buf(&copy);
    if (!buf.open(QIODevice::ReadOnly))
        return Fail(LoadError::Corrupt);
    QImageReader reader(&buf, format);
    // Pixels stay as stored, so the size from the header and the size of the decoded picture
    // agree.
    reader.setAutoTransform(false);
    // Room for the largest image we accept, in 32 bits, and not one byte more.
    reader.setAllocationLimit(int(kMaxPixels * 4 / (1024 * 1024)) + 1);
    // A reader may be unable to tell the size beforehand; an invalid size passes here and the
    // decoded picture is checked again below.
    const QSize s = reader.size();
    if (s.isValid() && !SizeAllowed(s.width(), s.height()))
        return Fail(LoadError::TooLarge);
    QImage im;
    if (!reader.read(&im) || im.isNull())
        return Fail(reader.error() == QImageReader::UnsupportedFormatError ? LoadError::Unsupported : LoadError::Corrupt);
    if (!SizeAllowed(im.width(), im.height()))
        return Fail(LoadError::TooLarge);
    LoadResult r;
    // Asked before the conversion, because ARGB32 has an alpha channel whatever the source had.
    // The pixel scan then clears hasAlpha for a picture whose alpha is 255 throughout.
    const bool alphaChannel = im.hasAlphaChannel();
    r.loaded.image = ToArgb32(im);
    // Drops the reader's picture so that, after a conversion, two full copies are not held during
    // the scan.
    im = QImage();
    if (r.loaded.image.isNull())
        return Fail(LoadError::TooLarge);
    r.loaded.hasAlpha = alphaChannel && !IsOpaque(r.loaded.image);
    return r;
}

// Reads the header without decoding pixels. The size is not held against the limits, so a picture
// too large to load can still report its dimensions.
std::optional<QSize> SizeWithQt(const QByteArray& head, const char* format)
{
    QByteArray copy = head;
    QBuffer buf(&copy);
    if (!buf.open(QIODevice::ReadOnly))
        return std::nullopt;
    QImageReader reader(&buf, format);
    const QSize s = reader.size();
    if (!s.isValid())
        return std::nullopt;
    return s;
}

} // namespace img::codec

namespace img {

// sysconf answers -1 when it cannot tell; 4 GiB is then assumed, which makes the starting decode
// budget 1 GiB.
qint64 MachineMemoryBytes()
{
    const long pages = sysconf(_SC_PHYS_PAGES), pageSize = sysconf(_SC_PAGESIZE);
    return pages > 0 && pageSize > 0 ? qint64(pages) * pageSize : qint64(4) << 30;
}

qint64 MaxDecodedBytes() { return codec::maxDecodedBytes.load(std::memory_order_relaxed); }
// Negative values become 0, a budget under which SizeAllowed refuses every picture.
void SetMaxDecodedBytes(qint64 bytes) { codec::maxDecodedBytes.store(std::max<qint64>(0, bytes), std::memory_order_relaxed); }

} // namespace img
