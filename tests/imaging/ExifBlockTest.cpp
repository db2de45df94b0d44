// The EXIF rewriter: what it keeps and changes, read back by exiftool, and damaged blocks of
// every kind refused whole without a crash.
#include "imaging/codecs/Codecs.h"
#include "imaging/codecs/ExifBlock.h"

#include "tests/support/PhotoTags.h"
#include "tests/support/Sandbox.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>

#include <functional>

#include <gtest/gtest.h>

using namespace img;
using namespace img::codec;

namespace {

QString PathFor(const QString& name) { return zt::currentSandbox().dir("exif") + u'/' + name; }

// One directory entry before it is laid out. Count is written as given and not worked out from the
// value, so the two must agree: "Z 1 Mark II" has 11 characters and a closing zero, hence 12. A
// link of 0 or more takes the place of the value.
struct Tag {
    quint16 tag, type;
    quint32 count;
    QByteArray value;   // raw, in the block's order; for a link, empty
    int link = -1;      // the index of the directory this tag points at
};
// The entries and the index of the directory that follows in the chain; -1 is written as offset 0,
// which ends the chain.
struct Directory {
    std::vector<Tag> tags;
    int next = -1;
};

// A block as cameras lay it out: the directories one after another from offset 8, each
// followed by its values. Where each directory and its entries went is kept for damaging it.
struct Block {
    QByteArray bytes;
    bool be = false;
    std::vector<quint32> at;     // each directory's offset
    quint32 keptEnd = 0;         // the end of what the rewriter keeps (all but the last directory)
    // Position of an entry: past the two-byte entry count, then 12 bytes for each earlier one.
    // Within an entry the tag is at +0, the type at +2, the count at +4 and the value or its
    // offset at +8, which is what the damaging code below adds.
    quint32 entry(int dir, int i) const { return at[size_t(dir)] + 2 + 12 * quint32(i); }
    // Writes in the block's own byte order: 0x0112 becomes 01 12 in a big-endian block and 12 01
    // in a little-endian one. Like put32 it overwrites bytes that must already be there.
    void put16(quint32 pos, quint16 v) { for (int i = 0; i < 2; ++i) bytes[pos + i] = char(v >> (be ? 8 - 8 * i : 8 * i)); }
    void put32(quint32 pos, quint32 v) { for (int i = 0; i < 4; ++i) bytes[pos + i] = char(v >> (be ? 24 - 8 * i : 8 * i)); }
};

// A TIFF text: its characters and the closing zero.
QByteArray Z(const char* s) { return QByteArray(s) + '\0'; }

// Borrows a throwaway Block for its byte order, so values and structure are written by the same
// code.
QByteArray N16(quint16 v, bool be) { Block b{QByteArray(2, 0), be, {}, 0}; b.put16(0, v); return b.bytes; }
QByteArray N32(quint32 v, bool be) { Block b{QByteArray(4, 0), be, {}, 0}; b.put32(0, v); return b.bytes; }

// Works in two passes, because an entry may link to a directory further on: the first fixes all
// offsets, the second writes. Needs at least two directories, since the end of the kept part is
// taken after the last but one.
Block Lay(const std::vector<Directory>& dirs, bool be)
{
    Block b;
    b.be = be;
    // The length is given because the literal holds zero bytes, at which it would otherwise end.
    // The asterisk is 42, TIFF's check number, and the last four bytes point at offset 8.
    b.bytes = be ? QByteArray("MM\0*\0\0\0\x08", 8) : QByteArray("II*\0\x08\0\0\0", 8);
    quint32 pos = 8;
    for (const Directory& d : dirs) {
        b.at.push_back(pos);
        // Two bytes of count, 12 per entry and four for the next directory's offset. Five entries
        // take 2 + 60 + 4 = 66 bytes before their values.
        pos += 2 + 12 * quint32(d.tags.size()) + 4;
        // Only values over four bytes need room outside the entry, and they are padded to an even
        // length: the 5 bytes of "Zcam" take 6. The second pass must advance by the same amount,
        // or values would run into the next directory.
        for (const Tag& t : d.tags)
            if (t.value.size() > 4)
                pos += quint32(t.value.size() + (t.value.size() & 1));
        if (&d == &dirs[dirs.size() - 2])
            b.keptEnd = pos;
    }
    // Filling with zeros supplies the padding bytes and the unused part of short values.
    b.bytes.resize(pos, '\0');
    for (size_t k = 0; k < dirs.size(); ++k) {
        const Directory& d = dirs[k];
        quint32 p = b.at[k], values = p + 2 + 12 * quint32(d.tags.size()) + 4;
        b.put16(p, quint16(d.tags.size()));
        p += 2;
        for (const Tag& t : d.tags) {
            b.put16(p, t.tag);
            b.put16(p + 2, t.type);
            b.put32(p + 4, t.count);
            if (t.link >= 0) {
                b.put32(p + 8, b.at[size_t(t.link)]);
            } else if (t.value.size() <= 4) {
                // A short value sits at the start of its four bytes in both byte orders: the SHORT
                // 8 is 00 08 00 00 in a big-endian block, not 00 00 00 08.
                b.bytes.replace(p + 8, t.value.size(), t.value);
            } else {
                b.put32(p + 8, values);
                b.bytes.replace(values, t.value.size(), t.value);
                values += quint32(t.value.size() + (t.value.size() & 1));
            }
            p += 12;
        }
        b.put32(p, d.next >= 0 ? b.at[size_t(d.next)] : 0);
    }
    return b;
}

QByteArray Rational(quint32 n, quint32 d, bool be) { return N32(n, be) + N32(d, be); }

// IFD0, EXIF, interoperability, GPS, and IFD1 with its thumbnail last.
enum { kIfd0, kExif, kInterop, kGps, kIfd1 };
// Builds a full little or big-endian sample. A pixelType of 3 stores the picture's size as SHORT;
// with any other value four bytes are written, as LONG needs.
Block CameraBlock(bool be, quint16 pixelType = 3)
{
    const QByteArray thumb = QByteArray("\xFF\xD8\xFF\xD9", 4).repeated(50);
    std::vector<Directory> dirs(5);
    // The damage cases address entries by position, so the order matters: the EXIF pointer is
    // entry 5 and the GPS pointer entry 6. Inserting a tag before them means changing those
    // numbers.
    dirs[kIfd0].tags = {{0x010F, 2, 5, Z("Zcam")},
                        {0x0110, 2, 12, Z("Z 1 Mark II")},
                        {0x0112, 3, 1, N16(8, be)},
                        {0x011A, 5, 1, Rational(300, 1, be)},
                        {0x0111, 4, 1, N32(1234, be)},                     // StripOffsets: not the photo's
                        {0x8769, 4, 1, {}, kExif},
                        {0x8825, 4, 1, {}, kGps},
                        {0x9999, 77, 1, N32(0, be)}};                      // an unknown type
    dirs[kIfd0].next = kIfd1;
    // Position counts here too: the maker's note is entry 3 and the interoperability pointer entry
    // 4.
    dirs[kExif].tags = {{0x9003, 2, 20, Z("2024:05:06 07:08:09")},
                        {0xA002, pixelType, 1, pixelType == 3 ? N16(640, be) : N32(640, be)},
                        {0xA003, pixelType, 1, pixelType == 3 ? N16(480, be) : N32(480, be)},
                        {0x927C, 7, 40, QByteArray(40, 'M')},
                        {0xA005, 4, 1, {}, kInterop}};
    dirs[kInterop].tags = {{0x0001, 2, 4, Z("R98")}};
    dirs[kGps].tags = {{0x0001, 2, 2, Z("N")},
                       {0x0002, 5, 3, Rational(48, 1, be) + Rational(30, 1, be) + Rational(0, 1, be)}};
    dirs[kIfd1].tags = {{0x0103, 3, 1, N16(6, be)},
                        {0x0201, 4, 1, {}},
                        {0x0202, 4, 1, N32(quint32(thumb.size()), be)}};
    Block b = Lay(dirs, be);
    // The thumbnail's offset is known only once everything is laid out. It is the block's size at
    // this moment, so it must be written before the thumbnail is appended.
    b.put32(b.entry(kIfd1, 1) + 8, quint32(b.bytes.size()));
    b.bytes += thumb;
    return b;
}

// A JPEG of w x h with the block as its APP1 segment.
QString JpegWithExif(const QString& name, const QByteArray& exif, QSize size = QSize(16, 8))
{
    // Saves a real JPEG first and then splices the segment into its bytes. The checks are EXPECT
    // because ASSERT cannot be used in a function that returns a value.
    QImage im(size, QImage::Format_ARGB32);
    im.fill(qRgb(10, 120, 200));
    const QString path = PathFor(name);
    EXPECT_TRUE(SaveImageFile(im, path, SaveFormat::Jpg, {}));
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    QByteArray jpeg = f.readAll();
    f.close();
    const QByteArray segment = QByteArray("Exif\0\0", 6) + exif;
    // A JPEG segment's length counts its own two bytes but not the marker, and must fit in 16
    // bits.
    const int len = int(segment.size()) + 2;
    // Position 2 is right after the start-of-image marker. The length is big-endian whatever order
    // the block inside uses.
    jpeg.insert(2, QByteArray("\xFF\xE1", 2) + char(len >> 8) + char(len & 0xFF) + segment);
    EXPECT_TRUE(zt::WriteFileBytes(path, jpeg));
    return path;
}

TEST(ExifBlock, TheRewrittenBlockIsUprightAtTheNewSizeWithoutThumbnail)
{
    for (bool be : {false, true}) {
        SCOPED_TRACE(be ? "big-endian" : "little-endian");
        const Block b = CameraBlock(be);
        // One side over 65535 and one below it, so both a widened and an unwidened size tag are
        // tried.
        const QByteArray out = ExifForSaving(b.bytes, QSize(70000, 33));
        ASSERT_FALSE(out.isEmpty());
        EXPECT_TRUE(out.startsWith(be ? "MM" : "II"));
        EXPECT_LT(out.size(), b.bytes.size());
        // Rewriting what was rewritten changes nothing.
        EXPECT_EQ(ExifForSaving(out, QSize(70000, 33)), out);
        // The carrier JPEG stays 16 x 8; the sizes checked below are those written in the tags,
        // not the picture's.
        const QJsonObject t = zt::ExifToolTags(JpegWithExif("rewritten.jpg", out));
        EXPECT_EQ(t["IFD0:Make"].toString(), "Zcam");
        EXPECT_EQ(t["IFD0:Model"].toString(), "Z 1 Mark II");
        // The camera's value was 8. The saved pixels are already upright, so keeping it would make
        // a viewer turn them again.
        EXPECT_EQ(t["IFD0:Orientation"].toInt(), 1);
        EXPECT_DOUBLE_EQ(t["IFD0:XResolution"].toDouble(), 300);
        EXPECT_EQ(t["ExifIFD:DateTimeOriginal"].toString(), "2024:05:06 07:08:09");
        // 70000 does not fit the SHORT the camera used: it is written as a LONG.
        EXPECT_EQ(t["ExifIFD:ExifImageWidth"].toInt(), 70000);
        EXPECT_EQ(t["ExifIFD:ExifImageHeight"].toInt(), 33);
        EXPECT_EQ(t["InteropIFD:InteropIndex"].toString(), "R98");
        EXPECT_EQ(t["GPS:GPSLatitudeRef"].toString(), "N");
        EXPECT_DOUBLE_EQ(t["GPS:GPSLatitude"].toDouble(), 48.5);
        bool makersNote = false;
        for (auto it = t.begin(); it != t.end(); ++it) {
            // Matched by prefix, since the full name of a maker's note tag depends on how exiftool
            // reads its contents.
            makersNote = makersNote || it.key().startsWith("ExifIFD:MakerNote");
            EXPECT_FALSE(it.key().startsWith("IFD1:")) << it.key().toStdString();
            EXPECT_NE(it.key(), "IFD0:StripOffsets");
        }
        EXPECT_TRUE(makersNote);
        EXPECT_FALSE(t.contains("ExifTool:Warning")) << t["ExifTool:Warning"].toString().toStdString();
    }
}

TEST(ExifBlock, OverTheSizeAJpegHoldsTheMakersNoteGoesFirstThenTheBlock)
{
    const Block b = CameraBlock(false);
    const QByteArray whole = ExifForSaving(b.bytes, QSize(4, 4));
    // A limit one byte too small for everything costs the maker's note: its 12-byte entry and
    // 40-byte value, 52 bytes in all. One byte less than what then remains gives no block at all.
    const QByteArray withoutNote = ExifForSaving(b.bytes, QSize(4, 4), whole.size() - 1);
    ASSERT_FALSE(withoutNote.isEmpty());
    EXPECT_EQ(withoutNote.size(), whole.size() - 12 - 40);
    EXPECT_FALSE(withoutNote.contains(QByteArray(40, 'M')));
    EXPECT_TRUE(ExifForSaving(b.bytes, QSize(4, 4), withoutNote.size() - 1).isEmpty());
}

TEST(ExifBlock, OrientationAndSizeAloneMakeNoBlock)
{
    // The second directory stays empty and is there because Lay needs two. Orientation and
    // resolution carry nothing worth a block of their own.
    std::vector<Directory> dirs(2);
    dirs[0].tags = {{0x0112, 3, 1, N16(6, false)}, {0x011A, 5, 1, Rational(72, 1, false)}};
    EXPECT_TRUE(ExifForSaving(Lay(dirs, false).bytes, QSize(4, 4)).isEmpty());
}

TEST(ExifBlock, DamagedBlocksAreRefusedWhole)
{
    // Each case spoils one field of a good block. The GPS pointer at +6 lands inside the first
    // EXIF entry, so comparing directory starts is not enough to find the overlap. The maker's
    // note 10 bytes before the end still claims 40, running 30 over. A latitude count of
    // 0xFFFFFFFF at 8 bytes each, added to its offset in 32 bits, would wrap to 8 below the offset
    // and look in range.
    const struct {
        const char* what;
        std::function<void(Block&)> damage;
    } cases[] = {
        {"EXIF pointer back at IFD0", [](Block& b) { b.put32(b.entry(kIfd0, 5) + 8, b.at[kIfd0]); }},
        {"interoperability pointer at the EXIF directory", [](Block& b) { b.put32(b.entry(kExif, 4) + 8, b.at[kExif]); }},
        {"GPS pointer at the EXIF directory", [](Block& b) { b.put32(b.entry(kIfd0, 6) + 8, b.at[kExif]); }},
        {"GPS pointer into the EXIF entries", [](Block& b) { b.put32(b.entry(kIfd0, 6) + 8, b.at[kExif] + 6); }},
        {"IFD0 past the end", [](Block& b) { b.put32(4, quint32(b.bytes.size())); }},
        {"IFD0 in the header", [](Block& b) { b.put32(4, 2); }},
        {"EXIF pointer far out", [](Block& b) { b.put32(b.entry(kIfd0, 5) + 8, 0xFFFFFFF0u); }},
        {"entry count past the end", [](Block& b) { b.put16(b.at[kExif], 0xFFFF); }},
        {"maker's note outside", [](Block& b) { b.put32(b.entry(kExif, 3) + 8, 0xFFFFFFF0u); }},
        {"maker's note running over the end", [](Block& b) { b.put32(b.entry(kExif, 3) + 8, quint32(b.bytes.size()) - 10); }},
        {"a count whose bytes overflow", [](Block& b) { b.put32(b.entry(kGps, 1) + 4, 0xFFFFFFFFu); }},
        {"a pointer of text", [](Block& b) { b.put16(b.entry(kIfd0, 5) + 2, 2); }},
        {"a pointer of two values", [](Block& b) { b.put32(b.entry(kIfd0, 6) + 4, 2); }},
        {"no byte order", [](Block& b) { b.bytes[0] = 'X'; }},
        {"not 42", [](Block& b) { b.put16(2, 43); }},
    };
    for (const auto& c : cases)
        for (bool be : {false, true}) {
            Block b = CameraBlock(be);
            c.damage(b);
            EXPECT_TRUE(ExifForSaving(b.bytes, QSize(4, 4)).isEmpty()) << c.what << " be " << be;
            // Reading the tags for a TIFF must refuse the same blocks, not only the rewriting.
            EXPECT_TRUE(TiffTagsOfExif(b.bytes).text.empty()) << c.what;
        }
    // Cut anywhere before the end of what is kept; cut in the thumbnail, the rest is kept.
    const Block b = CameraBlock(false);
    // A cut at or after keptEnd loses only IFD1 or its thumbnail, which are dropped anyway, so
    // IFD0's link to a missing directory must not cause a refusal.
    for (qsizetype n = 0; n < b.bytes.size(); ++n)
        EXPECT_EQ(ExifForSaving(b.bytes.left(n), QSize(4, 4)).isEmpty(), n < qsizetype(b.keptEnd)) << n;
}

// Bytes changed at random: the rewriter refuses them or writes a block it reads back the same.
TEST(ExifBlock, RandomDamageNeverCrashes)
{
    // A fixed seed makes a failing round come back the same on the next run.
    QRandomGenerator random(29);
    const Block good = CameraBlock(true);
    for (int round = 0; round < 3000; ++round) {
        QByteArray bytes = good.bytes;
        // Makes one to six changes; two may hit the same byte, and a new value may equal the old
        // one.
        for (int k = 1 + int(random.bounded(6)); k > 0; --k)
            bytes[qsizetype(random.bounded(quint32(bytes.size())))] = char(random.bounded(256));
        const QByteArray out = ExifForSaving(bytes, QSize(9, 9));
        if (!out.isEmpty()) {
            // Output must be stable under a second pass, which also shows that the rewriter
            // accepts what it writes.
            EXPECT_EQ(ExifForSaving(out, QSize(9, 9)), out) << round;
        }
        // The smallest big-endian TIFF: the 8-byte header, then a directory with no entries and no
        // successor, 2 + 4 bytes. It is built anew each round because the call may append to it.
        // The results of the three calls are dropped, as only surviving them counts.
        QByteArray tiff = QByteArray("MM\0*\0\0\0\x08\0\0\0\0\0\0", 14);
        (void)AppendExifDirectories(tiff, bytes, QSize(9, 9));
        (void)TiffTagsOfExif(bytes);
        (void)ExifFromTiffFile(bytes);
    }
}

// What the fuzzer found (samples/*.exif) is refused or rewritten, never a crash.
TEST(ExifBlock, FoundBlocksAreRefusedOrRewritten)
{
    const QDir dir(QStringLiteral(ZINDORA_REGRESSION_SAMPLES));
    for (const QFileInfo& f : dir.entryInfoList({"*.exif"}, QDir::Files, QDir::Name)) {
        QFile file(f.filePath());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << f.fileName().toStdString();
        // Runs with the JPEG size limit, so samples also pass through the step that drops data to
        // fit.
        const QByteArray out = ExifForSaving(file.readAll(), QSize(640, 480), kMaxJpegExifBytes);
        if (!out.isEmpty()) {
            EXPECT_EQ(ExifForSaving(out, QSize(640, 480), kMaxJpegExifBytes), out) << f.fileName().toStdString();
        }
    }
}

// A photo whose EXIF is damaged loads, and saves without it, keeping what else it carries.
TEST(ExifBlock, APhotoWithADamagedBlockSavesWithoutIt)
{
    Block b = CameraBlock(false);
    // Points the EXIF entry back at IFD0, a loop that a reader following links blindly would never
    // leave.
    b.put32(b.entry(kIfd0, 5) + 8, b.at[kIfd0]);
    const QString path = JpegWithExif("damaged.jpg", b.bytes);
    // The title goes into XMP, apart from the EXIF block, so it can show that refusing one leaves
    // the other alone.
    ASSERT_TRUE(zt::ExifToolWrite(path, {"-XMP-dc:Title=Still here"}));
    const LoadResult r = LoadImageFile(path);
    ASSERT_TRUE(r.ok());
    // IFD0 itself is whole: its Orientation (8) turns the picture upright as it loads.
    EXPECT_EQ(r.loaded.image.size(), QSize(8, 16));
    SaveOptions o;
    o.metadata = r.loaded.metadata;
    // Three formats, since each stores metadata in its own way and the damaged block must stay out
    // of all of them.
    for (const char* name : {"out.jpg", "out.png", "out.tif"}) {
        ASSERT_TRUE(SaveImageFile(r.loaded.image, PathFor(name), *SaveFormatForExtension(QFileInfo(name).suffix()), o));
        const QJsonObject t = zt::ExifToolTags(PathFor(name));
        EXPECT_FALSE(t.contains("IFD0:Make")) << name;
        EXPECT_FALSE(t.contains("ExifIFD:DateTimeOriginal")) << name;
        EXPECT_EQ(t["XMP-dc:Title"].toString(), "Still here") << name;
    }
}

// A TIFF from another writer: its camera tags, EXIF directory and profile go on to a JPEG.
TEST(ExifBlock, ATiffsOwnTagsBecomeTheBlockOfItsJpeg)
{
    QImage im(12, 10, QImage::Format_ARGB32);
    im.fill(qRgb(200, 100, 50));
    const QString tif = PathFor("scan.tif"), icc = PathFor("scan.icc");
    ASSERT_TRUE(SaveImageFile(im, tif, SaveFormat::Tif, {}));
    ASSERT_TRUE(zt::WriteFileBytes(icc, zt::RgbIccProfile()));
    // The profile is read from the file named after <=, so that file has to be written first.
    ASSERT_TRUE(zt::ExifToolWrite(tif, {"-Make=Scanco", "-Model=S 2", "-Copyright=Ana", "-DateTimeOriginal=2020:01:02 03:04:05",
                                        "-GPSLatitude=10", "-GPSLatitudeRef=S", "-ICC_Profile<=" + icc}));
    const LoadResult r = LoadImageFile(tif);
    ASSERT_TRUE(r.ok());
    // The profile must come through byte for byte; the description checked in the JPEG below only
    // shows that it arrived.
    EXPECT_EQ(r.loaded.metadata.icc, zt::RgbIccProfile());
    SaveOptions o;
    o.metadata = r.loaded.metadata;
    ASSERT_TRUE(SaveImageFile(r.loaded.image, PathFor("scan.jpg"), SaveFormat::Jpg, o));
    const QJsonObject t = zt::ExifToolTags(PathFor("scan.jpg"));
    EXPECT_EQ(t["IFD0:Make"].toString(), "Scanco");
    EXPECT_EQ(t["IFD0:Copyright"].toString(), "Ana");
    // Date and latitude live in directories of their own, so finding them shows that the links
    // from the TIFF's main directory were followed and rebuilt.
    EXPECT_EQ(t["ExifIFD:DateTimeOriginal"].toString(), "2020:01:02 03:04:05");
    EXPECT_EQ(t["GPS:GPSLatitudeRef"].toString(), "S");
    EXPECT_EQ(t["ICC_Profile:ProfileDescription"].toString(), "sRGB");
    // The image's own layout tags stay in the TIFF: none of them reached the JPEG's block.
    EXPECT_FALSE(t.contains("IFD0:StripOffsets"));
    EXPECT_FALSE(t.contains("IFD0:BitsPerSample"));
}

} // namespace
