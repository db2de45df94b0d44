#include "imaging/codecs/ExifBlock.h"

#include <algorithm>
#include <optional>

namespace img::codec {

namespace {

constexpr quint16 kExifPointer = 0x8769, kGpsPointer = 0x8825, kInteropPointer = 0xA005;
constexpr quint16 kOrientation = 0x0112, kPixelX = 0xA002, kPixelY = 0xA003, kMakerNote = 0x927C;
constexpr quint16 kShort = 3, kLong = 4, kAscii = 2, kIfd = 13;
// No real directory has this many entries; a hostile one would make the copies large.
constexpr quint32 kMaxEntries = 1000;
// The values kept from one block together: EXIF is a few tens of kilobytes, a maker's note of a
// raw camera file a few hundred.
constexpr quint64 kMaxKeptBytes = quint64(4) << 20;

// The first directory's tags that describe the photo rather than its stored pixels.
bool FirstDirectoryKeeps(quint16 tag)
{
    static constexpr quint16 kKept[] = {
        0x010D, 0x010E, 0x010F, 0x0110, kOrientation, 0x011A, 0x011B, 0x011D, 0x0128, 0x0131, 0x0132,
        0x013B, 0x013C, 0x013E, 0x013F, 0x4746, 0x4749, 0x8298, 0x9C9B, 0x9C9C, 0x9C9D, 0x9C9E, 0x9C9F,
        kExifPointer, kGpsPointer,
    };
    return std::find(std::begin(kKept), std::end(kKept), tag) != std::end(kKept);
}

// The text tags a TIFF writer sets in its own directory.
bool IsTiffTextTag(quint16 tag)
{
    static constexpr quint16 kText[] = {0x010D, 0x010E, 0x010F, 0x0110, 0x011D, 0x0131, 0x0132, 0x013B, 0x013C, 0x8298};
    return std::find(std::begin(kText), std::end(kText), tag) != std::end(kText);
}

// First-directory tags that say how the pixels are laid out rather than anything of the photo:
// with nothing else beside them, no block is worth writing.
bool IsLayoutTag(quint16 tag) { return tag == kOrientation || tag == 0x011A || tag == 0x011B || tag == 0x0128; }

// Bytes of one value of a TIFF type; 0 for a type we do not know.
int TypeBytes(quint16 type)
{
    switch (type) {
    case 1: case 2: case 6: case 7: return 1;
    case 3: case 8: return 2;
    case 4: case 9: case 11: case 13: return 4;
    case 5: case 10: case 12: return 8;
    default: return 0;
    }
}

// The size of the units that change places when the byte order does.
int SwapUnit(quint16 type)
{
    switch (type) {
    case 3: case 8: return 2;
    case 4: case 5: case 9: case 10: case 11: case 13: return 4;
    case 12: return 8;
    default: return 1;
    }
}

struct Entry {
    quint16 tag = 0;
    quint16 type = 0;
    quint32 count = 0;
    QByteArray value;   // count values, in the tree's byte order
};
using Directory = std::vector<Entry>;

struct Tree {
    bool bigEndian = false;
    Directory first, exif, gps, interop;
};

QByteArray Encode16(quint16 v, bool be)
{
    const char b[2] = {char(be ? v >> 8 : v), char(be ? v : v >> 8)};
    return QByteArray(b, 2);
}

QByteArray Encode32(quint32 v, bool be)
{
    QByteArray a(4, '\0');
    for (int i = 0; i < 4; ++i)
        a[be ? 3 - i : i] = char(v >> (8 * i));
    return a;
}

quint32 Decode(const uchar* p, int n, bool be)
{
    quint32 v = 0;
    for (int i = 0; i < n; ++i)
        v |= quint32(p[be ? n - 1 - i : i]) << (8 * i);
    return v;
}

// Reads of a block that never leave it: every read is preceded by has().
class Bytes {
public:
    Bytes(const QByteArray& d, bool be) : d_(d), be_(be) {}
    bool has(quint64 at, quint64 n) const { return at <= size() && n <= size() - at; }
    quint16 u16(quint64 at) const { return quint16(Decode(at_(at), 2, be_)); }
    quint32 u32(quint64 at) const { return Decode(at_(at), 4, be_); }
    QByteArray mid(quint64 at, quint64 n) const { return d_.mid(qsizetype(at), qsizetype(n)); }
    bool bigEndian() const { return be_; }

private:
    quint64 size() const { return quint64(d_.size()); }
    const uchar* at_(quint64 at) const { return reinterpret_cast<const uchar*>(d_.constData()) + at; }
    const QByteArray& d_;
    bool be_;
};

std::optional<bool> ByteOrder(const QByteArray& d)
{
    if (d.size() < 8)
        return std::nullopt;
    if (d.startsWith("MM"))
        return true;
    if (d.startsWith("II"))
        return false;
    return std::nullopt;
}

class Parser {
public:
    Parser(const QByteArray& d, bool be) : b_(d, be) {}

    // The directory at `at` with the tags keep() wants; nothing when it or one of its kept
    // values lies outside the block, or its table overlaps one read before.
    template <class Keep>
    std::optional<Directory> directory(quint64 at, Keep keep)
    {
        if (at < 8 || !b_.has(at, 2))
            return std::nullopt;
        const quint32 n = b_.u16(at);
        const quint64 table = 2 + 12 * quint64(n);
        if (n > kMaxEntries || !b_.has(at, table) || !claim(at, at + table))
            return std::nullopt;
        Directory out;
        for (quint32 i = 0; i < n; ++i) {
            const quint64 p = at + 2 + 12 * quint64(i);
            Entry e;
            e.tag = b_.u16(p);
            e.type = b_.u16(p + 2);
            e.count = b_.u32(p + 4);
            const int unit = TypeBytes(e.type);
            // A type we do not know has no known size: the entry is left out.
            if (unit == 0 || !keep(e.tag))
                continue;
            if (std::any_of(out.begin(), out.end(), [&](const Entry& o) { return o.tag == e.tag; }))
                continue;
            const quint64 bytes = quint64(e.count) * quint64(unit);
            const quint64 from = bytes <= 4 ? p + 8 : b_.u32(p + 8);
            if (!b_.has(from, bytes) || bytes > kMaxKeptBytes - kept_)
                return std::nullopt;
            kept_ += bytes;
            e.value = b_.mid(from, bytes);
            out.push_back(std::move(e));
        }
        return out;
    }

private:
    bool claim(quint64 from, quint64 to)
    {
        for (const auto& [f, t] : claimed_)
            if (from < t && f < to)
                return false;
        claimed_.emplace_back(from, to);
        return true;
    }

    Bytes b_;
    std::vector<std::pair<quint64, quint64>> claimed_;
    quint64 kept_ = 0;
};

// The offset a pointer tag holds, taken out of the directory: 0 when there is none, nothing
// when the tag is not a single offset.
std::optional<quint32> TakePointer(Directory& d, quint16 tag, bool be)
{
    const auto it = std::find_if(d.begin(), d.end(), [&](const Entry& e) { return e.tag == tag; });
    if (it == d.end())
        return 0u;
    if ((it->type != kLong && it->type != kIfd) || it->count != 1)
        return std::nullopt;
    const quint32 at = Decode(reinterpret_cast<const uchar*>(it->value.constData()), 4, be);
    d.erase(it);
    return at;
}

std::optional<Tree> Parse(const QByteArray& d)
{
    const std::optional<bool> be = ByteOrder(d);
    if (!be)
        return std::nullopt;
    const Bytes b(d, *be);
    if (b.u16(2) != 42)
        return std::nullopt;
    Parser p(d, *be);
    Tree t;
    t.bigEndian = *be;
    const auto first = p.directory(b.u32(4), FirstDirectoryKeeps);
    if (!first)
        return std::nullopt;
    t.first = *first;
    const auto exifAt = TakePointer(t.first, kExifPointer, *be), gpsAt = TakePointer(t.first, kGpsPointer, *be);
    if (!exifAt || !gpsAt)
        return std::nullopt;
    auto all = [](quint16) { return true; };
    if (*exifAt) {
        auto exif = p.directory(*exifAt, all);
        if (!exif)
            return std::nullopt;
        const auto interopAt = TakePointer(*exif, kInteropPointer, *be);
        if (!interopAt)
            return std::nullopt;
        t.exif = std::move(*exif);
        if (*interopAt) {
            auto interop = p.directory(*interopAt, all);
            if (!interop)
                return std::nullopt;
            t.interop = std::move(*interop);
        }
    }
    if (*gpsAt) {
        auto gps = p.directory(*gpsAt, all);
        if (!gps)
            return std::nullopt;
        t.gps = std::move(*gps);
    }
    return t;
}

bool HasContent(const Tree& t)
{
    return !t.exif.empty() || !t.gps.empty() ||
           std::any_of(t.first.begin(), t.first.end(), [](const Entry& e) { return !IsLayoutTag(e.tag); });
}

void Set(Directory& d, quint16 tag, quint16 type, quint32 count, QByteArray value)
{
    auto it = std::find_if(d.begin(), d.end(), [&](const Entry& e) { return e.tag == tag; });
    if (it == d.end())
        it = d.insert(d.end(), Entry{tag, type, 0, {}});
    it->type = type;
    it->count = count;
    it->value = std::move(value);
}

// A pixel count as the tag held it (SHORT when it fits and the tag was SHORT), else LONG.
void SetDimension(Directory& d, quint16 tag, int pixels, bool be)
{
    const auto it = std::find_if(d.begin(), d.end(), [&](const Entry& e) { return e.tag == tag; });
    const quint32 v = quint32(std::max(pixels, 0));
    if (it != d.end() && it->type == kShort && v <= 0xFFFF)
        Set(d, tag, kShort, 1, Encode16(quint16(v), be));
    else
        Set(d, tag, kLong, 1, Encode32(v, be));
}

// The saved pixels are upright and of that size.
void Rewrite(Tree& t, QSize size)
{
    Set(t.first, kOrientation, kShort, 1, Encode16(1, t.bigEndian));
    if (!t.exif.empty()) {
        SetDimension(t.exif, kPixelX, size.width(), t.bigEndian);
        SetDimension(t.exif, kPixelY, size.height(), t.bigEndian);
    }
}

void SwapOrder(Tree& t)
{
    for (Directory* d : {&t.first, &t.exif, &t.gps, &t.interop})
        for (Entry& e : *d) {
            const int unit = SwapUnit(e.type);
            for (qsizetype i = 0; unit > 1 && i + unit <= e.value.size(); i += unit)
                std::reverse(e.value.begin() + i, e.value.begin() + i + unit);
        }
    t.bigEndian = !t.bigEndian;
}

quint64 DirectoryBytes(const Directory& d)
{
    quint64 n = 2 + 12 * quint64(d.size()) + 4;
    for (const Entry& e : d)
        if (e.value.size() > 4)
            n += quint64(e.value.size() + (e.value.size() & 1));
    return n;
}

// Directories written one after the other; offsets count from `base`, the place of the
// output's first byte in the file.
class Writer {
public:
    Writer(bool be, quint64 base) : be_(be), base_(base) {}
    quint64 here() const { return base_ + quint64(out_.size()); }
    void append(const QByteArray& a) { out_.append(a); }
    void directory(Directory d)
    {
        std::stable_sort(d.begin(), d.end(), [](const Entry& a, const Entry& b) { return a.tag < b.tag; });
        quint64 values = here() + 2 + 12 * quint64(d.size()) + 4;
        append(Encode16(quint16(d.size()), be_));
        for (const Entry& e : d) {
            append(Encode16(e.tag, be_));
            append(Encode16(e.type, be_));
            append(Encode32(e.count, be_));
            if (e.value.size() <= 4) {
                append(e.value + QByteArray(4 - e.value.size(), '\0'));
            } else {
                append(Encode32(quint32(values), be_));
                values += quint64(e.value.size() + (e.value.size() & 1));
            }
        }
        append(Encode32(0, be_));
        for (const Entry& e : d)
            if (e.value.size() > 4) {
                append(e.value);
                if (e.value.size() & 1)
                    append(QByteArray(1, '\0'));
            }
    }
    QByteArray take() { return std::move(out_); }

private:
    bool be_;
    quint64 base_;
    QByteArray out_;
};

// The sub-directories from `at` on: EXIF (pointing at the interoperability directory after
// it), then GPS. Their places are told through exifAt and gpsAt (0: none).
QByteArray WriteSubDirectories(const Tree& t, quint64 at, quint64& exifAt, quint64& gpsAt)
{
    Directory exif = t.exif;
    exifAt = gpsAt = 0;
    quint64 interopAt = 0, next = at;
    if (!exif.empty()) {
        if (!t.interop.empty())
            Set(exif, kInteropPointer, kLong, 1, Encode32(0, t.bigEndian));
        exifAt = next;
        next += DirectoryBytes(exif);
        if (!t.interop.empty()) {
            interopAt = next;
            next += DirectoryBytes(t.interop);
            Set(exif, kInteropPointer, kLong, 1, Encode32(quint32(interopAt), t.bigEndian));
        }
    }
    if (!t.gps.empty())
        gpsAt = next;
    Writer w(t.bigEndian, at);
    if (exifAt)
        w.directory(exif);
    if (interopAt)
        w.directory(t.interop);
    if (gpsAt)
        w.directory(t.gps);
    return w.take();
}

QByteArray WriteBlock(const Tree& t)
{
    Directory first = t.first;
    if (!t.exif.empty())
        Set(first, kExifPointer, kLong, 1, Encode32(0, t.bigEndian));
    if (!t.gps.empty())
        Set(first, kGpsPointer, kLong, 1, Encode32(0, t.bigEndian));
    quint64 exifAt = 0, gpsAt = 0;
    const QByteArray subs = WriteSubDirectories(t, 8 + DirectoryBytes(first), exifAt, gpsAt);
    if (exifAt)
        Set(first, kExifPointer, kLong, 1, Encode32(quint32(exifAt), t.bigEndian));
    if (gpsAt)
        Set(first, kGpsPointer, kLong, 1, Encode32(quint32(gpsAt), t.bigEndian));
    Writer w(t.bigEndian, 0);
    w.append(t.bigEndian ? QByteArray("MM\0*", 4) : QByteArray("II*\0", 4));
    w.append(Encode32(8, t.bigEndian));
    w.directory(first);
    w.append(subs);
    return w.take();
}

std::optional<Tree> TreeForSaving(const QByteArray& exif, QSize size)
{
    std::optional<Tree> t = Parse(exif);
    if (!t || !HasContent(*t))
        return std::nullopt;
    Rewrite(*t, size);
    return t;
}

} // namespace

QByteArray ExifForSaving(const QByteArray& exif, QSize size, qsizetype maxBytes)
{
    std::optional<Tree> t = TreeForSaving(exif, size);
    if (!t)
        return {};
    QByteArray out = WriteBlock(*t);
    if (out.size() > maxBytes) {
        // The maker's note is the largest part and the one others understand least.
        std::erase_if(t->exif, [](const Entry& e) { return e.tag == kMakerNote; });
        out = WriteBlock(*t);
    }
    return out.size() > maxBytes ? QByteArray() : out;
}

QByteArray ExifFromTiffFile(const QByteArray& file)
{
    const std::optional<Tree> t = Parse(file);
    if (!t || !HasContent(*t))
        return {};
    return WriteBlock(*t);
}

ExifTiffTags TiffTagsOfExif(const QByteArray& exif)
{
    ExifTiffTags tags;
    const std::optional<Tree> t = Parse(exif);
    if (!t || !HasContent(*t))
        return tags;
    for (const Entry& e : t->first)
        if (e.type == kAscii && IsTiffTextTag(e.tag)) {
            QByteArray text = e.value;
            // A TIFF text ends at its first zero.
            const qsizetype zero = text.indexOf('\0');
            if (zero >= 0)
                text.truncate(zero);
            if (!text.isEmpty())
                tags.text.emplace_back(e.tag, text);
        }
    tags.exifDirectory = !t->exif.empty();
    tags.gpsDirectory = !t->gps.empty();
    return tags;
}

bool AppendExifDirectories(QByteArray& tiffFile, const QByteArray& exif, QSize size)
{
    std::optional<Tree> t = TreeForSaving(exif, size);
    const std::optional<bool> be = ByteOrder(tiffFile);
    if (!t || !be)
        return false;
    if (t->bigEndian != *be)
        SwapOrder(*t);
    const Bytes b(tiffFile, *be);
    if (b.u16(2) != 42)
        return false;
    const quint64 at = b.u32(4);
    if (!b.has(at, 2) || !b.has(at, 2 + 12 * quint64(b.u16(at))))
        return false;
    const quint32 n = b.u16(at);
    auto entryOf = [&](quint16 tag) -> qsizetype {
        for (quint32 i = 0; i < n; ++i) {
            const quint64 p = at + 2 + 12 * quint64(i);
            if (b.u16(p) == tag && (b.u16(p + 2) == kLong || b.u16(p + 2) == kIfd) && b.u32(p + 4) == 1)
                return qsizetype(p);
        }
        return -1;
    };
    const quint64 base = quint64(tiffFile.size()) + (tiffFile.size() & 1);
    quint64 exifAt = 0, gpsAt = 0;
    const QByteArray subs = WriteSubDirectories(*t, base, exifAt, gpsAt);
    const qsizetype exifEntry = exifAt ? entryOf(kExifPointer) : 0, gpsEntry = gpsAt ? entryOf(kGpsPointer) : 0;
    if (exifEntry < 0 || gpsEntry < 0 || base + quint64(subs.size()) > 0xFFFFFFFFu)
        return false;
    if (tiffFile.size() & 1)
        tiffFile.append('\0');
    tiffFile.append(subs);
    if (exifAt)
        tiffFile.replace(exifEntry + 8, 4, Encode32(quint32(exifAt), *be));
    if (gpsAt)
        tiffFile.replace(gpsEntry + 8, 4, Encode32(quint32(gpsAt), *be));
    return true;
}

} // namespace img::codec
