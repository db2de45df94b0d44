/*
 * Runs the image engine on computed pictures and compares the size, pixels and settings that come
 * out with expected ones. Several tests loop over a table whose rows hold an input and its
 * expected result, and rows that should be refused also check that the picture is unchanged. The
 * sharing tests rest on QImage's implicit sharing: a picture handed to the engine keeps its pixel
 * address until someone writes, so equal constBits mean shared pixels and different ones mean a
 * copy was made. For edits on shared pictures, a second engine holding a deep copy supplies the
 * expected result.
 */
#include "imaging/Engine.h"
#include "imaging/MirrorRow.h"
#include "tests/imaging/EngineImages.h"
#include "tests/support/FreshProcess.h"

#include <QImage>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <utility>
#include <vector>

#include <sys/mman.h>

namespace {

using test::Differences;
using test::EngineWith;
using test::Pattern;

TEST(Engine, KeepsA32BitWorkingImageAndTheLoadedDepth)
{
    img::Engine e;
    // A one-bit picture is converted on loading, yet the depth passed in is what bitsPerPixel
    // reports, so the two must not be derived from each other.
    QImage mono(9, 5, QImage::Format_Mono);
    mono.fill(1);
    e.setImage(mono, 1, false);
    EXPECT_EQ(e.image().format(), QImage::Format_ARGB32);
    EXPECT_EQ(e.bitsPerPixel(), 1);
    EXPECT_EQ(e.bounds(), QRect(0, 0, 9, 5));
    e.setImage(QImage(), 24, false);
    EXPECT_TRUE(e.isNull());
}

TEST(Engine, ProcessAreaIsClippedToThePicture)
{
    struct Case {
        QRect requested;
        QRect effective;
    };
    // On a 20 x 10 picture, a request at (15, 8) keeps 20 - 15 = 5 columns and 10 - 8 = 2 rows.
    // One wholly outside gives a null rectangle, not the whole picture.
    const Case cases[] = {
        {QRect(2, 3, 4, 5), QRect(2, 3, 4, 5)},
        {QRect(-5, -5, 10, 10), QRect(0, 0, 5, 5)},
        {QRect(15, 8, 100, 100), QRect(15, 8, 5, 2)},
        {QRect(30, 30, 4, 4), QRect()},
    };
    // One engine serves all the rows, so a new area must replace the last one and be clipped to
    // the picture alone. Clipped to the first row's area, the second would give 3 x 2 instead of 5
    // x 5.
    img::Engine e = EngineWith(Pattern(20, 10));
    EXPECT_EQ(e.processArea(), QRect(0, 0, 20, 10));
    for (const Case& c : cases) {
        e.setProcessArea(c.requested);
        EXPECT_EQ(e.processArea(), c.effective) << c.requested.x() << "," << c.requested.y();
    }
    e.clearProcessArea();
    EXPECT_EQ(e.processArea(), QRect(0, 0, 20, 10));
}

TEST(Engine, CropKeepsTheRectangleInsideThePicture)
{
    struct Case {
        QRect rect;
        bool ok;
        QSize size;
        QPoint firstSource;
    };
    // The rectangle at (-4, -4) with side 6 covers -4 to 1 on both axes, so 2 x 2 pixels from (0,
    // 0) remain. The last three rows have nothing to keep: one starts at x = 40, just past the
    // right edge, and two have no positive width.
    const Case cases[] = {
        {QRect(3, 2, 10, 5), true, QSize(10, 5), QPoint(3, 2)},
        {QRect(0, 0, 40, 30), true, QSize(40, 30), QPoint(0, 0)},
        {QRect(35, 25, 100, 100), true, QSize(5, 5), QPoint(35, 25)},
        {QRect(-4, -4, 6, 6), true, QSize(2, 2), QPoint(0, 0)},
        {QRect(40, 0, 5, 5), false, QSize(40, 30), QPoint(0, 0)},
        {QRect(5, 5, 0, 5), false, QSize(40, 30), QPoint(0, 0)},
        {QRect(5, 5, -3, 5), false, QSize(40, 30), QPoint(0, 0)},
    };
    const QImage source = Pattern(40, 30);
    for (const Case& c : cases) {
        img::Engine e = EngineWith(source);
        // Set beforehand so that the reset after a successful crop can be seen; without it the
        // area would equal the bounds anyway.
        e.setProcessArea(QRect(1, 1, 2, 2));
        EXPECT_EQ(e.crop(c.rect), c.ok);
        EXPECT_EQ(e.image().size(), c.size);
        EXPECT_EQ(e.image().pixel(0, 0), source.pixel(c.firstSource));
        if (c.ok) {
            EXPECT_EQ(e.processArea(), e.bounds()) << "a crop resets the processing area";
        }
    }
}

TEST(Engine, ResizeGivesExactlyTheSizeAsked)
{
    struct Case {
        int w, h;
        bool ok;
    };
    // The refused sizes cover a zero side, a negative side, and two positive sides whose product
    // is too much: 32767 x 32767 pixels at four bytes each come to about 4.29 billion bytes.
    const Case cases[] = {{80, 60, true}, {7, 3, true}, {1, 1, true}, {40, 30, true},
                          {0, 10, false}, {10, -1, false}, {32767, 32767, false}};
    for (const Case& c : cases) {
        img::Engine e = EngineWith(Pattern(40, 30));
        EXPECT_EQ(e.resize(c.w, c.h), c.ok) << c.w << "x" << c.h;
        EXPECT_EQ(e.image().size(), c.ok ? QSize(c.w, c.h) : QSize(40, 30));
        EXPECT_EQ(e.image().format(), QImage::Format_ARGB32);
    }
}

TEST(Engine, ResizeOfAFlatColourStaysThatColour)
{
    QImage flat(50, 40, QImage::Format_ARGB32);
    flat.fill(qRgb(200, 100, 50));
    img::Engine e = EngineWith(flat);
    ASSERT_TRUE(e.resize(17, 13));
    // A resampler whose weights do not add up to one would lighten or darken even a flat picture;
    // the pixel read is the middle of 17 x 13.
    EXPECT_EQ(e.image().pixel(8, 6), qRgb(200, 100, 50));
}

TEST(Engine, QuarterTurnsMovePixelsExactly)
{
    // Counter-clockwise on screen: the top right corner comes to the top left.
    const QImage source = Pattern(6, 4);
    struct Case {
        double degrees;
        QSize size;
        QPoint whereTopLeftGoes;
    };
    // Width and height swap for odd multiples of 90. Turning 6 x 4 by 90 sends the top left corner
    // to the bottom left, (0, 5) in a 4 x 6 picture, and -270 must land in the same place. A full
    // turn brings it home.
    const Case cases[] = {
        {90, QSize(4, 6), QPoint(0, 5)},
        {-90, QSize(4, 6), QPoint(3, 0)},
        {180, QSize(6, 4), QPoint(5, 3)},
        {-270, QSize(4, 6), QPoint(0, 5)},
        {360, QSize(6, 4), QPoint(0, 0)},
    };
    for (const Case& c : cases) {
        img::Engine e = EngineWith(source);
        ASSERT_TRUE(e.rotate(c.degrees, qRgb(255, 255, 255)));
        EXPECT_EQ(e.image().size(), c.size) << c.degrees;
        EXPECT_EQ(e.image().pixel(c.whereTopLeftGoes), source.pixel(0, 0)) << c.degrees;
    }
    img::Engine e = EngineWith(source);
    ASSERT_TRUE(e.rotate(90, qRgb(255, 255, 255)));
    // The table follows one corner only; this second corner, (5, 0) coming to (0, 0), tells a turn
    // from a turn combined with a reflection.
    EXPECT_EQ(e.image().pixel(0, 0), source.pixel(5, 0));
}

TEST(Engine, AnOddAngleGrowsThePictureAndFillsTheCorners)
{
    QImage flat(100, 50, QImage::Format_ARGB32);
    flat.fill(qRgb(0, 0, 255));
    img::Engine e = EngineWith(flat);
    ASSERT_TRUE(e.rotate(45, qRgb(255, 255, 255)));
    // The box around a 100 x 50 picture turned by 45 degrees is (100 + 50) x 0.7071, about 106.1,
    // on both sides. The tolerance of 2 leaves room for rounding and an edge pixel.
    EXPECT_NEAR(e.width(), 107, 2);
    EXPECT_NEAR(e.height(), 107, 2);
    EXPECT_EQ(e.image().pixel(0, 0), qRgb(255, 255, 255));
    EXPECT_EQ(e.image().pixel(e.width() / 2, e.height() / 2), qRgb(0, 0, 255));
    // Not a number is refused instead of being turned into some size.
    EXPECT_FALSE(e.rotate(std::nan(""), qRgb(255, 255, 255)));
}

TEST(Engine, CopyImageWritesOverItsOwnPixelsOnlyWhenAlone)
{
    const QImage a = Pattern(700, 500), b = Pattern(700, 500).mirrored(true, false);
    img::Engine e;
    e.setImage(a, 24, false);
    EXPECT_EQ(e.image().constBits(), a.constBits()) << "shared with the source";
    // Shared: the copy shares the new picture in turn, and a is left as it was.
    e.copyImage(b, 24, false);
    EXPECT_EQ(e.image().constBits(), b.constBits());
    EXPECT_EQ(a, Pattern(700, 500));
    // Alone after a change: its own pixels are written over.
    e.setPixel(0, 0, qRgb(1, 2, 3));
    // constBits does not detach, so taking the address does not itself cause the copy being tested
    // for.
    const uchar* own = e.image().constBits();
    e.setProcessArea(QRect(1, 1, 5, 5));
    // Same size and format, and no other holder: the pixels go into the existing buffer. Depth and
    // alpha flag come from the arguments, and the processing area set just before is dropped.
    e.copyImage(a, 32, true);
    EXPECT_EQ(e.image().constBits(), own);
    EXPECT_EQ(e.image(), a);
    EXPECT_EQ(e.bitsPerPixel(), 32);
    EXPECT_TRUE(e.hasAlpha());
    EXPECT_FALSE(e.hasProcessArea());
    // The engine shared b's pixels until setPixel gave it its own, so neither that write nor the
    // copy over it may show in b.
    EXPECT_EQ(b, Pattern(700, 500).mirrored(true, false));
    // Another size or format: a shared copy.
    const QImage small = Pattern(10, 10);
    e.copyImage(small, 24, false);
    EXPECT_EQ(e.image().constBits(), small.constBits());
    const QImage rgb = Pattern(10, 10).convertToFormat(QImage::Format_RGB32);
    // This write leaves the engine alone with a 10 x 10 picture, so only the differing format
    // stands in the way of writing over it. The result must still be in the engine's own format.
    e.setPixel(0, 0, qRgb(1, 2, 3));
    e.copyImage(rgb, 24, false);
    EXPECT_EQ(e.image().format(), img::Engine::kFormat);
    EXPECT_EQ(e.image().pixel(0, 0), rgb.pixel(0, 0));
    e.copyImage(QImage(), 24, false);
    EXPECT_TRUE(e.isNull());
}

TEST(Engine, RotateInsideAnAreaLeavesTheRestAlone)
{
    const QImage source = Pattern(30, 20);
    const QRect area(5, 4, 10, 10);
    // A quarter turn of the square area maps it onto itself, while 30 degrees needs resampling and
    // filled corners. In neither case may the picture grow, as it does when the whole picture is
    // turned.
    for (double degrees : {90.0, 30.0}) {
        img::Engine e = EngineWith(source);
        e.setProcessArea(area);
        ASSERT_TRUE(e.rotate(degrees, qRgb(255, 255, 255)));
        EXPECT_EQ(e.image().size(), source.size());
        EXPECT_EQ(Differences(e.image(), source, area, false), 0) << degrees;
        EXPECT_GT(Differences(e.image(), source, area, true), 0) << degrees;
    }
}

// Pixels shared with a kept copy (the undo store) whose own copy cannot be allocated: every
// writing operation is refused and the picture stays as it was. The allocator is limited in a
// process of its own; the picture lives outside it, in a mapping of its own.
TEST(Engine, WritesAreRefusedWhenSharedPixelsCannotBeCopied)
{
#ifndef __SANITIZE_ADDRESS__
    GTEST_SKIP() << "the allocation limit is AddressSanitizer's";
#else
    const QByteArray options = qgetenv("ASAN_OPTIONS");
    // AddressSanitizer reads its options when a process starts, so they must be in the environment
    // before the child is launched. The parent then puts the old value back and leaves; only the
    // child runs what follows.
    qputenv("ASAN_OPTIONS", options + ":allocator_may_return_null=1:max_allocation_size_mb=8");
    const bool parent = zt::RunInFreshProcess();
    qputenv("ASAN_OPTIONS", options);
    if (parent)
        return;
    // 12 MB: below the size whose copy is mapped on its own, so the copy goes through the
    // allocator whose limit the child sets.
    constexpr int w = 2000, h = 1500;
    constexpr size_t bytes = size_t(w) * h * 4;
    // 2000 x 1500 x 4 is 12,000,000 bytes, over the 8 MB limit. Mapping the memory directly goes
    // past the allocator, so the picture can exist while a copy of it cannot.
    void* const memory = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(memory, MAP_FAILED);
    // A QImage over a caller's buffer does not own it, so the mapping must last until the loop's
    // engines, which share it, are gone.
    QImage kept(static_cast<uchar*>(memory), w, h, w * 4, img::Engine::kFormat);
    kept.fill(qRgb(10, 20, 30));
    kept.setPixel(0, 0, qRgb(1, 2, 3));
    // Confirms the precondition: if an allocation of this size succeeded, the operations below
    // would have no reason to fail.
    ASSERT_TRUE(QImage(w, h, img::Engine::kFormat).isNull()) << "the limit is not in force";
    const struct {
        const char* name;
        std::function<bool(img::Engine&)> run;
    } cases[] = {
        {"flip", [](img::Engine& e) { return e.flip(); }},
        {"mirror", [](img::Engine& e) { return e.mirror(); }},
        {"setPixel", [](img::Engine& e) { return e.setPixel(5, 5, qRgb(255, 0, 0)); }},
        {"negate", [](img::Engine& e) { return e.negate(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        img::Engine e;
        e.setImage(kept, 24, false);
        EXPECT_FALSE(c.run(e));
        ASSERT_FALSE(e.isNull());
        // The unchanged address shows that the engine still holds the shared pixels, not a partial
        // or empty replacement.
        EXPECT_EQ(e.image().constBits(), kept.constBits());
        EXPECT_EQ(e.pixel(0, 0), qRgb(1, 2, 3));
        EXPECT_EQ(e.pixel(5, 5), qRgb(10, 20, 30));
    }
    munmap(memory, bytes);
#endif
}

TEST(Engine, FlipAndMirrorStayInsideTheArea)
{
    const QImage source = Pattern(31, 17);
    // The area covers columns 3 to 11 and rows 2 to 8. Flipping brings (3, 8) to (3, 2); mirroring
    // afterwards brings over what the flip put at (11, 2), which is the source's (11, 8).
    const QRect area(3, 2, 9, 7);
    img::Engine e = EngineWith(source);
    e.setProcessArea(area);
    ASSERT_TRUE(e.flip());
    EXPECT_EQ(Differences(e.image(), source, area, false), 0);
    EXPECT_EQ(e.image().pixel(3, 2), source.pixel(3, 8));
    EXPECT_EQ(e.image().pixel(11, 8), source.pixel(11, 2));
    ASSERT_TRUE(e.mirror());
    EXPECT_EQ(e.image().pixel(3, 2), source.pixel(11, 8));
    EXPECT_EQ(Differences(e.image(), source, area, false), 0);
}

TEST(Engine, AreaRowsOfALargePictureAreEachVisitedOnceAndOnlyInside)
{
    // Large enough to be split across cores.
    QImage big(1200, 900, QImage::Format_ARGB32);
    big.fill(qRgb(0, 0, 0));
    img::Engine e = EngineWith(big);
    const QRect area(100, 50, 1000, 800);
    e.setProcessArea(area);
    // With a single band the test would pass without trying the split at all.
    ASSERT_GT(img::BandCount(area), 1);
    // The row pointer starts at the area's left edge, so x runs from 0 to the area's width. Adding
    // one instead of setting a value counts the visits: a missed row stays 0 and a row handed to
    // two bands reaches 2.
    e.forEachAreaRow([&](QRgb* row, int) {
        for (int x = 0; x < area.width(); ++x)
            row[x] = qRgb(qRed(row[x]) + 1, 0, 0);
    });
    EXPECT_EQ(Differences(e.image(), big, area, false), 0);
    // First, middle and last row and column of the area: 50 + 800 - 1 = 849 and 100 + 1000 - 1 =
    // 1099.
    for (int y : {50, 400, 849})
        for (int x : {100, 600, 1099})
            EXPECT_EQ(e.image().pixel(x, y), qRgb(1, 0, 0)) << x << "," << y;
}

TEST(Engine, PixelsAreReadAndWrittenOnlyInsideThePicture)
{
    img::Engine e = EngineWith(Pattern(4, 3));
    // Pattern's blue is x * 7 + y * 13, here 7 + 26 = 33. Coordinates equal to the width, or below
    // zero, give an empty result.
    EXPECT_EQ(e.pixel(1, 2), qRgb(1, 2, 7 + 26));
    EXPECT_FALSE(e.pixel(4, 0));
    EXPECT_FALSE(e.pixel(0, -1));
    EXPECT_TRUE(e.setPixel(3, 2, qRgb(9, 8, 7)));
    EXPECT_EQ(e.pixel(3, 2), qRgb(9, 8, 7));
    EXPECT_FALSE(e.setPixel(-1, 0, qRgb(0, 0, 0)));
}

TEST(Engine, ColoursCrossAsLongsWithRedInTheLowByte)
{
    EXPECT_EQ(img::RgbToLong(qRgb(0x12, 0x34, 0x56)), 0x563412);
    EXPECT_EQ(img::LongToRgb(0x563412), qRgb(0x12, 0x34, 0x56));
    // The top byte is ignored on the way in, and the colour comes out opaque.
    EXPECT_EQ(img::LongToRgb(static_cast<int32_t>(0xFF563412)), qRgb(0x12, 0x34, 0x56));
}

} // namespace

namespace {

// An edit on a picture shared with another holder (the undo store) gives the engine its own
// copy, made on all cores: the other holder keeps the old pixels, the copy the picture's
// resolution, offset and texts, and the edit is what it is on a picture of its own.
TEST(Engine, AnEditOnASharedPictureLeavesTheSharerAsItWas)
{
    using Op = bool (*)(img::Engine &);
    const std::pair<const char *, Op> ops[] = {
        {"negate", [](img::Engine &e) { return e.negate(); }},
        {"mirror", [](img::Engine &e) { return e.mirror(); }},
        {"flip", [](img::Engine &e) { return e.flip(); }},
        {"blur", [](img::Engine &e) { return e.blur(); }},
    };
    // 2100 x 2100 x 4 is 17,640,000 bytes, just over 16 MB (16,777,216).
    for (const auto &[name, op] : ops) {
        // Large enough (over 16 MB) to take the copy's own mapping and several bands.
        QImage shared = Pattern(2100, 2100);
        shared.setDotsPerMeterX(4000);
        shared.setDotsPerMeterY(5000);
        shared.setOffset(QPoint(3, 4));
        shared.setText(QStringLiteral("Comment"), QStringLiteral("kept"));
        // A deep copy, because a plain assignment would share the pixels and change along with
        // them if an edit wrote through.
        const QImage before = shared.copy();
        img::Engine alone;
        // The temporary copy is gone after this statement, leaving this engine the only holder, so
        // its result comes from editing without a sharer.
        alone.setImage(before.copy(), 24, false);
        ASSERT_TRUE(op(alone)) << name;

        img::Engine e;
        e.setImage(shared, 24, false);
        ASSERT_TRUE(op(e)) << name;
        EXPECT_NE(e.image().constBits(), shared.constBits()) << name;
        EXPECT_EQ(shared, before) << name;
        EXPECT_EQ(e.image(), alone.image()) << name;
        // Comparing two QImages does not look at resolution, offset or texts, so these are checked
        // one by one.
        EXPECT_EQ(e.image().dotsPerMeterX(), 4000) << name;
        EXPECT_EQ(e.image().dotsPerMeterY(), 5000) << name;
        EXPECT_EQ(e.image().offset(), QPoint(3, 4)) << name;
        EXPECT_EQ(e.image().text(QStringLiteral("Comment")), QStringLiteral("kept")) << name;
    }
}

} // namespace

namespace {

// A row reversed in place or into another, at every width around the four-pixel blocks.
TEST(Engine, MirrorRowReversesEveryWidthInPlaceAndCopying)
{
    // Up to 21 gives zero to five whole blocks of four with every remainder from 0 to 3. Width 0
    // must touch nothing.
    for (int w = 0; w <= 21; ++w) {
        std::vector<QRgb> row(static_cast<size_t>(w)), expected(row.size()), copy(row.size(), 0);
        for (int x = 0; x < w; ++x)
            row[static_cast<size_t>(x)] = qRgb(x, 2 * x, 255 - x);
        std::reverse_copy(row.begin(), row.end(), expected.begin());
        img::MirrorRow(row.data(), copy.data(), w);
        EXPECT_EQ(copy, expected) << w;
        // Source and destination are the same here, so a block must be read from both ends before
        // either is written. It runs last because it overwrites the input of the copying call.
        img::MirrorRow(row.data(), row.data(), w);
        EXPECT_EQ(row, expected) << w;
    }
}

// An edit inside an area of a shared picture copies and changes it in one pass: the rows and
// columns outside the area come out as they were, the area as on a picture of its own.
TEST(Engine, AnEditInsideAnAreaOfASharedPictureCopiesTheRestAsItWas)
{
    using Op = bool (*)(img::Engine &);
    const std::pair<const char *, Op> ops[] = {
        {"negate", [](img::Engine &e) { return e.negate(); }},
        {"mirror", [](img::Engine &e) { return e.mirror(); }},
    };
    // The whole picture, an inner area with odd offsets whose width of 1001 is no multiple of
    // four, and a single column at the right edge, where mirroring changes nothing but the copy
    // must still be made.
    const QRect areas[] = {QRect(0, 0, 1300, 900), QRect(7, 11, 1001, 513), QRect(1299, 0, 1, 900)};
    for (const auto &[name, op] : ops)
        for (const QRect &area : areas) {
            const QImage shared = Pattern(1300, 900);
            const QImage before = shared.copy();
            img::Engine alone;
            alone.setImage(before.copy(), 24, false);
            alone.setProcessArea(area);
            ASSERT_TRUE(op(alone)) << name;

            img::Engine e;
            e.setImage(shared, 24, false);
            e.setProcessArea(area);
            ASSERT_TRUE(op(e)) << name;
            EXPECT_NE(e.image().constBits(), shared.constBits()) << name;
            EXPECT_EQ(shared, before) << name;
            EXPECT_EQ(e.image(), alone.image()) << name << " " << area.x();
            EXPECT_EQ(Differences(e.image(), before, area, false), 0) << name << " " << area.x();
        }
}

} // namespace
