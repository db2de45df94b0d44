// The look-ahead: a slide prepared away from the interface thread is what the display needs.
#include "slideshow/SlideLookAhead.h"

#include "imaging/codecs/Codecs.h"
#include "slideshow/PlayList.h"
#include "tests/support/Sandbox.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QFile>

#include <cstdio>

namespace zt {
namespace {

// Files last changed well before they are read, as the photos of a show are.
void Envejece(const QString &ruta, int segundos)
{
    // setFileTime works only on an open file, hence the opening without any reading or writing.
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTime().addSecs(-segundos), QFileDevice::FileModificationTime));
}

// Writes a 40 x 30 picture of one colour, so that a single pixel tells which version of the file
// was read. The path is the same for the same name, which lets a test replace a file it has
// already prepared.
QString EscribeLiso(const QString &nombre, QRgb color, int segundos = 3600)
{
    QImage im(40, 30, QImage::Format_ARGB32);
    im.fill(color);
    const QString ruta = currentSandbox().dir(QStringLiteral("fotos")) + QLatin1Char('/') + nombre;
    const QString nuevo = ruta + QStringLiteral(".tmp.png");
    EXPECT_TRUE(img::SaveImageFile(im, nuevo, img::SaveFormat::Png, img::SaveOptions()));
    // Aged before the rename, which keeps the modification time: under its final name the file
    // never looks freshly written.
    Envejece(nuevo, segundos);
    // Replaced the way editors and copy tools replace a file: a new one renamed over it.
    EXPECT_EQ(::rename(QFile::encodeName(nuevo).constData(), QFile::encodeName(ruta).constData()), 0);
    return ruta;
}

QString WriteSample(const QString &nombre, int w, int h, img::SaveFormat formato = img::SaveFormat::Png)
{
    QImage im(w, h, QImage::Format_ARGB32);
    // The colour changes from pixel to pixel, and the mask wraps it round: x = 37 gives 259,
    // stored as 3. A picture shifted or scaled differently would not compare equal.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            im.setPixel(x, y, qRgb((x * 7) & 255, (y * 5) & 255, 90));
    const QString ruta = currentSandbox().dir(QStringLiteral("fotos")) + QLatin1Char('/') + nombre;
    EXPECT_TRUE(img::SaveImageFile(im, ruta, formato, img::SaveOptions()));
    Envejece(ruta, 3600);
    return ruta;
}

SlideRequest RequestOf(const QString &ruta, bool fit = false)
{
    SlideRequest r;
    r.path = ruta;
    r.boxW = 12000; // 800 x 600 pixels
    r.boxH = 9000;
    r.fit = fit;
    return r;
}

TEST(SlideLookAhead, SmallerPicturesKeepTheirPixels)
{
    const PreparedSlide s = PrepareSlide(RequestOf(WriteSample(QStringLiteral("a.png"), 100, 50)));
    ASSERT_TRUE(s.loaded);
    // w0 and h0 are the natural size in twips, 15 to the pixel: 100 x 50 gives 1500 x 750.
    EXPECT_EQ(s.w0, 1500);
    EXPECT_EQ(s.h0, 750);
    EXPECT_EQ(s.picture.size(), QSize(100, 50));
    EXPECT_EQ(s.picture.format(), QImage::Format_ARGB32);
    // False means that the picture still has the file's own pixels and the display does any
    // scaling.
    EXPECT_FALSE(s.atShownSize);
    // Fit on enlarges at display time; the picture stays as read.
    const PreparedSlide f = PrepareSlide(RequestOf(WriteSample(QStringLiteral("b.png"), 100, 50), true));
    EXPECT_EQ(f.picture.size(), QSize(100, 50));
    EXPECT_FALSE(f.atShownSize);
}

TEST(SlideLookAhead, LargerPicturesComeAtTheShownSize)
{
    struct Case {
        const char *name;
        int w, h;
        img::SaveFormat format;
        QSize shown;
    } cases[] = {
        {"wide.png", 1600, 600, img::SaveFormat::Png, QSize(800, 300)},
        {"tall.jpg", 900, 1800, img::SaveFormat::Jpg, QSize(300, 600)},
        {"big.jpg", 3200, 2400, img::SaveFormat::Jpg, QSize(800, 600)}, // decoded at 1/4 already
        {"odd.bmp", 1601, 601, img::SaveFormat::Bmp, QSize(800, 300)},
    };
    // The tighter side decides: 1600 x 600 is halved to 800 x 300, and 900 x 1800 shrinks to a
    // third, 300 x 600. The odd size gives 601 * 800 / 1601 = 300.3, rounded to 300.
    for (const Case &c : cases) {
        const QString ruta = WriteSample(QString::fromLatin1(c.name), c.w, c.h, c.format);
        const PreparedSlide s = PrepareSlide(RequestOf(ruta));
        ASSERT_TRUE(s.loaded) << c.name;
        // The natural size comes from the file's dimensions, not from the reduced picture: 3200
        // pixels stay 48000 twips even when fewer were decoded.
        EXPECT_EQ(s.w0, c.w * 15) << c.name;
        EXPECT_EQ(s.h0, c.h * 15) << c.name;
        EXPECT_EQ(s.picture.size(), c.shown) << c.name;
        EXPECT_TRUE(s.atShownSize) << c.name;
        // The display works out its size with these two functions. If PrepareSlide rounded
        // differently, a slide marked atShownSize would not fit the place kept for it.
        const float z = SlideZoom(float(s.w0), float(s.h0), 12000, 9000, false);
        EXPECT_EQ(ShownPixels(s.w0, s.h0, z, 15, 15), c.shown) << c.name;
    }
}

TEST(SlideLookAhead, FilesThatCannotBeReadComeBackNotLoaded)
{
    const QString dir = currentSandbox().dir(QStringLiteral("fotos"));
    QFile roto(dir + QStringLiteral("/roto.jpg"));
    ASSERT_TRUE(roto.open(QIODevice::WriteOnly));
    roto.write("\xff\xd8\xff\xe0 not a jpeg");
    roto.close();
    // A damaged file, a missing one and an empty path all end the same way: loaded is false and
    // the picture is null.
    for (const QString &ruta : {dir + QStringLiteral("/roto.jpg"), dir + QStringLiteral("/nada.png"), QString()}) {
        const PreparedSlide s = PrepareSlide(RequestOf(ruta));
        EXPECT_FALSE(s.loaded) << ruta.toStdString();
        EXPECT_TRUE(s.picture.isNull()) << ruta.toStdString();
    }
}

TEST(SlideLookAhead, OnlyFilesThePictureBoxDoesNotReadGoAhead)
{
    // The extension is compared without regard to case, and a name that has none may go ahead too.
    for (const char *n : {"a.jpg", "a.PNG", "a.tif", "a.bmp", "a.pcx", "a"})
        EXPECT_TRUE(CanPrepareAhead(QString::fromLatin1(n))) << n;
    for (const char *n : {"a.gif", "a.ico", "a.cur", "a.rle", "a.wmf", "a.EMF"})
        EXPECT_FALSE(CanPrepareAhead(QString::fromLatin1(n))) << n;
}

TEST(SlideLookAhead, RequestedSlidesAreTakenAsPrepared)
{
    const SlideRequest a = RequestOf(WriteSample(QStringLiteral("a.png"), 1600, 600));
    const SlideRequest b = RequestOf(WriteSample(QStringLiteral("b.png"), 100, 50));
    SlideLookAhead anticipo;
    anticipo.Request(a);
    anticipo.Request(a); // asked twice, prepared once
    // Take gives back the finished slide even when it is called straight after Request.
    const PreparedSlide s = anticipo.Take(a);
    // Taking a slide does not remove it; it stays ready for another turn.
    EXPECT_TRUE(anticipo.IsReady(a));
    EXPECT_EQ(s.picture.size(), QSize(800, 300));
    // Compared with a slide prepared directly on this thread: the look-ahead must not change a
    // pixel.
    EXPECT_EQ(s.picture, PrepareSlide(a).picture);
    // Never asked for: prepared when taken, and held from then on.
    EXPECT_FALSE(anticipo.IsReady(b));
    EXPECT_EQ(anticipo.Take(b).picture.size(), QSize(100, 50));
    EXPECT_TRUE(anticipo.IsReady(b));
    // Another box size is another slide.
    SlideRequest otherBox = a;
    // 6000 twips are 400 pixels, so the 1600 x 600 picture comes at a quarter, 400 x 150. The
    // slide held for the wider box must not be handed out here.
    otherBox.boxW = 6000;
    EXPECT_FALSE(anticipo.IsReady(otherBox));
    EXPECT_EQ(anticipo.Take(otherBox).picture.size(), QSize(400, 150));
    anticipo.Clear();
    EXPECT_FALSE(anticipo.IsReady(a));
}

TEST(SlideLookAhead, HoldsOnlyTheLastFewSlides)
{
    SlideLookAhead anticipo;
    std::vector<SlideRequest> pedidos;
    // Take alone is enough to have a slide held, so these seven go in without a Request.
    for (int i = 0; i < 7; ++i) {
        pedidos.push_back(RequestOf(WriteSample(QStringLiteral("f%1.png").arg(i), 20 + i, 20)));
        anticipo.Take(pedidos.back());
    }
    size_t listos = 0;
    for (const SlideRequest &r : pedidos)
        listos += anticipo.IsReady(r) ? 1 : 0;
    // Exactly kKept remain. The newest is among them and the first taken is not.
    EXPECT_EQ(listos, SlideLookAhead::kKept);
    EXPECT_TRUE(anticipo.IsReady(pedidos.back()));
    EXPECT_FALSE(anticipo.IsReady(pedidos.front()));
}

TEST(SlideLookAhead, AFileChangedSinceItWasPreparedIsReadAgain)
{
    const SlideRequest a = RequestOf(EscribeLiso(QStringLiteral("a.png"), qRgb(255, 0, 0)));
    SlideLookAhead anticipo;
    // pixel() includes the alpha, and qRgb sets it to 255, so the picture has to come back opaque
    // as well.
    EXPECT_EQ(anticipo.Take(a).picture.pixel(5, 5), qRgb(255, 0, 0));
    EXPECT_TRUE(anticipo.IsReady(a));

    // Replaced by another file: another inode.
    EscribeLiso(QStringLiteral("a.png"), qRgb(255, 255, 0));
    // Path, dimensions and age in seconds are practically those of the first file, so a check on
    // these alone could miss the exchange.
    EXPECT_FALSE(anticipo.IsReady(a));
    EXPECT_EQ(anticipo.Take(a).picture.pixel(5, 5), qRgb(255, 255, 0));
    EXPECT_TRUE(anticipo.IsReady(a));

    // Rewritten in place with the same size: only the modification time tells.
    {
        QImage im(40, 30, QImage::Format_ARGB32);
        im.fill(qRgb(0, 0, 255));
        ASSERT_TRUE(img::SaveImageFile(im, a.path, img::SaveFormat::Png, img::SaveOptions()));
        // 1800 seconds instead of the 3600 of EscribeLiso, so the time moves by half an hour, well
        // beyond the resolution of any file system clock.
        Envejece(a.path, 1800);
    }
    // Taken without asking IsReady first: Take has to compare the file with the held slide by
    // itself.
    EXPECT_EQ(anticipo.Take(a).picture.pixel(5, 5), qRgb(0, 0, 255));

    // Gone: it takes its turn as a file that cannot be loaded.
    ASSERT_TRUE(QFile::remove(a.path));
    // The held picture does not outlive its file: the slide is no longer ready, and taking it
    // reports a failed load.
    EXPECT_FALSE(anticipo.IsReady(a));
    EXPECT_FALSE(anticipo.Take(a).loaded);
}

TEST(SlideLookAhead, AFileChangedWhileTheWorkerHeldItIsReadAgain)
{
    const SlideRequest a = RequestOf(EscribeLiso(QStringLiteral("b.png"), qRgb(0, 255, 0)));
    SlideLookAhead anticipo;
    anticipo.Request(a);
    EXPECT_EQ(anticipo.Take(a).picture.pixel(1, 1), qRgb(0, 255, 0));
    EscribeLiso(QStringLiteral("b.png"), qRgb(0, 0, 0));
    // A slide for this same request is already held. Request must not count it as done, and Take
    // must not return the green picture.
    anticipo.Request(a);
    EXPECT_EQ(anticipo.Take(a).picture.pixel(1, 1), qRgb(0, 0, 0));
}

} // namespace
} // namespace zt
