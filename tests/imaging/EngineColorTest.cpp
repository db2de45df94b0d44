// The point and colour operations of the engine, on small pictures written here.
#include "imaging/Engine.h"
#include "imaging/codecs/CodecSupport.h"
#include "tests/support/ImageDiff.h"

#include <QImage>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <set>
#include <string>

namespace {

using zt::Differences;
using Operation = std::function<bool(img::Engine&)>;

// The name goes to SCOPED_TRACE, so a failure inside a loop says which operation was running. The
// area test also picks out "flip" and "mirror" by comparing it, so those two names can't be
// changed in the table alone.
struct NamedOperation {
    std::string name;
    Operation run;
};

// Every pixel a different colour and a different alpha, so a misplaced or lost one shows.
QImage Pattern(int w, int h)
{
    // ARGB32 is not premultiplied, so a pixel keeps its exact colour even where its alpha is near
    // 0.
    QImage im(w, h, QImage::Format_ARGB32);
    // Each channel is its own linear mix of x and y, cut to 8 bits. Pixel (0, 0) is (0, 0, 90)
    // with alpha 40, and one step to the right gives (37, 5, 97) with alpha 43, so a shift by one
    // pixel shows in all four channels.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            im.setPixel(x, y, qRgba((x * 37 + y * 11) & 0xFF, (y * 29 + x * 5) & 0xFF, (x * 7 + y * 13 + 90) & 0xFF,
                                    (x * 3 + y * 17 + 40) & 0xFF));
    return im;
}

// A photograph-like picture: smooth gradients, edges and grain.
QImage Photo(int w, int h)
{
    QImage im(w, h, QImage::Format_ARGB32);
    // The seed is fixed, so calls with the same size give the same picture. Tests rely on this
    // when they compare a result with a second Photo(12, 12).
    unsigned s = 11;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // The product is meant to wrap, which is defined for unsigned but not for signed
            // integers.
            s = s * 1103515245u + 12345u;
            // Bits 16 to 19 give a grain of -8 to 7. The lowest bits of such a generator repeat
            // after a few steps and would draw a visible pattern.
            const int noise = int((s >> 16) & 15) - 8;
            // A chequerboard of 23 x 17 blocks adds 40 to red alone, which puts hard edges among
            // the gradients.
            const int band = ((x / 23) ^ (y / 17)) & 1 ? 40 : 0;
            // Red needs the lower limit: at x = 0 the gradient is 0 and grain of -8 would reach
            // qRgb, which keeps just the low 8 bits and would turn it into 248.
            im.setPixel(x, y, qRgb(std::clamp(x * 200 / w + band + noise, 0, 255),
                                   std::clamp(y * 180 / h + 30 + noise, 0, 255),
                                   std::clamp((x + y) * 120 / (w + h) + 60 + noise, 0, 255)));
        }
    return im;
}

// The alpha of c is written too, so cases can follow it through an operation; qRgb gives an opaque
// one.
QImage Filled(int w, int h, QRgb c)
{
    QImage im(w, h, QImage::Format_ARGB32);
    im.fill(c);
    return im;
}

// The flag sets both the saved depth and whether the alpha counts. Tests of bitsPerPixel pass
// false, because a picture with alpha stays at 32 bits whatever depth is asked for.
img::Engine EngineWith(const QImage& im, bool alpha = true)
{
    img::Engine e;
    e.setImage(im, alpha ? 32 : 24, alpha);
    return e;
}

// Walks the size of a, so b must be at least as large; callers compare the sizes first where an
// operation could alter them.
bool SameAlpha(const QImage& a, const QImage& b)
{
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (qAlpha(a.pixel(x, y)) != qAlpha(b.pixel(x, y)))
                return false;
    return true;
}

// The mask drops the alpha, so two pixels that differ in transparency alone count as one colour.
std::set<QRgb> Colours(const QImage& im)
{
    std::set<QRgb> s;
    for (int y = 0; y < im.height(); ++y)
        for (int x = 0; x < im.width(); ++x)
            s.insert(im.pixel(x, y) & 0xFFFFFF);
    return s;
}

// The shift picks the channel from a QRgb: 0 is blue, 8 green and 16 red. The picture must not be
// empty, as the sum is divided by its pixel count.
double MeanChannel(const QImage& im, int shift)
{
    double sum = 0;
    for (int y = 0; y < im.height(); ++y)
        for (int x = 0; x < im.width(); ++x)
            sum += (im.pixel(x, y) >> shift) & 0xFF;
    return sum / (double(im.width()) * im.height());
}

// The operations with values that change a picture, and the identity values.
const std::vector<NamedOperation>& Changing()
{
    // Built once and shared by several tests. The area test demands that each entry alters at
    // least one pixel of a Photo, so a value that happens to do nothing doesn't belong here. The
    // three arguments of colorDepth are bits, palette and dither: palette 2 gives greys, and
    // dither 1 spreads the rounding error where 0 takes the nearest colour.
    static const std::vector<NamedOperation> ops = {
        {"brightness 40", [](img::Engine& e) { return e.brightness(40); }},
        {"contrast 40", [](img::Engine& e) { return e.contrast(40); }},
        {"gamma 2.2", [](img::Engine& e) { return e.gamma(2.2); }},
        {"hsl 30 20 10", [](img::Engine& e) { return e.adjustHsl(30, 20, 10); }},
        {"hsl 0 -50 0", [](img::Engine& e) { return e.adjustHsl(0, -50, 0); }},
        {"rgb 20 -20 10", [](img::Engine& e) { return e.adjustRgb(0, 20, -20, 10); }},
        {"negate", [](img::Engine& e) { return e.negate(); }},
        {"equalize", [](img::Engine& e) { return e.equalize(); }},
        {"solarize 100", [](img::Engine& e) { return e.solarize(100); }},
        {"concave", [](img::Engine& e) { return e.parabolic(1); }},
        {"convex", [](img::Engine& e) { return e.parabolic(0); }},
        {"2 colours", [](img::Engine& e) { return e.colorDepth(1, 5, 1); }},
        {"2 colours threshold", [](img::Engine& e) { return e.colorDepth(1, 5, 0); }},
        {"16 colours", [](img::Engine& e) { return e.colorDepth(4, 5, 1); }},
        {"256 colours", [](img::Engine& e) { return e.colorDepth(8, 5, 1); }},
        {"256 colours nearest", [](img::Engine& e) { return e.colorDepth(8, 5, 0); }},
        {"grey scale", [](img::Engine& e) { return e.colorDepth(8, 2, 0); }},
        {"16 greys dithered", [](img::Engine& e) { return e.colorDepth(4, 2, 1); }},
        {"flip", [](img::Engine& e) { return e.flip(); }},
        {"mirror", [](img::Engine& e) { return e.mirror(); }},
    };
    return ops;
}

// What the dialogs start at (Solarize's 0 is sent as 255 - 0) and True Color change nothing.
TEST(EngineColor, IdentityValuesChangeNothing)
{
    const std::vector<NamedOperation> identities = {
        {"brightness 0", [](img::Engine& e) { return e.brightness(0); }},
        {"contrast 0", [](img::Engine& e) { return e.contrast(0); }},
        {"gamma 1", [](img::Engine& e) { return e.gamma(1.0); }},
        {"hsl 0 0 0", [](img::Engine& e) { return e.adjustHsl(0, 0, 0); }},
        {"rgb 0 0 0", [](img::Engine& e) { return e.adjustRgb(0, 0, 0, 0); }},
        {"solarize 255", [](img::Engine& e) { return e.solarize(255); }},
        {"true colour", [](img::Engine& e) { return e.colorDepth(24, 5, 1); }},
    };
    const QImage source = Pattern(40, 30);
    for (const NamedOperation& op : identities) {
        SCOPED_TRACE(op.name);
        img::Engine e = EngineWith(source);
        // Doing nothing still counts as success. False is kept for a refusal, such as an unknown
        // code or an area off the picture.
        EXPECT_TRUE(op.run(e));
        EXPECT_EQ(e.image(), source);
    }
}

// Brightness and RGB values are percentages of 255: 50 adds 127.5, so 100 becomes 228 and 250 is
// clipped to 255. Contrast scales the distance from 128: 50 multiplies it by about 2.95, so 120
// goes to 104 and 140 to 163, while -100 leaves 128 everywhere. Gamma raises v / 255 to 1 / g:
// with g = 2, 64 gives 255 * sqrt(64 / 255) = 127.7, so 128.
TEST(EngineColor, KnownValuesGiveKnownPixels)
{
    struct Case {
        std::string name;
        QRgb in;
        Operation run;
        QRgb out;
    };
    // A hue value of 100 is half a turn, so 50 takes red to 90 degrees. Saturation -100 leaves the
    // HSL lightness, (200 + 50) / 2 = 125. Luminance 50 goes half the way to white: 101 + 154 / 2
    // = 178. Solarize inverts what lies above the threshold, so at 0 a value of 0 stays and 1
    // becomes 254. Convex is v * v / 255, 64 for 128. Grey scale is the luma 59.8 + 58.7 + 5.7 =
    // 124, and sixteen greys lie 17 apart, which makes it 7 * 17 = 119.
    const Case cases[] = {
        {"brightness 50", qRgba(100, 0, 250, 77), [](auto& e) { return e.brightness(50); }, qRgba(228, 128, 255, 77)},
        {"brightness -100", qRgb(100, 200, 250), [](auto& e) { return e.brightness(-100); }, qRgb(0, 0, 0)},
        {"brightness 100", qRgb(1, 2, 3), [](auto& e) { return e.brightness(100); }, qRgb(255, 255, 255)},
        {"contrast 50", qRgb(120, 140, 128), [](auto& e) { return e.contrast(50); }, qRgb(104, 163, 128)},
        {"contrast -50", qRgb(0, 255, 128), [](auto& e) { return e.contrast(-50); }, qRgb(85, 171, 128)},
        {"contrast -100", qRgb(0, 255, 30), [](auto& e) { return e.contrast(-100); }, qRgb(128, 128, 128)},
        {"gamma 2", qRgb(64, 0, 255), [](auto& e) { return e.gamma(2.0); }, qRgb(128, 0, 255)},
        {"gamma 0.5", qRgb(128, 0, 255), [](auto& e) { return e.gamma(0.5); }, qRgb(64, 0, 255)},
        {"hue 180", qRgb(255, 0, 0), [](auto& e) { return e.adjustHsl(100, 0, 0); }, qRgb(0, 255, 255)},
        {"hue 90", qRgb(255, 0, 0), [](auto& e) { return e.adjustHsl(50, 0, 0); }, qRgb(128, 255, 0)},
        {"hue -180", qRgb(0, 0, 255), [](auto& e) { return e.adjustHsl(-100, 0, 0); }, qRgb(255, 255, 0)},
        {"saturation -100", qRgb(200, 100, 50), [](auto& e) { return e.adjustHsl(0, -100, 0); }, qRgb(125, 125, 125)},
        {"saturation 100", qRgb(150, 100, 50), [](auto& e) { return e.adjustHsl(0, 100, 0); }, qRgb(200, 100, 0)},
        {"saturation keeps grey", qRgb(90, 90, 90), [](auto& e) { return e.adjustHsl(0, 100, 0); }, qRgb(90, 90, 90)},
        {"luminance 100", qRgb(10, 90, 200), [](auto& e) { return e.adjustHsl(0, 0, 100); }, qRgb(255, 255, 255)},
        {"luminance -100", qRgb(10, 90, 200), [](auto& e) { return e.adjustHsl(0, 0, -100); }, qRgb(0, 0, 0)},
        {"luminance 50 grey", qRgb(101, 101, 101), [](auto& e) { return e.adjustHsl(0, 0, 50); }, qRgb(178, 178, 178)},
        {"rgb", qRgb(10, 20, 30), [](auto& e) { return e.adjustRgb(0, 100, 0, -100); }, qRgb(255, 20, 0)},
        {"negate", qRgba(10, 20, 30, 128), [](auto& e) { return e.negate(); }, qRgba(245, 235, 225, 128)},
        {"solarize 100", qRgb(50, 150, 255), [](auto& e) { return e.solarize(100); }, qRgb(50, 105, 0)},
        {"solarize 0", qRgb(0, 1, 255), [](auto& e) { return e.solarize(0); }, qRgb(0, 254, 0)},
        {"convex", qRgb(128, 255, 0), [](auto& e) { return e.parabolic(0); }, qRgb(64, 255, 0)},
        {"concave", qRgb(128, 255, 0), [](auto& e) { return e.parabolic(1); }, qRgb(192, 255, 0)},
        {"grey scale", qRgba(200, 100, 50, 9), [](auto& e) { return e.colorDepth(8, 2, 0); }, qRgba(124, 124, 124, 9)},
        {"16 greys", qRgb(200, 100, 50), [](auto& e) { return e.colorDepth(4, 2, 0); }, qRgb(119, 119, 119)},
        {"black below 128", qRgb(127, 127, 127), [](auto& e) { return e.colorDepth(1, 5, 0); }, qRgb(0, 0, 0)},
        {"white from 128", qRgb(128, 128, 128), [](auto& e) { return e.colorDepth(1, 5, 0); }, qRgb(255, 255, 255)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        img::Engine e = EngineWith(Filled(3, 2, c.in));
        ASSERT_TRUE(c.run(e));
        // This is the last pixel of the 3 x 2 picture, so a loop that stops one row or column
        // short fails here. The comparison includes the alpha.
        EXPECT_EQ(e.image().pixel(2, 1), c.out) << std::hex << e.image().pixel(2, 1);
    }
}

TEST(EngineColor, EqualizeSpreadsTheLumaAndKeepsTheChroma)
{
    QImage im = Filled(4, 2, qRgb(50, 50, 50));
    for (int x = 0; x < 4; ++x)
        im.setPixel(x, 1, qRgb(100, 100, 100));
    // Set after the loop, which would otherwise paint over it. The luma is 0.299 * 120 + 0.587 *
    // 100 + 0.114 * 60 = 101.4, one level above its neighbours.
    im.setPixel(0, 1, qRgb(120, 100, 60));  // luma 101
    img::Engine e = EngineWith(im, false);
    ASSERT_TRUE(e.equalize());
    // Levels 50, 100 and 101 hold 4, 3 and 1 pixels: they go to 0, 3/4 of 255 and 255.
    EXPECT_EQ(e.image().pixel(3, 0), qRgb(0, 0, 0));
    // The count of the lowest level is taken off both parts of the fraction, which is what sends
    // that level to 0: (7 - 4) / (8 - 4) = 0.75, and 0.75 * 255 = 191.25.
    EXPECT_EQ(e.image().pixel(3, 1), qRgb(191, 191, 191));
    // The same shift (+154) for each channel, clipped.
    EXPECT_EQ(e.image().pixel(0, 1), qRgb(255, 254, 214));

    // One level only: nothing to spread.
    img::Engine flat = EngineWith(Filled(5, 5, qRgb(70, 80, 90)));
    // By the same sum one level would give 25 - 25 = 0 as the divisor. The call succeeds and the
    // picture stays as it is.
    ASSERT_TRUE(flat.equalize());
    EXPECT_EQ(flat.image(), Filled(5, 5, qRgb(70, 80, 90)));
}

TEST(EngineColor, HueTurnedAndBackGivesTheColoursAgain)
{
    const QImage source = Photo(64, 48);
    img::Engine e = EngineWith(source);
    // 40 is 72 degrees, as 100 is 180.
    ASSERT_TRUE(e.adjustHsl(40, 0, 0));
    // Without this check a hue change that did nothing would pass the round trip below.
    EXPECT_GT(Differences(e.image(), source, e.bounds(), true), 0);
    ASSERT_TRUE(e.adjustHsl(-40, 0, 0));
    for (int y = 0; y < source.height(); ++y)
        for (int x = 0; x < source.width(); ++x) {
            const QRgb a = source.pixel(x, y), b = e.image().pixel(x, y);
            // The limit is on the three channel differences added up, so about one level each.
            // Both turns round to 8 bits, so an exact match can't be asked for.
            ASSERT_LE(std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b)), 3)
                << x << "," << y;
        }
}

TEST(EngineColor, NothingOutsideTheAreaChangesAndAlphaStays)
{
    const QImage source = Photo(40, 30);
    QImage withAlpha = source;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x) {
            const QRgb c = withAlpha.pixel(x, y);
            // The alpha varies along both axes, so an operation that resets it, or moves it along
            // with the colours, is caught.
            withAlpha.setPixel(x, y, qRgba(qRed(c), qGreen(c), qBlue(c), (x * 9 + y * 5) & 0xFF));
        }
    // The area covers columns 5 to 24 and rows 4 to 18 of 40 x 30, which leaves untouched pixels
    // on all four sides to check.
    const QRect area(5, 4, 20, 15);
    for (const NamedOperation& op : Changing()) {
        SCOPED_TRACE(op.name);
        img::Engine e = EngineWith(withAlpha);
        e.setProcessArea(area);
        ASSERT_TRUE(op.run(e));
        EXPECT_EQ(e.image().size(), withAlpha.size());
        // The last argument of Differences chooses the side: false counts changed pixels outside
        // the area, true those inside.
        EXPECT_EQ(Differences(e.image(), withAlpha, area, false), 0);
        EXPECT_GT(Differences(e.image(), withAlpha, area, true), 0);
        // Flip and Mirror move whole pixels, alpha with them.
        if (op.name != "flip" && op.name != "mirror") {
            EXPECT_TRUE(SameAlpha(e.image(), withAlpha));
        }
    }
}

TEST(EngineColor, AnAreaOutsideThePictureOrNoPictureIsRefused)
{
    for (const NamedOperation& op : Changing()) {
        SCOPED_TRACE(op.name);
        img::Engine e = EngineWith(Pattern(10, 10));
        // The area starts at (20, 20) and the picture ends at (9, 9), so they share no pixel. The
        // operation must return false and leave the picture as it was, not fall back to the whole
        // of it.
        e.setProcessArea(QRect(20, 20, 5, 5));
        EXPECT_FALSE(op.run(e));
        EXPECT_EQ(e.image(), Pattern(10, 10));
        // A default engine holds no picture; the refused call must not create one either.
        img::Engine empty;
        EXPECT_FALSE(op.run(empty));
        EXPECT_TRUE(empty.isNull());
    }
}

// The picture handed over may share its pixels with a kept copy (the undo store): the
// operation writes only the engine's own.
TEST(EngineColor, AnOperationNeverWritesIntoACopyThatSharesThePixels)
{
    const QImage source = Pattern(20, 20);
    const QImage kept = source;
    for (const NamedOperation& op : Changing()) {
        SCOPED_TRACE(op.name);
        img::Engine e = EngineWith(kept);
        ASSERT_TRUE(op.run(e));
        EXPECT_EQ(kept, source);
    }
}

TEST(EngineColor, ExtremeValuesStaySane)
{
    // Being constexpr, these can be used in the lambdas below without being captured.
    constexpr int lo = std::numeric_limits<int16_t>::min(), hi = std::numeric_limits<int16_t>::max();
    const QImage source = Photo(16, 12);
    struct Case {
        std::string name;
        Operation run;
        std::function<void(const QImage&)> check;
    };
    // Makes a check for one expected colour. The inner lambda returns nothing, as ASSERT_EQ
    // requires, and a failure leaves that lambda alone, not the whole test.
    auto all = [](QRgb c) {
        return [c](const QImage& im) {
            for (int y = 0; y < im.height(); ++y)
                for (int x = 0; x < im.width(); ++x)
                    ASSERT_EQ(im.pixel(x, y), c) << x << "," << y;
        };
    };
    // For values whose exact result isn't fixed here. Success, unchanged size and unchanged alpha
    // are still asked of them.
    auto any = [](const QImage&) {};
    const Case cases[] = {
        {"brightness max", [](auto& e) { return e.brightness(hi); }, all(qRgb(255, 255, 255))},
        {"brightness min", [](auto& e) { return e.brightness(lo); }, all(qRgb(0, 0, 0))},
        {"contrast min", [](auto& e) { return e.contrast(lo); }, all(qRgb(128, 128, 128))},
        {"contrast max", [](auto& e) { return e.contrast(hi); }, any},
        {"contrast 101", [](auto& e) { return e.contrast(101); }, any},
        {"gamma tiny", [](auto& e) { return e.gamma(1e-30); }, any},
        {"gamma huge", [](auto& e) { return e.gamma(1e30); }, any},
        {"gamma 0.01", [](auto& e) { return e.gamma(0.01); }, any},
        {"gamma 10", [](auto& e) { return e.gamma(10); }, any},
        {"hsl max", [](auto& e) { return e.adjustHsl(hi, hi, hi); }, all(qRgb(255, 255, 255))},
        {"hsl min", [](auto& e) { return e.adjustHsl(lo, lo, lo); }, all(qRgb(0, 0, 0))},
        {"rgb max", [](auto& e) { return e.adjustRgb(0, hi, lo, hi); }, all(qRgb(255, 0, 255))},
        {"solarize min", [](auto& e) { return e.solarize(lo); }, any},
        {"solarize max", [](auto& e) { return e.solarize(hi); }, any},
        {"parabolic other", [](auto& e) { return e.parabolic(-7); }, any},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        img::Engine e = EngineWith(source);
        // Values far beyond the percentages are accepted and clipped, not refused: an RGB change
        // of (hi, lo, hi) ends at (255, 0, 255) for any input.
        ASSERT_TRUE(c.run(e));
        EXPECT_EQ(e.image().size(), source.size());
        EXPECT_TRUE(SameAlpha(e.image(), source));
        c.check(e.image());
    }
    img::Engine e = EngineWith(source);
    // No channel lies above a threshold of 32767, so nothing is inverted.
    ASSERT_TRUE(e.solarize(hi));
    EXPECT_EQ(e.image(), source);
}

TEST(EngineColor, GammaRefusesWhatIsNoPower)
{
    const QImage source = Pattern(6, 6);
    // The exponent is 1 / g, so 0 has none, and an infinite g would make it 0. NaN is listed
    // because each ordered comparison with it is false: a test such as g <= 0 alone would let it
    // through. Tiny and huge finite values are accepted, as the extreme cases above show.
    for (const double g : {0.0, -1.0, std::nan(""), std::numeric_limits<double>::infinity(),
                           -std::numeric_limits<double>::infinity()}) {
        SCOPED_TRACE(g);
        img::Engine e = EngineWith(source);
        EXPECT_FALSE(e.gamma(g));
        EXPECT_EQ(e.image(), source);
    }
}

TEST(EngineColor, ColorDepthRefusesCodesItDoesNotKnow)
{
    // Each row is bits, palette and dither with just one of them unknown: the depths 2, 16 and 0,
    // the palette 3, then the dither values 2 and -1.
    const int codes[][3] = {{2, 5, 1}, {16, 5, 1}, {0, 5, 1}, {8, 3, 1}, {8, 5, 2}, {8, 2, -1}};
    for (const auto& c : codes) {
        // Without alpha the saved depth starts at 24, so a refused call that had already stored
        // its new depth would show.
        img::Engine e = EngineWith(Photo(12, 12), false);
        EXPECT_FALSE(e.colorDepth(c[0], c[1], c[2])) << c[0] << " " << c[1] << " " << c[2];
        EXPECT_EQ(e.image(), Photo(12, 12));
        EXPECT_EQ(e.bitsPerPixel(), 24);
    }
    img::Engine e = EngineWith(Photo(12, 12), false);
    // The other calls of adjustRgb pass 0 as the first argument; 1 is refused even though the
    // three amounts are ordinary.
    EXPECT_FALSE(e.adjustRgb(1, 10, 10, 10));
    EXPECT_EQ(e.image(), Photo(12, 12));
}

TEST(EngineColor, ColorDepthLeavesThatManyColoursAndKeepsTheLook)
{
    struct Case {
        int bits, palette, dither;
        size_t most;
        double meanError;  // the largest average change of a channel
    };
    // Sixteen nearest colours may drift by 6 levels on average, but diffusion carries each error
    // on to later pixels and is held to 1.5. The 100 in the grey and two-colour rows is a filler:
    // they take the branch that doesn't read it.
    const Case cases[] = {
        {8, 5, 1, 256, 0.8}, {8, 5, 0, 256, 0.8}, {4, 5, 1, 16, 1.5}, {4, 5, 0, 16, 6},
        {1, 5, 1, 2, 100}, {1, 5, 0, 2, 100}, {8, 2, 0, 256, 100}, {4, 2, 1, 16, 100},
    };
    // Large enough that its rows run in two bands of cores and three of diffusion.
    const QImage source = Photo(800, 660);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.bits) + " " + std::to_string(c.palette) + " " + std::to_string(c.dither));
        img::Engine e = EngineWith(source, false);
        ASSERT_TRUE(e.colorDepth(c.bits, c.palette, c.dither));
        EXPECT_EQ(e.bitsPerPixel(), c.bits);
        const std::set<QRgb> colours = Colours(e.image());
        EXPECT_LE(colours.size(), c.most);
        // Guards against a palette that is mostly wasted. For two colours this means more than 1,
        // so both black and white must appear.
        EXPECT_GT(colours.size(), c.most / 2);
        if (c.palette == 2 || c.bits == 1) {
            for (QRgb col : colours)
                ASSERT_TRUE(qRed(col) == qGreen(col) && qGreen(col) == qBlue(col)) << std::hex << col;
        } else {
            // The mean colour of the whole picture moves little.
            for (int shift : {0, 8, 16})
                EXPECT_NEAR(MeanChannel(e.image(), shift), MeanChannel(source, shift), c.meanError) << shift;
        }
    }
}

// Diffusion runs in bands of rows; where one band starts, the rows must look like the rest:
// in black and white each row keeps the mean grey of the original row (a band started
// without the error from above showed as a line 20 levels off).
TEST(EngineColor, DiffusionShowsNoSeamBetweenItsBands)
{
    const QImage source = Photo(600, 800);
    img::Engine e = EngineWith(source, false);
    ASSERT_TRUE(e.colorDepth(1, 5, 1));
    // The picture's first rows are where diffusion starts from nothing.
    for (int y = 16; y < source.height(); ++y) {
        double in = 0, out = 0;
        for (int x = 0; x < source.width(); ++x) {
            in += img::codec::Gray(source.pixel(x, y));
            // Red alone is enough, since a two-colour result has equal channels.
            out += qRed(e.image().pixel(x, y));
        }
        // Each pixel is 0 or 255, so 10 levels over a row of 600 is about 23 pixels of the wrong
        // kind. A seam 20 levels off would be about 47 and fail.
        ASSERT_NEAR(out / source.width(), in / source.width(), 10.0) << "row " << y;
    }
}

TEST(EngineColor, ColorDepthKeepsAPictureThatAlreadyHasThatFewColours)
{
    QImage few(50, 40, QImage::Format_ARGB32);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 50; ++x)
            few.setPixel(x, y, qRgb((x / 5) * 25, (y / 5) * 30, 77));  // 10 x 8 = 80 colours
    img::Engine e = EngineWith(few, false);
    // 80 colours fit into 256, so even with dither on each pixel must come back exactly. The next
    // step to 16 colours does have to merge some.
    ASSERT_TRUE(e.colorDepth(8, 5, 1));
    EXPECT_EQ(e.image(), few);
    EXPECT_EQ(e.bitsPerPixel(), 8);
    ASSERT_TRUE(e.colorDepth(4, 5, 1));
    EXPECT_LE(Colours(e.image()).size(), 16u);
    // A result that already has 16 colours or fewer must be a fixed point: reducing it again may
    // not shift a single pixel.
    const QImage sixteen = e.image();
    ASSERT_TRUE(e.colorDepth(4, 5, 1));
    EXPECT_EQ(e.image(), sixteen);
}

TEST(EngineColor, ColorDepthSetsTheSavedDepthOnlyForTheWholePicture)
{
    img::Engine e = EngineWith(Photo(30, 20), false);
    // Pixels outside the area keep their full colours, so storing 8 as the depth would lose them
    // on saving.
    e.setProcessArea(QRect(2, 2, 10, 10));
    ASSERT_TRUE(e.colorDepth(8, 2, 0));
    EXPECT_EQ(e.bitsPerPixel(), 24);
    e.clearProcessArea();
    ASSERT_TRUE(e.colorDepth(4, 5, 1));
    EXPECT_EQ(e.bitsPerPixel(), 4);
    // The pixels keep their few colours; just the depth for saving goes back to 24.
    ASSERT_TRUE(e.colorDepth(24, 5, 1));
    EXPECT_EQ(e.bitsPerPixel(), 24);
    // Transparency needs 32 bits to be saved.
    img::Engine alpha = EngineWith(Pattern(30, 20), true);
    ASSERT_TRUE(alpha.colorDepth(8, 5, 1));
    EXPECT_EQ(alpha.bitsPerPixel(), 32);
}

// Large pictures run in bands on all cores; each pixel is still done once, as on a small one.
TEST(EngineColor, APictureInBandsGivesWhatEachPixelAloneGives)
{
    const QImage small = Photo(64, 48);
    // 1024 x 768 is exactly 16 x 16 copies of the small picture, so pixel (x, y) must equal (x %
    // 64, y % 48) of the small result.
    QImage large(1024, 768, QImage::Format_ARGB32);
    for (int y = 0; y < 768; ++y)
        for (int x = 0; x < 1024; ++x)
            large.setPixel(x, y, small.pixel(x % 64, y % 48));
    // These operations compute a pixel from that pixel alone. Equalize counts levels over the
    // picture and diffusion passes errors along, so neither could be compared with a tile this
    // way.
    const std::vector<NamedOperation> ops = {
        {"brightness", [](img::Engine& e) { return e.brightness(30); }},
        {"hsl", [](img::Engine& e) { return e.adjustHsl(25, -30, 10); }},
        {"negate", [](img::Engine& e) { return e.negate(); }},
        {"grey scale", [](img::Engine& e) { return e.colorDepth(8, 2, 0); }},
    };
    for (const NamedOperation& op : ops) {
        SCOPED_TRACE(op.name);
        img::Engine a = EngineWith(small), b = EngineWith(large);
        ASSERT_TRUE(op.run(a));
        ASSERT_TRUE(op.run(b));
        // The steps 7 and 5 share no factor with 48 and 64, so the samples still reach each row
        // and column of the tile while checking 22,550 pixels in place of 786,432.
        for (int y = 0; y < 768; y += 7)
            for (int x = 0; x < 1024; x += 5)
                ASSERT_EQ(b.image().pixel(x, y), a.image().pixel(x % 64, y % 48)) << x << "," << y;
    }
}

} // namespace
