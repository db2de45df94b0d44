#include "imaging/ZoomView.h"

#include <gtest/gtest.h>

namespace {

TEST(ZoomView, ThePieceUnderAnExposedRectangle)
{
    struct Case {
        QRect exposed;
        QSize picture;
        double zoom;
        QRect source;
        QRectF target;
    };
    const Case cases[] = {
        // 100 %: one to one.
        {QRect(10, 20, 30, 40), QSize(100, 100), 1.0, QRect(10, 20, 30, 40), QRectF(10, 20, 30, 40)},
        // 1000 %: whole pixels, reaching past the exposed edges.
        {QRect(25, 5, 10, 10), QSize(100, 100), 10.0, QRect(2, 0, 2, 2), QRectF(20, 0, 20, 20)},
        {QRect(30000, 20000, 1920, 1080), QSize(6000, 4000), 10.0, QRect(3000, 2000, 192, 108),
         QRectF(30000, 20000, 1920, 1080)},
        // 50 %: twice the pixels.
        {QRect(0, 0, 50, 50), QSize(400, 400), 0.5, QRect(0, 0, 100, 100), QRectF(0, 0, 50, 50)},
        // Beyond the picture's right edge only its last column is drawn.
        {QRect(90, 0, 40, 10), QSize(100, 100), 1.0, QRect(90, 0, 10, 10), QRectF(90, 0, 10, 10)},
    };
    for (const Case& c : cases) {
        const auto piece = img::PieceForExposed(c.exposed, c.picture, c.zoom);
        ASSERT_TRUE(piece) << c.zoom;
        EXPECT_EQ(piece->source, c.source) << c.zoom;
        EXPECT_EQ(piece->target, c.target) << c.zoom;
    }
}

TEST(ZoomView, NothingToDrawOutsideThePictureOrAtABadZoom)
{
    EXPECT_FALSE(img::PieceForExposed(QRect(200, 0, 10, 10), QSize(100, 100), 1.0));
    EXPECT_FALSE(img::PieceForExposed(QRect(0, 0, 10, 10), QSize(100, 100), 0.0));
    EXPECT_FALSE(img::PieceForExposed(QRect(0, 0, 10, 10), QSize(100, 100), std::nan("")));
    EXPECT_FALSE(img::PieceForExposed(QRect(0, 0, 10, 10), QSize(), 1.0));
}

TEST(ZoomView, HalvingAveragesFourPixels)
{
    QImage im(3, 2, QImage::Format_ARGB32);
    im.setPixel(0, 0, qRgb(0, 0, 0));
    im.setPixel(1, 0, qRgb(100, 0, 0));
    im.setPixel(0, 1, qRgb(100, 200, 0));
    im.setPixel(1, 1, qRgb(200, 200, 0));
    im.setPixel(2, 0, qRgb(1, 2, 3));
    im.setPixel(2, 1, qRgb(1, 2, 3));
    const QImage half = img::HalveImage(im);
    ASSERT_EQ(half.size(), QSize(1, 1));
    EXPECT_EQ(half.pixel(0, 0), qRgb(100, 100, 0));
}

TEST(ZoomView, ReducedViewsDrawFromALevelAtMostTwiceTheirSize)
{
    QImage im(1000, 800, QImage::Format_ARGB32);
    im.fill(Qt::gray);
    img::ReducedLevels levels;
    struct Case {
        double zoom;
        int width;
    };
    const Case cases[] = {{1.0, 1000}, {0.75, 1000}, {0.5, 500}, {0.37, 500}, {0.25, 250}, {0.1, 125}};
    for (const Case& c : cases)
        EXPECT_EQ(levels.levelFor(im, c.zoom).width(), c.width) << c.zoom;
    EXPECT_GT(levels.bytes(), 0);
    levels.reset();
    EXPECT_EQ(levels.bytes(), 0);
}

} // namespace
