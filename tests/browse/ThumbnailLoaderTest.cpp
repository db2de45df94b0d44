// A page's files decoded on worker threads: the same result as one thread, header sizes for
// the captions, reduced JPEG decodes, and failures for unreadable, hostile and huge files.
#include "browse/ThumbnailLoader.h"
#include "tests/browse/ThumbnailsFixture.h"
#include "tests/support/GifBytes.h"

#include <QFile>
#include <gtest/gtest.h>

namespace zt {
namespace {

ThumbnailRequest RequestOf(const QString &ruta) { return ThumbnailRequest{ruta, 130 * 15, 130 * 15, 15, 15}; }

TEST(ThumbnailLoader, SizesFromTheHeaderAndTheFittedPicture)
{
    const QString d = SandboxFolder("carga");
    const QString jpg = WritePicture(d, "a.jpg", 1600, 1200, "JPG");
    const QString png = WritePicture(d, "b.png", 260, 130, "PNG");
    const QString tira = WritePicture(d, "c.png", 2000, 8, "PNG");

    LoadedThumbnail t = LoadThumbnail(RequestOf(jpg));
    ASSERT_TRUE(t.loaded);
    EXPECT_EQ(t.W0, 1600 * 15);
    EXPECT_EQ(t.H0, 1200 * 15);
    EXPECT_EQ(t.picture.size(), QSize(130, 97));

    t = LoadThumbnail(RequestOf(png));
    ASSERT_TRUE(t.loaded);
    EXPECT_EQ(t.picture.size(), QSize(130, 65));
    EXPECT_EQ(QColor(t.picture.pixel(60, 30)), QColor(200, 60, 50));

    t = LoadThumbnail(RequestOf(tira));
    ASSERT_TRUE(t.loaded);
    EXPECT_EQ(t.W0, 2000 * 15);
    EXPECT_EQ(t.fit.h, 0);
    EXPECT_TRUE(t.picture.isNull()); // nothing shows in the box
}

TEST(ThumbnailLoader, UnreadableHostileAndHugeFilesFailLikeAnyOther)
{
    const QString d = SandboxFolder("malos");
    const QString texto = WriteText(d, "texto.jpg", "not a picture");
    const QString vacio = WriteText(d, "vacio.png", "");
    const QString mentira = WritePngHeader(d, "mentira.png", 400, 300);
    const QString enorme = WritePngHeader(d, "enorme.png", 60000, 60000);
    const QString ancho = WritePngHeader(d, "ancho.png", 0x7FFFFFFF, 1);
    for (const QString &ruta : {texto, vacio, mentira, enorme, ancho, d + QStringLiteral("/falta.png")}) {
        const LoadedThumbnail t = LoadThumbnail(RequestOf(ruta));
        EXPECT_FALSE(t.loaded) << ruta.toStdString();
        EXPECT_TRUE(t.picture.isNull()) << ruta.toStdString();
    }
}

TEST(ThumbnailLoader, WorkersGiveWhatOneThreadGivesInCellOrder)
{
    const QString d = SandboxFolder("pagina");
    std::vector<ThumbnailRequest> pedidos;
    for (int i = 0; i < 12; ++i) {
        const QColor c(20 * i, 255 - 20 * i, 100);
        const QString ruta = i == 5 ? WriteText(d, "roto.jpg", "broken")
                                    : WritePicture(d, QStringLiteral("f%1.%2").arg(i).arg(i % 2 ? "png" : "jpg"),
                                                   50 + 37 * i, 300 - 20 * i, i % 2 ? "PNG" : "JPG", c);
        pedidos.push_back(RequestOf(ruta));
    }
    pedidos[11].path.clear(); // an empty cell of the last page
    ThumbnailPageLoader varios(pedidos, 0);
    ThumbnailPageLoader uno(pedidos, 1);
    for (size_t k = 0; k < pedidos.size(); ++k) {
        // A wait with a time limit ends when the file is done, broken or empty alike.
        EXPECT_TRUE(uno.ReadyWithin(k, 20000)) << k;
        EXPECT_TRUE(uno.Ready(k)) << k;
        const LoadedThumbnail a = varios.Wait(k), b = uno.Wait(k);
        EXPECT_EQ(a.loaded, b.loaded) << k;
        EXPECT_EQ(a.W0, b.W0) << k;
        EXPECT_EQ(a.H0, b.H0) << k;
        EXPECT_EQ(a.picture, b.picture) << k;
        EXPECT_EQ(a.loaded, k != 5 && k != 11) << k;
    }
    EXPECT_FALSE(varios.Wait(99).loaded);
    EXPECT_TRUE(varios.ReadyWithin(99, 0));
}

// Only metafiles, which are drawn, wait for the interface thread; what the picture box
// opens is decoded on the workers and comes out as the box gives it, over white.
TEST(ThumbnailLoader, OnlyMetafilesAreLeftToTheInterfaceThread)
{
    EXPECT_TRUE(LoadsOnInterfaceThread(QStringLiteral("/a/b.wmf")));
    EXPECT_TRUE(LoadsOnInterfaceThread(QStringLiteral("/a/b.EMF")));
    EXPECT_FALSE(LoadsOnInterfaceThread(QStringLiteral("/a/b.GIF")));
    EXPECT_FALSE(LoadsOnInterfaceThread(QStringLiteral("/a/b.jpg")));
    const QString d = SandboxFolder("gif");
    // Its right half is the transparent colour.
    const QString gif = WriteText(d, "a.gif",
                                  GifBytes(QSize(40, 20), QRect(0, 0, 40, 20), {{0, 0, 200}, {9, 9, 9}},
                                           [](int x, int) { return x < 20 ? 0 : 1; }, 1));
    ThumbnailPageLoader carga({RequestOf(gif), RequestOf(WriteText(d, "b.wmf", "not drawn here"))}, 0);
    const LoadedThumbnail t = carga.Wait(0);
    ASSERT_TRUE(t.loaded);
    EXPECT_FALSE(t.onInterfaceThread);
    EXPECT_EQ(t.W0, 40 * 15);
    EXPECT_EQ(t.picture.size(), QSize(130, 65));
    EXPECT_EQ(QColor(t.picture.pixel(20, 30)), QColor(0, 0, 200));
    EXPECT_EQ(QColor(t.picture.pixel(110, 30)), QColor(255, 255, 255));
    const LoadedThumbnail m = carga.Wait(1);
    EXPECT_FALSE(m.loaded);
    EXPECT_TRUE(m.onInterfaceThread);
}

} // namespace
} // namespace zt
