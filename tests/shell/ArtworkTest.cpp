/*
 * Judges the drawn pictures by counting and comparing pixels, with no stored reference images. The
 * toolbar, status and menu mark tests pass their images through cuenta, which sorts pixels into
 * mask, grey and coloured ones, and then set limits on those counts. In toolbar and status
 * pictures the colour magenta marks what is transparent, while the hand pointer and the program
 * icon are checked through their alpha channel. Sizes are checked before single pixels are read
 * where a wrong size would put the coordinates outside the image.
 */
#include "shell/Artwork.h"

#include <QPixmap>
#include <gtest/gtest.h>
#include <set>

namespace {

// qRgb gives an alpha of 255, so a pixel must have its alpha bits set before it is compared with
// this value.
const QRgb kMask = qRgb(255, 0, 255);

// The three counts add up to width times height, because a pixel falls into exactly one of them.
struct InkCount {
    int mascara = 0;
    int color = 0;
    int gris = 0;
};

InkCount cuenta(const QImage &img)
{
    InkCount c;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            // Setting the alpha bits makes the comparison one of colour alone, whatever alpha the
            // image format reports.
            const QRgb p = img.pixel(x, y) | 0xFF000000u;
            // The mask goes first: magenta is not grey, so it would otherwise be counted as
            // colour.
            if (p == kMask)
                ++c.mascara;
            else if (qRed(p) == qGreen(p) && qGreen(p) == qBlue(p))
                ++c.gris;
            else
                ++c.color;
        }
    return c;
}

TEST(Artwork, ToolbarIconsAreMaskedPicturesWithGreyTwins)
{
    std::set<QByteArray> distintos;
    for (int n = 1; n <= 14; ++n) {
        SCOPED_TRACE(n);
        const QImage color = art::ToolbarIcon(n, true);
        const QImage gris = art::ToolbarIcon(n, false);
        ASSERT_EQ(color.size(), QSize(16, 16));
        ASSERT_EQ(gris.size(), QSize(16, 16));
        const InkCount c = cuenta(color);
        EXPECT_GT(c.mascara, 0);            // transparent around the picture
        EXPECT_GT(c.color, 0);              // something in colour
        EXPECT_GT(c.color + c.gris, 30);    // a picture, not a speck
        const InkCount g = cuenta(gris);
        EXPECT_EQ(g.color, 0);              // grey only
        EXPECT_EQ(g.mascara, c.mascara);    // the same outline
        // Equal mask counts could still hide an outline that has moved, so the two masks are also
        // compared pixel by pixel.
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                EXPECT_EQ((color.pixel(x, y) | 0xFF000000u) == kMask, (gris.pixel(x, y) | 0xFF000000u) == kMask);
        // The bytes are copied into the set, which outlives this pass's image. Two identical icons
        // would merge into one entry and leave fewer than 14.
        distintos.insert(QByteArray(reinterpret_cast<const char *>(color.constBits()), color.sizeInBytes()));
    }
    EXPECT_EQ(distintos.size(), 14u);
    // Numbers run from 1 to 14; the first one outside at either end gives a null image.
    EXPECT_TRUE(art::ToolbarIcon(0, true).isNull());
    EXPECT_TRUE(art::ToolbarIcon(15, false).isNull());
}

TEST(Artwork, ViewButtonAndStatusIcons)
{
    const QImage v = art::ToolbarViewIcon(true);
    EXPECT_EQ(v.size(), QSize(24, 16));
    EXPECT_EQ(cuenta(art::ToolbarViewIcon(false)).color, 0);
    EXPECT_GT(cuenta(v).color, 0);
    for (int n = 1; n <= 5; ++n) {
        SCOPED_TRACE(n);
        const QImage e = art::StatusIcon(n);
        ASSERT_EQ(e.size(), QSize(16, 16));
        const InkCount c = cuenta(e);
        EXPECT_GT(c.mascara, 0);
        EXPECT_GT(c.color + c.gris, 12);
    }
}

TEST(Artwork, ViewMarksLogoAndHandPointer)
{
    const QImage vacia = art::MenuCheckMark(false);
    const QImage marcada = art::MenuCheckMark(true);
    ASSERT_EQ(vacia.size(), QSize(13, 13));
    ASSERT_EQ(marcada.size(), QSize(13, 13));
    // 13 x 13 is 169, so the whole unmarked picture is grey, white included, with no mask or
    // coloured pixel.
    EXPECT_EQ(cuenta(vacia).gris, 169);
    EXPECT_EQ(vacia.pixel(6, 6) | 0xFF000000u, qRgb(255, 255, 255));
    EXPECT_EQ(marcada.pixel(6, 6) | 0xFF000000u, qRgb(0, 0, 0));
    EXPECT_EQ(marcada.pixel(1, 1) | 0xFF000000u, qRgb(255, 255, 255));
    EXPECT_EQ(marcada.pixel(6, 2) | 0xFF000000u, qRgb(255, 255, 255)); // 6 pixels across, not more

    EXPECT_EQ(art::Logo().size(), QSize(160, 40));

    const QImage mano = art::HandImage();
    ASSERT_EQ(mano.size(), QSize(32, 32));
    EXPECT_GT(qAlpha(mano.pixel(12, 5)), 0); // the hot spot is on the finger
    EXPECT_EQ(qAlpha(mano.pixel(0, 0)), 0);
    const QCursor c = art::HandCursor();
    EXPECT_EQ(c.hotSpot(), QPoint(12, 5));
}

} // namespace

TEST(Artwork, ProgramIconComesAtTheUsualSizesWithTheMarkInIt)
{
    const QIcon icon = art::ProgramIcon();
    for (const int lado : {16, 32, 48}) {
        const QImage img = icon.pixmap(lado, lado).toImage();
        ASSERT_EQ(img.size(), QSize(lado, lado)) << lado;
        EXPECT_EQ(qAlpha(img.pixel(0, 0)), 0) << lado; // the corners stay clear
        EXPECT_EQ(qAlpha(img.pixel(lado / 2, lado / 2)), 255) << lado;
    }
}

TEST(Artwork, ToolbarIconsAtAPixelRatioHaveItsDevicePixels)
{
    for (const qreal ratio : {1.0, 1.5, 2.0, 3.0}) {
        const QImage icon = art::ToolbarIcon(5, true, ratio);
        EXPECT_EQ(icon.devicePixelRatio(), ratio);
        EXPECT_EQ(icon.size(), QSize(qRound(16 * ratio), qRound(16 * ratio))) << ratio;
        // The independent size is the pixel size divided by the ratio: at 1.5 the icon has 24
        // pixels a side, and 24 / 1.5 is 16.
        EXPECT_EQ(icon.deviceIndependentSize().toSize(), QSize(16, 16)) << ratio;
        EXPECT_EQ(art::ToolbarIcon(5, false, ratio).devicePixelRatio(), ratio);
        const QImage view = art::ToolbarViewIcon(true, ratio);
        EXPECT_EQ(view.size(), QSize(qRound(24 * ratio), qRound(16 * ratio))) << ratio;
    }
    // A ratio of zero, below zero or far too large gives a null image.
    EXPECT_TRUE(art::ToolbarIcon(1, true, 0.0).isNull());
    EXPECT_TRUE(art::ToolbarIcon(1, true, 100.0).isNull());
    EXPECT_TRUE(art::ToolbarViewIcon(true, -1.0).isNull());
}

TEST(Artwork, TheProgramIconComesAtTheIconThemesSizes)
{
    for (const int side : art::kProgramIconSides) {
        const QImage img = art::ProgramIconImage(side);
        ASSERT_EQ(img.size(), QSize(side, side));
        EXPECT_EQ(qAlpha(img.pixel(0, 0)), 0) << side;
        EXPECT_EQ(qAlpha(img.pixel(side / 2, side / 2)), 255) << side;
    }
}
