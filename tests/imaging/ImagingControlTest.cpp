/*
 * Drives an imaging control on a form through loading, editing, saving, painting and mouse input.
 * Typically a test builds a TestForm, puts in a picture made by Pattern, calls an operation, and
 * then reads LastError and the picture. Image and control sizes and mouse positions are in twips,
 * 15 to the pixel, while pictures, crops, process areas and paint rectangles are in pixels. The
 * painting tests call PaintExposed on an image filled with magenta, grab the widget, or count its
 * paint events. Files are written under the current sandbox.
 */
#include "imaging/ImagingControl.h"

#include "tests/support/PaintCount.h"
#include "tests/support/Sandbox.h"
#include "toolkit/Clipboard.h"
#include "toolkit/Form.h"

#include <QCoreApplication>
#include <QFile>
#include <QImageReader>
#include <QPainter>
#include <QTest>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

namespace {

// The control takes the form as its constructor argument. The base Form is complete before the
// member's initializer runs, and the member is destroyed before the base, so the control does not
// outlive the form it was given.
class TestForm : public tk::Form {
public:
    img::ImagingControl ima{this};
};

// The colour follows from the position, so a pixel that moved can be told from one that stayed.
// Pixel (3, 4) is red 120, green 160, blue 140. The mask wraps red after 32 columns and green
// after 32 rows. qRgb sets the alpha to 255, which makes the picture opaque.
QImage Pattern(int w, int h)
{
    QImage im(w, h, QImage::Format_ARGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            im.setPixel(x, y, qRgb((x * 40) & 0xFF, (y * 40) & 0xFF, ((x + y) * 20) & 0xFF));
    return im;
}

// PNG keeps pixels exactly, so tests may compare a loaded picture with Pattern pixel by pixel. The
// check is an EXPECT because the ASSERT macros return without a value and do not compile in a
// function that returns one.
QString WritePng(const QString& name, const QImage& im)
{
    const QString path = zt::currentSandbox().dir("pics") + "/" + name;
    EXPECT_TRUE(im.save(path, "PNG"));
    return path;
}

// Writes the same text whatever the name, so the caller chooses the extension and the content
// stays unreadable as a picture. The QFile is destroyed on return, which flushes and closes it
// before the caller uses the path.
QString WriteText(const QString& name)
{
    const QString path = zt::currentSandbox().dir("pics") + "/" + name;
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("this is not a picture\n");
    return path;
}

TEST(ImagingControl, ALoadReportsItsSizeInTwipsAndLastError)
{
    TestForm form;
    img::ImagingControl& ima = form.ima;
    ima.setLoadFileName(WritePng("a.png", Pattern(32, 20)));
    EXPECT_EQ(ima.LastError(), 0);
    // A width of 32 pixels reads as 480 twips and a height of 20 as 300.
    EXPECT_EQ(ima.ImageWidth(), 32 * 15);
    EXPECT_EQ(ima.ImageHeight(), 20 * 15);
    EXPECT_EQ(ima.Picture().pixel(3, 4), Pattern(32, 20).pixel(3, 4));
    EXPECT_EQ(ima.LoadFileName(), zt::currentSandbox().dir("pics") + "/a.png");

    struct Case {
        QString path;
    };
    // Four ways to fail: no such file, text under a picture's extension, text with no extension,
    // and an empty path. The order matters a little, since the control still holds the 32 x 20
    // picture when the first case runs, so that case also shows that a failed load drops the old
    // picture.
    const Case failures[] = {{zt::currentSandbox().dir("pics") + "/missing.png"}, {WriteText("text.jpg")},
                             {WriteText("noext")}, {QString()}};
    for (const Case& c : failures) {
        ima.setLoadFileName(c.path);
        EXPECT_NE(ima.LastError(), 0) << c.path.toStdString();
        EXPECT_EQ(ima.ImageWidth(), 0);
        EXPECT_EQ(ima.ImageHeight(), 0);
    }
}

// The size asked for is a lower bound and the file's own size an upper one: a width from 100 to
// 800 pixels passes, so the decoder may choose its own reduction in between.
TEST(ImagingControl, AFittingLoadMayDecodeSmallerButCoversTheSizeAsked)
{
    TestForm form;
    const QString path = zt::currentSandbox().dir("pics") + "/big.jpg";
    QImage im(800, 600, QImage::Format_RGB32);
    im.fill(qRgb(90, 120, 150));
    ASSERT_TRUE(im.save(path, "JPEG"));
    form.ima.LoadFileFitting(path, QSize(100, 75));
    EXPECT_EQ(form.ima.LastError(), 0);
    EXPECT_GE(form.ima.ImageWidth(), 100 * 15);
    EXPECT_LE(form.ima.ImageWidth(), 800 * 15);
    // Holds the 4:3 shape of the 800 x 600 source without division. At 100 x 75 pixels both sides
    // are 4500: 1500 x 3 and 1125 x 4.
    EXPECT_EQ(form.ima.ImageWidth() * 3, form.ima.ImageHeight() * 4);
}

// ZoomFactor with an argument sets the zoom and without one reads it. A refused value must leave
// the last good one in place, and 2.5 is exact in binary, so plain equality works.
TEST(ImagingControl, ZoomFactorRefusesWhatCannotBeDrawn)
{
    TestForm form;
    form.ima.ZoomFactor(2.5f);
    EXPECT_EQ(form.ima.LastError(), 0);
    // Zero and negative zooms give no area to draw, NaN compares false with everything, and
    // infinity passes a bare "greater than zero" test, so the four values exercise different parts
    // of a range check.
    for (float bad : {0.0f, -1.0f, std::nanf(""), std::numeric_limits<float>::infinity()}) {
        form.ima.ZoomFactor(bad);
        EXPECT_NE(form.ima.LastError(), 0) << bad;
        EXPECT_EQ(form.ima.ZoomFactor(), 2.5f);
    }
}

TEST(ImagingControl, CopyPictureOfTakesTheOtherControlsPictureAsItIs)
{
    TestForm a, b;
    a.ima.setPicture(Pattern(20, 10));
    // The depth is set to something an opaque picture would not get by itself, which is 24.
    // Finding 8 in the other control then shows that the depth came over with the pixels and was
    // not worked out again.
    a.ima.engine().setBitsPerPixel(8);
    b.ima.ZoomFactor(-1); // a failure the copy clears
    b.ima.CopyPictureOf(a.ima);
    EXPECT_EQ(b.ima.LastError(), 0);
    EXPECT_EQ(b.ima.Picture(), a.ima.Picture());
    EXPECT_EQ(b.ima.BitsPerPixel(), 8);
    // Changing one leaves the other alone, also when the copy writes over its own pixels.
    b.ima.Mirror();
    // The mirror ran on b alone. If the two controls wrote to shared pixels, the source's pattern
    // would be reversed here too.
    EXPECT_EQ(a.ima.Picture(), Pattern(20, 10));
    b.ima.CopyPictureOf(a.ima);
    EXPECT_EQ(b.ima.Picture(), Pattern(20, 10));
    // Copying a control onto itself must keep the picture, so the copy may not clear its target
    // before it has read the source.
    b.ima.CopyPictureOf(b.ima);
    EXPECT_EQ(b.ima.Picture(), Pattern(20, 10));
    // An empty source is copied as well: b ends without a picture instead of keeping its old one.
    a.ima.setPicture(QImage());
    b.ima.CopyPictureOf(a.ima);
    EXPECT_TRUE(b.ima.Picture().isNull());
}

// LastError speaks of the latest operation, so a good setPicture has to reset what the failed load
// left. The depth reported afterwards depends on whether the picture has transparency.
TEST(ImagingControl, APicturePutClearsAnEarlierFailure)
{
    TestForm form;
    form.ima.setLoadFileName(WriteText("bad.png"));
    ASSERT_NE(form.ima.LastError(), 0);
    form.ima.setPicture(Pattern(7, 5));
    EXPECT_EQ(form.ima.LastError(), 0);
    EXPECT_EQ(form.ima.ImageWidth(), 7 * 15);
    EXPECT_EQ(form.ima.ImageHeight(), 5 * 15);
    EXPECT_EQ(form.ima.BitsPerPixel(), 24) << "an opaque picture is a 24-bit one";
    QImage seeThrough = Pattern(7, 5);
    // One transparent pixel among 35 is enough to make the picture a 32-bit one.
    seeThrough.setPixel(2, 2, qRgba(0, 0, 0, 0));
    form.ima.setPicture(seeThrough);
    EXPECT_EQ(form.ima.BitsPerPixel(), 32);
    // Putting a null picture empties the control and counts as success, unlike loading from an
    // empty path, which sets an error.
    form.ima.setPicture(QImage());
    EXPECT_EQ(form.ima.ImageWidth(), 0);
    EXPECT_EQ(form.ima.LastError(), 0);
}

TEST(ImagingControl, TheControlNeverTouchesItsTag)
{
    TestForm form;
    form.ima.setTag("keep");
    form.ima.setLoadFileName(WritePng("t.png", Pattern(4, 4)));
    form.ima.ResizeImage(8, 8);
    EXPECT_EQ(form.ima.Tag(), "keep");
}

// Crop takes left, top, width and height in pixels, ResizeImage a width and height in pixels. A
// refused call sets LastError and leaves the picture as the last successful call made it.
TEST(ImagingControl, CropAndResizeChangeTheSizeAndReportFailures)
{
    TestForm form;
    img::ImagingControl& ima = form.ima;
    ima.Crop(0, 0, 2, 2);
    EXPECT_NE(ima.LastError(), 0) << "no picture yet";
    ima.setPicture(Pattern(40, 30));
    ima.Crop(5, 6, 10, 20);
    EXPECT_EQ(ima.LastError(), 0);
    // The crop is 10 x 20 pixels, which gives 150 x 300 twips. Its first pixel is the source's
    // pixel (5, 6).
    EXPECT_EQ(ima.ImageWidth(), 150);
    EXPECT_EQ(ima.ImageHeight(), 300);
    EXPECT_EQ(ima.Picture().pixel(0, 0), Pattern(40, 30).pixel(5, 6));
    // The rectangle starts at (50, 50), outside the 10 x 20 picture that the first crop left, so
    // there is nothing to keep and the call is refused.
    ima.Crop(50, 50, 5, 5);
    EXPECT_NE(ima.LastError(), 0);
    EXPECT_EQ(ima.ImageWidth(), 150);
    ima.ResizeImage(64, 48);
    EXPECT_EQ(ima.LastError(), 0);
    EXPECT_EQ(ima.ImageWidth(), 64 * 15);
    EXPECT_EQ(ima.ImageHeight(), 48 * 15);
    // A zero side is refused before the picture is touched: the width is still that of the
    // 64-pixel resize.
    ima.ResizeImage(0, 48);
    EXPECT_NE(ima.LastError(), 0);
    EXPECT_EQ(ima.ImageWidth(), 64 * 15);
}

// Positive angles turn counter-clockwise, so -90 is a quarter turn clockwise. A 6 x 4 picture
// becomes 4 x 6, and the source's top-left pixel ends in the top-right corner, (3, 0).
TEST(ImagingControl, RotateTurnsCounterClockwiseAndGrows)
{
    TestForm form;
    const QImage source = Pattern(6, 4);
    form.ima.setPicture(source);
    form.ima.Rotate(-90);  // the program passes minus the user's angle: 90 to the right
    EXPECT_EQ(form.ima.LastError(), 0);
    EXPECT_EQ(form.ima.ImageWidth(), 4 * 15);
    EXPECT_EQ(form.ima.ImageHeight(), 6 * 15);
    EXPECT_EQ(form.ima.Picture().pixel(3, 0), source.pixel(0, 0));
}

TEST(ImagingControl, RotatedCornersTakeTheBackColour)
{
    TestForm form;
    QImage flat(60, 40, QImage::Format_ARGB32);
    flat.fill(qRgb(0, 0, 255));
    form.ima.setPicture(flat);
    // Rotate writes the back colour into the picture's new corners, so the colour has to be set
    // before the call. Changing it later would affect the display but not these pixels.
    form.ima.setBackColor(tk::RGB(10, 200, 30));
    form.ima.Rotate(-33);
    EXPECT_EQ(form.ima.LastError(), 0);
    const QImage turned = form.ima.Picture();
    // The box around the turned picture is rounded up. With cos 33 = 0.839 and sin 33 = 0.545, the
    // width is 60 x 0.839 + 40 x 0.545 = 72.1, so 73, and the height is 60 x 0.545 + 40 x 0.839 =
    // 66.2, so 67.
    EXPECT_EQ(turned.size(), QSize(73, 67));
    EXPECT_EQ(turned.pixel(0, 0), qRgb(10, 200, 30));
    EXPECT_EQ(turned.pixel(72, 66), qRgb(10, 200, 30));
    EXPECT_EQ(turned.pixel(36, 33), qRgb(0, 0, 255));
}

// ProcessArea takes a switch and then left, top, width and height in pixels. While it is on,
// editing operations work inside that rectangle; switched off, the area is the whole picture
// again.
TEST(ImagingControl, OperationsStayInsideTheProcessArea)
{
    TestForm form;
    const QImage source = Pattern(20, 12);
    form.ima.setPicture(source);
    form.ima.ProcessArea(true, 2, 3, 6, 4);
    EXPECT_EQ(form.ima.engine().processArea(), QRect(2, 3, 6, 4));
    form.ima.Mirror();
    const QImage after = form.ima.Picture();
    // ASSERT stops at the first wrong pixel, so a mirror that ignores the area gives one message
    // instead of hundreds.
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 20; ++x)
            if (!QRect(2, 3, 6, 4).contains(x, y)) {
                ASSERT_EQ(after.pixel(x, y), source.pixel(x, y)) << x << "," << y;
            }
    // The area covers columns 2 to 7, so mirroring inside it brings column 7 to column 2. A mirror
    // of the whole 20-pixel row would have brought column 17.
    EXPECT_EQ(after.pixel(2, 3), source.pixel(7, 3));
    form.ima.ProcessArea(false);
    EXPECT_EQ(form.ima.engine().processArea(), QRect(0, 0, 20, 12));
    // An area past the picture limits the operations to nothing.
    form.ima.ProcessArea(true, 100, 100, 5, 5);
    // The area at (100, 100) does not meet the 20 x 12 picture. The flip must then change nothing,
    // and must not fall back to the whole picture.
    form.ima.Flip();
    EXPECT_EQ(form.ima.Picture(), after);
}

TEST(ImagingControl, PixelsAreLongsWithRedInTheLowByte)
{
    TestForm form;
    QImage im(3, 2, QImage::Format_ARGB32);
    im.fill(qRgb(0x11, 0x22, 0x33));
    form.ima.setPicture(im);
    // Red sits in the lowest byte and blue in the third, the reverse of QRgb: red 0x11, green
    // 0x22, blue 0x33 read as 0x332211.
    EXPECT_EQ(form.ima.GetPixel(1, 1), 0x332211);
    int32_t colour = 0x0000FF;
    form.ima.SetPixel(2, 1, colour);
    // Pixels set with SetPixel are committed before the picture is read, and the test looks at
    // Picture after this call.
    form.ima.CommitPixels();
    EXPECT_EQ(form.ima.LastError(), 0);
    EXPECT_EQ(form.ima.Picture().pixel(2, 1), qRgb(255, 0, 0));
    // Column 3 is one past the last column of a picture 3 wide. The result -1 cannot be a colour,
    // since three colour bytes make a number from 0 to 0xFFFFFF.
    EXPECT_EQ(form.ima.GetPixel(3, 0), -1);
    EXPECT_NE(form.ima.LastError(), 0);
    form.ima.SetPixel(-1, 0, colour);
    EXPECT_NE(form.ima.LastError(), 0);
}

TEST(ImagingControl, SaveFileWritesTheFormatTheTypeOrExtensionNames)
{
    TestForm form;
    img::ImagingControl& ima = form.ima;
    ima.setPicture(Pattern(16, 8));
    const QString dir = zt::currentSandbox().dir("out");
    struct Case {
        QString name;
        int32_t type;
        bool ok;
        QByteArray format;  // as Qt's reader names it
    };
    // The type decides the format, and SaveTypeByExtension hands the choice to the file name. An
    // extension with no known format fails, and so does an unknown type number, even when the name
    // ends in .png.
    const Case cases[] = {
        {"a.png", img::SaveTypeByExtension, true, "png"},
        {"b.bmp", img::SaveTypeByExtension, true, "bmp"},
        {"c.jpg", img::SaveTypeByExtension, true, "jpeg"},
        {"d.jpeg", img::SaveTypeJpeg, true, "jpeg"},
        {"e.xyz", img::SaveTypeByExtension, false, ""},
        {"f.png", 99, false, ""},
    };
    for (const Case& c : cases) {
        ima.setSaveFileName(dir + "/" + c.name);
        ima.setSaveFileType(c.type);
        // The JPEG settings are set for the other formats too, where they must not make the save
        // fail.
        ima.setSaveJPEGLumFactor(13);
        ima.setSaveJPEGChromFactor(13);
        ima.setSaveJPEGSetting(0);
        ima.SaveFile();
        EXPECT_EQ(ima.LastError() == 0, c.ok) << c.name.toStdString();
        if (c.ok) {
            QImageReader reader(dir + "/" + c.name);
            EXPECT_EQ(reader.format(), c.format) << c.name.toStdString();
            // Read back in pixels from the file itself, so the twips of the control's interface
            // play no part.
            EXPECT_EQ(reader.size(), QSize(16, 8));
        } else {
            // A refused save must not leave an empty or partial file behind.
            EXPECT_FALSE(QFile::exists(dir + "/" + c.name));
        }
    }
    ima.setSaveFileName(QString());
    ima.SaveFile();
    EXPECT_NE(ima.LastError(), 0);
    // The folder does not exist, and the save reports an error instead of creating it.
    ima.setSaveFileName(dir + "/missing-folder/x.png");
    ima.SaveFile();
    EXPECT_NE(ima.LastError(), 0);
}

TEST(ImagingControl, CopyToClipboardPutsTheWholePicture)
{
    TestForm form;
    form.ima.setPicture(Pattern(9, 7));
    // A 2 x 2 process area is on, yet the clipboard gets all 9 x 7 pixels: the area limits
    // editing, not copying.
    form.ima.ProcessArea(true, 1, 1, 2, 2);
    form.ima.CopyToClipboard();
    EXPECT_EQ(form.ima.LastError(), 0);
    EXPECT_EQ(tk::Clipboard::GetData().size(), QSize(9, 7));
}

TEST(ImagingControl, ColourOperationsAcceptTheirArgumentsAndGammaRefusesWhatIsNoPower)
{
    TestForm form;
    const QImage source = Pattern(8, 8);
    form.ima.setPicture(source);
    form.ima.Brightness(10);
    form.ima.Contrast(-10);
    form.ima.Gamma(1.5f);
    form.ima.AdjustHSL(1, 2, 3);
    form.ima.AdjustRGB(0, 1, 2, 3);
    form.ima.ColorDepth(8, 2, 0);
    EXPECT_EQ(form.ima.LastError(), 0);
    // Taken after the colour operations, so the refused Gamma calls are compared with the picture
    // as it stood just before them, not with the original pattern.
    const QImage before = form.ima.Picture();
    for (const float g : {0.0f, -1.0f, std::nanf(""), std::numeric_limits<float>::infinity()}) {
        form.ima.Gamma(g);
        EXPECT_EQ(form.ima.LastError(), img::ImagingErrArgument) << g;
        EXPECT_EQ(form.ima.Picture(), before) << g;
    }
    EXPECT_EQ(form.ima.ImageWidth(), 8 * 15);
}

// The filters and distortions at values the dialogs send work; a value out of their range is
// refused with the argument error and leaves the picture.
TEST(ImagingControl, FilterOperationsWorkAndRefuseValuesOutOfRange)
{
    TestForm form;
    const QImage source = Pattern(8, 8);
    // The lambdas for Swirl hold references to these two variables, so they must live as long as
    // the table of calls.
    double swirl = 30;
    double tooFar = 1001;
    struct Call {
        // An empty bad function means the operation has no refusal to test. A default
        // std::function converts to false, and the second half of the loop is skipped.
        std::function<void(img::ImagingControl&)> good, bad;
    };
    // Where a row has both calls, they differ in one argument, such as 5 and 26 for MotionBlur, so
    // the refusal can be traced to that argument.
    const Call calls[] = {
        {[](auto& ima) { ima.Blend(50); }, [](auto& ima) { ima.Blend(101); }},
        {[](auto& ima) { ima.Blur(); }, {}},
        {[](auto& ima) { ima.Diffuse(); }, {}},
        {[](auto& ima) { ima.Dilate(); }, {}},
        {[](auto& ima) { ima.Erode(); }, {}},
        {[](auto& ima) { ima.Median(); }, {}},
        {[](auto& ima) { ima.Mosaic(4); }, [](auto& ima) { ima.Mosaic(0); }},
        {[](auto& ima) { ima.MotionBlur(5, 2, 1); }, [](auto& ima) { ima.MotionBlur(26, 2, 1); }},
        {[](auto& ima) { ima.AddNoise(5, 40); }, [](auto& ima) { ima.AddNoise(5, 129); }},
        {[](auto& ima) { ima.Sharpen(5); }, [](auto& ima) { ima.Sharpen(10); }},
        {[](auto& ima) { ima.Soften(5); }, [](auto& ima) { ima.Soften(0); }},
        {[](auto& ima) { ima.Perspective(2, 70); }, [](auto& ima) { ima.Perspective(4, 70); }},
        {[](auto& ima) { ima.Pinch(50); }, [](auto& ima) { ima.Pinch(-101); }},
        {[](auto& ima) { ima.Ripple(5, 50, 0); }, [](auto& ima) { ima.Ripple(5, 50, 2); }},
        {[&swirl](auto& ima) { ima.Swirl(swirl); }, [&tooFar](auto& ima) { ima.Swirl(tooFar); }},
    };
    int i = 0;
    for (const Call& call : calls) {
        // The rows have no names, so a failure message carries the row's index in the table,
        // counted from 0.
        SCOPED_TRACE(i++);
        // Starting again from the source keeps the effects from piling up, so a row's result does
        // not depend on the rows before it.
        form.ima.setPicture(source);
        call.good(form.ima);
        EXPECT_EQ(form.ima.LastError(), img::ImagingOk);
        // This needs a picture with varied colours: on a flat one a blur, a median or a mosaic
        // would give back the same pixels.
        EXPECT_NE(form.ima.Picture(), source);
        EXPECT_EQ(form.ima.Picture().size(), source.size());
        if (call.bad) {
            form.ima.setPicture(source);
            call.bad(form.ima);
            EXPECT_EQ(form.ima.LastError(), img::ImagingErrArgument);
            EXPECT_EQ(form.ima.Picture(), source);
        }
    }
}

// ---- Display

// The control painted into an image first filled with magenta: what the paint leaves
// magenta it did not touch.
QImage PaintInto(img::ImagingControl& ima, QSize canvas, const QRect& exposed)
{
    QImage out(canvas, QImage::Format_ARGB32);
    out.fill(Qt::magenta);
    QPainter p(&out);
    // The painter has no clip of its own here, so staying inside the exposed rectangle is left to
    // PaintExposed.
    ima.PaintExposed(p, exposed);
    return out;
}

// Inside the rectangle no magenta may remain, whether picture or back colour lies there, and
// outside it must be untouched. Pattern's red values are multiples of 8, at most 248, so a picture
// pixel cannot be mistaken for magenta.
TEST(ImagingControl, PaintsOnlyTheExposedRectangle)
{
    TestForm form;
    form.ima.setPicture(Pattern(40, 30));
    for (float zoom : {0.37f, 1.0f, 10.0f}) {
        form.ima.ZoomFactor(zoom);
        const QRect exposed(5, 6, 20, 10);
        const QImage out = PaintInto(form.ima, QSize(60, 50), exposed);
        for (int y = 0; y < out.height(); ++y)
            for (int x = 0; x < out.width(); ++x)
                ASSERT_EQ(out.pixel(x, y) == QColor(Qt::magenta).rgb(), !exposed.contains(x, y))
                    << zoom << " at " << x << "," << y;
    }
}

TEST(ImagingControl, ShowsThePictureAtItsZoomOnItsBackColor)
{
    TestForm form;
    img::ImagingControl& ima = form.ima;
    const QImage source = Pattern(40, 30);
    ima.setPicture(source);
    ima.setBackColor(tk::RGB(0, 128, 0));

    ima.ZoomFactor(1.0f);
    QImage out = PaintInto(ima, QSize(60, 50), QRect(0, 0, 60, 50));
    // At 100 % a control pixel is a picture pixel. The picture ends at (39, 29), so column 45 is
    // already background.
    EXPECT_EQ(out.pixel(13, 17), source.pixel(13, 17));
    EXPECT_EQ(out.pixel(39, 29), source.pixel(39, 29));
    EXPECT_EQ(out.pixel(45, 10), qRgb(0, 128, 0)) << "right of the picture: BackColor";

    // At 1000 % every picture pixel is a 10 x 10 square of its own colour.
    ima.ZoomFactor(10.0f);
    out = PaintInto(ima, QSize(400, 300), QRect(0, 0, 400, 300));
    for (QPoint p : {QPoint(0, 0), QPoint(9, 9), QPoint(135, 172), QPoint(399, 299)})
        EXPECT_EQ(out.pixel(p), source.pixel(p.x() / 10, p.y() / 10)) << p.x() << "," << p.y();

    // At 37 % the picture covers 15 x 11 pixels; the rest is BackColor.
    ima.ZoomFactor(0.37f);
    // Reducing a picture blends neighbouring pixels. A flat colour survives that unchanged, so it
    // can still be compared exactly; the zoom set just before stays in force when the new picture
    // is put in.
    QImage flat(40, 30, QImage::Format_ARGB32);
    flat.fill(qRgb(200, 10, 10));
    ima.setPicture(flat);
    out = PaintInto(ima, QSize(30, 20), QRect(0, 0, 30, 20));
    EXPECT_EQ(out.pixel(7, 5), qRgb(200, 10, 10));
    EXPECT_EQ(out.pixel(20, 5), qRgb(0, 128, 0));
    EXPECT_EQ(out.pixel(5, 15), qRgb(0, 128, 0));
}

TEST(ImagingControl, FitToControlShowsTheWholePictureCentredInProportion)
{
    TestForm form;
    img::ImagingControl& ima = form.ima;
    // Fitting works from the control's size, 1500 twips or 100 pixels each way, so it must match
    // the canvas that PaintInto creates.
    ima.Move(0, 0, 100 * 15, 100 * 15);
    ima.setBackColor(tk::RGB(0, 128, 0));
    ima.setFitToControl(true);
    // Left half red, right half blue: wider than high, enlarged and reduced alike.
    for (QSize size : {QSize(40, 20), QSize(4000, 2000)}) {
        // The two sizes need opposite scaling, 2.5 times larger and 40 times smaller, yet must
        // land on the same 100 x 50 rectangle. Its top is (100 - 50) / 2 = 25.
        QImage halves(size, QImage::Format_ARGB32);
        halves.fill(qRgb(0, 0, 255));
        for (int y = 0; y < size.height(); ++y)
            for (int x = 0; x < size.width() / 2; ++x)
                halves.setPixel(x, y, qRgb(255, 0, 0));
        ima.setPicture(halves);
        ima.ZoomFactor(3.0f); // not used while fitted
        const QImage out = PaintInto(ima, QSize(100, 100), QRect(0, 0, 100, 100));
        // 100 x 50 from (0, 25).
        EXPECT_EQ(out.pixel(50, 10), qRgb(0, 128, 0)) << size.width();
        EXPECT_EQ(out.pixel(50, 90), qRgb(0, 128, 0)) << size.width();
        EXPECT_EQ(out.pixel(2, 27), qRgb(255, 0, 0)) << size.width();
        EXPECT_EQ(out.pixel(25, 50), qRgb(255, 0, 0)) << size.width();
        EXPECT_EQ(out.pixel(75, 50), qRgb(0, 0, 255)) << size.width();
        EXPECT_EQ(out.pixel(97, 72), qRgb(0, 0, 255)) << size.width();
    }
    // A tall picture stands in the middle of the width.
    QImage tall(10, 50, QImage::Format_ARGB32);
    tall.fill(qRgb(200, 10, 10));
    ima.setPicture(tall);
    // A 10 x 50 picture doubles to 20 x 100 and covers columns 40 to 59, so columns 30 and 70 are
    // background on either side.
    const QImage out = PaintInto(ima, QSize(100, 100), QRect(0, 0, 100, 100));
    EXPECT_EQ(out.pixel(50, 50), qRgb(200, 10, 10));
    EXPECT_EQ(out.pixel(50, 1), qRgb(200, 10, 10));
    EXPECT_EQ(out.pixel(30, 50), qRgb(0, 128, 0));
    EXPECT_EQ(out.pixel(70, 50), qRgb(0, 128, 0));
    // Only the exposed part is painted.
    const QImage part = PaintInto(ima, QSize(100, 100), QRect(40, 40, 20, 20));
    EXPECT_EQ(part.pixel(10, 10), QColor(Qt::magenta).rgb());
    EXPECT_EQ(part.pixel(50, 50), qRgb(200, 10, 10));
}

TEST(ImagingControl, PaintingAHugeZoomDrawsJustTheVisiblePixels)
{
    // 6000 x 4000 at 1000 % is a 60000 x 40000 control; a small exposed part far into it
    // shows the picture pixels under it.
    TestForm form;
    QImage big(6000, 4000, QImage::Format_ARGB32);
    big.fill(qRgb(10, 10, 10));
    // The temporary painter is destroyed at the end of the statement, so the drawing is finished
    // before the picture is handed over.
    QPainter(&big).fillRect(QRect(3000, 2000, 1, 1), qRgb(250, 0, 0));
    form.ima.setPicture(big);
    form.ima.ZoomFactor(10.0f);
    QImage out(60, 40, QImage::Format_ARGB32);
    out.fill(Qt::magenta);
    QPainter p(&out);
    // Control position (29990, 19990) moves to the image's origin. Picture pixel (3000, 2000)
    // covers 30000 to 30009 across and 20000 to 20009 down, so it shows as a square from 10 to 19
    // both ways.
    p.translate(-29990, -19990);
    form.ima.PaintExposed(p, QRect(29990, 19990, 60, 40));
    p.end();
    EXPECT_EQ(out.pixel(5, 5), qRgb(10, 10, 10));
    EXPECT_EQ(out.pixel(10, 10), qRgb(250, 0, 0));
    EXPECT_EQ(out.pixel(19, 19), qRgb(250, 0, 0));
    EXPECT_EQ(out.pixel(20, 20), qRgb(10, 10, 10));
}

TEST(ImagingControl, GrabbedControlLooksRightAtThreeZooms)
{
    TestForm form;
    img::ImagingControl& ima = form.ima;
    // A scene with thin lines and a circle: aliasing at 37 % and blocks at 1000 % show.
    QImage source(200, 150, QImage::Format_ARGB32);
    source.fill(qRgb(240, 240, 200));
    {
        // The inner block ends the painter before the image is given to the control.
        QPainter p(&source);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(Qt::darkBlue, 1));
        for (int x = 0; x < 200; x += 4)
            p.drawLine(x, 0, 200 - x, 150);
        p.setBrush(Qt::red);
        p.drawEllipse(QPointF(100, 75), 40, 40);
    }
    ima.setPicture(source);
    struct Case {
        float zoom;
        const char* file;
    };
    const Case cases[] = {{0.37f, "zoom37.png"}, {1.0f, "zoom100.png"}, {10.0f, "zoom1000.png"}};
    for (const Case& c : cases) {
        ima.ZoomFactor(c.zoom);
        // The widget keeps 120 x 90 pixels at all three zooms, so what changes between the grabs
        // is the part of the picture seen and its scale.
        ima.Move(0, 0, 120 * 15, 90 * 15);
        const QImage shot = ima.widget()->grab().toImage();
        ASSERT_EQ(shot.size(), QSize(120, 90));
        // When the variable names a directory, the grabs are kept there for viewing. Without it
        // nothing is written, and the checks are the same either way.
        const QString keep = qEnvironmentVariable("ZINDORA_GRAB_DIR");
        if (!keep.isEmpty())
            shot.save(keep + "/" + c.file);
        // True for the smallest zoom alone: 200 x 0.37 = 74 pixels, which leaves the right part of
        // the widget to the background.
        if (200 * c.zoom < 120) {
            EXPECT_EQ(shot.pixel(119, 89), qRgb(255, 255, 255)) << "white back colour by default";
        }
        if (c.zoom >= 1.0f) {
            // Finds the picture pixel under control pixel 5: pixel 5 at 100 %, and 5 / 10 cut down
            // to 0 at 1000 %. A reduced picture is left out because its pixels are blends.
            const int under = static_cast<int>(5 / c.zoom);
            EXPECT_EQ(shot.pixel(5, 5), source.pixel(under, under));
        }
    }
}

// ---- Mouse

TEST(ImagingControl, MouseEventsComeInTwipsAndClickFollowsTheRelease)
{
    TestForm form;
    img::ImagingControl& ima = form.ima;
    ima.setPicture(Pattern(40, 30));
    ima.Move(0, 0, 600, 450);
    QStringList log;
    // Builds a handler that writes its arguments as one line of text. It keeps a reference to the
    // log, so the log has to outlive the calls, and a copy of the name pointer, which points to a
    // string literal.
    auto record = [&log](const char* name) {
        return [&log, name](int button, int shift, float x, float y) {
            log << QString("%1 %2 %3 %4 %5").arg(name).arg(button).arg(shift).arg(x).arg(y);
        };
    };
    ima.MouseDown = record("down");
    ima.MouseUp = record("up");
    ima.Click = [&log] { log << "click"; };
    ima.DblClick = [&log] { log << "dblclick"; };
    QTest::mousePress(ima.widget(), Qt::LeftButton, Qt::ShiftModifier, QPoint(10, 4));
    QTest::mouseRelease(ima.widget(), Qt::LeftButton, Qt::ShiftModifier, QPoint(10, 4));
    QTest::mouseDClick(ima.widget(), Qt::RightButton, Qt::NoModifier, QPoint(2, 3));
    // Guards the indexing that follows. The double click may log presses and releases of its own,
    // so its entry is searched for and not expected at a fixed place.
    ASSERT_GE(log.size(), 4);
    // Left button 1, Shift 1, and pixel (10, 4) as twips: 10 x 15 = 150 and 4 x 15 = 60.
    EXPECT_EQ(log[0], "down 1 1 150 60");
    EXPECT_EQ(log[1], "up 1 1 150 60");
    EXPECT_EQ(log[2], "click");
    EXPECT_TRUE(log.contains("dblclick"));
}

} // namespace

namespace {

// A Refresh draws again only what changed since the display was last painted whole: each change
// of what is drawn paints once, a Refresh with nothing changed paints nothing.
TEST(ImagingControl, RefreshPaintsOnlyWhatChanged)
{
    TestForm form;
    img::ImagingControl& ima = form.ima;
    form.Show();
    // Lets the events from showing the form run now, so they are not counted later.
    QCoreApplication::processEvents();
    ima.setVisible(true);
    ima.Move(0, 0, 100 * 15, 80 * 15);
    ASSERT_TRUE(ima.widget()->isVisible());
    ima.setPicture(Pattern(300, 200));
    ima.setFitToControl(true);
    QCoreApplication::processEvents();
    ima.Refresh();
    // Installed after a first Refresh has brought the display up to date, so counting starts from
    // a clean state. Declared after the form, the counter is destroyed first, and Qt then drops it
    // as an event filter.
    zt::PaintCount counter;
    ima.widget()->installEventFilter(&counter);
    ima.Refresh();
    EXPECT_EQ(counter.paints, 0) << "nothing changed";

    // The changes run in this order on one control and build on each other. Fit has to be turned
    // off before the zoom step, because the zoom is not used while fitted and changing it would
    // then alter nothing on screen.
    const std::pair<const char*, std::function<void()>> changes[] = {
        {"picture", [&] { ima.setPicture(Pattern(200, 300)); }},
        {"edit", [&] { ima.Negate(); }},
        {"pixels", [&] {
             int32_t c = tk::RGB(1, 2, 3);
             ima.SetPixel(1, 1, c);
             ima.CommitPixels();
         }},
        {"fit", [&] { ima.setFitToControl(false); }},
        {"zoom", [&] { ima.ZoomFactor(0.5f); }},
        {"back colour", [&] { ima.setBackColor(tk::RGB(0, 128, 0)); }},
        {"size", [&] { ima.Move(0, 0, 90 * 15, 70 * 15); }},
    };
    for (const auto& [what, change] : changes) {
        counter.paints = 0;
        change();
        // No events are processed between the change and the check, so the paint has to happen by
        // the time Refresh returns, and the change and the Refresh together may cause just one.
        ima.Refresh();
        EXPECT_EQ(counter.paints, 1) << what;
        ima.Refresh();
        EXPECT_EQ(counter.paints, 1) << what << ", refreshed again";
    }
    form.Hide();
}

} // namespace

namespace {

// A mirror or flip of the whole picture turns the reduced level already drawn from instead of
// building it again; what is seen is what a control given the turned picture shows.
TEST(ImagingControl, AMirroredOrFlippedPictureShowsAsOneGivenTurned)
{
    QImage source(640, 480, QImage::Format_ARGB32);
    // A fixed seed and unsigned arithmetic, which wraps by definition, give the same noise on each
    // run. In noise, a level turned the wrong way or shifted by a pixel shows at once.
    unsigned seed = 5;
    for (int y = 0; y < source.height(); ++y)
        for (int x = 0; x < source.width(); ++x) {
            seed = seed * 1103515245u + 12345u;
            source.setPixel(x, y, seed | 0xFF000000u);
        }
    for (const bool mirror : {true, false}) {
        TestForm form;
        img::ImagingControl& ima = form.ima;
        ima.setPicture(source);
        ima.ZoomFactor(0.2f);
        // At 20 % the picture is 128 x 96 pixels, so the 130 x 100 control shows it whole, with a
        // narrow strip of background.
        ima.Move(0, 0, 130 * 15, 100 * 15);
        (void)ima.widget()->grab();
        // The grab just before has made the control draw once, so a reduced level exists when the
        // picture is turned. Without it there would be nothing to reuse.
        if (mirror)
            ima.Mirror();
        else
            ima.Flip();
        ASSERT_EQ(ima.LastError(), 0);
        const QImage shot = ima.widget()->grab().toImage();
        TestForm other;
        // QImage::mirrored takes horizontal first and vertical second, so true gives the mirror
        // and false the flip. This control builds its level afresh from the turned pixels.
        other.ima.setPicture(source.mirrored(mirror, !mirror));
        other.ima.ZoomFactor(0.2f);
        other.ima.Move(0, 0, 130 * 15, 100 * 15);
        EXPECT_EQ(shot, other.ima.widget()->grab().toImage()) << mirror;
    }
}

} // namespace

namespace {

// The level drawn from before an operation changed the picture is handed over once, with the
// key of the picture it was made of; a picture put in its place lets it go.
TEST(ImagingControl, TheLevelBeforeAnEditIsHandedOverOnce)
{
    struct Case {
        const char* what;
        std::function<void(img::ImagingControl&)> change;
        bool handed;
    };
    // The edits hand over the level; a picture put in does not, even when an edit came just before
    // it and had already saved one.
    const Case cases[] = {
        {"negate", [](img::ImagingControl& ima) { ima.Negate(); }, true},
        {"mirror", [](img::ImagingControl& ima) { ima.Mirror(); }, true},
        {"flip", [](img::ImagingControl& ima) { ima.Flip(); }, true},
        {"pixels", [](img::ImagingControl& ima) { int32_t c = 0; ima.SetPixel(1, 1, c); ima.CommitPixels(); }, true},
        {"picture put", [](img::ImagingControl& ima) { ima.setPicture(Pattern(160, 120)); }, false},
        {"edit, then a picture put",
         [](img::ImagingControl& ima) {
             ima.Negate();
             ima.setPicture(Pattern(160, 120));
         },
         false},
    };
    for (const Case& c : cases) {
        TestForm form;
        img::ImagingControl& ima = form.ima;
        ima.setPicture(Pattern(160, 120));
        ima.ZoomFactor(0.25f);
        ima.Move(0, 0, 40 * 15, 30 * 15);
        // The QImage shares its data with the picture at this point, so it keeps both the old
        // pixels and their cache key for comparison after the change.
        const QImage before = ima.Picture();
        (void)ima.widget()->grab();
        c.change(ima);
        const img::SavedLevel level = ima.TakeLevelBeforeEdit();
        EXPECT_EQ(bool(level), c.handed) << c.what;
        if (level) {
            // Depth 2 stands for two halvings, so the level is the picture reduced by 4: 160 x 120
            // becomes 40 x 30, which is what a zoom of 0.25 draws.
            EXPECT_EQ(level.depth, 2) << c.what;
            EXPECT_EQ(level.pictureKey, before.cacheKey()) << c.what;
            EXPECT_EQ(level.image, img::ReduceImage(before, 4)) << c.what;
        }
        // The first take empties the store, so a second one finds nothing, whether or not the
        // first handed over a level.
        EXPECT_FALSE(ima.TakeLevelBeforeEdit()) << c.what;
    }
}

} // namespace
