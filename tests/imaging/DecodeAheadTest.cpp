// Pictures decoded ahead: a load finds them ready, yet always gives what the file holds now.
#include "imaging/DecodeAhead.h"
#include "imaging/ZoomView.h"

#include "tests/support/Sandbox.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <functional>
#include <vector>

#include <jpeglib.h>

namespace {

// A picture of one colour, written as a bitmap with a modification time well in the past, as
// the files of a folder being browsed are.
QString WriteOld(const QString &name, QColor colour, int w = 64, int h = 48, int secondsAgo = 60)
{
    QImage im(w, h, QImage::Format_RGB32);
    im.fill(colour);
    const QString path = zt::currentSandbox().dir("ahead") + "/" + name;
    EXPECT_TRUE(im.save(path, "BMP"));
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadWrite));
    EXPECT_TRUE(f.setFileTime(QDateTime::currentDateTime().addSecs(-secondsAgo), QFileDevice::FileModificationTime));
    return path;
}

// A photograph-like JPEG: gradients and grain, so that every block of every level differs.
QString WriteJpeg(const QString &name, int w, int h, int bits = 24)
{
    QImage im(w, h, QImage::Format_ARGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            im.setPixel(x, y, bits == 8 ? qRgb((x * 7 + y * 3) % 256, (x * 7 + y * 3) % 256, (x * 7 + y * 3) % 256)
                                        : qRgb((x * 7 + y * 3) % 256, (x * y / 5 + (x ^ y)) % 256, (y * 11 + x * x / 7) % 256));
    const QString path = zt::currentSandbox().dir("ahead") + "/" + name;
    img::SaveOptions o;
    o.bitsPerPixel = bits;
    EXPECT_TRUE(img::SaveImageFile(im, path, img::SaveFormat::Jpg, o));
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadWrite));
    EXPECT_TRUE(f.setFileTime(QDateTime::currentDateTime().addSecs(-60), QFileDevice::FileModificationTime));
    return path;
}

// A CMYK JPEG as Adobe writes them (inverted), through libjpeg itself: our writer makes none.
QString WriteCmykJpeg(const QString &name, int w, int h)
{
    const QString path = zt::currentSandbox().dir("ahead") + "/" + name;
    FILE *out = std::fopen(QFile::encodeName(path).constData(), "wb");
    EXPECT_NE(out, nullptr);
    if (!out)
        return path;
    jpeg_compress_struct c{};
    jpeg_error_mgr err{};
    c.err = jpeg_std_error(&err);
    jpeg_create_compress(&c);
    jpeg_stdio_dest(&c, out);
    c.image_width = JDIMENSION(w);
    c.image_height = JDIMENSION(h);
    c.input_components = 4;
    c.in_color_space = JCS_CMYK;
    jpeg_set_defaults(&c);
    jpeg_set_colorspace(&c, JCS_YCCK);
    c.write_Adobe_marker = TRUE;
    jpeg_start_compress(&c, TRUE);
    std::vector<JSAMPLE> row(size_t(w) * 4);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            row[size_t(x) * 4 + 0] = JSAMPLE((x * 5 + y) % 256);
            row[size_t(x) * 4 + 1] = JSAMPLE((x ^ y) % 256);
            row[size_t(x) * 4 + 2] = JSAMPLE((y * 9) % 256);
            row[size_t(x) * 4 + 3] = JSAMPLE(255 - (x + y) % 128);
        }
        JSAMPROW r = row.data();
        jpeg_write_scanlines(&c, &r, 1);
    }
    jpeg_finish_compress(&c);
    jpeg_destroy_compress(&c);
    std::fclose(out);
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadWrite));
    EXPECT_TRUE(f.setFileTime(QDateTime::currentDateTime().addSecs(-60), QFileDevice::FileModificationTime));
    return path;
}

QRgb Colour(const img::LoadResult &r) { return r.loaded.image.pixel(0, 0) | 0xFF000000u; }

class DecodeAhead : public ::testing::Test {
protected:
    void TearDown() override
    {
        img::DecodeAhead::Clear();
        img::DecodeAhead::SetBudget(budget_);
    }
    qint64 budget_ = img::DecodeAhead::Budget();
};

TEST_F(DecodeAhead, AWantedFileIsDecodedOnceAndEveryLoadGetsThatPicture)
{
    const QString a = WriteOld("a.bmp", Qt::red);
    img::DecodeAhead::Want({a});
    img::DecodeAhead::WaitIdle();
    EXPECT_EQ(img::DecodeAhead::HeldBytes(), 64 * 48 * 4);
    const img::LoadResult first = img::LoadImageFile(a);
    const img::LoadResult second = img::LoadImageFile(a);
    ASSERT_TRUE(first.ok());
    EXPECT_EQ(Colour(first), qRgb(255, 0, 0));
    // The same pixels, not a second decode.
    EXPECT_EQ(first.loaded.image.constBits(), second.loaded.image.constBits());
    // A reduced-scale load (thumbnails) never takes the full picture.
    const img::LoadResult fit = img::LoadImageFile(a, QSize(8, 8));
    EXPECT_NE(fit.loaded.image.constBits(), first.loaded.image.constBits());
}

// What the file holds now is what a load gives, whatever was decoded before.
TEST_F(DecodeAhead, AFileChangedSinceItWasDecodedAheadIsReadAgain)
{
    struct Case {
        const char *name;
        std::function<void(const QString &)> change;
    };
    const Case cases[] = {
        {"rewritten in place, older time",
         [](const QString &p) {
             QImage im(64, 48, QImage::Format_RGB32);
             im.fill(Qt::blue);
             ASSERT_TRUE(im.save(p, "BMP"));
             QFile f(p);
             ASSERT_TRUE(f.open(QIODevice::ReadWrite));
             f.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime);
         }},
        {"replaced by another file of the same size and time",
         [](const QString &p) {
             QFile old(p);
             ASSERT_TRUE(old.open(QIODevice::ReadOnly));
             const QDateTime when = old.fileTime(QFileDevice::FileModificationTime);
             old.close();
             const QString other = WriteOld("other.bmp", Qt::blue);
             ASSERT_EQ(QFileInfo(other).size(), QFileInfo(p).size());
             QFile o(other);
             ASSERT_TRUE(o.open(QIODevice::ReadWrite));
             o.setFileTime(when, QFileDevice::FileModificationTime);
             o.close();
             ASSERT_TRUE(QFile::remove(p));
             ASSERT_TRUE(QFile::rename(other, p));
         }},
        {"deleted",
         [](const QString &p) { ASSERT_TRUE(QFile::remove(p)); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString a = WriteOld("a.bmp", Qt::red);
        img::DecodeAhead::Want({a});
        img::DecodeAhead::WaitIdle();
        ASSERT_GT(img::DecodeAhead::HeldBytes(), 0);
        c.change(a);
        const img::LoadResult r = img::LoadImageFile(a);
        if (QFile::exists(a)) {
            ASSERT_TRUE(r.ok());
            EXPECT_EQ(Colour(r), qRgb(0, 0, 255));
        } else {
            EXPECT_EQ(r.error, img::LoadError::NotFound);
        }
        img::DecodeAhead::Clear();
        QFile::remove(a);
    }
}

// A file changed moments before it was read could change again without its time changing:
// its picture is not kept for a later load.
TEST_F(DecodeAhead, AFileJustWrittenIsNotKept)
{
    const QString a = WriteOld("a.bmp", Qt::red, 64, 48, 0);
    QImage im(64, 48, QImage::Format_RGB32);
    im.fill(Qt::green);
    ASSERT_TRUE(im.save(a, "BMP"));
    img::DecodeAhead::Want({a});
    img::DecodeAhead::WaitIdle();
    const img::LoadResult first = img::LoadImageFile(a);
    const img::LoadResult second = img::LoadImageFile(a);
    EXPECT_EQ(Colour(first), qRgb(0, 255, 0));
    EXPECT_NE(first.loaded.image.constBits(), second.loaded.image.constBits());
}

TEST_F(DecodeAhead, TheBudgetHoldsAndWhatDidNotFitStillLoads)
{
    const qint64 one = 100 * 80 * 4;
    img::DecodeAhead::SetBudget(2 * one + one / 2);
    const QStringList files = {WriteOld("1.bmp", Qt::red, 100, 80), WriteOld("2.bmp", Qt::green, 100, 80),
                               WriteOld("3.bmp", Qt::blue, 100, 80)};
    img::DecodeAhead::Want(files);
    img::DecodeAhead::WaitIdle();
    EXPECT_EQ(img::DecodeAhead::HeldBytes(), 2 * one);
    const img::LoadResult third = img::LoadImageFile(files[2]);
    ASSERT_TRUE(third.ok());
    EXPECT_EQ(Colour(third), qRgb(0, 0, 255));
    // The most wanted come first: a new list keeps what it still wants.
    img::DecodeAhead::Want({files[1]});
    img::DecodeAhead::WaitIdle();
    EXPECT_EQ(img::DecodeAhead::HeldBytes(), one);
    img::DecodeAhead::SetBudget(0);
    img::DecodeAhead::Want({files[0]});
    img::DecodeAhead::WaitIdle();
    EXPECT_EQ(img::DecodeAhead::HeldBytes(), 0);
}

TEST_F(DecodeAhead, ClearingAndFilesNotWantedKeepNothing)
{
    const QString a = WriteOld("a.bmp", Qt::red), b = WriteOld("b.bmp", Qt::green);
    img::DecodeAhead::Want({a});
    img::DecodeAhead::WaitIdle();
    img::DecodeAhead::Clear();
    EXPECT_EQ(img::DecodeAhead::HeldBytes(), 0);
    const img::LoadResult r = img::LoadImageFile(b);
    EXPECT_EQ(Colour(r), qRgb(0, 255, 0));
    EXPECT_EQ(img::DecodeAhead::HeldBytes(), 0);
}

// A picture released by the load that took it is that load's alone (it may change it in
// place); the next load of the file decodes it again.
TEST_F(DecodeAhead, AReleasedPictureBelongsToItsLoadAlone)
{
    const QString a = WriteOld("a.bmp", Qt::red);
    img::DecodeAhead::Want({a});
    img::DecodeAhead::WaitIdle();
    img::LoadResult first = img::LoadImageFile(a);
    ASSERT_TRUE(first.ok());
    EXPECT_FALSE(first.loaded.image.isDetached());
    img::DecodeAhead::Release(a);
    EXPECT_TRUE(first.loaded.image.isDetached());
    EXPECT_EQ(img::DecodeAhead::HeldBytes(), 0);
    img::DecodeAhead::WaitIdle();
    const img::LoadResult second = img::LoadImageFile(a);
    ASSERT_TRUE(second.ok());
    EXPECT_EQ(Colour(second), qRgb(255, 0, 0));
    EXPECT_NE(second.loaded.image.constBits(), first.loaded.image.constBits());
    img::DecodeAhead::Release(QStringLiteral("/not/wanted.bmp"));
}

// A file that does not decode fails the same way with and without the cache.
// A file held as a level holds exactly what the display would build from its decoded picture,
// and the picture decoded afterwards is the one a load gives.
TEST_F(DecodeAhead, AFileHeldAsALevelHoldsTheLevelOfItsPictureBitForBit)
{
    const struct {
        const char *name;
        int w, h, bits, level;
    } cases[] = {
        {"half.jpg", 203, 131, 24, 1},   // odd sides: the last column and row are dropped
        {"quarter.jpg", 160, 96, 24, 2},
        {"eighth.jpg", 257, 70, 24, 3},
        {"grey.jpg", 120, 90, 8, 1},
        {"narrow.jpg", 5, 40, 24, 2},    // a column left over
        {"sixteenth.jpg", 300, 200, 24, 4},
        {"cmyk.jpg", 90, 66, 32, 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString a = c.bits == 32 ? WriteCmykJpeg(c.name, c.w, c.h) : WriteJpeg(c.name, c.w, c.h, c.bits);
        std::optional<img::FileStamp> stamp;
        const img::LoadResult whole = img::ReadImageFile(a, QSize(), stamp);
        ASSERT_TRUE(whole.ok());
        img::DecodeAhead::Want({a}, [&](QSize size) { return size == QSize(c.w, c.h) ? c.level : 0; });
        img::DecodeAhead::WaitIdle();
        const QImage::Format held = whole.loaded.image.format();
        const qint64 levelBytes = qint64(std::max(1, c.w >> c.level)) * std::max(1, c.h >> c.level) * 4;
        EXPECT_EQ(img::DecodeAhead::HeldBytes(), levelBytes + QFileInfo(a).size());
        const std::optional<img::HeldLevel> level = img::DecodeAhead::TakeLevel(a);
        ASSERT_TRUE(level.has_value());
        EXPECT_EQ(level->index, c.level);
        EXPECT_EQ(level->size, QSize(c.w, c.h));
        EXPECT_EQ(level->bitsPerPixel, whole.loaded.bitsPerPixel);
        EXPECT_EQ(level->bitsPerPixel, c.bits);
        img::ReducedLevels built;
        const double zoom = 1.0 / (1 << c.level);
        ASSERT_EQ(img::ReducedLevels::IndexFor(whole.loaded.image.size(), zoom), c.level);
        const QImage &expected = built.levelFor(whole.loaded.image, zoom);
        ASSERT_EQ(level->level.size(), expected.size());
        EXPECT_EQ(level->level.format(), held);
        EXPECT_TRUE(level->level == expected);
        // Taken, it is the shown picture's: no longer held ahead.
        EXPECT_EQ(img::DecodeAhead::HeldBytes(), 0);
        const img::LoadResult full = img::DecodeAhead::TakeFull(a);
        ASSERT_TRUE(full.ok());
        EXPECT_TRUE(full.loaded.image == whole.loaded.image);
        EXPECT_EQ(full.loaded.bitsPerPixel, whole.loaded.bitsPerPixel);
        img::DecodeAhead::Clear();
    }
}

// A decode asked to stop gives up as a failed load, on its own thread only.
TEST_F(DecodeAhead, ADecodeAskedToStopGivesUp)
{
    const QString a = WriteJpeg("stopped.jpg", 64, 48);
    std::atomic<bool> stop{true};
    img::SetDecodeStop(&stop);
    EXPECT_FALSE(img::LoadImageFile(a).ok());
    QByteArray data;
    QSize size;
    std::optional<img::FileStamp> stamp;
    EXPECT_FALSE(img::ReadImageLevel(a, 1, stamp, data, size).ok());
    stop = false;
    EXPECT_TRUE(img::LoadImageFile(a).ok());
    stop = true;
    img::SetDecodeStop(nullptr);
    EXPECT_TRUE(img::LoadImageFile(a).ok());
}

// Held as a level, a file is still read again when it changed, and a full-size load of it
// gets the whole picture.
TEST_F(DecodeAhead, AFileHeldAsALevelIsReadAgainWhenItChanged)
{
    const QString a = WriteJpeg("changed.jpg", 64, 48);
    img::DecodeAhead::Want({a}, [](QSize) { return 1; });
    img::DecodeAhead::WaitIdle();
    ASSERT_GT(img::DecodeAhead::HeldBytes(), 0);
    WriteOld("changed.jpg", Qt::blue, 40, 30, 30);
    EXPECT_FALSE(img::DecodeAhead::TakeLevel(a).has_value());
    const img::LoadResult now = img::LoadImageFile(a);
    ASSERT_TRUE(now.ok());
    EXPECT_EQ(now.loaded.image.size(), QSize(40, 30));
    EXPECT_EQ(Colour(now), qRgb(0, 0, 255));
    // What no codec makes a level of is held whole.
    const QString b = WriteOld("b.bmp", Qt::red);
    img::DecodeAhead::Want({b}, [](QSize) { return 1; });
    img::DecodeAhead::WaitIdle();
    EXPECT_EQ(img::DecodeAhead::HeldBytes(), 64 * 48 * 4);
    EXPECT_FALSE(img::DecodeAhead::TakeLevel(b).has_value());
}

// Decoded ahead whole or as a level, a file that does not decode fails as its load fails.
TEST_F(DecodeAhead, AFileThatDoesNotDecodeFailsAsItWouldAnyway)
{
    QByteArray truncated;
    {
        QFile j(WriteJpeg("whole.jpg", 64, 48));
        ASSERT_TRUE(j.open(QIODevice::ReadOnly));
        truncated = j.readAll().left(400);
    }
    const struct {
        const char *name;
        QByteArray bytes;
    } cases[] = {
        {"bad.bmp", "BM not really a bitmap"},
        {"empty.jpg", ""},
        {"text.jpg", "not a picture at all"},
        {"truncated.jpg", truncated},
    };
    for (const auto &c : cases) {
        for (const bool asLevel : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (asLevel ? " as a level" : " whole"));
            const QString bad = zt::currentSandbox().dir("ahead") + "/" + c.name;
            {
                QFile f(bad);
                ASSERT_TRUE(f.open(QIODevice::WriteOnly));
                f.write(c.bytes);
                f.setFileTime(QDateTime::currentDateTime().addSecs(-60), QFileDevice::FileModificationTime);
            }
            std::optional<img::FileStamp> stamp;
            const img::LoadError alone = img::ReadImageFile(bad, QSize(), stamp).error;
            img::DecodeAhead::LevelChooser chooser;
            if (asLevel)
                chooser = [](QSize) { return 1; };
            img::DecodeAhead::Want({bad}, chooser);
            img::DecodeAhead::WaitIdle();
            EXPECT_FALSE(img::DecodeAhead::TakeLevel(bad).has_value());
            EXPECT_EQ(img::LoadImageFile(bad).error, alone);
            EXPECT_NE(alone, img::LoadError::None);
            img::DecodeAhead::Clear();
        }
    }
}

} // namespace
