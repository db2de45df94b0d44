// Packing an undo state's picture: exact round trips, and the slot's kept/packed states.
#include "edit/UndoImage.h"

#include <gtest/gtest.h>

#include <QImage>
#include <random>
#include <set>

namespace zt {
namespace {

// Smooth colour with noise and, when asked, alpha that varies: what photos and edits give.
QImage Noisy(int w, int h, QImage::Format format, unsigned seed)
{
    QImage img(w, h, format);
    // A fixed seed makes the same picture on every run, so a failure can be repeated.
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> noise(-6, 6), any(0, 255);
    for (int y = 0; y < h; ++y) {
        // Writing through QRgb needs four bytes a pixel, so format must be one of the 32-bit ones.
        auto *line = reinterpret_cast<QRgb *>(img.scanLine(y));
        for (int x = 0; x < w; ++x) {
            // max keeps a picture one pixel wide from dividing by zero, and clamp is needed
            // because the noise can push the ends of the ramp below 0 or above 255.
            const int r = std::clamp(x * 255 / std::max(1, w - 1) + noise(rng), 0, 255);
            const int g = std::clamp(y * 255 / std::max(1, h - 1) + noise(rng), 0, 255);
            const int b = any(rng);
            // RGB32 has no alpha, so its top byte is always set to 255. The other formats get a
            // random alpha on every seventh diagonal.
            const int a = format == QImage::Format_RGB32 ? 255 : ((x + y) % 7 == 0 ? any(rng) : 255);
            // In a premultiplied picture no colour may exceed its alpha, so raw random values
            // would not be valid pixels.
            line[x] = format == QImage::Format_ARGB32_Premultiplied ? qPremultiply(qRgba(r, g, b, a))
                                                                     : qRgba(r, g, b, a);
        }
    }
    return img;
}

bool SamePixels(const QImage &a, const QImage &b)
{
    // Must come first: the row comparison below reads both pictures with the size of a.
    if (a.size() != b.size() || a.format() != b.format())
        return false;
    // Compares only the pixels of each row, byte for byte, so the alpha byte counts even in RGB32
    // and padding at the row's end does not.
    for (int y = 0; y < a.height(); ++y)
        if (memcmp(a.constScanLine(y), b.constScanLine(y), static_cast<size_t>(a.width()) * 4) != 0)
            return false;
    return true;
}

struct TableCase {
    int w, h;
    QImage::Format format;
};

TEST(UndoImage, PackingGivesBackTheVeryPixels)
{
    const TableCase casos[] = {
        {1, 1, QImage::Format_ARGB32},
        {2, 3, QImage::Format_RGB32},
        {257, 129, QImage::Format_ARGB32},
        {64, 64, QImage::Format_ARGB32_Premultiplied},
        {1, 900, QImage::Format_RGB32},
        {1500, 1000, QImage::Format_ARGB32}, // several bands, packed on several threads
    };
    unsigned seed = 1;
    for (const TableCase &c : casos) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " format " << c.format);
        const QImage original = Noisy(c.w, c.h, c.format, seed++);
        UndoImage::Packed packed;
        ASSERT_TRUE(UndoImage::PackPicture(original, packed));
        EXPECT_TRUE(SamePixels(UndoImage::UnpackPicture(packed), original));
    }
}

// Pictures of different kinds: colour that moves together or apart, fine grain or sharp
// edges; between them they take every way a band can be packed.
QImage Kind(int kind, int w, int h)
{
    QImage img(w, h, QImage::Format_ARGB32);
    std::mt19937 rng(static_cast<unsigned>(kind) + 11);
    std::uniform_int_distribution<int> grain(-5, 5);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // A chequerboard of 3 by 3 squares: x 0 to 2 in the first row is true, x 3 to 5 false.
            const bool edge = ((x / 3) + (y / 3)) % 2 == 0;
            int r = 0, g = 0, b = 0;
            switch (kind) {
            case 0: { // sharp edges, colours together
                const int v = edge ? 220 : 30;
                r = v, g = v, b = v;
                break;
            }
            case 1: { // sharp edges, colours apart
                // Red rises where green falls and blue follows neither: at x 10, y 2 it is 392 %
                // 256 = 136.
                r = edge ? 220 : 30, g = edge ? 20 : 200, b = (x * 37 + y * 11) % 256;
                break;
            }
            case 2: { // fine grain shared by the colours
                // One draw for all three, so the differences between the colours stay fixed at 20
                // and 10 while the brightness varies.
                const int n = grain(rng);
                r = 120 + n, g = 100 + n, b = 90 + n;
                break;
            }
            default: // fine grain of its own in each colour
                // Three separate draws, so no colour tells anything about another.
                r = 120 + grain(rng), g = 100 + grain(rng), b = 90 + grain(rng);
            }
            img.setPixel(x, y, qRgb(std::clamp(r, 0, 255), std::clamp(g, 0, 255), std::clamp(b, 0, 255)));
        }
    return img;
}

// Packs and unpacks original; the ways its bands were packed (their first byte) go into ways.
testing::AssertionResult ComesBackExactly(const QImage &original, std::set<uint8_t> &ways)
{
    UndoImage::Packed packed;
    if (!UndoImage::PackPicture(original, packed))
        return testing::AssertionFailure() << "not packed";
    for (const auto &band : packed.bands)
        ways.insert(band.at(0));
    if (!SamePixels(UndoImage::UnpackPicture(packed), original))
        return testing::AssertionFailure() << "other pixels";
    return testing::AssertionSuccess();
}

TEST(UndoImage, EveryWayOfPackingGivesBackThePixels)
{
    std::set<uint8_t> ways;
    for (int kind = 0; kind < 4; ++kind) {
        SCOPED_TRACE(kind);
        EXPECT_TRUE(ComesBackExactly(Kind(kind, 120, 90), ways));
    }
    EXPECT_EQ(ways.size(), 4u);
}

// The same kinds with see-through pixels here and there: then the alpha plane is stored
// too. Small sizes of every width and row count: rows are unpacked two at a time and pixels
// in blocks, so odd rows and pixels left over at the end are the cases to look at.
TEST(UndoImage, EveryWayAndEverySmallSizeGivesBackThePixels)
{
    std::set<uint8_t> ways;
    for (int kind = 0; kind < 4; ++kind)
        for (const bool alpha : {false, true})
            for (int w = 1; w <= 11; ++w)
                for (int h = 1; h <= 6; ++h) {
                    SCOPED_TRACE(testing::Message() << kind << " alpha " << alpha << " " << w << "x" << h);
                    QImage original = Kind(kind, w, h);
                    if (alpha)
                        original.setPixel(w / 2, h / 2, qRgba(10, 20, 30, 40));
                    ASSERT_TRUE(ComesBackExactly(original, ways));
                }
    EXPECT_EQ(ways.size(), 8u);
}

TEST(UndoImage, ABandThatDoesNotEndWithItsRowsRestoresNothing)
{
    UndoImage::Packed packed;
    ASSERT_TRUE(UndoImage::PackPicture(Noisy(40, 30, QImage::Format_RGB32, 4), packed));
    UndoImage::Packed longer = packed;
    longer.bands[0].push_back(0);
    EXPECT_TRUE(UndoImage::UnpackPicture(longer).isNull());
    UndoImage::Packed unknown = packed;
    unknown.bands[0][0] = 8;
    EXPECT_TRUE(UndoImage::UnpackPicture(unknown).isNull());
    UndoImage::Packed shorter = packed;
    shorter.size.setHeight(31);
    shorter.rowsPerBand = 31;
    EXPECT_TRUE(UndoImage::UnpackPicture(shorter).isNull());
}

TEST(UndoImage, ExtremeValuesSurviveTheColourSplit)
{
    QImage img(4, 4, QImage::Format_ARGB32);
    // Pure green and pure magenta put red minus green at -255 and +255, more than a signed byte
    // holds. Colours under low or zero alpha must also come back, as the format is not
    // premultiplied.
    const QRgb valores[] = {0x00000000u, 0xFFFFFFFFu, 0xFF00FF00u, 0x80FF0001u, 0x01000000u, 0xFFFF00FFu,
                            0x7F7F7F7Fu, 0xFE01FE01u};
    for (int i = 0; i < 16; ++i)
        img.setPixel(i % 4, i / 4, valores[i % 8]);
    UndoImage::Packed packed;
    ASSERT_TRUE(UndoImage::PackPicture(img, packed));
    EXPECT_TRUE(SamePixels(UndoImage::UnpackPicture(packed), img));
}

TEST(UndoImage, DamagedPackedDataRestoresNothing)
{
    UndoImage::Packed packed;
    ASSERT_TRUE(UndoImage::PackPicture(Noisy(40, 30, QImage::Format_ARGB32, 9), packed));
    // Half a band is missing, and the answer must be a null picture, not one that is partly
    // filled.
    packed.bands[0].resize(packed.bands[0].size() / 2);
    EXPECT_TRUE(UndoImage::UnpackPicture(packed).isNull());
    UndoImage::Packed vacio;
    EXPECT_TRUE(UndoImage::UnpackPicture(vacio).isNull());
}

TEST(UndoImage, TheShownStateSharesAndALeftOneKeepsOnlyItsPackedForm)
{
    const QImage original = Noisy(300, 200, QImage::Format_ARGB32, 3);
    UndoImage u;
    ASSERT_TRUE(u.Keep(original, 8));
    // The same address proves the sharing. constBits is needed, as bits would make a copy of its
    // own first.
    EXPECT_EQ(u.Picture().constBits(), original.constBits()); // shared, no copy
    ASSERT_TRUE(u.Pack());
    // Pack adds the packed form beside the picture; only Release lets the picture go.
    EXPECT_TRUE(u.HasPicture());
    EXPECT_GT(u.PackedBytes(), 0u);
    EXPECT_LT(u.PackedBytes(), static_cast<size_t>(original.sizeInBytes()));
    u.Release();
    EXPECT_FALSE(u.HasPicture());
    EXPECT_FALSE(u.IsEmpty());
    // The size is still known while only the packed form is held.
    EXPECT_EQ(u.Size(), QSize(300, 200));
    const QImage vuelta = u.Restore();
    EXPECT_TRUE(SamePixels(vuelta, original));
    // This is the number given to Keep, not the depth of the picture, which has 32 bits.
    EXPECT_EQ(u.BitsPerPixel(), 8);
    // Restore also puts the picture back in the slot, so the state is again a shown one.
    EXPECT_TRUE(u.HasPicture());
    u.Clear();
    EXPECT_TRUE(u.IsEmpty());
    EXPECT_TRUE(u.Restore().isNull());
}

TEST(UndoImage, APictureThatDoesNotPackStaysExactAndUnpacked)
{
    // Eight bits a pixel is a format Pack turns down.
    QImage gris(10, 10, QImage::Format_Grayscale8);
    gris.fill(77);
    UndoImage u;
    ASSERT_TRUE(u.Keep(gris, 8));
    EXPECT_FALSE(u.Pack());
    // With no packed form the picture is the only copy, so Release must keep it.
    u.Release();
    EXPECT_TRUE(u.HasPicture());
    EXPECT_EQ(u.Restore(), gris);
    // Keeping a null picture fails and also empties the slot, so the grey picture is gone.
    EXPECT_FALSE(u.Keep(QImage(), 24));
    EXPECT_TRUE(u.IsEmpty());
}

} // namespace
} // namespace zt
