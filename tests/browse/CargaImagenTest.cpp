/*
 * Checks how picture files get into an imaging control and how metafiles are redrawn at the size
 * they are shown at. The helpers write small files, some built byte by byte, into the sandbox;
 * each loading test passes one to CargaImagen with a picture box of a TestForm and then looks at
 * single pixels and at the control's Tag. The Tag holds the natural size in twips, 15 to a pixel
 * here, and SacaAnchoImagen and SacaAltoImagen read it back. RedibujaMetarchivo runs after a load
 * and after the caller has set the shown size, and must leave that Tag alone.
 */
#include "browse/CargaImagen.h"

#include "imaging/ImagingControl.h"
#include "imaging/metafile/Metafile.h"
#include "shell/modMain.h"
#include "tests/imaging/MetafileWriter.h"
#include "tests/support/Sandbox.h"
#include "toolkit/Form.h"
#include "toolkit/PictureBox.h"

#include <QBuffer>
#include <QFile>
#include <QtEndian>
#include <gif_lib.h>
#include <gtest/gtest.h>

namespace {

// Stands in for a window that owns the image control and the two hidden work boxes handed to the
// loading and redrawing functions. The boxes have no border, and the one that opens files sizes
// itself to its picture.
class TestForm : public tk::Form {
public:
    TestForm()
    {
        for (tk::PictureBox* box : {&picAbreArchivo, &picDespuesZoom}) {
            box->setVisible(false);
            box->setBorderStyle(0);
        }
        picAbreArchivo.setAutoSize(true);
    }
    img::ImagingControl ima{this};
    tk::PictureBox picAbreArchivo{this};
    tk::PictureBox picDespuesZoom{this};
};

// Only builds the path and writes nothing, so tests also use it to name a file that does not
// exist.
QString PathFor(const QString& name)
{
    return zt::currentSandbox().dir("pics") + "/" + name;
}

QString WriteBytes(const QString& name, const QByteArray& bytes)
{
    QFile f(PathFor(name));
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    return f.fileName();
}

// A 4 x 3 GIF whose left column is the transparent colour (index 0, red in the palette).
QString WriteTransparentGif(const QString& name)
{
    const QString path = PathFor(name);
    int err = 0;
    GifFileType* gif = EGifOpenFileName(path.toLocal8Bit().constData(), false, &err);
    EXPECT_NE(gif, nullptr);
    if (!gif)
        return path;
    const GifColorType colours[2] = {{255, 0, 0}, {0, 0, 255}};
    ColorMapObject* map = GifMakeMapObject(2, colours);
    // A transparent colour needs the 89a version of the format. The version goes out with the
    // screen description, so it has to be chosen before that call.
    EGifSetGifVersion(gif, true);
    EGifPutScreenDesc(gif, 4, 3, 1, 0, map);
    const unsigned char control[4] = {0x01, 0, 0, 0};  // transparent colour present: index 0
    EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, control);
    EGifPutImageDesc(gif, 0, 0, 4, 3, false, nullptr);
    for (int y = 0; y < 3; ++y) {
        // Index 0 comes first in each row, so column 0 is transparent and columns 1 to 3 are blue.
        GifPixelType line[4] = {0, 1, 1, 1};
        EGifPutLine(gif, line, 4);
    }
    EGifCloseFile(gif, &err);
    GifFreeMapObject(map);
    return path;
}

// A 32-bit icon (or cursor) 8 x 8, transparent on its top half and green below.
QByteArray IconBytes(bool cursor)
{
    QImage im(8, 8, QImage::Format_ARGB32);
    im.fill(Qt::transparent);
    for (int y = 4; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            im.setPixel(x, y, qRgb(0, 200, 0));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(im.save(&buffer, "ICO"));
    // The third byte is the low byte of the type field in the header: 1 marks an icon, 2 a cursor.
    // The picture data stays the same for both.
    if (cursor && bytes.size() > 4)
        bytes[2] = 2;
    return bytes;
}

// A 4 x 2 RLE8 bitmap: bottom row four pixels of colour 1, top row two of 0 and two of 1.
QByteArray Rle8Bytes()
{
    // Pairs of count and colour, bottom row first: 04 01 is four pixels of colour 1, 00 00 ends
    // the row, 02 00 and 02 01 give two pixels each of colours 0 and 1, 00 00 ends that row and 00
    // 01 the bitmap.
    const QByteArray rle = QByteArray::fromHex("04010000" "02000201" "0000" "0001");
    QByteArray b;
    auto u16 = [&b](quint16 v) { b.append(char(v & 0xFF)).append(char(v >> 8)); };
    auto u32 = [&b](quint32 v) { for (int i = 0; i < 4; ++i) b.append(char((v >> (8 * i)) & 0xFF)); };
    // File header, info header and two palette entries of four bytes: the pixels start at byte 62,
    // and with 12 bytes of run-length data the file is 74 bytes long.
    const quint32 offset = 14 + 40 + 2 * 4;
    b.append("BM");
    u32(offset + rle.size());
    u32(0);
    u32(offset);
    u32(40);
    u32(4);
    u32(2);
    u16(1);
    u16(8);
    u32(1);  // BI_RLE8
    u32(rle.size());
    u32(2835);
    u32(2835);
    u32(2);
    u32(0);
    u32(0x00000000);  // colour 0 black
    u32(0x000000FF);  // colour 1 blue (B, G, R, 0)
    b.append(rle);
    return b;
}

TEST(TagTamano, WritesWholeNumbersSeparatedByOneBlank)
{
    struct Case {
        int32_t w, h;
        const char* text;
    };
    const Case cases[] = {{1920, 1440, "1920 1440"}, {0, 0, "0 0"}, {-15, 30, "-15 30"}, {123456789, 1, "123456789 1"}};
    for (const Case& c : cases)
        EXPECT_EQ(TagTamano(c.w, c.h), c.text);
}

TEST(TagTamano, SizesAreReadBackFromTheTagOnly)
{
    struct Case {
        const char* tag;
        float w, h;
    };
    // Width is the part before the first blank, height all that follows it, and a part that is no
    // number counts as 0. Without a blank both are 0; " 5" has an empty width, and in "7 8 9" the
    // height would be "8 9".
    const Case cases[] = {
        {"1920 1440", 1920, 1440}, {"", 0, 0}, {"1920", 0, 0}, {"abc 12", 0, 12},
        {"12 x", 12, 0},           {" 5", 0, 5}, {"7 8 9", 7, 0},
    };
    TestForm form;
    for (const Case& c : cases) {
        form.ima.setTag(c.tag);
        EXPECT_EQ(SacaAnchoImagen(form.ima), c.w) << c.tag;
        EXPECT_EQ(SacaAltoImagen(form.ima), c.h) << c.tag;
    }
}

TEST(CargaImagen, AFileTheComponentReadsIsShownAndItsSizeWritten)
{
    TestForm form;
    QImage im(32, 20, QImage::Format_RGB32);
    im.fill(qRgb(1, 2, 3));
    ASSERT_TRUE(im.save(PathFor("photo.png"), "PNG"));
    EXPECT_TRUE(CargaImagen(form.ima, PathFor("photo.png"), form.picAbreArchivo));
    // In twips: 32 x 15 = 480 and 20 x 15 = 300.
    EXPECT_EQ(form.ima.Tag(), "480 300");
    EXPECT_EQ(form.ima.Picture().pixel(5, 5), qRgb(1, 2, 3));
    EXPECT_EQ(SacaAnchoImagen(form.ima), 480);
    EXPECT_EQ(SacaAltoImagen(form.ima), 300);
}

TEST(CargaImagen, AFailedLoadLeavesAnEmptyPictureAndReturnsFalse)
{
    struct Case {
        QString name;
        QByteArray content;  // empty: no file at all
    };
    const Case cases[] = {
        {"text.jpg", "this is text, not a picture\n"},
        {"noext", "neither is this\n"},
        {"missing.png", QByteArray()},
        {"broken.gif", "GIF89a but nothing after it"},
        {"missing.ico", QByteArray()},
        {"garbage.wmf", "not a metafile at all"},
    };
    for (const Case& c : cases) {
        TestForm form;
        // The control starts with a picture so that the null check below proves the failed load
        // removed it, not merely that none was set.
        form.ima.setPicture(QImage(5, 5, QImage::Format_RGB32));
        const QString path = c.content.isEmpty() ? PathFor(c.name) : WriteBytes(c.name, c.content);
        EXPECT_FALSE(CargaImagen(form.ima, path, form.picAbreArchivo)) << c.name.toStdString();
        EXPECT_TRUE(form.ima.Picture().isNull()) << c.name.toStdString();
    }
}

TEST(CargaImagen, TransparentAreasOfPictureBoxFilesComeOutWhite)
{
    struct Case {
        QString name;
        QByteArray content;
        QSize size;
        QPoint transparent;
        QPoint opaque;
        QRgb opaqueColour;
    };
    // The cursor's name is in capitals, so the choice of route by extension must ignore case too.
    const Case cases[] = {
        {"icon.ico", IconBytes(false), QSize(8, 8), QPoint(3, 1), QPoint(3, 6), qRgb(0, 200, 0)},
        {"POINTER.CUR", IconBytes(true), QSize(8, 8), QPoint(3, 1), QPoint(3, 6), qRgb(0, 200, 0)},
    };
    for (const Case& c : cases) {
        TestForm form;
        const QString path = WriteBytes(c.name, c.content);
        ASSERT_TRUE(CargaImagen(form.ima, path, form.picAbreArchivo)) << c.name.toStdString();
        const QImage shown = form.ima.Picture();
        ASSERT_EQ(shown.size(), c.size) << c.name.toStdString();
        EXPECT_EQ(shown.pixel(c.transparent), qRgb(255, 255, 255)) << c.name.toStdString();
        EXPECT_EQ(shown.pixel(c.opaque), c.opaqueColour) << c.name.toStdString();
        EXPECT_EQ(form.ima.Tag(), TagTamano(c.size.width() * 15, c.size.height() * 15));
        EXPECT_FALSE(form.picAbreArchivo.Picture().isNull()) << "the box keeps the file's picture";
    }
}

// The transparent index is red in the palette, so a red pixel in column 0 would mean that
// transparency was ignored; white means the picture was laid over a white ground.
TEST(CargaImagen, AGifNamedInCapitalsTakesThePictureBoxRoute)
{
    TestForm form;
    const QString path = WriteTransparentGif("ANIM.GIF");
    ASSERT_TRUE(CargaImagen(form.ima, path, form.picAbreArchivo));
    const QImage shown = form.ima.Picture();
    ASSERT_EQ(shown.size(), QSize(4, 3));
    EXPECT_EQ(shown.pixel(0, 1), qRgb(255, 255, 255));
    EXPECT_EQ(shown.pixel(2, 1), qRgb(0, 0, 255));
    EXPECT_EQ(form.ima.Tag(), "60 45");
    EXPECT_EQ(form.picAbreArchivo.Picture().size(), QSize(4, 3));
}

TEST(CargaImagen, RunLengthBitmapsLoadThroughThePictureBox)
{
    TestForm form;
    ASSERT_TRUE(CargaImagen(form.ima, WriteBytes("scan.rle", Rle8Bytes()), form.picAbreArchivo));
    const QImage shown = form.ima.Picture();
    ASSERT_EQ(shown.size(), QSize(4, 2));
    // Row 1 is the bottom row, stored first in the file, and is blue throughout. Row 0 starts with
    // two black pixels and ends with two blue ones.
    EXPECT_EQ(shown.pixel(0, 1), qRgb(0, 0, 255));
    EXPECT_EQ(shown.pixel(0, 0), qRgb(0, 0, 0));
    EXPECT_EQ(shown.pixel(3, 0), qRgb(0, 0, 255));
    EXPECT_EQ(form.ima.Tag(), "60 30");
    // An opaque picture is the box's image and the control's picture without a copy.
    EXPECT_EQ(shown.constBits(), form.picAbreArchivo.Image().constBits());
    // Equal data addresses mean one shared pixel buffer; equal pixels alone would not show that no
    // copy was made.
    EXPECT_EQ(form.picAbreArchivo.Picture().constBits(), shown.constBits());
    // A change to the shown picture copies it first: the box keeps what it loaded.
    form.ima.Flip();
    // The flip is top to bottom: the control's lower left pixel is now the black one from the top
    // row, while the box still has blue there.
    EXPECT_EQ(form.picAbreArchivo.Image().pixel(0, 1), qRgb(0, 0, 255));
    EXPECT_EQ(form.ima.Picture().pixel(0, 1), qRgb(0, 0, 0));
}

// A placeable metafile one inch by two thirds (96 x 64 pixels at 100 %): its left half a
// red rectangle, its right half not drawn at all.
QByteArray HalfRedMetafile()
{
    zt::mf::Wmf w;
    w.windowOrg(0, 0).windowExt(1440, 960);
    w.brush(0, zt::mf::Rgb(255, 0, 0)).select(0);
    // Pen style 5 draws no outline, so the rectangle is its red filling alone and leaves no line
    // at the border to the undrawn half.
    w.pen(5, 0, 0).select(1);
    w.rectangle(0, 0, 720, 960);
    return w.placeable(QRect(0, 0, 1440, 960), 1440);
}

TEST(CargaImagen, AMetafileIsDrawnAtItsNaturalSizeOverWhite)
{
    TestForm form;
    const QString path = WriteBytes("chart.WMF", HalfRedMetafile());
    ASSERT_TRUE(CargaImagen(form.ima, path, form.picAbreArchivo));
    const QImage shown = form.ima.Picture();
    ASSERT_EQ(shown.size(), QSize(96, 64));
    // The rectangle ends at 720 of 1440 units, which is pixel 48 of 96: x = 20 lies inside it and
    // x = 80 on the bare ground.
    EXPECT_EQ(shown.pixel(20, 30), qRgb(255, 0, 0));
    EXPECT_EQ(shown.pixel(80, 30), qRgb(255, 255, 255));
    EXPECT_EQ(form.ima.Tag(), "1440 960");
}

TEST(RedibujaMetarchivo, DrawsTheMetafileAnewAtTheShownSize)
{
    TestForm form;
    const QString path = WriteBytes("chart.wmf", HalfRedMetafile());
    ASSERT_TRUE(CargaImagen(form.ima, path, form.picAbreArchivo));
    // Shown at 200 %: the caller has set the zoom and the size.
    form.ima.ZoomFactor(2.0f);
    form.ima.Move(0, 0, 2880, 1920);
    RedibujaMetarchivo(form.ima, path, form.picDespuesZoom);
    // The new picture already has the shown size, 2880 / 15 = 192 by 1920 / 15 = 128 pixels, so
    // the zoom must return to 1 or it would be enlarged twice.
    EXPECT_EQ(form.ima.ZoomFactor(), 1.0f);
    const QImage shown = form.ima.Picture();
    ASSERT_EQ(shown.size(), QSize(192, 128));
    EXPECT_EQ(shown.pixel(40, 60), qRgb(255, 0, 0));
    EXPECT_EQ(shown.pixel(150, 60), qRgb(255, 255, 255));
    EXPECT_EQ(form.ima.Tag(), "1440 960") << "the Tag keeps the natural size";
    EXPECT_FALSE(EstaOcupado()) << "the hourglass ends with the redraw";
}

TEST(RedibujaMetarchivo, AHugeShownSizeIsDrawnSmallerAndStretched)
{
    TestForm form;
    const QString path = WriteBytes("chart.emf.wmf", HalfRedMetafile());
    ASSERT_TRUE(CargaImagen(form.ima, path, form.picAbreArchivo));
    // 9600 x 6400 pixels would be 61 megapixels.
    form.ima.Move(0, 0, 9600 * 15, 6400 * 15);
    RedibujaMetarchivo(form.ima, path, form.picDespuesZoom);
    const QImage shown = form.ima.Picture();
    EXPECT_LE(qint64(shown.width()) * shown.height(), img::Metafile::kMaxRenderPixels);
    // The picture is held to the pixel limit and the zoom makes up the difference, so width times
    // zoom still comes to the 9600 pixels asked for. Two pixels are allowed for rounding.
    EXPECT_NEAR(shown.width() * form.ima.ZoomFactor(), 9600, 2);
    EXPECT_NEAR(shown.height() * form.ima.ZoomFactor(), 6400, 2);
}

TEST(RedibujaMetarchivo, LeavesOtherFilesAlone)
{
    TestForm form;
    form.ima.setPicture(QImage(10, 10, QImage::Format_RGB32));
    form.ima.ZoomFactor(2.0f);
    form.ima.setTag("150 150");
    // This test writes no photo.png: the name alone is enough for the call to leave zoom and
    // picture as they are.
    RedibujaMetarchivo(form.ima, PathFor("photo.png"), form.picDespuesZoom);
    EXPECT_EQ(form.ima.ZoomFactor(), 2.0f);
    EXPECT_EQ(form.ima.Picture().size(), QSize(10, 10));
}

// With nothing to redraw from, the old 10 x 10 picture and the Tag stay, but the zoom is reset all
// the same.
TEST(RedibujaMetarchivo, AMetafileGoneSinceKeepsThePictureAtZoomOne)
{
    TestForm form;
    form.ima.setPicture(QImage(10, 10, QImage::Format_RGB32));
    form.ima.ZoomFactor(2.0f);
    form.ima.setTag("150 150");
    form.ima.Move(0, 0, 300, 300);
    RedibujaMetarchivo(form.ima, PathFor("gone.WMF"), form.picDespuesZoom);
    EXPECT_EQ(form.ima.ZoomFactor(), 1.0f);
    EXPECT_EQ(form.ima.Picture().size(), QSize(10, 10));
    EXPECT_EQ(form.ima.Tag(), "150 150");
}

} // namespace
