// A page's files decoded on worker threads: the same result as one thread, header sizes for
// the captions, reduced JPEG decodes, and failures for unreadable, hostile and huge files.
#include "browse/ThumbnailLoader.h"
#include "tests/browse/ThumbnailsFixture.h"

#include <QFile>
#include <gtest/gtest.h>

namespace zt {
namespace {

PedidoThumb Pedido(const QString &ruta) { return PedidoThumb{ruta, 130 * 15, 130 * 15, 15, 15}; }

TEST(ThumbnailLoader, SizesFromTheHeaderAndTheFittedPicture)
{
    const QString d = SandboxFolder("carga");
    const QString jpg = WritePicture(d, "a.jpg", 1600, 1200, "JPG");
    const QString png = WritePicture(d, "b.png", 260, 130, "PNG");
    const QString tira = WritePicture(d, "c.png", 2000, 8, "PNG");

    ThumbCargado t = CargaThumb(Pedido(jpg));
    ASSERT_TRUE(t.cargado);
    EXPECT_EQ(t.W0, 1600 * 15);
    EXPECT_EQ(t.H0, 1200 * 15);
    EXPECT_EQ(t.imagen.size(), QSize(130, 97));

    t = CargaThumb(Pedido(png));
    ASSERT_TRUE(t.cargado);
    EXPECT_EQ(t.imagen.size(), QSize(130, 65));
    EXPECT_EQ(QColor(t.imagen.pixel(60, 30)), QColor(200, 60, 50));

    t = CargaThumb(Pedido(tira));
    ASSERT_TRUE(t.cargado);
    EXPECT_EQ(t.W0, 2000 * 15);
    EXPECT_EQ(t.ajuste.h, 0);
    EXPECT_TRUE(t.imagen.isNull()); // nothing shows in the box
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
        const ThumbCargado t = CargaThumb(Pedido(ruta));
        EXPECT_FALSE(t.cargado) << ruta.toStdString();
        EXPECT_TRUE(t.imagen.isNull()) << ruta.toStdString();
    }
}

TEST(ThumbnailLoader, WorkersGiveWhatOneThreadGivesInCellOrder)
{
    const QString d = SandboxFolder("pagina");
    std::vector<PedidoThumb> pedidos;
    for (int i = 0; i < 12; ++i) {
        const QColor c(20 * i, 255 - 20 * i, 100);
        const QString ruta = i == 5 ? WriteText(d, "roto.jpg", "broken")
                                    : WritePicture(d, QStringLiteral("f%1.%2").arg(i).arg(i % 2 ? "png" : "jpg"),
                                                   50 + 37 * i, 300 - 20 * i, i % 2 ? "PNG" : "JPG", c);
        pedidos.push_back(Pedido(ruta));
    }
    pedidos[11].ruta.clear(); // an empty cell of the last page
    CargaPaginaThumbs varios(pedidos, 0);
    CargaPaginaThumbs uno(pedidos, 1);
    for (size_t k = 0; k < pedidos.size(); ++k) {
        const ThumbCargado a = varios.Espera(k), b = uno.Espera(k);
        EXPECT_EQ(a.cargado, b.cargado) << k;
        EXPECT_EQ(a.W0, b.W0) << k;
        EXPECT_EQ(a.H0, b.H0) << k;
        EXPECT_EQ(a.imagen, b.imagen) << k;
        EXPECT_EQ(a.cargado, k != 5 && k != 11) << k;
    }
    EXPECT_FALSE(varios.Espera(99).cargado);
}

TEST(ThumbnailLoader, PictureBoxFormatsAreLeftToTheInterfaceThread)
{
    EXPECT_TRUE(CargaEnInterfaz(QStringLiteral("/a/b.GIF")));
    EXPECT_TRUE(CargaEnInterfaz(QStringLiteral("/a/b.wmf")));
    EXPECT_FALSE(CargaEnInterfaz(QStringLiteral("/a/b.jpg")));
    const QString d = SandboxFolder("gif");
    const QString gif = WriteText(d, "a.gif", "GIF89a");
    CargaPaginaThumbs carga({Pedido(gif)}, 0);
    EXPECT_FALSE(carga.Espera(0).cargado);
}

} // namespace
} // namespace zt
