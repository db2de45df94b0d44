// A folder of a few dozen generated photos seen as a user sees it: the thumbnails view
// paged through, a click, a double click and the keys, with the window grabbed on the way
// (kept in $ZINDORA_KEEP_GRABS when it is set).
#include "browse/frmFull.h"
#include "tests/browse/ThumbnailsFixture.h"
#include "tests/support/Grab.h"
#include "toolkit/Keys.h"

#include <QCoreApplication>
#include <QPainter>

namespace zt {
namespace {

// A photo-like picture: a sky-to-ground gradient, a sun and a hill, in colours of its own.
QImage BenchPhoto(int w, int h, int semilla)
{
    QImage img(w, h, QImage::Format_RGB32);
    QPainter p(&img);
    QLinearGradient cielo(0, 0, 0, h);
    cielo.setColorAt(0, QColor::fromHsv((semilla * 53) % 360, 120, 250));
    cielo.setColorAt(1, QColor::fromHsv((semilla * 53 + 40) % 360, 200, 120));
    p.fillRect(img.rect(), cielo);
    p.setBrush(QColor(255, 230, 120));
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPointF(w * (0.2 + 0.6 * ((semilla * 7) % 10) / 10.0), h * 0.3), h * 0.12, h * 0.12);
    p.setBrush(QColor::fromHsv((semilla * 29 + 90) % 360, 180, 110));
    p.drawEllipse(QPointF(w * 0.5, h * 1.1), w * 0.7, h * 0.5);
    return img;
}

class ThumbnailsWalkthrough : public ThumbnailsTest {
protected:
    void keep(const char *name)
    {
        const QImage img = grabWidget(f->window());
        EXPECT_FALSE(img.isNull());
        if (qEnvironmentVariableIsSet("ZINDORA_KEEP_GRABS"))
            img.save(qEnvironmentVariable("ZINDORA_KEEP_GRABS") + QLatin1Char('/') + QLatin1String(name), "PNG");
    }
};

TEST_F(ThumbnailsWalkthrough, PagesThroughAFolderOfPhotos)
{
    const QSize formas[] = {{640, 480}, {480, 640}, {1200, 300}, {800, 800}, {1024, 683}, {60, 40}};
    for (int i = 1; i <= 34; ++i) {
        const QSize s = formas[i % 6];
        const QString ruta = dir + QStringLiteral("/IMG_%1.JPG").arg(1000 + i);
        ASSERT_TRUE(BenchPhoto(s.width(), s.height(), i).save(ruta, "JPG", 85));
    }
    WriteText(dir, "IMG_0999.JPG", "broken");
    openFolder();
    f->Move(0, 0, 15 * 1000, 15 * 760);
    f->Show();
    enter(1);
    keep("thumbnails-page1.png");
    EXPECT_EQ(f->lblPagina.Caption(), QStringLiteral("Page 1 of 3"));

    f->picBoton_Click(2);
    EXPECT_EQ(PaginaActual, 2);
    press(2, 3);
    EXPECT_EQ(IndiceActual, 19);
    EXPECT_EQ(f->ItemCargado, 19);
    int kc = tk::vbKeyRight;
    f->Form_KeyDown(kc, 0);
    kc = tk::vbKeyDown;
    f->Form_KeyDown(kc, 0);
    EXPECT_EQ(IndiceActual, 24);
    EXPECT_EQ(f->lisLista.SelectedItem()->Text(), QStringLiteral("Img_1023.jpg"));
    keep("thumbnails-page2.png");

    int shown = 0;
    expectFullScreenClosedWithEscape(shown);
    f->picThumbnails_DblClick();
    EXPECT_EQ(shown, 1);

    kc = tk::vbKeyEnd;
    f->Form_KeyDown(kc, 0);
    EXPECT_EQ(PaginaActual, 3);
    EXPECT_EQ(IndiceActual, 25);
    keep("thumbnails-page3.png");
    f->Hide();
}

} // namespace
} // namespace zt
