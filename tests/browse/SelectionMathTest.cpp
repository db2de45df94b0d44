#include "browse/SelectionMath.h"

#include <gtest/gtest.h>

namespace {

constexpr float kT = 15;

TEST(ViewToImageValue, RoundsToWholeImagePixels)
{
    struct Case {
        float view;
        int32_t zoom;
        float image;
    };
    const Case cases[] = {
        {301, 200, 150},   // floor(150.5 + 7.5) = 158, 158 \ 15 = 10
        {15, 200, 15},     // half an image pixel covers one whole one
        {15, 50, 30},      // one screen pixel at 50 % is two image pixels
        {0, 100, 0},
        {150, 100, 150},
        {7, 100, 0},       // floor(14.5) = 14 -> pixel 0
        {8, 100, 15},      // floor(15.5) = 15 -> pixel 1
        {3000, 1000, 300},
        {1500, 10, 15000},
    };
    for (const auto &c : cases) {
        float out = -1;
        ASSERT_TRUE(ViewToImageValue(c.view, c.zoom, kT, out)) << c.view;
        EXPECT_FLOAT_EQ(out, c.image) << c.view << " at " << c.zoom;
    }
    float out = 0;
    EXPECT_FALSE(ViewToImageValue(15, 0, kT, out));
    EXPECT_FALSE(ViewToImageValue(15, 100, 0.2f, out));
}

TEST(SpanSelection, BothCornersIncludedAndMirrored)
{
    const float w = 3000, h = 1500; // the control at its current zoom
    // Not moved yet: one screen pixel.
    EXPECT_EQ(SpanSelection(300, 300, 300, 300, w, h, kT, kT), (SelRect{300, 300, 15, 15}));
    const SelRect forward = SpanSelection(300, 150, 600, 450, w, h, kT, kT);
    const SelRect backward = SpanSelection(600, 450, 300, 150, w, h, kT, kT);
    EXPECT_EQ(forward, (SelRect{300, 150, 315, 315}));
    EXPECT_EQ(forward, backward);
    // Past the control: kept at column 0 / row 0 and at the last pixel.
    EXPECT_EQ(SpanSelection(300, 300, -900, -900, w, h, kT, kT), (SelRect{0, 0, 315, 315}));
    EXPECT_EQ(SpanSelection(300, 300, 9000, 9000, w, h, kT, kT),
              (SelRect{300, 300, w - 300, h - 300}));
}

TEST(ViewToImage, ClampsToTheNaturalSize)
{
    const float W = 100 * kT, H = 50 * kT;
    // Whole control selected at 200 %: the whole image.
    EXPECT_EQ(ViewToImage({0, 0, 2 * W, 2 * H}, 200, W, H, kT, kT), (SelRect{0, 0, W, H}));
    // A view rectangle reaching past the image is cut at its edges.
    EXPECT_EQ(ViewToImage({2 * W - 15, 0, 600, 15}, 200, W, H, kT, kT),
              (SelRect{W - kT, 0, kT, kT}));
    // Nothing below one pixel.
    EXPECT_EQ(ViewToImage({30, 30, 1, 1}, 100, W, H, kT, kT), (SelRect{30, 30, kT, kT}));
}

TEST(ClampSelection, KeepsInvariants)
{
    const float W = 300, H = 150;
    struct Case {
        SelRect in, out;
    };
    const Case cases[] = {
        {{-15, -30, 60, 60}, {0, 0, 60, 60}},
        {{300, 150, 60, 60}, {285, 135, 15, 15}},
        {{30, 30, 0, 0}, {30, 30, 15, 15}},
        {{0, 0, 900, 900}, {0, 0, 300, 150}},
        {{270, 120, 60, 60}, {270, 120, 30, 30}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ClampSelection(c.in, W, H, kT, kT), c.out);
}

TEST(RescaleView, ScalesFromTheCopyAndComesBackExactly)
{
    const SelRect drawn{301, 157, 421, 233};
    const float natW = 2000 * kT, natH = 1500 * kT;
    auto control = [&](int32_t z) { return std::pair{natW * z / 100, natH * z / 100}; };
    SelRect view = drawn;
    for (int32_t z : {120, 140, 17, 1000, 990, 37, 100}) {
        const auto [cw, ch] = control(z);
        view = RescaleView(drawn, view, 100, z, cw, ch, kT, kT);
    }
    EXPECT_EQ(view, drawn);

    // 100 % -> 200 %: floor(v x 2 + 7.5).
    const auto [cw, ch] = control(200);
    EXPECT_EQ(RescaleView(drawn, drawn, 100, 200, cw, ch, kT, kT), (SelRect{609, 321, 849, 473}));
    // 100 % -> 50 %: floor(v / 2 + 7.5), whole twips, not whole pixels.
    const auto [hw, hh] = control(50);
    EXPECT_EQ(RescaleView(drawn, drawn, 100, 50, hw, hh, kT, kT), (SelRect{158, 86, 218, 124}));
}

TEST(RescaleView, ClampsToTheControl)
{
    // Drawn at the right edge at 1000 %, brought to 10 %: stays inside the smaller control.
    const SelRect drawn{14985, 0, 15, 15};
    const SelRect r = RescaleView(drawn, drawn, 1000, 10, 15, 15, kT, kT);
    EXPECT_EQ(r, (SelRect{0, 0, 15, 15}));
}

TEST(RescaleView, NoDragYetOnlyClamps)
{
    const SelRect current{-30, 60, 0, 15};
    EXPECT_EQ(RescaleView({}, current, 0, 250, 3000, 3000, kT, kT), (SelRect{0, 60, 15, 15}));
}

TEST(SelectionAcrossZoom, ImageSpaceStaysAndViewComesBack)
{
    // Drawn at 37 %, the image rectangle is worked out once; a round trip through other
    // zooms brings back the same view rectangle and, from it, the same image rectangle.
    const float natW = 6000 * kT, natH = 4000 * kT;
    const SelRect drawn = SpanSelection(4500, 3000, 9000, 6000, natW * 37 / 100, natH * 37 / 100, kT, kT);
    const SelRect image = ViewToImage(drawn, 37, natW, natH, kT, kT);
    SelRect view = drawn;
    for (int32_t z : {57, 1000, 10, 37}) {
        view = RescaleView(drawn, view, 37, z, natW * z / 100, natH * z / 100, kT, kT);
        const SelRect back = ViewToImage(view, z, natW, natH, kT, kT);
        // At every zoom the rescaled view covers the image rectangle within a pixel.
        EXPECT_NEAR(back.x, image.x, kT * 100.0 / z + kT) << z;
        EXPECT_NEAR(back.w, image.w, 2 * (kT * 100.0 / z + kT)) << z;
    }
    EXPECT_EQ(view, drawn);
    EXPECT_EQ(ViewToImage(view, 37, natW, natH, kT, kT), image);
}

TEST(SelectionPixels, WholeImagePixels)
{
    PixelRect p;
    ASSERT_TRUE(SelectionPixels({150, 300, 45, 15}, kT, kT, p));
    EXPECT_EQ(p.left, 10);
    EXPECT_EQ(p.top, 20);
    EXPECT_EQ(p.width, 3);
    EXPECT_EQ(p.height, 1);
    EXPECT_FALSE(SelectionPixels({150, 300, 45, 15}, 0, kT, p));
}

} // namespace
