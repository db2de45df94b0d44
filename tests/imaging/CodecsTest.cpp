/*
 * Checks image loading and saving by comparing pixels, size, depth, alpha flag and error code with
 * values known beforehand. Pictures from repeatable generators are saved and loaded back, and byte
 * strings assembled by hand stand in for files of other programs. The builder functions return
 * bytes, WriteBytes puts them in the sandbox folder and LoadImageFile decodes them; the damage
 * tests pass bytes straight to LoadImageData instead. The limit on decoded bytes is state shared
 * between tests, so a test that lowers it reads the old value first and puts it back.
 */
#include "imaging/codecs/Codecs.h"
#include "imaging/metafile/Metafile.h"
#include "tests/imaging/CodecSamples.h"
#include "tests/support/HostileFiles.h"
#include "tests/support/Sandbox.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageWriter>
#include <QStandardPaths>
#include <QRegularExpression>
#include <QProcess>

#include <gif_lib.h>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>

#include <sys/stat.h>
#include <unistd.h>
#include <tiffio.h>
#include <zlib.h>

using namespace img;
using namespace zt::samples;

namespace {

// Paths lie in the "img" folder of the current sandbox. AFailedSaveLeavesTheOldFile lists that
// folder and expects nothing but its own file, so a helper must not leave extra files there on its
// behalf.
QString PathFor(const QString& name) { return zt::currentSandbox().dir("img") + u'/' + name; }

// Replaces an existing file of that name. The QFile is closed, and so flushed, on return, which
// lets the caller load the path at once. A failed open is recorded as a test failure, but the path
// is still returned.
QString WriteBytes(const QString& name, const QByteArray& bytes)
{
    const QString p = PathFor(name);
    QFile f(p);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    return p;
}

// A file that cannot be opened gives an empty array, so a missing file and an empty one look the
// same to the caller.
QByteArray ReadBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The largest difference found in one channel, alpha included. Pictures of different sizes give
// 1000, which is above the 255 that two channels can differ by, so they fail against every
// tolerance used here.
int MaxChannelDiff(const QImage& a, const QImage& b)
{
    if (a.size() != b.size())
        return 1000;
    int worst = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            worst = std::max({worst, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                              std::abs(qBlue(p) - qBlue(q)), std::abs(qAlpha(p) - qAlpha(q))});
        }
    return worst;
}

// The average error per colour channel; alpha is left out. The second picture must be at least as
// large as the first, and the first must not be empty because its area is the divisor. One pixel
// that is off by 3 in red alone, in a 1 x 1 picture, gives 3 / 3 = 1.
double MeanAbsDiff(const QImage& a, const QImage& b)
{
    double sum = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q));
        }
    return sum / (3.0 * a.width() * a.height());
}

// Uses EXPECT and not ASSERT because the fatal macros can only be used in functions returning
// void. After a failure the image is returned all the same, so the caller's pixel checks still
// run.
QImage ExpectLoads(const QString& path, QSize size)
{
    const LoadResult r = LoadImageFile(path);
    EXPECT_TRUE(r.ok()) << path.toStdString() << " error " << int(r.error);
    EXPECT_EQ(r.loaded.image.size(), size) << path.toStdString();
    EXPECT_EQ(r.loaded.image.format(), QImage::Format_ARGB32);
    return r.loaded.image;
}

// ---------- round trips through every writer ----------

struct RoundTrip {
    // Names the file and picks the save format through SaveFormatForExtension.
    const char* ext;
    // Goes into the save options and also decides which source picture is used.
    int bits;
    // A value above zero marks a lossy format as well, and makes a 24-bit case use the smooth
    // gradient.
    int maxDiff;        // 0: exact
};

class SaveRoundTrip : public ::testing::TestWithParam<RoundTrip> {};

// Saves a picture that the depth can hold without loss, loads it again and compares. The stored
// size is also read on its own with ReadImageSize, which must agree with the full decoder.
TEST_P(SaveRoundTrip, GivesThePixelsBack)
{
    const RoundTrip c = GetParam();
    const auto format = SaveFormatForExtension(c.ext);
    ASSERT_TRUE(format);
    // The source has no more colours than the depth allows: two at 1 bit, 16 at 4 bits, at most
    // 200 at 8 bits. A width of 41 is 5 * 8 + 1, so a 1-bit row ends inside a byte and row padding
    // is tested too. {"jpg", 24, 12} passes the first three tests and gets Smooth.
    const QImage src = c.bits <= 1 ? BlackWhite(41, 23) : c.bits <= 4 ? FewColours(41, 23, 16)
                     : c.bits <= 8 ? FewColours(41, 23, 200) : c.maxDiff ? Smooth(64, 48) : Pattern(41, 23);
    SaveOptions o;
    o.bitsPerPixel = c.bits;
    const QString path = PathFor(QStringLiteral("rt.") + c.ext);
    ASSERT_TRUE(SaveImageFile(src, path, *format, o));
    const LoadResult r = LoadImageFile(path);
    ASSERT_TRUE(r.ok()) << c.ext << " " << c.bits << " error " << int(r.error);
    EXPECT_LE(MaxChannelDiff(src, r.loaded.image), c.maxDiff) << c.ext << " at " << c.bits << " bits";
    // The sources are opaque, so an alpha flag here would mean that the writer or the reader made
    // up transparency.
    EXPECT_FALSE(r.loaded.hasAlpha);
    const auto size = ReadImageSize(path);
    ASSERT_TRUE(size) << c.ext;
    EXPECT_EQ(*size, src.size());
}

// Each row runs as a test of its own. Only the four JPEG spellings have a tolerance. The pbm and
// pgm formats are absent because they cannot give colours back; SaveReducedColour covers them.
INSTANTIATE_TEST_SUITE_P(Formats, SaveRoundTrip, ::testing::Values(
    RoundTrip{"bmp", 24, 0}, RoundTrip{"bmp", 8, 0}, RoundTrip{"bmp", 4, 0}, RoundTrip{"bmp", 1, 0},
    RoundTrip{"dib", 24, 0}, RoundTrip{"dcx", 24, 0}, RoundTrip{"dcx", 8, 0}, RoundTrip{"dcx", 1, 0},
    RoundTrip{"pcx", 24, 0}, RoundTrip{"pcx", 8, 0}, RoundTrip{"pcx", 1, 0},
    RoundTrip{"png", 24, 0}, RoundTrip{"png", 8, 0}, RoundTrip{"png", 1, 0},
    RoundTrip{"ppm", 24, 0}, RoundTrip{"tga", 24, 0}, RoundTrip{"tga", 8, 0},
    RoundTrip{"tif", 24, 0}, RoundTrip{"tif", 8, 0}, RoundTrip{"tif", 1, 0},
    RoundTrip{"wpg", 24, 0}, RoundTrip{"wpg", 8, 0}, RoundTrip{"wpg", 4, 0}, RoundTrip{"wpg", 1, 0},
    RoundTrip{"jpg", 24, 12}, RoundTrip{"jpeg", 24, 12}, RoundTrip{"jpe", 24, 12}, RoundTrip{"jif", 24, 12}));

// Each of these formats must store alpha exactly, along with the colour underneath it.
TEST(SaveRoundTripAlpha, ThirtyTwoBitsKeepTransparency)
{
    QImage src = Pattern(19, 7);
    // Row 3 runs through alpha values from 0 at x = 0 to 18 * 13 = 234 at x = 18. The first pixel
    // is fully transparent but has colour (0, 5, 200), and MaxChannelDiff notices if that hidden
    // colour is lost or premultiplied away.
    for (int x = 0; x < 19; ++x)
        src.setPixel(x, 3, qRgba(10 * x, 5, 200, x * 13));
    for (const char* ext : {"bmp", "png", "tga", "tif"}) {
        const QString path = PathFor(QStringLiteral("alpha.") + ext);
        SaveOptions o;
        o.bitsPerPixel = 32;
        ASSERT_TRUE(SaveImageFile(src, path, *SaveFormatForExtension(ext), o)) << ext;
        const LoadResult r = LoadImageFile(path);
        ASSERT_TRUE(r.ok()) << ext;
        EXPECT_TRUE(r.loaded.hasAlpha) << ext;
        EXPECT_EQ(r.loaded.bitsPerPixel, 32) << ext;
        EXPECT_EQ(MaxChannelDiff(src, r.loaded.image), 0) << ext;
    }
}

TEST(SaveRoundTripTga, SixteenBitsKeepFiveBitsAChannel)
{
    const QImage src = Pattern(20, 9);
    SaveOptions o;
    o.bitsPerPixel = 16;
    const QString path = PathFor("five.tga");
    ASSERT_TRUE(SaveImageFile(src, path, SaveFormat::Tga, o));
    const LoadResult r = LoadImageFile(path);
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r.loaded.bitsPerPixel, 16);
    // Five bits a channel drop the low three bits of each value, which can hide up to 7. For
    // example 7 becomes 0 and is off by the full 7.
    EXPECT_LE(MaxChannelDiff(src, r.loaded.image), 7);
}

// Bitmap and graymap keep what those formats can hold: black and white by luminance, and grey.
TEST(SaveReducedColour, BitmapAndGraymapGiveLuminance)
{
    const QImage src = Pattern(33, 17);
    // Default options are enough, since the format itself settles the stored depth: 1 bit for pbm
    // and 8 for pgm, as checked below.
    ASSERT_TRUE(SaveImageFile(src, PathFor("a.pbm"), SaveFormat::Pbm, {}));
    ASSERT_TRUE(SaveImageFile(src, PathFor("a.pgm"), SaveFormat::Pgm, {}));
    const LoadResult pbm = LoadImageFile(PathFor("a.pbm"));
    const LoadResult pgm = LoadImageFile(PathFor("a.pgm"));
    ASSERT_TRUE(pbm.ok());
    ASSERT_TRUE(pgm.ok());
    EXPECT_EQ(pbm.loaded.bitsPerPixel, 1);
    EXPECT_EQ(pgm.loaded.bitsPerPixel, 8);
    for (int y = 0; y < src.height(); ++y)
        for (int x = 0; x < src.width(); ++x) {
            const QRgb c = src.pixel(x, y);
            // The weights add up to 1000 and the 500 rounds to the nearest integer. Pure green
            // gives (255 * 587 + 500) / 1000 = 150.
            const int lum = (qRed(c) * 299 + qGreen(c) * 587 + qBlue(c) * 114 + 500) / 1000;
            const QRgb g = pgm.loaded.image.pixel(x, y);
            EXPECT_EQ(qRed(g), lum);
            EXPECT_EQ(qGreen(g), lum);
            EXPECT_EQ(qBlue(g), lum);
            // The bitmap cuts the same luminance at 128. Pure green at 150 would be white, pure
            // red at 76 black.
            EXPECT_EQ(pbm.loaded.image.pixel(x, y), lum >= 128 ? qRgb(255, 255, 255) : qRgb(0, 0, 0));
        }
}

// ---------- JPEG quality factors ----------

TEST(JpegFactors, DefaultIsHighQualityAndEachFactorDrivesItsOwnTable)
{
    const QImage src = Smooth(128, 96);
    // Writes the picture with the two factors and returns the file size. A higher factor quantises
    // more coarsely, so size serves as a measure of which table was changed.
    auto sizeFor = [&](int lum, int chrom) {
        SaveOptions o;
        o.jpegLumFactor = lum;
        o.jpegChromFactor = chrom;
        const QString p = PathFor(QStringLiteral("q%1_%2.jpg").arg(lum).arg(chrom));
        EXPECT_TRUE(SaveImageFile(src, p, SaveFormat::Jpg, o));
        return ReadBytes(p).size();
    };
    // The comma operator runs sizeFor just to create the file, then hands its path to the loader.
    // Without that call q13_13.jpg would not exist yet.
    const LoadResult def = LoadImageFile((sizeFor(13, 13), PathFor("q13_13.jpg")));
    ASSERT_TRUE(def.ok());
    EXPECT_LT(MeanAbsDiff(src, def.loaded.image), 1.5);
    EXPECT_GT(sizeFor(0, 0), sizeFor(13, 13));
    // Raising one factor while the other stays at 13 must shrink the file in both cases. The
    // unequal sizes checked last show that the two factors do not act on the same table.
    EXPECT_GT(sizeFor(13, 13), sizeFor(60, 13));
    EXPECT_GT(sizeFor(13, 13), sizeFor(13, 60));
    EXPECT_NE(sizeFor(60, 13), sizeFor(13, 60));
}

// The stored depth depends on the picture as well as on the request: 8 bits are written as grey
// only when the pixels are grey.
TEST(JpegFactors, GreyOnlyWhenEightBitsAreAskedOfAGreyPicture)
{
    // A palette or 8-bit colour picture keeps its colours; a grey one is written as grey.
    const QImage colour = Smooth(40, 30);
    // The detour through Grayscale8 makes red, green and blue equal in each pixel, while the final
    // ARGB32 format matches what the loader returns.
    const QImage grey = colour.convertToFormat(QImage::Format_Grayscale8).convertToFormat(QImage::Format_ARGB32);
    // Asking for 8 or 4 bits with the colour picture still expects 24 stored bits. Only the grey
    // picture at 8 bits expects 8.
    const struct { const QImage* src; int bits; int storedBits; bool colourKept; } cases[] = {
        {&colour, 8, 24, true}, {&colour, 4, 24, true}, {&grey, 8, 8, false}, {&colour, 24, 24, true},
    };
    for (const auto& c : cases) {
        SaveOptions o;
        o.bitsPerPixel = c.bits;
        ASSERT_TRUE(SaveImageFile(*c.src, PathFor("g.jpg"), SaveFormat::Jpg, o));
        const LoadResult r = LoadImageFile(PathFor("g.jpg"));
        ASSERT_TRUE(r.ok());
        EXPECT_EQ(r.loaded.bitsPerPixel, c.storedBits) << c.bits;
        EXPECT_LE(MaxChannelDiff(*c.src, r.loaded.image), 12) << c.bits;
        // In the colour source this pixel is (32, 219, 56), so its channels lie far further apart
        // than the JPEG tolerance of 12. Unequal channels after loading therefore mean colour and
        // not coding noise.
        const QRgb p = r.loaded.image.pixel(5, 25);
        EXPECT_EQ(qRed(p) != qBlue(p) || qRed(p) != qGreen(p), c.colourKept) << c.bits;
    }
}

// Saves a picture with alpha at 24 bits. Formats that drop alpha must blend with white first, or
// the black under the transparent pixels would appear.
TEST(SaveWithoutAlpha, TransparentPixelsAreWrittenOverWhite)
{
    // The hidden colour of a transparent pixel is black here; the viewer shows it white.
    QImage src(4, 1, QImage::Format_ARGB32);
    src.setPixel(0, 0, qRgba(0, 0, 0, 0));
    src.setPixel(1, 0, qRgba(255, 0, 0, 255));
    // Half-transparent blue over white: red and green get 255 * (255 - 128) / 255 = 127 from the
    // background and blue stays 255, hence the expected (127, 127, 255).
    src.setPixel(2, 0, qRgba(0, 0, 255, 128));
    src.setPixel(3, 0, qRgba(0, 0, 0, 0));
    for (const char* ext : {"bmp", "pcx", "dcx", "ppm", "wpg", "tga", "tif", "png"}) {
        const QString path = PathFor(QStringLiteral("over.") + ext);
        SaveOptions o;
        o.bitsPerPixel = 24;
        ASSERT_TRUE(SaveImageFile(src, path, *SaveFormatForExtension(ext), o)) << ext;
        const LoadResult r = LoadImageFile(path);
        ASSERT_TRUE(r.ok()) << ext;
        if (QLatin1String(ext) == QLatin1String("png")) {     // 24-bit PNG keeps the alpha it has
            EXPECT_EQ(qAlpha(r.loaded.image.pixel(0, 0)), 0);
            continue;
        }
        EXPECT_EQ(r.loaded.image.pixel(0, 0), qRgb(255, 255, 255)) << ext;
        EXPECT_EQ(r.loaded.image.pixel(1, 0), qRgb(255, 0, 0)) << ext;
        EXPECT_EQ(r.loaded.image.pixel(2, 0), qRgb(127, 127, 255)) << ext;
    }
    // JPEG is checked apart from the others because it is lossy and the picture is only four
    // pixels wide, so exact colours cannot be expected.
    SaveOptions o;
    o.bitsPerPixel = 24;
    ASSERT_TRUE(SaveImageFile(src, PathFor("over.jpg"), SaveFormat::Jpg, o));
    const LoadResult j = LoadImageFile(PathFor("over.jpg"));
    ASSERT_TRUE(j.ok());
    // A loose bound is enough to tell white from black: without the blend this pixel would come
    // out near 0.
    EXPECT_GT(qRed(j.loaded.image.pixel(0, 0)), 200);
}

// A JPEG of 32 x 16 with red, green / blue, white quadrants, carrying an EXIF Orientation tag
// (big- or little-endian TIFF block) right after the start marker.
QByteArray JpegWithOrientation(int orientation, bool littleEndian)
{
    // Each quadrant is 16 x 8 pixels, large enough for a test to sample its middle, away from the
    // edges where JPEG blurs colours.
    QImage src(32, 16, QImage::Format_ARGB32);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 32; ++x)
            src.setPixel(x, y, y < 8 ? (x < 16 ? qRgb(255, 0, 0) : qRgb(0, 255, 0)) : (x < 16 ? qRgb(0, 0, 255) : qRgb(255, 255, 255)));
    const QString path = PathFor("plain-orient.jpg");
    // The picture is first saved normally. The tag is then spliced into its bytes, so the
    // compressed data stays what the writer made.
    EXPECT_TRUE(SaveImageFile(src, path, SaveFormat::Jpg, {}));
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray jpeg = f.readAll();
    QByteArray tiff;
    // Both helpers follow the requested byte order, and p32 swaps the order of its two halves as
    // well. The value 8 comes out as 08 00 00 00 in little-endian and as 00 00 00 08 in big-endian
    // order.
    auto p16 = [&](int v) { if (littleEndian) { tiff.append(char(v)); tiff.append(char(v >> 8)); } else { tiff.append(char(v >> 8)); tiff.append(char(v)); } };
    auto p32 = [&](quint32 v) { if (littleEndian) { p16(int(v & 0xFFFF)); p16(int(v >> 16)); } else { p16(int(v >> 16)); p16(int(v & 0xFFFF)); } };
    tiff.append(littleEndian ? "II" : "MM");
    // 42 is the TIFF signature number and 8 the offset of the first directory, which follows
    // straight after this eight-byte header.
    p16(42); p32(8);
    p16(2);                                               // two entries: another tag first
    // The count of 4 includes the terminating zero, so the text fills the entry's four value bytes
    // and needs no offset to data elsewhere.
    p16(0x010F); p16(2); p32(4); tiff.append("Cam", 4);
    // A 16-bit value occupies the first two of the four value bytes in either byte order, so the
    // zero padding has to come after it. Writing the orientation with p32 would put it in the
    // wrong half of a big-endian block.
    p16(0x0112); p16(3); p32(1); p16(orientation); p16(0);
    p32(0);
    const QByteArray body = QByteArray("Exif\0\0", 6) + tiff;
    QByteArray app1("\xFF\xE1", 2);
    // The segment length counts its own two bytes but not the marker. The body is 6 + 38 = 44
    // bytes, so 46 is stored as 00 2E. JPEG lengths are big-endian whatever order the TIFF block
    // inside uses.
    app1.append(char((body.size() + 2) >> 8));
    app1.append(char((body.size() + 2) & 0xFF));
    return jpeg.left(2) + app1 + body + jpeg.mid(2);
}

// Runs every orientation in both byte orders and checks that the full decoder and ReadImageSize
// agree on the turned size.
TEST(JpegOrientation, TheExifTagTurnsThePictureUpright)
{
    const QRgb R = qRgb(255, 0, 0), G = qRgb(0, 255, 0), B = qRgb(0, 0, 255), W = qRgb(255, 255, 255);
    // The quadrants as shown: top left, top right, bottom left, bottom right.
    const struct { int orientation; QRgb tl, tr, bl, br; } cases[] = {
        {1, R, G, B, W}, {2, G, R, W, B}, {3, W, B, G, R}, {4, B, W, R, G},
        {5, R, B, G, W}, {6, B, R, W, G}, {7, W, G, B, R}, {8, G, W, R, B}, {9, R, G, B, W},
    };
    auto near = [](QRgb a, QRgb b) {
        return std::abs(qRed(a) - qRed(b)) < 40 && std::abs(qGreen(a) - qGreen(b)) < 40 && std::abs(qBlue(a) - qBlue(b)) < 40;
    };
    for (const auto& c : cases)
        for (bool le : {false, true}) {
            const QString path = WriteBytes("orient.jpg", JpegWithOrientation(c.orientation, le));
            const LoadResult r = LoadImageFile(path);
            ASSERT_TRUE(r.ok()) << c.orientation;
            const QImage& im = r.loaded.image;
            // Values 5 to 8 swap width and height, so 32 x 16 becomes 16 x 32. The upper bound
            // keeps 9 out.
            const bool sideways = c.orientation >= 5 && c.orientation <= 8;
            ASSERT_EQ(im.size(), sideways ? QSize(16, 32) : QSize(32, 16)) << c.orientation;
            EXPECT_EQ(ReadImageSize(path), im.size()) << c.orientation;
            // The samples are taken at the quarter points, the middle of each quadrant: (8, 4) and
            // (24, 12) are two of them in a 32 x 16 picture.
            const int w = im.width(), h = im.height();
            EXPECT_TRUE(near(im.pixel(w / 4, h / 4), c.tl)) << c.orientation << " le " << le;
            EXPECT_TRUE(near(im.pixel(3 * w / 4, h / 4), c.tr)) << c.orientation;
            EXPECT_TRUE(near(im.pixel(w / 4, 3 * h / 4), c.bl)) << c.orientation;
            EXPECT_TRUE(near(im.pixel(3 * w / 4, 3 * h / 4), c.br)) << c.orientation;
            // Saved again, the upright pixels are written without the tag.
            ASSERT_TRUE(SaveImageFile(im, PathFor("upright.jpg"), SaveFormat::Jpg, {}));
            // If the tag survived the save, a sideways picture would be turned a second time and
            // come back as 32 x 16.
            EXPECT_EQ(LoadImageFile(PathFor("upright.jpg")).loaded.image.size(), im.size());
        }
}

// ---------- reduced-scale JPEG ----------

TEST(JpegFit, DecodesAtTheSmallestScaleThatStillCoversTheBox)
{
    const QString path = PathFor("big.jpg");
    ASSERT_TRUE(SaveImageFile(Smooth(800, 600), path, SaveFormat::Jpg, {}));
    // The needed scale is the smaller of the two side ratios, raised to the next of 1/8, 1/4, 1/2
    // and 1. A 300 x 300 box needs min(300/800, 300/600) = 0.375 and gets 1/2, or 400 x 300. A 50
    // x 30 box stops at the lowest step of 1/8, and a box larger than the picture does not enlarge
    // it. An empty box asks for full size.
    const struct { QSize fit; QSize expected; } cases[] = {
        {QSize(), QSize(800, 600)},
        {QSize(800, 600), QSize(800, 600)},
        {QSize(400, 300), QSize(400, 300)},
        {QSize(300, 300), QSize(400, 300)},
        {QSize(200, 150), QSize(200, 150)},
        {QSize(100, 1000), QSize(100, 75)},
        {QSize(50, 30), QSize(100, 75)},
        {QSize(2000, 2000), QSize(800, 600)},
    };
    for (const auto& c : cases) {
        const LoadResult r = LoadImageFile(path, c.fit);
        ASSERT_TRUE(r.ok());
        EXPECT_EQ(r.loaded.image.size(), c.expected) << c.fit.width() << "x" << c.fit.height();
    }
}

// ---------- every readable extension ----------

QByteArray Bmp8Rle(bool four)
{
    // 4 x 2, two colours; bottom row first: a run of 4 of colour 1, then 2 of 0 and 2 of 1.
    const QByteArray data = four ? QByteArray("\x04\x11\x00\x00\x02\x00\x02\x11\x00\x00\x00\x01", 12)
                                 : QByteArray("\x04\x01\x00\x00\x02\x00\x02\x01\x00\x00\x00\x01", 12);
    QByteArray info;
    // Both helpers write the low byte first, as bitmap headers require.
    auto p32 = [&](quint32 v) { for (int i = 0; i < 4; ++i) info.append(char(v >> (8 * i))); };
    auto p16 = [&](quint16 v) { info.append(char(v)); info.append(char(v >> 8)); };
    const int colors = four ? 16 : 256;
    // The compression code has to match the depth: 2 for run lengths at 4 bits, 1 for run lengths
    // at 8 bits.
    p32(40); p32(4); p32(2); p16(1); p16(four ? 4 : 8); p32(four ? 2 : 1); p32(quint32(data.size()));
    p32(2835); p32(2835); p32(quint32(colors)); p32(0);
    // A palette entry is four bytes starting with blue, so entry 1 begins at byte 4. The remaining
    // entries stay zero, which makes colour 0 black.
    QByteArray pal(colors * 4, '\0');
    pal[4] = char(255); pal[5] = 0; pal[6] = 0;          // index 1: blue
    QByteArray file("BM");
    // The pixel data follows the 14-byte file header, the 40-byte info header and the palette: 14
    // + 40 + 16 * 4 = 118 at 4 bits and 14 + 40 + 256 * 4 = 1078 at 8 bits.
    const quint32 off = 14 + 40 + quint32(pal.size());
    QByteArray fh;
    // The file header goes in an array of its own because it is filled last, once the sizes of the
    // parts behind it are known.
    auto f32 = [&](quint32 v) { for (int i = 0; i < 4; ++i) fh.append(char(v >> (8 * i))); };
    f32(off + quint32(data.size())); f32(0); f32(off);
    return file + fh + info + pal + data;
}

// A bitmap as other programs write it: any info header size, masks in the header (52 bytes and
// more) or after a 40-byte one, a palette of 3-byte (OS/2 1.x) or 4-byte entries, with or
// without the "BM" file header (a packed DIB).
struct BmpParts {
    // A size of 12 selects the old short header, with 16-bit dimensions and three-byte palette
    // entries. BuildBmp ignores compression and masks for it.
    int headerSize = 40;
    int width = 2, height = 1;
    int bits = 24;
    quint32 compression = 0;
    // Written directly after the first 40 header bytes. Whether they count as part of the header
    // depends on headerSize alone.
    std::vector<quint32> masks;       // red, green, blue[, alpha]
    std::vector<QRgb> palette;
    QByteArray pixels;
    bool fileHeader = true;
};

// Assembles the parts in file order: file header if wanted, info header with masks, palette,
// pixels. Nothing is checked for consistency, so the caller must supply pixel rows already padded
// to four bytes and a palette that suits the depth.
QByteArray BuildBmp(const BmpParts& b)
{
    QByteArray info;
    auto p32 = [&](quint32 v) { for (int i = 0; i < 4; ++i) info.append(char(v >> (8 * i))); };
    auto p16 = [&](quint16 v) { info.append(char(v)); info.append(char(v >> 8)); };
    p32(quint32(b.headerSize));
    if (b.headerSize == 12) {
        p16(quint16(b.width)); p16(quint16(b.height)); p16(1); p16(quint16(b.bits));
    } else {
        p32(quint32(b.width)); p32(quint32(b.height)); p16(1); p16(quint16(b.bits));
        p32(b.compression); p32(quint32(b.pixels.size())); p32(2835); p32(2835);
        p32(quint32(b.palette.size())); p32(0);
        // Three masks bring the header to 40 + 12 = 52 bytes and four bring it to 56. With
        // headerSize 40 the same bytes lie behind the declared header.
        for (quint32 m : b.masks)
            p32(m);
        // Fills up a header that is declared longer than the fields written so far. It adds
        // nothing when the masks already reach or pass the declared size.
        while (info.size() < b.headerSize)
            info.append('\0');
    }
    QByteArray pal;
    for (QRgb c : b.palette) {
        pal.append(char(qBlue(c))); pal.append(char(qGreen(c))); pal.append(char(qRed(c)));
        if (b.headerSize != 12)
            pal.append('\0');
    }
    if (!b.fileHeader)
        return info + pal + b.pixels;
    QByteArray fh("BM");
    // The size of info includes masks placed after a 40-byte header, so the offset skips them too:
    // 14 + 52 = 66 for the 5-6-5 case without a palette.
    const quint32 off = 14 + quint32(info.size() + pal.size());
    auto f32 = [&](quint32 v) { for (int i = 0; i < 4; ++i) fh.append(char(v >> (8 * i))); };
    f32(off + quint32(b.pixels.size())); f32(0); f32(off);
    return fh + info + pal + b.pixels;
}

TEST(ReadableExtensions, BitmapsFromOtherWriters)
{
    BmpParts rgb555;                                      // 5-5-5 by default: white and a mid red
    rgb555.bits = 16;
    // Read low byte first, the second pixel is 0x4000, whose top five-bit field holds 16. Widened
    // to eight bits that is 16 * 255 / 31, about 132, the red expected below.
    rgb555.pixels = QByteArray("\xff\x7f\x00\x40", 4);
    BmpParts rgb565 = rgb555;                             // masks after a 40-byte header
    rgb565.compression = 3;
    rgb565.masks = {0xF800, 0x07E0, 0x001F};
    rgb565.pixels = QByteArray("\xff\xff\x00\x80", 4);
    // Copied after rgb565 has been filled in, so just the declared header size differs between the
    // two files.
    BmpParts v52 = rgb565;                                // the same masks inside a 52-byte header
    v52.headerSize = 52;
    BmpParts v56;                                         // 56 bytes: an alpha mask too
    v56.headerSize = 56;
    v56.bits = 32;
    v56.compression = 3;
    v56.masks = {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000};
    v56.pixels = QByteArray("\x00\x00\xff\x80\xff\xff\xff\xff", 8);
    BmpParts os2;                                         // OS/2 1.x: 3-byte entries, two of them
    os2.headerSize = 12;
    os2.bits = 8;
    os2.palette = {qRgb(0, 0, 255), qRgb(0, 255, 0)};
    // Two one-byte pixels are padded to four bytes, since bitmap rows end on a four-byte boundary.
    os2.pixels = QByteArray("\x01\x00\x00\x00", 4);
    BmpParts packed;                                      // a packed DIB as the clipboard holds it
    packed.fileHeader = false;
    // Two three-byte pixels take 6 bytes, and two zeros pad the row to 8.
    packed.pixels = QByteArray("\x00\x00\xff\xff\x00\x00\x00\x00", 8);

    // The table points at the parts above instead of copying them, so they must stay alive until
    // the loop is done.
    const struct { const char* name; const BmpParts* parts; QRgb first; QRgb second; bool alpha; } cases[] = {
        {"a555.bmp", &rgb555, qRgb(255, 255, 255), qRgb(132, 0, 0), false},
        {"a565.bmp", &rgb565, qRgb(255, 255, 255), qRgb(132, 0, 0), false},
        {"a52.bmp", &v52, qRgb(255, 255, 255), qRgb(132, 0, 0), false},
        {"a56.bmp", &v56, qRgba(255, 0, 0, 128), qRgb(255, 255, 255), true},
        {"os2.bmp", &os2, qRgb(0, 255, 0), qRgb(0, 0, 255), false},
        {"packed.dib", &packed, qRgb(255, 0, 0), qRgb(0, 0, 255), false},
    };
    for (const auto& c : cases) {
        const LoadResult r = LoadImageFile(WriteBytes(c.name, BuildBmp(*c.parts)));
        ASSERT_TRUE(r.ok()) << c.name;
        ASSERT_EQ(r.loaded.image.size(), QSize(2, 1)) << c.name;
        EXPECT_EQ(r.loaded.image.pixel(0, 0), c.first) << c.name;
        EXPECT_EQ(r.loaded.image.pixel(1, 0), c.second) << c.name;
        EXPECT_EQ(r.loaded.hasAlpha, c.alpha) << c.name;
        EXPECT_EQ(r.loaded.bitsPerPixel, c.parts->bits) << c.name;
    }
}

// Rows that the run-length data does not reach must be shown in palette colour 0, at both depths
// and whether or not the end code is present.
TEST(ReadableExtensions, RunLengthBitmapsThatEndEarlyShowPaletteIndexZero)
{
    // 3 x 3: only the bottom row is coded, then the end-of-bitmap code, or the data just stops.
    BmpParts early;
    early.width = 3;
    early.height = 3;
    early.bits = 8;
    early.compression = 1;
    // Colour 0 is green and not black, so a decoder that merely left its memory zeroed would be
    // caught.
    early.palette = {qRgb(0, 128, 0), qRgb(255, 0, 0)};
    early.pixels = QByteArray("\x03\x01\x00\x01", 4);
    BmpParts cut = early;
    cut.pixels = QByteArray("\x03\x01\x00\x00\x01", 5);   // a line end, then half a code
    BmpParts four = early;
    four.bits = 4;
    four.compression = 2;
    four.pixels = QByteArray("\x03\x11\x00\x01", 4);
    for (const BmpParts* p : {&early, &cut, &four}) {
        const LoadResult r = LoadImageFile(WriteBytes("early.rle", BuildBmp(*p)));
        ASSERT_TRUE(r.ok());
        const QImage& im = r.loaded.image;
        for (int x = 0; x < 3; ++x) {
            // The coded row is the first in the file and so the bottom one, y = 2. The two rows
            // above it were not coded.
            EXPECT_EQ(im.pixel(x, 2), qRgb(255, 0, 0)) << x;
            EXPECT_EQ(im.pixel(x, 1), qRgb(0, 128, 0)) << x;
            EXPECT_EQ(im.pixel(x, 0), qRgb(0, 128, 0)) << x;
        }
    }
}

// Output callback for giflib, which passes the pointer given to EGifOpen back as UserData. It must
// be a QByteArray. Returning n tells the library that every byte was taken.
int WriteToArray(GifFileType* gif, const GifByteType* data, int n)
{
    static_cast<QByteArray*>(gif->UserData)->append(reinterpret_cast<const char*>(data), n);
    return n;
}

QByteArray GifWithTransparency()
{
    QByteArray out;
    int err = 0;
    // The array must outlive the handle, because giflib writes through the callback up to
    // EGifCloseFile, which adds the trailer.
    GifFileType* gif = EGifOpen(&out, WriteToArray, &err);
    GifColorType colors[4] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {9, 9, 9}};
    ColorMapObject* map = GifMakeMapObject(4, colors);
    // Graphics control extensions belong to GIF89a, so the newer version is selected before the
    // header is written.
    EGifSetGifVersion(gif, true);
    EGifPutScreenDesc(gif, 5, 4, 2, 0, map);
    GraphicsControlBlock gcb{};
    gcb.TransparentColor = 3;
    gcb.DisposalMode = DISPOSAL_UNSPECIFIED;
    GifByteType ext[4];
    const size_t n = EGifGCBToExtension(&gcb, ext);
    // The control block applies to the image that follows it, so it has to be written before the
    // image descriptor.
    EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, int(n), ext);
    EGifPutImageDesc(gif, 0, 0, 5, 4, false, nullptr);
    for (int y = 0; y < 4; ++y) {
        GifPixelType line[5];
        // Index 3 is the transparent one and falls where x + y leaves a remainder of 3 by 4, for
        // example at (3, 0).
        for (int x = 0; x < 5; ++x)
            line[x] = GifPixelType((x + y) % 4);
        EGifPutLine(gif, line, 5);
    }
    EGifCloseFile(gif, &err);
    GifFreeMapObject(map);
    return out;
}

// Builds the 18-byte Targa header with an empty identification field, so a colour map or the
// pixels start right behind it. Numbers are little-endian. A nonzero map length also sets the flag
// that a map is present. The descriptor is passed through as is: callers add 0x20 for rows stored
// from the top down.
QByteArray TgaHeader(int type, int mapLen, int mapBits, int w, int h, int bits, int descriptor)
{
    QByteArray a;
    auto p8 = [&](int v) { a.append(char(v)); };
    auto p16 = [&](int v) { p8(v & 255); p8(v >> 8); };
    p8(0); p8(mapLen ? 1 : 0); p8(type); p16(0); p16(mapLen); p8(mapBits);
    p16(0); p16(0); p16(w); p16(h); p8(bits); p8(descriptor);
    return a;
}

TEST(ReadableExtensions, WindowsBitmapsIconsAndCursors)
{
    ExpectLoads(WriteBytes("a.rle", Bmp8Rle(false)), QSize(4, 2));
    const QImage rle4 = ExpectLoads(WriteBytes("b.rle", Bmp8Rle(true)), QSize(4, 2));
    // Run-length bitmaps store the bottom row first, so the first run in the data lands at y = 1.
    EXPECT_EQ(rle4.pixel(0, 1), qRgb(0, 0, 255));         // bottom row, all colour 1
    EXPECT_EQ(rle4.pixel(0, 0), qRgb(0, 0, 0));
    EXPECT_EQ(rle4.pixel(3, 0), qRgb(0, 0, 255));

    QByteArray ico;
    QBuffer buf(&ico);
    buf.open(QIODevice::WriteOnly);
    ASSERT_TRUE(QImageWriter(&buf, "ico").write(Pattern(16, 16)));
    ExpectLoads(WriteBytes("a.ico", ico), QSize(16, 16));
    QByteArray cur = ico;
    cur[2] = 2;                                            // the cursor type, same layout
    const QImage c = ExpectLoads(WriteBytes("a.cur", cur), QSize(16, 16));
    // Only the colours are compared: the OR forces alpha to 255 before the check against the
    // opaque pattern.
    EXPECT_EQ(c.pixel(5, 5) | 0xFF000000u, Pattern(16, 16).pixel(5, 5));
}

// Large icons hold a PNG: it is read as a PNG file is, transparency and all.
TEST(ReadableExtensions, IconHoldingAPng)
{
    // At 300 x 200 the picture is wider than the 256 pixels an icon directory entry can state, so
    // the true size must come from the PNG itself.
    QImage src = Pattern(300, 200);
    src.setPixel(7, 3, qRgba(0, 0, 0, 0));
    QByteArray png;
    QBuffer buf(&png);
    buf.open(QIODevice::WriteOnly);
    // Qt's own PNG writer makes the input, which keeps this test independent of the project's PNG
    // writer.
    ASSERT_TRUE(src.save(&buf, "PNG"));
    const LoadResult r = LoadImageFile(WriteBytes("png.ico", zt::IconHoldingPng(png)));
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r.loaded.image, src);
    EXPECT_TRUE(r.loaded.hasAlpha);
    EXPECT_EQ(r.loaded.bitsPerPixel, 32);
    // Only the PNG is halved before it is wrapped, so the failure has to come from the picture
    // inside the icon.
    const QByteArray cut = zt::IconHoldingPng(png.left(png.size() / 2));
    EXPECT_FALSE(LoadImageFile(WriteBytes("cut.ico", cut)).ok());
    // The old limit is put back below. The check in between is an EXPECT, which carries on after a
    // failure, so the restore is reached either way.
    const qint64 budget = MaxDecodedBytes();
    SetMaxDecodedBytes(1000 * 1000 * 4);
    EXPECT_EQ(LoadImageFile(WriteBytes("bomb.ico", zt::IconHoldingPng(zt::PngBombBytes(14000, 14000)))).error,
              LoadError::TooLarge);
    SetMaxDecodedBytes(budget);
}

// An icon of 8 x 2 pixels at the given depth (4, 8 or 24 bits), every pixel red, whose AND mask
// makes the left half of the top row transparent.
QByteArray MaskedIcon(int bits, bool cursor)
{
    QByteArray a;
    auto p8 = [&](int v) { a.append(char(v & 0xFF)); };
    auto p16 = [&](int v) { p8(v); p8(v >> 8); };
    auto p32 = [&](quint32 v) { p16(int(v & 0xFFFF)); p16(int(v >> 16)); };
    const int w = 8, h = 2, colours = bits <= 8 ? 2 : 0;
    // Rows are rounded up to 32 bits. Eight pixels take 4 bytes at 4 bits, 8 bytes at 8 bits and
    // 24 bytes at 24 bits. A mask row needs one byte and is padded to 4.
    const int xorStride = ((w * bits + 31) / 32) * 4, andStride = 4;
    // Counts the header, palette, colour rows and mask rows, but not the icon directory. At 4 bits
    // that is 40 + 8 + (4 + 4) * 2 = 64 bytes.
    const int size = 40 + colours * 4 + (xorStride + andStride) * h;
    p16(0); p16(cursor ? 2 : 1); p16(1);
    // The last field is the offset of the image: 6 bytes of file header and one 16-byte directory
    // entry make 22. The two fields that hold planes and depth in an icon hold the hot spot in a
    // cursor and are zero there.
    p8(w); p8(h); p8(colours); p8(0); p16(cursor ? 0 : 1); p16(cursor ? 0 : bits); p32(quint32(size)); p32(22);
    // The height is doubled because the header counts the mask rows together with the colour rows,
    // as icon files require.
    p32(40); p32(w); p32(2 * h); p16(1); p16(bits); p32(0); p32(0); p32(0); p32(0); p32(quint32(colours)); p32(0);
    if (colours) { p32(0x00000000); p32(0x00FF0000); }      // index 1 = red (BGRA)
    // Every pixel is red: at 24 bits through the third byte of each triple, at 8 bits through
    // index 1, and at 4 bits through 0x11, which holds index 1 twice.
    for (int row = 0; row < h; ++row)
        for (int i = 0; i < xorStride; ++i)
            p8(bits == 24 ? (i % 3 == 2 && i < 24 ? 0xFF : 0) : bits == 8 ? (i < w ? 1 : 0) : (i < w / 2 ? 0x11 : 0));
    // Mask rows are stored from the bottom up like the colour rows, so the opaque row comes first.
    p32(0);                                                 // bottom row: all opaque
    // The four high bits of 0xF0 cover x = 0 to 3. A set bit means transparent.
    p8(0xF0); p8(0); p8(0); p8(0);                          // top row: left half transparent
    return a;
}

TEST(ReadableExtensions, IconsWithoutAlphaHonourTheirMask)
{
    for (int bits : {4, 8, 24})
        for (bool cursor : {false, true}) {
            const LoadResult r = LoadImageFile(WriteBytes(cursor ? "m.cur" : "m.ico", MaskedIcon(bits, cursor)));
            ASSERT_TRUE(r.ok()) << bits;
            const QImage& im = r.loaded.image;
            ASSERT_EQ(im.size(), QSize(8, 2));
            EXPECT_TRUE(r.loaded.hasAlpha) << bits;
            EXPECT_EQ(qAlpha(im.pixel(0, 0)), 0) << bits << cursor;
            // Pixels 3 and 4 lie on either side of the mask's edge, so a mask shifted by one pixel
            // fails here or on the next line.
            EXPECT_EQ(qAlpha(im.pixel(3, 0)), 0) << bits;
            EXPECT_EQ(im.pixel(4, 0), qRgb(255, 0, 0)) << bits;
            // The row below must be opaque. If the mask were applied upside down, this pixel would
            // be transparent.
            EXPECT_EQ(im.pixel(0, 1), qRgb(255, 0, 0)) << bits;
        }
}

TEST(ReadableExtensions, GifFirstFrameWithTransparency)
{
    const LoadResult r = LoadImageFile(WriteBytes("a.gif", GifWithTransparency()));
    ASSERT_TRUE(r.ok());
    EXPECT_TRUE(r.loaded.hasAlpha);
    EXPECT_EQ(r.loaded.image.size(), QSize(5, 4));
    EXPECT_EQ(r.loaded.image.pixel(0, 0), qRgb(255, 0, 0));
    EXPECT_EQ(r.loaded.image.pixel(1, 0), qRgb(0, 255, 0));
    // Pixel (3, 0) has colour index 3, which GifWithTransparency declares transparent.
    EXPECT_EQ(qAlpha(r.loaded.image.pixel(3, 0)), 0);
}

// The first frame on its logical screen: where the frame does not reach, the screen is
// transparent; a screen smaller than the frame (broken writers) grows to hold it.
TEST(ReadableExtensions, GifFrameOnItsLogicalScreen)
{
    const struct {
        const char* name;
        QSize screen;
        QRect frame;
        // The size the loaded picture must have: that of the screen, except where the frame is
        // larger.
        QSize size;
        // True where part of the screen is left bare, even though the frames themselves have no
        // transparent colour.
        bool alpha;
    } cases[] = {
        {"offset.gif", QSize(10, 10), QRect(2, 1, 3, 2), QSize(10, 10), true},
        {"corner.gif", QSize(10, 10), QRect(0, 0, 3, 2), QSize(10, 10), true},
        {"small.gif", QSize(3, 2), QRect(0, 0, 5, 4), QSize(5, 4), false},
        {"whole.gif", QSize(5, 4), QRect(0, 0, 5, 4), QSize(5, 4), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The frame is filled with colour 1, blue, so a pixel is either exactly blue or untouched.
        const QByteArray bytes =
            zt::GifBytes(c.screen, c.frame, {{255, 0, 0}, {0, 0, 255}}, [](int, int) { return 1; });
        const LoadResult r = LoadImageFile(WriteBytes(c.name, bytes));
        ASSERT_TRUE(r.ok());
        const QImage& im = r.loaded.image;
        EXPECT_EQ(im.size(), c.size);
        EXPECT_EQ(r.loaded.hasAlpha, c.alpha);
        for (int y = 0; y < im.height(); ++y)
            for (int x = 0; x < im.width(); ++x)
                ASSERT_EQ(im.pixel(x, y), c.frame.contains(x, y) ? qRgb(0, 0, 255) : qRgba(0, 0, 0, 0)) << x << "," << y;
    }
}

// gifsicle's crop with an offset: a 60 x 40 frame on a 97 x 61 screen, shown as other readers do.
TEST(ReadableExtensions, GifCroppedFrameAtAnOffsetKeepsTheScreen)
{
    const LoadResult r = LoadImageFile(QStringLiteral(ZINDORA_REGRESSION_SAMPLES "/gif-frame-at-offset-97x61.gif"));
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r.loaded.image.size(), QSize(97, 61));
    EXPECT_TRUE(r.loaded.hasAlpha);
    // Drawn pixels may lie only at x 10 to 59 and y 10 to 39. The count below ensures that a fully
    // transparent picture does not pass.
    const QRect frame(10, 10, 50, 30);
    int drawn = 0;
    for (int y = 0; y < 61; ++y)
        for (int x = 0; x < 97; ++x)
            if (qAlpha(r.loaded.image.pixel(x, y)) != 0) {
                ++drawn;
                ASSERT_TRUE(frame.contains(x, y)) << x << "," << y;
            }
    EXPECT_GT(drawn, 0);
}

// A few bytes declaring a huge screen get it only within the limits.
TEST(ReadableExtensions, GifScreenOverTheLimitsIsRefused)
{
    // Shows that the file really is tiny: under 40 bytes for a screen of 14000 x 14000.
    EXPECT_LT(zt::GifScreenBombBytes(14000).size(), 40);
    const QByteArray overPixels =
        zt::GifBytes(QSize(65535, 65535), QRect(0, 0, 1, 1), {{255, 0, 0}, {0, 0, 255}}, [](int, int) { return 1; });
    // This file is refused under the normal limits, before the budget is lowered: 65535 * 65535 is
    // more than four thousand million pixels.
    EXPECT_EQ(LoadImageFile(WriteBytes("pixels.gif", overPixels)).error, LoadError::TooLarge);
    const qint64 budget = MaxDecodedBytes();
    // Exactly enough for 1000 x 1000 pixels of four bytes. A 14000 x 14000 screen would need
    // 784,000,000 bytes.
    SetMaxDecodedBytes(1000 * 1000 * 4);
    EXPECT_EQ(LoadImageFile(WriteBytes("bomb.gif", zt::GifScreenBombBytes(14000))).error, LoadError::TooLarge);
    const LoadResult fits = LoadImageFile(WriteBytes("fits.gif", zt::GifScreenBombBytes(1000)));
    // Restored before ASSERT_TRUE, because a failed ASSERT leaves the test at once and would keep
    // the low budget for the tests after it.
    SetMaxDecodedBytes(budget);
    ASSERT_TRUE(fits.ok());
    EXPECT_EQ(fits.loaded.image.size(), QSize(1000, 1000));
    EXPECT_EQ(fits.loaded.image.pixel(0, 0), qRgb(0, 0, 255));
    EXPECT_EQ(qAlpha(fits.loaded.image.pixel(999, 999)), 0);
}

// A decoded picture over the budget taken from the machine's memory fails like one over
// the pixel limit, whatever its file's size.
TEST(ReadableExtensions, PicturesOverTheDecodedBytesBudgetAreRefused)
{
    const qint64 budget = MaxDecodedBytes();
    EXPECT_GE(budget, qint64(kMaxPixels) * 4 / 16); // every machine has some
    // Sets the budget to 40,000 bytes, so a 100 x 100 picture meets it exactly and must load. One
    // column more needs 40,400 and must be refused.
    SetMaxDecodedBytes(100 * 100 * 4);
    QImage im(100, 100, QImage::Format_RGB32);
    im.fill(Qt::gray);
    const QString fits = PathFor("fits.png"), over = PathFor("over.png");
    ASSERT_TRUE(im.save(fits, "PNG"));
    ASSERT_TRUE(im.copy(0, 0, 100, 100).scaled(101, 100).save(over, "PNG"));
    EXPECT_TRUE(LoadImageFile(fits).ok());
    EXPECT_EQ(LoadImageFile(over).error, LoadError::TooLarge);
    const QString rle = WriteBytes("bomb.rle", zt::RleBombBytes(14000, 14000));
    // The file stays below 1100 bytes for 14000 x 14000 pixels, so the refusal cannot rest on the
    // size of the file.
    EXPECT_LT(QFileInfo(rle).size(), 1100);
    EXPECT_EQ(LoadImageFile(rle).error, LoadError::TooLarge);
    SetMaxDecodedBytes(budget);
    // The same builder at a modest size must decode to its last pixel. This shows that the large
    // file was refused for its dimensions and not for being malformed.
    const LoadResult small = LoadImageFile(WriteBytes("small.rle", zt::RleBombBytes(300, 200)));
    ASSERT_TRUE(small.ok());
    EXPECT_EQ(small.loaded.image.pixel(299, 199), qRgb(255, 0, 0));
}

TEST(ReadableExtensions, PortableAnymapAllSixKinds)
{
    // All cases are 2 x 1. In the bitmap kinds a 1 is black and a 0 white, the reverse of the grey
    // kinds. The three P1 texts differ only in spacing and comments and must give the same two
    // pixels.
    const struct { const char* name; QByteArray bytes; QRgb first; QRgb second; } cases[] = {
        {"p1.pbm", "P1\n2 1\n1 0\n", qRgb(0, 0, 0), qRgb(255, 255, 255)},
        {"p1tight.pbm", "P1\n# netpbm packs the digits\n2 1\n10", qRgb(0, 0, 0), qRgb(255, 255, 255)},
        {"p1rows.pbm", "P1 2 1 1\n\n 0", qRgb(0, 0, 0), qRgb(255, 255, 255)},
        {"p2.pgm", "P2\n2 1\n255\n10 200\n", qRgb(10, 10, 10), qRgb(200, 200, 200)},
        {"p3.ppm", "P3\n2 1\n255\n1 2 3 4 5 6\n", qRgb(1, 2, 3), qRgb(4, 5, 6)},
        {"p4.pbm", QByteArray("P4\n2 1\n\x80", 8), qRgb(0, 0, 0), qRgb(255, 255, 255)},
        {"p5.pgm", QByteArray("P5\n2 1\n255\n\x0a\xc8", 13), qRgb(10, 10, 10), qRgb(200, 200, 200)},
        {"p6.ppm", QByteArray("P6\n2 1\n255\n\x01\x02\x03\x04\x05\x06", 17), qRgb(1, 2, 3), qRgb(4, 5, 6)},
    };
    for (const auto& c : cases) {
        const QImage im = ExpectLoads(WriteBytes(c.name, c.bytes), QSize(2, 1));
        EXPECT_EQ(im.pixel(0, 0), c.first) << c.name;
        EXPECT_EQ(im.pixel(1, 0), c.second) << c.name;
    }
}

TEST(ReadableExtensions, PlainBitmapShortOrBadDataFails)
{
    // In turn: fewer digits than pixels, a digit other than 0 or 1, a missing height, a width of
    // zero, and a width too large for a 32-bit integer.
    for (const char* bytes : {"P1\n3 1\n10", "P1\n2 1\n12", "P1\n2\n", "P1\n0 1\n", "P1\n99999999999 1\n1"}) {
        const LoadResult r = LoadImageFile(WriteBytes("bad.pbm", QByteArray(bytes)));
        EXPECT_FALSE(r.ok()) << bytes;
    }
}

// Covers plain, run-length and colour-mapped files with rows stored from the bottom or from the
// top.
TEST(ReadableExtensions, TargaKindsAndOrigins)
{
    // 2 x 2, bottom-left origin: the first pixels in the file are the bottom row.
    QByteArray t24 = TgaHeader(2, 0, 0, 2, 2, 24, 0) + QByteArray("\x00\x00\xff" "\x00\xff\x00" "\xff\x00\x00" "\xff\xff\xff", 12);
    QImage im = ExpectLoads(WriteBytes("u24.tga", t24), QSize(2, 2));
    EXPECT_EQ(im.pixel(0, 1), qRgb(255, 0, 0));
    EXPECT_EQ(im.pixel(1, 1), qRgb(0, 255, 0));
    EXPECT_EQ(im.pixel(0, 0), qRgb(0, 0, 255));
    // Grey, top-left origin, run-length: one repeat packet of 4.
    QByteArray g8 = TgaHeader(11, 0, 0, 2, 2, 8, 0x20) + QByteArray("\x83\x40", 2);
    im = ExpectLoads(WriteBytes("g8.tga", g8), QSize(2, 2));
    // The single packet of 4 runs across the end of the first row, so checking the last pixel
    // shows that the run continues in the second.
    EXPECT_EQ(im.pixel(1, 1), qRgb(0x40, 0x40, 0x40));
    // Colour-mapped with a 24-bit map, top origin.
    QByteArray cm = TgaHeader(1, 2, 24, 2, 1, 8, 0x20) + QByteArray("\x00\x00\xff" "\xff\x00\x00" "\x01\x00", 8);
    im = ExpectLoads(WriteBytes("cm.tga", cm), QSize(2, 1));
    // The indices are stored as 1, 0, so the second map entry appears first. Reading the map in
    // file order would swap the two colours.
    EXPECT_EQ(im.pixel(0, 0), qRgb(0, 0, 255));
    EXPECT_EQ(im.pixel(1, 0), qRgb(255, 0, 0));
    // 16 bits, 5-5-5, top origin: pure red and pure blue.
    QByteArray t16 = TgaHeader(2, 0, 0, 2, 1, 16, 0x20) + QByteArray("\x00\x7c\x1f\x00", 4);
    im = ExpectLoads(WriteBytes("t16.tga", t16), QSize(2, 1));
    EXPECT_EQ(im.pixel(0, 0), qRgb(255, 0, 0));
    EXPECT_EQ(im.pixel(1, 0), qRgb(0, 0, 255));
    // 32 bits, run-length with a raw packet, alpha bits announced.
    QByteArray t32 = TgaHeader(10, 0, 0, 2, 1, 32, 0x28) + QByteArray("\x01" "\x00\x00\xff\x80" "\x00\xff\x00\xff", 9);
    const LoadResult r = LoadImageFile(WriteBytes("t32.tga", t32));
    ASSERT_TRUE(r.ok());
    EXPECT_TRUE(r.loaded.hasAlpha);
    // The descriptor 0x28 announces eight alpha bits besides the top origin, so the 0x80 in the
    // first pixel must come back as alpha.
    EXPECT_EQ(r.loaded.image.pixel(0, 0), qRgba(255, 0, 0, 0x80));
}

TEST(ReadableExtensions, PaintbrushSixteenColourPlanes)
{
    // 8 x 1, four planes of one bit, stored without run-length coding: pixel x has colour index x.
    QByteArray pcx("\x0A\x05\x00\x01", 4);
    pcx += QByteArray("\x00\x00\x00\x00\x07\x00\x00\x00\x48\x00\x48\x00", 12);
    // Entry i is (16 * i, 0, 255 - 16 * i), so each index gives a colour of its own and the loop
    // at the end can recompute it.
    for (int i = 0; i < 16; ++i)
        pcx.append(char(i * 16)).append(char(0)).append(char(255 - i * 16));
    pcx += QByteArray("\x00\x04\x02\x00\x01\x00", 6);
    // The palette and the fields around it take 70 bytes. Zeros extend this to the fixed 128-byte
    // header, after which the pixel data must begin.
    pcx += QByteArray(128 - pcx.size(), '\0');
    // Each plane row is two bytes and gives one bit of the index, lowest plane first. At x = 5 the
    // planes 0x55, 0x33, 0x0F and 0x00 have the bits 1, 0, 1 and 0, which make 1 + 4 = 5.
    pcx += QByteArray("\x55\x00\x33\x00\x0F\x00\x00\x00", 8);
    const LoadResult r = LoadImageFile(WriteBytes("ega.pcx", pcx));
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r.loaded.bitsPerPixel, 4);
    for (int x = 0; x < 8; ++x)
        EXPECT_EQ(r.loaded.image.pixel(x, 0), qRgb(x * 16, 0, 255 - x * 16)) << x;
}

TEST(ReadableExtensions, TiffCompressions)
{
    const QImage rgb = Pattern(37, 21);
    const QImage bw = BlackWhite(37, 21, 7);
    // The two fax schemes code only black and white, hence the mono flag. JPEG is the lossy case
    // and the only one with a tolerance.
    const struct { uint16_t compression; bool mono; int maxDiff; } cases[] = {
        {COMPRESSION_NONE, false, 0}, {COMPRESSION_LZW, false, 0}, {COMPRESSION_PACKBITS, false, 0},
        {COMPRESSION_ADOBE_DEFLATE, false, 0}, {COMPRESSION_JPEG, false, 40},
        {COMPRESSION_CCITTFAX3, true, 0}, {COMPRESSION_CCITTFAX4, true, 0},
    };
    for (const auto& c : cases) {
        const QString path = PathFor(QStringLiteral("c%1.tif").arg(c.compression));
        TIFF* t = TIFFOpen(path.toLocal8Bit().constData(), "w");
        ASSERT_TRUE(t);
        const QImage& src = c.mono ? bw : rgb;
        TIFFSetField(t, TIFFTAG_IMAGEWIDTH, uint32_t(src.width()));
        TIFFSetField(t, TIFFTAG_IMAGELENGTH, uint32_t(src.height()));
        TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, uint16_t(c.mono ? 1 : 8));
        TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, uint16_t(c.mono ? 1 : 3));
        TIFFSetField(t, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
        TIFFSetField(t, TIFFTAG_PHOTOMETRIC, c.mono ? PHOTOMETRIC_MINISWHITE : PHOTOMETRIC_RGB);
        TIFFSetField(t, TIFFTAG_COMPRESSION, c.compression);
        // JPEG strips need a multiple of 8 rows, so they get 16. Elsewhere, 5 rows a strip divide
        // the 21 rows into four full strips and one of a single row, which tests a short last
        // strip.
        TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, uint32_t(c.compression == COMPRESSION_JPEG ? 16 : 5));
        std::vector<uint8_t> row(size_t(src.width()) * 3);
        for (int y = 0; y < src.height(); ++y) {
            // The mono branch only sets bits, so the row has to be cleared or black pixels of the
            // row before would remain.
            std::fill(row.begin(), row.end(), 0);
            for (int x = 0; x < src.width(); ++x) {
                const QRgb p = src.pixel(x, y);
                if (c.mono) {
                    // With min-is-white photometry a set bit is black, so only black pixels set
                    // one, starting at the high bit of each byte.
                    if (qRed(p) == 0)
                        row[size_t(x / 8)] |= uint8_t(0x80 >> (x % 8));
                } else {
                    row[size_t(3 * x)] = uint8_t(qRed(p)); row[size_t(3 * x + 1)] = uint8_t(qGreen(p)); row[size_t(3 * x + 2)] = uint8_t(qBlue(p));
                }
            }
            ASSERT_EQ(TIFFWriteScanline(t, row.data(), uint32_t(y), 0), 1);
        }
        TIFFClose(t);
        const QImage im = ExpectLoads(path, src.size());
        EXPECT_LE(MaxChannelDiff(src, im), c.maxDiff) << "compression " << c.compression;
    }
}

// A TIFF as other programs write it. samples(x, y, c) gives sample c of a pixel as the raw value
// to store at bps bits (packed big-endian below 8 bits and for 12, native above).
struct TiffParts {
    uint32_t w = 4, h = 2;
    uint16_t bps = 8, spp = 3, photometric = PHOTOMETRIC_RGB, format = SAMPLEFORMAT_UINT;
    // A nonzero extra declares one extra sample of extraType. The caller must count it in spp as
    // well.
    uint16_t planar = PLANARCONFIG_CONTIG, orientation = 1, extra = 0, extraType = EXTRASAMPLE_UNASSALPHA;
    // The side of a square tile in pixels.
    uint32_t tile = 0;                                   // 0: strips of one row
    // Must be set before WriteTiff is called. It is asked only for coordinates inside the picture,
    // even when a tile reaches past the edge.
    std::function<double(uint32_t, uint32_t, int)> samples;
};

// Puts one value at sample position index of a row. The row must start out zeroed, because the
// bit-packed branch only sets bits. Integer values go through int64_t, so a negative one keeps its
// two's complement bits. Floating point is written as four bytes, so it goes with a bps of 32.
void PackSample(std::vector<uint8_t>& row, uint64_t index, const TiffParts& t, double v)
{
    if (t.format == SAMPLEFORMAT_IEEEFP) {
        const float f = float(v);
        std::memcpy(row.data() + 4 * index, &f, 4);
    } else if (t.bps == 16) {
        const uint16_t u = uint16_t(int64_t(v));
        std::memcpy(row.data() + 2 * index, &u, 2);
    } else if (t.bps == 32) {
        const uint32_t u = uint32_t(int64_t(v));
        std::memcpy(row.data() + 4 * index, &u, 4);
    } else {
        const uint64_t u = uint64_t(int64_t(v));
        // Copies the bits from the highest down. At 12 bits, sample 1 starts at bit 12, so the
        // value 2048, which has only its top bit set, ends up as 0x08 in byte 1.
        for (int k = 0; k < t.bps; ++k) {
            const uint64_t bit = index * t.bps + uint64_t(k);
            if ((u >> (t.bps - 1 - k)) & 1)
                row[bit >> 3] |= uint8_t(0x80 >> (bit & 7));
        }
    }
}

// Writes the described picture with libtiff, in strips of one row or in square tiles, with samples
// interleaved or in separate planes. The caller gets the path once the file is closed.
QString WriteTiff(const char* name, const TiffParts& p)
{
    const QString path = PathFor(name);
    TIFF* t = TIFFOpen(path.toLocal8Bit().constData(), "w");
    EXPECT_TRUE(t);
    TIFFSetField(t, TIFFTAG_IMAGEWIDTH, p.w);
    TIFFSetField(t, TIFFTAG_IMAGELENGTH, p.h);
    TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, p.bps);
    TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, p.spp);
    TIFFSetField(t, TIFFTAG_SAMPLEFORMAT, p.format);
    TIFFSetField(t, TIFFTAG_PLANARCONFIG, p.planar);
    TIFFSetField(t, TIFFTAG_PHOTOMETRIC, p.photometric);
    TIFFSetField(t, TIFFTAG_ORIENTATION, p.orientation);
    if (p.photometric == PHOTOMETRIC_SEPARATED)
        TIFFSetField(t, TIFFTAG_INKSET, INKSET_CMYK);
    if (p.extra)
        TIFFSetField(t, TIFFTAG_EXTRASAMPLES, uint16_t(1), &p.extraType);
    const bool separate = p.planar == PLANARCONFIG_SEPARATE;
    // Treats a strip as a block of full width and one row, so one set of loops serves both
    // layouts.
    const uint32_t bw = p.tile ? p.tile : p.w, bh = p.tile ? p.tile : 1;
    if (p.tile) {
        TIFFSetField(t, TIFFTAG_TILEWIDTH, p.tile);
        TIFFSetField(t, TIFFTAG_TILELENGTH, p.tile);
    } else {
        TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, uint32_t(1));
    }
    // Separate planes hold one sample a pixel and are written one after the other by the outer
    // loop. Otherwise one pass writes all the samples of each pixel together.
    const int perPixel = separate ? 1 : p.spp;
    // Rounded up to whole bytes: four grey pixels of 12 bits are 48 bits, or 6 bytes.
    const uint64_t rowBytes = (uint64_t(bw) * perPixel * p.bps + 7) / 8;
    for (int plane = 0; plane < (separate ? p.spp : 1); ++plane)
        for (uint32_t by = 0; by < p.h; by += bh)
            for (uint32_t bx = 0; bx < p.w; bx += bw) {
                std::vector<uint8_t> block(size_t(rowBytes * bh + 8), 0);
                for (uint32_t y = 0; y < bh; ++y) {
                    std::vector<uint8_t> row(size_t(rowBytes + 8), 0);
                    for (uint32_t x = 0; x < bw; ++x)
                        for (int c = 0; c < perPixel; ++c) {
                            // Tiles on the right and bottom edges are stored at full size, so
                            // positions past the picture repeat its last column or row. In a 20 x
                            // 10 picture with tiles of 16, the second tile reaches x = 31, read as
                            // 19.
                            const uint32_t ix = std::min(bx + x, p.w - 1), iy = std::min(by + y, p.h - 1);
                            PackSample(row, uint64_t(x) * perPixel + c, p, p.samples(ix, iy, separate ? plane : c));
                        }
                    // Each row is packed in a buffer of its own and then copied, so that it starts
                    // on a byte boundary even at 12 bits.
                    std::memcpy(block.data() + y * rowBytes, row.data(), size_t(rowBytes));
                }
                // A tile is addressed by a pixel position, a strip by its row. Here by can serve
                // as the row number because strip blocks are one row high.
                if (p.tile)
                    EXPECT_GT(TIFFWriteTile(t, block.data(), bx, by, 0, uint16_t(plane)), 0);
                else
                    EXPECT_EQ(TIFFWriteScanline(t, block.data(), by, uint16_t(plane)), 1);
            }
    TIFFClose(t);
    return path;
}

TEST(ReadableExtensions, TiffFromOtherWriters)
{
    // Column 0 is (200, 100, 50) with alpha 128, and every other column is an opaque (0, 10, 20).
    // The cases built on this share the same expected pixels.
    auto rgba = [](uint32_t x, uint32_t, int c) { const int v[4] = {200, 100, 50, 128}; return x == 0 ? double(v[c]) : c == 3 ? 255.0 : 10.0 * c; };
    TiffParts tiled16;                                  // 16-bit, unassociated alpha, planes apart, tiles
    tiled16.w = 20; tiled16.h = 10; tiled16.bps = 16; tiled16.spp = 4; tiled16.extra = 1;
    tiled16.planar = PLANARCONFIG_SEPARATE; tiled16.tile = 16;
    // Multiplying by 257 spreads 8 bits evenly over 16: 255 becomes 65535 and 200 becomes 51400.
    tiled16.samples = [&](uint32_t x, uint32_t y, int c) { return rgba(x, y, c) * 257; };
    TiffParts small8 = tiled16;                          // small uncompressed tiles, 8 bits, together
    small8.bps = 8; small8.planar = PLANARCONFIG_CONTIG;
    small8.samples = rgba;
    TiffParts assoc = small8;                            // associated alpha: stored premultiplied
    assoc.extraType = EXTRASAMPLE_ASSOCALPHA; assoc.tile = 0;
    // Colours are stored multiplied by alpha and rounded: 200 * 128 / 255 gives 100. Dividing back
    // gives about 199, so this case is allowed a tolerance of 2.
    assoc.samples = [&](uint32_t x, uint32_t y, int c) { return c == 3 ? rgba(x, y, c) : std::round(rgba(x, y, c) * rgba(x, y, 3) / 255); };
    TiffParts cmyk16;                                    // 16-bit CMYK: cyan only
    cmyk16.bps = 16; cmyk16.spp = 4; cmyk16.photometric = PHOTOMETRIC_SEPARATED;
    cmyk16.samples = [](uint32_t x, uint32_t, int c) { return x == 0 ? (c == 0 ? 65535.0 : 0.0) : 0.0; };
    TiffParts lab;                                       // CIELab: red, then white
    lab.photometric = PHOTOMETRIC_CIELAB;
    lab.samples = [](uint32_t x, uint32_t, int c) {
        // Lightness is scaled from 0..100 to 0..255, while the other two channels are signed. The
        // red is rounded to whole steps, which together with the colour conversion explains the
        // wide tolerance of 12.
        const double red[3] = {54.29 * 255 / 100, 80.8, 69.9}, white[3] = {255, 0, 0};
        const double v = x == 0 ? red[c] : white[c];
        // The signed channels go through int8_t to uint8_t, so a negative value would be stored as
        // its two's complement byte.
        return c == 0 ? std::round(v) : double(uint8_t(int8_t(std::lround(v))));
    };
    TiffParts grey12;                                    // 12 bits, packed
    grey12.bps = 12; grey12.spp = 1; grey12.photometric = PHOTOMETRIC_MINISBLACK;
    grey12.samples = [](uint32_t x, uint32_t, int) { return x == 0 ? 4095.0 : 2048.0; };
    TiffParts int16 = grey12;                            // signed 16 bits: the middle of the range is grey
    int16.bps = 16; int16.format = SAMPLEFORMAT_INT;
    // The signed range runs from -32768 to 32767, so 0 lies in the middle and must be shown as
    // grey 128 and not as black.
    int16.samples = [](uint32_t x, uint32_t, int) { return x == 0 ? 32767.0 : 0.0; };
    TiffParts uint32 = grey12;
    uint32.bps = 32;
    uint32.samples = [](uint32_t x, uint32_t, int) { return x == 0 ? 4294967295.0 : 2147483648.0; };
    TiffParts float32 = grey12;
    float32.bps = 32; float32.format = SAMPLEFORMAT_IEEEFP;
    float32.samples = [](uint32_t x, uint32_t, int) { return x == 0 ? 1.0 : 0.5; };

    auto near = [](QRgb a, QRgb b, int tol) {
        return std::abs(qRed(a) - qRed(b)) <= tol && std::abs(qGreen(a) - qGreen(b)) <= tol
            && std::abs(qBlue(a) - qBlue(b)) <= tol && std::abs(qAlpha(a) - qAlpha(b)) <= tol;
    };
    const struct { const char* name; const TiffParts* parts; QRgb first; QRgb second; int tol; } cases[] = {
        {"t16.tif", &tiled16, qRgba(200, 100, 50, 128), qRgb(0, 10, 20), 1},
        {"s8.tif", &small8, qRgba(200, 100, 50, 128), qRgb(0, 10, 20), 0},
        {"assoc.tif", &assoc, qRgba(200, 100, 50, 128), qRgb(0, 10, 20), 2},
        {"cmyk16.tif", &cmyk16, qRgb(0, 255, 255), qRgb(255, 255, 255), 0},
        {"lab.tif", &lab, qRgb(255, 0, 0), qRgb(255, 255, 255), 12},
        {"g12.tif", &grey12, qRgb(255, 255, 255), qRgb(128, 128, 128), 1},
        {"i16.tif", &int16, qRgb(255, 255, 255), qRgb(128, 128, 128), 1},
        {"u32.tif", &uint32, qRgb(255, 255, 255), qRgb(128, 128, 128), 1},
        {"f32.tif", &float32, qRgb(255, 255, 255), qRgb(128, 128, 128), 1},
    };
    for (const auto& c : cases) {
        const LoadResult r = LoadImageFile(WriteTiff(c.name, *c.parts));
        ASSERT_TRUE(r.ok()) << c.name << " error " << int(r.error);
        ASSERT_EQ(r.loaded.image.size(), QSize(int(c.parts->w), int(c.parts->h))) << c.name;
        // Samples are taken from row 1 and not row 0, so a reader that steps wrongly from row to
        // row is noticed.
        const QRgb a = r.loaded.image.pixel(0, 1), b = r.loaded.image.pixel(1, 1);
        EXPECT_TRUE(near(a, c.first, c.tol)) << c.name << std::hex << " got " << a;
        EXPECT_TRUE(near(b, c.second, c.tol)) << c.name << std::hex << " got " << b;
    }
}

// The eight orientations again, now lossless, so the corner pixels are compared exactly.
TEST(ReadableExtensions, TiffOrientationAllEight)
{
    // Stored 4 x 2: red, green / blue, white halves, as in the JPEG case.
    const QRgb R = qRgb(255, 0, 0), G = qRgb(0, 255, 0), B = qRgb(0, 0, 255), W = qRgb(255, 255, 255);
    const QRgb stored[2][2] = {{R, G}, {B, W}};
    const struct { int orientation; QRgb tl, tr, bl, br; } cases[] = {
        {1, R, G, B, W}, {2, G, R, W, B}, {3, W, B, G, R}, {4, B, W, R, G},
        {5, R, B, G, W}, {6, B, R, W, G}, {7, W, G, B, R}, {8, G, W, R, B},
    };
    for (const auto& c : cases) {
        TiffParts p;
        p.orientation = uint16_t(c.orientation);
        // Each stored colour is two pixels wide, so x / 2 picks the column. The callback refers to
        // local variables and is used only while they are alive.
        p.samples = [&](uint32_t x, uint32_t y, int ch) {
            const QRgb v = stored[y][x / 2];
            return double(ch == 0 ? qRed(v) : ch == 1 ? qGreen(v) : qBlue(v));
        };
        const QString path = WriteTiff("orient.tif", p);
        const LoadResult r = LoadImageFile(path);
        ASSERT_TRUE(r.ok());
        const QImage& im = r.loaded.image;
        // No upper bound is needed, as this table stops at 8.
        const bool sideways = c.orientation >= 5;
        ASSERT_EQ(im.size(), sideways ? QSize(2, 4) : QSize(4, 2)) << c.orientation;
        EXPECT_EQ(ReadImageSize(path), im.size()) << c.orientation;
        const int w = im.width(), h = im.height();
        EXPECT_EQ(im.pixel(0, 0), c.tl) << c.orientation;
        EXPECT_EQ(im.pixel(w - 1, 0), c.tr) << c.orientation;
        EXPECT_EQ(im.pixel(0, h - 1), c.bl) << c.orientation;
        EXPECT_EQ(im.pixel(w - 1, h - 1), c.br) << c.orientation;
    }
}

// Decodes a run, a literal stretch and a repeated row, the last of which depends on the row
// decoded before it.
TEST(ReadableExtensions, WordPerfectRunCodes)
{
    // WPG1, 16 x 3 at 1 bit: a row of "repeat 0xFF twice" (white), a literal row, then "repeat the row above once".
    QByteArray wpg("\xFFWPC\x10\x00\x00\x00\x01\x16\x01\x00\x00\x00\x00\x00", 16);
    wpg += QByteArray("\x0F\x06\x01\x00\x10\x00\x03\x00", 8);
    const QByteArray bits("\x80\x02" "\x02\x0F\xF0" "\x00\x01", 7);
    QByteArray rec;
    rec += QByteArray("\x10\x00\x03\x00\x01\x00\x4B\x00\x4B\x00", 10);
    rec += bits;
    wpg += char(0x0B);
    // The record length fits in one byte: a 10-byte bitmap header and 7 bytes of codes make 17.
    wpg += char(rec.size());
    wpg += rec;
    wpg += QByteArray("\x10\x00", 2);
    const QImage im = ExpectLoads(WriteBytes("runs.wpg", wpg), QSize(16, 3));
    EXPECT_EQ(im.pixel(0, 0), qRgb(255, 255, 255));
    // The literal bytes 0x0F and 0xF0 give four black, eight white and four black pixels, a row
    // with edges inside both bytes.
    EXPECT_EQ(im.pixel(0, 1), qRgb(0, 0, 0));
    EXPECT_EQ(im.pixel(4, 1), qRgb(255, 255, 255));
    EXPECT_EQ(im.pixel(8, 1), qRgb(255, 255, 255));
    EXPECT_EQ(im.pixel(12, 1), qRgb(0, 0, 0));
    // The last row must equal the one above it in every pixel, since it is stored only as a
    // repeat.
    for (int x = 0; x < 16; ++x)
        EXPECT_EQ(im.pixel(x, 2), im.pixel(x, 1));
}

TEST(ReadableExtensions, CalsGroupFour)
{
    // The sizes go from a single row of 8 pixels, through a width that is not a multiple of 8, to
    // the usual fax width of 1728 and on to 2900. The last leaves room for a run above 2560, the
    // longest single make-up code, which needs more than one such code.
    for (const QSize size : {QSize(8, 1), QSize(37, 11), QSize(1728, 40), QSize(2900, 12)}) {
        const QImage bw = BlackWhite(size.width(), size.height(), unsigned(size.width()));
        const QByteArray g4 = G4Strip(bw);
        // G4Strip returns nothing when libtiff cannot write or reopen its file. Stopping here
        // keeps that apart from a decoder failure.
        ASSERT_FALSE(g4.isEmpty());
        const QString path = WriteBytes(QStringLiteral("g4_%1.cal").arg(size.width()), CalsFile(size.width(), size.height(), g4));
        const LoadResult r = LoadImageFile(path);
        ASSERT_TRUE(r.ok()) << size.width();
        EXPECT_EQ(r.loaded.bitsPerPixel, 1);
        EXPECT_EQ(MaxChannelDiff(bw, r.loaded.image), 0) << size.width();
        EXPECT_EQ(ReadImageSize(path), size);
    }
}

TEST(ReadableExtensions, CalsTurnedPage)
{
    const QImage bw = BlackWhite(30, 10, 3);
    const QString path = WriteBytes("turned.cal", CalsFile(30, 10, G4Strip(bw), "090,270"));
    const QImage im = ExpectLoads(path, QSize(10, 30));
    // The record "090,270" must turn the 30 x 10 page a quarter clockwise to 10 x 30. Both sides
    // have to be in ARGB32, because comparing QImages also compares their formats.
    EXPECT_EQ(im, bw.transformed(QTransform().rotate(90)).convertToFormat(QImage::Format_ARGB32));
}

// ---------- choosing the codec ----------

TEST(Detection, ContentWinsOverTheName)
{
    // Genuine PNG bytes are stored under names that claim another format, or none. Each must still
    // decode as a PNG.
    ASSERT_TRUE(SaveImageFile(Pattern(9, 9), PathFor("real.png"), SaveFormat::Png, {}));
    const QByteArray png = ReadBytes(PathFor("real.png"));
    for (const char* name : {"named.jpg", "named.bmp", "named.tga", "noext", "named.pcx"})
        ExpectLoads(WriteBytes(name, png), QSize(9, 9));
}

TEST(Detection, TextAndMetafilesAndMissingFilesFail)
{
    // The same text is Corrupt under a picture extension but Unsupported under an unrelated one,
    // so the name still matters when the content is not recognised. Metafile signatures also give
    // Unsupported here.
    const struct { const char* name; QByteArray bytes; LoadError error; } cases[] = {
        {"text.jpg", "this is not a picture", LoadError::Corrupt},
        {"text.txt", "this is not a picture", LoadError::Unsupported},
        {"empty.png", "", LoadError::Corrupt},
        {"a.wmf", QByteArray("\xD7\xCD\xC6\x9A", 4), LoadError::Unsupported},
        {"a.emf", QByteArray("\x01\x00\x00\x00", 4), LoadError::Unsupported},
    };
    for (const auto& c : cases) {
        const LoadResult r = LoadImageFile(WriteBytes(c.name, c.bytes));
        EXPECT_EQ(r.error, c.error) << c.name;
        EXPECT_TRUE(r.loaded.image.isNull()) << c.name;
    }
    EXPECT_EQ(LoadImageFile(PathFor("missing.png")).error, LoadError::NotFound);
    // A folder is reported like a missing file, although the path exists.
    EXPECT_EQ(LoadImageFile(zt::currentSandbox().dir("img")).error, LoadError::NotFound);
}

TEST(Detection, SaveFormatsByExtension)
{
    // Upper case and a leading dot are accepted, and the four JPEG spellings share one format.
    // Formats such as gif, cal and ico can be read here but have no writer, so they give nullopt.
    const struct { const char* ext; std::optional<SaveFormat> f; } cases[] = {
        {"bmp", SaveFormat::Bmp}, {"DCX", SaveFormat::Dcx}, {".dib", SaveFormat::Dib}, {"jpg", SaveFormat::Jpg},
        {"jpeg", SaveFormat::Jpg}, {"jpe", SaveFormat::Jpg}, {"jif", SaveFormat::Jpg}, {"pbm", SaveFormat::Pbm},
        {"pcx", SaveFormat::Pcx}, {"pgm", SaveFormat::Pgm}, {"png", SaveFormat::Png}, {"ppm", SaveFormat::Ppm},
        {"tga", SaveFormat::Tga}, {"tif", SaveFormat::Tif}, {"wpg", SaveFormat::Wpg},
        {"gif", std::nullopt}, {"cal", std::nullopt}, {"ico", std::nullopt}, {"", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SaveFormatForExtension(c.ext), c.f) << c.ext;
}

// ---------- bad input ----------

QByteArray SampleOf(const char* ext)
{
    const QString path = PathFor(QStringLiteral("sample.") + ext);
    SaveOptions o;
    // The name "tif8" is not an extension but stands for a TIFF saved at 8 bits, so it has to be
    // handled before the lookup at the end.
    if (QByteArray(ext) == "tif8") {
        o.bitsPerPixel = 8;
        SaveImageFile(Pattern(40, 30), PathFor("sample.tif"), SaveFormat::Tif, o);
        return ReadBytes(PathFor("sample.tif"));
    }
    // GIF and CALS have no save format, so their samples come from the builders instead.
    if (QByteArray(ext) == "gif")
        return GifWithTransparency();
    if (QByteArray(ext) == "cal") {
        const QImage bw = BlackWhite(64, 40, 5);
        return CalsFile(64, 40, G4Strip(bw));
    }
    EXPECT_TRUE(SaveImageFile(Pattern(40, 30), path, *SaveFormatForExtension(ext), o)) << ext;
    return ReadBytes(path);
}

// Shared by the two tests below, which shorten each name to three letters to get the extension:
// "tif8" becomes "tif". A new kind needs support in SampleOf and must survive that cut.
const char* const kSampleKinds[] = {"bmp", "dcx", "jpg", "pbm", "pcx", "pgm", "png", "ppm", "tga", "tif", "tif8", "wpg", "gif", "cal"};

TEST(BadInput, TruncatedFilesFailCleanly)
{
    for (const char* kind : kSampleKinds) {
        const QByteArray whole = SampleOf(kind);
        // Guarantees that the fixed cut at 40 bytes really removes something.
        ASSERT_GT(whole.size(), 40) << kind;
        const QString ext = QString::fromLatin1(kind).left(3);
        // The whole file must load first; otherwise a failure of the shortened copies would prove
        // nothing.
        ASSERT_TRUE(LoadImageData(whole, ext).ok()) << kind;
        // The cuts at 10 and 40 bytes hit the headers of small formats, the other two fall inside
        // the data. A partly decoded picture must not be returned with the error.
        for (qsizetype keep : {qsizetype(10), qsizetype(40), whole.size() / 2, whole.size() * 4 / 5}) {
            const LoadResult r = LoadImageData(whole.left(keep), ext);
            EXPECT_FALSE(r.ok()) << kind << " cut to " << keep;
            EXPECT_TRUE(r.loaded.image.isNull()) << kind;
        }
    }
}

TEST(BadInput, DamagedBytesNeverCrash)
{
    for (const char* kind : kSampleKinds) {
        const QByteArray whole = SampleOf(kind);
        const QString ext = QString::fromLatin1(kind).left(3);
        // The constant start value repeats the same damage on each run, so a failure can be
        // reproduced.
        unsigned s = 12345;
        for (int round = 0; round < 60; ++round) {
            QByteArray bad = whole;
            // Changes one to eight bytes, depending on the round: 1 + round % 8.
            for (int k = 0; k < 1 + round % 8; ++k) {
                s = s * 1103515245u + 12345u;
                const qsizetype at = qsizetype((s >> 8) % unsigned(bad.size()));
                bad[at] = char((s >> 3) & 0xFF);
            }
            const LoadResult r = LoadImageData(bad, ext);
            // Damaged bytes may still decode, so success is not ruled out. What must hold is that
            // an image is present exactly when no error is reported.
            EXPECT_EQ(r.ok(), !r.loaded.image.isNull()) << kind;
        }
    }
}

QByteArray PngHuge()
{
    QByteArray ihdr("IHDR");
    // PNG numbers are big-endian, so the highest byte goes first.
    auto be = [](QByteArray& a, quint32 v) { for (int i = 3; i >= 0; --i) a.append(char(v >> (8 * i))); };
    be(ihdr, 30000); be(ihdr, 30000);
    ihdr += QByteArray("\x08\x02\x00\x00\x00", 5);
    QByteArray png("\x89PNG\r\n\x1a\n", 8);
    be(png, 13);
    png += ihdr;
    // The checksum covers the chunk type and its 13 data bytes but not the length. It is computed
    // properly so that a reader goes on to judge the dimensions and does not stop at a bad
    // checksum.
    be(png, quint32(crc32(0, reinterpret_cast<const Bytef*>(ihdr.constData()), uInt(ihdr.size()))));
    return png + QByteArray(64, '\0');
}

QByteArray JpegHuge()
{
    SaveImageFile(Smooth(16, 16), PathFor("small.jpg"), SaveFormat::Jpg, {});
    QByteArray j = ReadBytes(PathFor("small.jpg"));
    // Looks for the baseline frame marker. Height lies 5 bytes after its start and width 7, both
    // high byte first: 30000 is 0x75 0x30. The small file must contain this marker, since the
    // writes below use its position.
    const qsizetype sof = j.indexOf(QByteArray("\xFF\xC0", 2));
    for (int i : {5, 7}) {
        j[sof + i] = char(30000 >> 8);
        j[sof + i + 1] = char(30000 & 255);
    }
    return j;
}

QByteArray TiffHuge()
{
    QByteArray t("II\x2A\x00\x08\x00\x00\x00", 8);
    auto p16 = [&](int v) { t.append(char(v & 255)); t.append(char(v >> 8)); };
    auto p32 = [&](quint32 v) { p16(int(v & 0xFFFF)); p16(int(v >> 16)); };
    // The tags are in ascending order, as TIFF demands, and their number must match the 9 written
    // below. The strip length is 30000 * 30000 = 900,000,000, far more than the file contains.
    const struct { int tag, type; quint32 value; } e[] = {
        {256, 4, 30000}, {257, 4, 30000}, {258, 3, 8}, {259, 3, 1}, {262, 3, 1},
        {273, 4, 200}, {277, 3, 1}, {278, 4, 30000}, {279, 4, 900000000},
    };
    p16(9);
    // Sixteen-bit values can be written with p32 here because in little-endian order their two
    // bytes come first and zeros fill the rest.
    for (const auto& x : e) { p16(x.tag); p16(x.type); p32(1); p32(x.value); }
    p32(0);
    // The header and directory take 8 + 2 + 9 * 12 + 4 = 122 bytes, so 100 more bring the strip
    // offset of 200 inside the file.
    return t + QByteArray(100, '\0');
}

// Returns a file of the given kind that declares 30000 x 30000 pixels and holds next to no data. A
// kind that is not listed gives an empty array, so a new name in the test needs a branch here.
QByteArray HugeHeader(const char* kind)
{
    const QByteArray k(kind);
    auto le16 = [](QByteArray& a, int v) { a.append(char(v & 255)); a.append(char((v >> 8) & 255)); };
    auto le32 = [&](QByteArray& a, quint32 v) { le16(a, int(v & 0xFFFF)); le16(a, int(v >> 16)); };
    QByteArray a;
    if (k == "bmp") {
        a = "BM"; le32(a, 54); le32(a, 0); le32(a, 54); le32(a, 40); le32(a, 30000); le32(a, 30000);
        le16(a, 1); le16(a, 24); le32(a, 0); le32(a, 0); le32(a, 0); le32(a, 0); le32(a, 0); le32(a, 0);
    } else if (k == "png") {
        a = PngHuge();
    } else if (k == "jpg") {
        a = JpegHuge();
    } else if (k == "tif") {
        a = TiffHuge();
    } else if (k == "gif") {
        a = "GIF89a"; le16(a, 30000); le16(a, 30000); a += QByteArray("\x00\x00\x00", 3);
        a += ','; le16(a, 0); le16(a, 0); le16(a, 30000); le16(a, 30000); a += QByteArray("\x00\x08\x02\x4c\x01\x00\x3b", 7);
    } else if (k == "pcx" || k == "dcx") {
        QByteArray p;
        // PCX states the last column and row, not the size, so 29999 stands for 30000.
        p += QByteArray("\x0A\x05\x01\x08", 4); le16(p, 0); le16(p, 0); le16(p, 29999); le16(p, 29999);
        p += QByteArray(128 - p.size(), '\0');
        // Three planes of 8 bits, each with 30000 bytes a line, agree with the declared width,
        // which leaves the size itself as the thing to refuse.
        p[65] = 3; p[66] = char(30000 & 255); p[67] = char(30000 >> 8);
        p += QByteArray(100, '\xC1');
        if (k == "pcx") {
            a = p;
        } else {
            // The page table is the signature, one offset and a closing zero. These are three
            // 32-bit numbers, so the PCX page starts at byte 12.
            le32(a, 987654321); le32(a, 12); le32(a, 0);
            a += p;
        }
    } else if (k == "tga") {
        a = TgaHeader(2, 0, 0, 30000, 30000, 24, 0) + QByteArray(100, '\0');
    } else if (k == "ppm") {
        a = "P6\n30000 30000\n255\n" + QByteArray(100, '\0');
    } else if (k == "wpg") {
        a = QByteArray("\xFFWPC\x10\x00\x00\x00\x01\x16\x01\x00\x00\x00\x00\x00", 16);
        // The record length is the 10-byte bitmap header plus the 20 bytes of codes appended
        // below.
        a += char(0x0B); a += char(10 + 20);
        le16(a, 30000); le16(a, 30000); le16(a, 8); le16(a, 75); le16(a, 75);
        a += QByteArray(20, '\x81');
    } else if (k == "cal") {
        a = CalsFile(30000, 30000, QByteArray(100, '\0'));
    }
    return a;
}

TEST(BadInput, PixelLimitRefusesHugeHeaders)
{
    for (const char* kind : {"bmp", "png", "jpg", "tif", "gif", "pcx", "dcx", "tga", "ppm", "wpg", "cal"}) {
        const QString path = WriteBytes(QStringLiteral("huge.") + kind, HugeHeader(kind));
        const LoadResult r = LoadImageFile(path);
        // TooLarge, not Corrupt: the size must be judged from the header before the reader notices
        // that the data is missing.
        EXPECT_EQ(r.error, LoadError::TooLarge) << kind;
        EXPECT_TRUE(r.loaded.image.isNull()) << kind;
        // Reading only the size is not subject to the limit, so a caller can still learn the
        // dimensions of a picture that will not be decoded.
        EXPECT_EQ(ReadImageSize(path), QSize(30000, 30000)) << kind;
    }
}

// Saves, changes owner, group and mode, then saves again over the same path. The new picture must
// be in place with the old ownership and permissions.
TEST(Saving, AReplacedFileKeepsItsOwnerGroupAndMode)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "giving a file to another owner needs root";
    const QString path = PathFor("owned.png");
    ASSERT_TRUE(SaveImageFile(Pattern(4, 4), path, SaveFormat::Png, {}));
    const QByteArray name = QFile::encodeName(path);
    ASSERT_EQ(::chown(name.constData(), 1234, 4321), 0);
    ASSERT_EQ(::chmod(name.constData(), 0640), 0);
    ASSERT_TRUE(SaveImageFile(Pattern(8, 8), path, SaveFormat::Png, {}));
    struct stat st {};
    ASSERT_EQ(::stat(name.constData(), &st), 0);
    EXPECT_EQ(st.st_uid, 1234u);
    EXPECT_EQ(st.st_gid, 4321u);
    // The mask keeps the permission bits and drops the file type that st_mode also contains.
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    // The first picture was 4 x 4, so a size of 8 x 8 proves that the file was really replaced.
    EXPECT_EQ(LoadImageFile(path).loaded.image.size(), QSize(8, 8));
}

// Three saves must fail: a width that Targa cannot state, a null image, and a folder that does not
// exist. The first two aim at an existing file, which must keep its contents.
TEST(Saving, AFailedSaveLeavesTheOldFile)
{
    const QString path = WriteBytes("keep.tga", "old contents");
    // Targa sizes are 16-bit: this width cannot be written.
    QImage wide(70000, 1, QImage::Format_ARGB32);
    wide.fill(Qt::red);
    // A width of 70000 exceeds 65535, the most that 16 bits can hold. Writing it cut down would
    // give a wrong picture, so the save has to report failure.
    EXPECT_FALSE(SaveImageFile(wide, path, SaveFormat::Tga, {}));
    EXPECT_EQ(ReadBytes(path), QByteArray("old contents"));
    EXPECT_FALSE(SaveImageFile(QImage(), path, SaveFormat::Png, {}));
    EXPECT_EQ(ReadBytes(path), QByteArray("old contents"));
    EXPECT_FALSE(SaveImageFile(Pattern(3, 3), PathFor("no/such/folder/x.png"), SaveFormat::Png, {}));
    // The listing must show the original file alone, so a failed save may not leave a partly
    // written file beside it.
    const QStringList left = QDir(zt::currentSandbox().dir("img")).entryList(QDir::Files);
    EXPECT_EQ(left, QStringList{"keep.tga"});
}

TEST(Saving, ReplacesAnExistingFile)
{
    const QString path = WriteBytes("over.png", "old contents");
    ASSERT_TRUE(SaveImageFile(Pattern(5, 4), path, SaveFormat::Png, {}));
    // The old bytes are not a picture, so a successful load shows that the new contents took their
    // place.
    ExpectLoads(path, QSize(5, 4));
}

// Checks that these names are present, not that the list holds no others. Metafile extensions must
// be absent, in line with LoadImageFile answering Unsupported for them.
TEST(ReadableExtensions, ListNamesEveryOpenedExtensionButMetafiles)
{
    const QStringList exts = ReadableExtensions();
    for (const char* e : {"bmp", "cal", "cur", "dcx", "dib", "gif", "ico", "jpe", "jpg", "jpeg", "jif", "pbm",
                          "pcx", "pgm", "png", "ppm", "rle", "tga", "tif", "wpg"})
        EXPECT_TRUE(exts.contains(QString::fromLatin1(e))) << e;
    EXPECT_FALSE(exts.contains("emf"));
    EXPECT_FALSE(exts.contains("wmf"));
}

} // namespace

namespace {

// Every file in tests/imaging/samples, fed to the reader its extension names (and drawn by the
// metafile player): a clean failure or a real picture within the limit, never a crash, a hang
// or a leak.
TEST(RegressionSamples, EveryFoundFileLoadsOrFailsCleanly)
{
    const QDir dir(QStringLiteral(ZINDORA_REGRESSION_SAMPLES));
    const QFileInfoList files = dir.entryInfoList(QDir::Files, QDir::Name);
    // An empty or wrong folder would let the loop pass without testing anything.
    ASSERT_FALSE(files.isEmpty());
    for (const QFileInfo& f : files) {
        QFile file(f.filePath());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << f.fileName().toStdString();
        const QByteArray read = file.readAll();
        // The bytes in a block of exactly their size, so that AddressSanitizer sees a read past the end.
        const auto exact = std::make_unique<char[]>(size_t(read.size()));
        std::memcpy(exact.get(), read.constData(), size_t(read.size()));
        // fromRawData does not copy, so exact must stay alive as long as bytes is used. It is
        // declared first and therefore destroyed last.
        const QByteArray bytes = QByteArray::fromRawData(exact.get(), read.size());
        const LoadResult r = LoadImageData(bytes, f.suffix());
        EXPECT_EQ(r.ok(), !r.loaded.image.isNull()) << f.fileName().toStdString();
        if (r.ok()) {
            // The width is widened to 64 bits before multiplying, so the product cannot overflow
            // an int.
            EXPECT_LE(qint64(r.loaded.image.width()) * r.loaded.image.height(), kMaxPixels);
        }
        // Every sample is offered to the metafile reader, whatever its suffix; those that are not
        // metafiles are skipped. The drawing is capped at 160 x 160 so that a huge natural size
        // does not cost time or memory.
        if (const auto mf = img::Metafile::FromData(bytes)) {
            EXPECT_FALSE(mf->Render(mf->naturalSizePixels().boundedTo(QSize(160, 160))).isNull())
                << f.fileName().toStdString();
        }
    }
}

} // namespace

namespace {

// Another reader of the format (libwpg, as LibreOffice uses it) places what we write at the
// picture's size, 96 dots to the inch, at every depth.
TEST(WpgForOtherPrograms, LibwpgPlacesTheBitmapAtItsSize)
{
    // The check needs an external program and is skipped, not failed, where that is not installed.
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("wpg2svg"));
    if (tool.isEmpty())
        GTEST_SKIP() << "wpg2svg (libwpg-tools) is not installed";
    const QImage src = Pattern(300, 200);
    for (int bits : {1, 4, 8, 24}) {
        SaveOptions o;
        o.bitsPerPixel = bits;
        const QString path = PathFor(QStringLiteral("other%1.wpg").arg(bits));
        ASSERT_TRUE(SaveImageFile(src, path, SaveFormat::Wpg, o));
        QProcess p;
        p.start(tool, {path});
        ASSERT_TRUE(p.waitForFinished(20000));
        const QString svg = QString::fromUtf8(p.readAllStandardOutput());
        // At 96 dots to the inch, 300 pixels are 3.125 inches and 200 are 2.0833.
        EXPECT_TRUE(svg.contains(QStringLiteral("width=\"3.1250in\" height=\"2.0833in\""))) << bits;
        // The same size in points, 72 to the inch: 300 * 72 / 96 = 225 and 200 * 72 / 96 = 150.
        // The zero position shows that the bitmap is not shifted on the page.
        EXPECT_TRUE(svg.contains(QRegularExpression(QStringLiteral(
            "<image x=\"0.0000\" y=\"0.0000\" width=\"225.0000\" height=\"150.0000\" xlink:href=\"data:image/bmp"))))
            << bits << svg.left(400).toStdString();
        // The project's own reader must still see the size in pixels, whatever placement data the
        // file carries.
        EXPECT_EQ(LoadImageFile(path).loaded.image.size(), src.size());
    }
}

} // namespace
