// What a photo carries besides its pixels (EXIF, ICC profile, XMP, PNG texts) survives a load,
// its edits and a save, as another program (exiftool, PIL) reads the saved file.
#include "imaging/ImagingControl.h"
#include "imaging/codecs/Codecs.h"

#include "tests/support/PhotoTags.h"
#include "tests/support/Sandbox.h"
#include "toolkit/Form.h"

#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

#include <optional>

using namespace img;

namespace {

class TestForm : public tk::Form {
public:
    ImagingControl ima{this};
};

QString PathFor(const QString& name) { return zt::currentSandbox().dir("photos") + u'/' + name; }

// Four quadrants of their own colour, so that a mirror or a turn shows.
QImage Quadrants(int w, int h)
{
    QImage im(w, h, QImage::Format_ARGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            im.setPixel(x, y, x < w / 2 ? (y < h / 2 ? qRgb(255, 0, 0) : qRgb(0, 0, 255))
                                         : (y < h / 2 ? qRgb(0, 255, 0) : qRgb(255, 255, 255)));
    return im;
}

// A 40 x 24 JPEG, stored as a camera on its side stores it, with everything a camera writes
// (zt::CameraTags) and an ICC profile of iccBytes or more.
QString CameraJpeg(const QString& name, int orientation = 6, int iccPadding = 0)
{
    const QString path = PathFor(name);
    EXPECT_TRUE(SaveImageFile(Quadrants(40, 24), path, SaveFormat::Jpg, {}));
    const QString thumb = PathFor("thumb-" + name + ".jpg"), icc = PathFor("profile-" + name + ".icc");
    EXPECT_TRUE(SaveImageFile(Quadrants(8, 8), thumb, SaveFormat::Jpg, {}));
    EXPECT_TRUE(zt::WriteFileBytes(icc, zt::RgbIccProfile(iccPadding)));
    EXPECT_TRUE(zt::ExifToolWrite(path, zt::CameraTags(thumb, icc, orientation)));
    return path;
}

TEST(PhotoMetadata, AMirroredJpegSavedKeepsCameraDateGpsProfileAndXmp)
{
    const QString path = CameraJpeg("camera.jpg");
    const QJsonObject before = zt::ExifToolTags(path);
    ASSERT_TRUE(before.contains("IFD1:ThumbnailImage"));
    ASSERT_EQ(before["IFD0:Orientation"].toInt(), 6);

    TestForm form;
    ImagingControl& ima = form.ima;
    ima.setLoadFileName(path);
    ASSERT_EQ(ima.LastError(), 0);
    // Orientation 6: the picture is shown (and kept) upright, on its side.
    ASSERT_EQ(ima.Picture().size(), QSize(24, 40));
    ima.Mirror();
    const QImage mirrored = ima.Picture();
    ima.setSaveFileName(path);
    ima.SaveFile();
    ASSERT_EQ(ima.LastError(), 0);
    zt::ExpectCameraTagsKept(path, 24, 40);

    // Read again, the file shows the mirrored picture as it was saved, not turned once more.
    ima.setLoadFileName(path);
    ASSERT_EQ(ima.Picture().size(), QSize(24, 40));
    for (const QPoint p : {QPoint(2, 2), QPoint(21, 2), QPoint(2, 37), QPoint(21, 37)}) {
        const QRgb got = ima.Picture().pixel(p), want = mirrored.pixel(p);
        EXPECT_LT(std::abs(qRed(got) - qRed(want)) + std::abs(qGreen(got) - qGreen(want)) + std::abs(qBlue(got) - qBlue(want)), 60)
            << p.x() << "," << p.y();
    }
}

TEST(PhotoMetadata, AJpegSavedAsPngOrTiffKeepsItsExifProfileAndXmp)
{
    const QString path = CameraJpeg("source.jpg");
    TestForm form;
    form.ima.setLoadFileName(path);
    ASSERT_EQ(form.ima.LastError(), 0);
    form.ima.ResizeImage(12, 20);
    for (const char* name : {"as.png", "as.tif", "as.jpg"}) {
        form.ima.setSaveFileName(PathFor(name));
        form.ima.SaveFile();
        ASSERT_EQ(form.ima.LastError(), 0) << name;
        zt::ExpectCameraTagsKept(PathFor(name), 12, 20);
    }
    // And from TIFF and PNG on again, to JPEG.
    for (const char* from : {"as.png", "as.tif"}) {
        form.ima.setLoadFileName(PathFor(from));
        ASSERT_EQ(form.ima.LastError(), 0) << from;
        form.ima.setSaveFileName(PathFor(QString(from) + ".jpg"));
        form.ima.SaveFile();
        zt::ExpectCameraTagsKept(PathFor(QString(from) + ".jpg"), 12, 20);
    }
}

TEST(PhotoMetadata, AProfileOverOneSegmentIsSplitAndPutTogetherAgain)
{
    const QByteArray big = zt::RgbIccProfile(150000);
    const QString path = CameraJpeg("bigprofile.jpg", 1, 150000);
    const LoadResult r = LoadImageFile(path);
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r.loaded.metadata.icc, big);
    SaveOptions o;
    o.metadata = r.loaded.metadata;
    ASSERT_TRUE(SaveImageFile(r.loaded.image, PathFor("again.jpg"), SaveFormat::Jpg, o));
    EXPECT_EQ(LoadImageFile(PathFor("again.jpg")).loaded.metadata.icc, big);
    // exiftool's own reading of the segments gives the same profile.
    EXPECT_EQ(zt::RunExifTool({"-b", "-ICC_Profile", PathFor("again.jpg")}), big);
}

// A Python script run with PIL at hand; what it printed, or nothing when it failed.
std::optional<QString> RunPil(const QString& script, const QStringList& args)
{
    // Debian's own interpreter, the one python3-pil is installed for.
    const QString python = QStringLiteral("/usr/bin/python3");
    QProcess p;
    p.start(python, QStringList{"-c", script} + args);
    if (!p.waitForFinished(60000) || p.exitCode() != 0) {
        ADD_FAILURE() << p.readAllStandardError().toStdString();
        return std::nullopt;
    }
    return QString::fromUtf8(p.readAllStandardOutput());
}

// PIL writes a PNG with a profile and every kind of text chunk; we edit and save it; PIL reads.
TEST(PhotoMetadata, PngProfileAndTextsRoundTrip)
{
    const QString icc = PathFor("p.icc"), src = PathFor("texts.png"), out = PathFor("texts-out.png");
    ASSERT_TRUE(zt::WriteFileBytes(icc, zt::RgbIccProfile()));
    const QString script = QStringLiteral(
        "import sys\n"
        "from PIL import Image, PngImagePlugin\n"
        "icc, src = sys.argv[1], sys.argv[2]\n"
        "info = PngImagePlugin.PngInfo()\n"
        "info.add_text('Title', 'Harbour')\n"
        "info.add_text('Comment', 'long ' * 200, zip=True)\n"
        "info.add_itxt('Description', 'Puerto al amanecer \\u00e9\\u4e2d', lang='es', tkey='Descripci\\u00f3n')\n"
        "info.add_itxt('Author', 'Ana', zip=True)\n"
        "im = Image.new('RGB', (10, 6), (200, 10, 10))\n"
        "im.save(src, pnginfo=info, icc_profile=open(icc, 'rb').read())\n");
    ASSERT_TRUE(RunPil(script, {icc, src}));

    TestForm form;
    form.ima.setLoadFileName(src);
    ASSERT_EQ(form.ima.LastError(), 0);
    form.ima.Flip();
    form.ima.setSaveFileName(out);
    form.ima.SaveFile();
    ASSERT_EQ(form.ima.LastError(), 0);

    const QString read = QStringLiteral(
        "import sys\n"
        "from PIL import Image\n"
        "im = Image.open(sys.argv[1]); im.load()\n"
        "print(im.info.get('icc_profile') == open(sys.argv[2], 'rb').read())\n"
        "for k in sorted(im.text): print(k, '=', repr(im.text[k]))\n"
        "d = im.text['Description']\n"
        "print('lang', d.lang, d.tkey)\n");
    const std::optional<QString> output = RunPil(read, {out, icc});
    ASSERT_TRUE(output);
    const QString said = *output;
    EXPECT_TRUE(said.startsWith("True\n")) << said.toStdString();
    EXPECT_TRUE(said.contains("Title = 'Harbour'")) << said.toStdString();
    EXPECT_TRUE(said.contains("Comment = '" + QString("long ").repeated(200) + "'")) << said.toStdString();
    EXPECT_TRUE(said.contains(QStringLiteral("Description = 'Puerto al amanecer é中'"))) << said.toStdString();
    EXPECT_TRUE(said.contains("Author = 'Ana'")) << said.toStdString();
    EXPECT_TRUE(said.contains(QStringLiteral("lang es Descripción"))) << said.toStdString();

    // The kinds of chunk are kept too: compressed text stays compressed.
    const QJsonObject t = zt::ExifToolTags(out);
    EXPECT_EQ(t["PNG:Title"].toString(), "Harbour");
    EXPECT_EQ(LoadImageFile(out).loaded.metadata.texts, LoadImageFile(src).loaded.metadata.texts);
}

TEST(PhotoMetadata, EditsAndUndoStatesKeepItANewPictureHasNone)
{
    const QString path = CameraJpeg("kept.jpg", 1);
    TestForm form, other;
    ImagingControl& ima = form.ima;
    ima.setLoadFileName(path);
    const PhotoMetadata loaded = ima.engine().metadata();
    ASSERT_FALSE(loaded.exif.isEmpty());
    ASSERT_FALSE(loaded.icc.isEmpty());
    ASSERT_FALSE(loaded.xmp.isEmpty());
    const QImage first = ima.Picture();
    ima.Negate();
    ima.Crop(2, 2, 10, 10);
    ima.Rotate(90);
    EXPECT_EQ(ima.engine().metadata(), loaded);
    // An undo state put back is the same photo.
    ima.setPicture(first, 24, false);
    EXPECT_EQ(ima.engine().metadata(), loaded);
    // The preview's copy carries it as well.
    other.ima.CopyPictureOf(ima);
    EXPECT_EQ(other.ima.engine().metadata(), loaded);
    // A picture from a picture box or the clipboard is a new one.
    ima.setPicture(Quadrants(8, 8));
    EXPECT_TRUE(ima.engine().metadata().isEmpty());
    ima.setLoadFileName(path);
    EXPECT_EQ(ima.engine().metadata(), loaded);
    // A failed load empties the control, metadata too.
    ima.setLoadFileName(PathFor("missing.jpg"));
    EXPECT_TRUE(ima.engine().metadata().isEmpty());
    // A photo without any has none, after one that had.
    ASSERT_TRUE(SaveImageFile(Quadrants(8, 8), PathFor("plain.jpg"), SaveFormat::Jpg, {}));
    ima.setLoadFileName(path);
    ima.setLoadFileName(PathFor("plain.jpg"));
    EXPECT_TRUE(ima.engine().metadata().isEmpty());
}

TEST(PhotoMetadata, FormatsWithoutRoomForItSaveAsBefore)
{
    const QString path = CameraJpeg("lost.jpg", 1);
    const LoadResult r = LoadImageFile(path);
    ASSERT_TRUE(r.ok());
    SaveOptions o;
    o.metadata = r.loaded.metadata;
    for (const auto& [name, format] : {std::pair{"a.bmp", SaveFormat::Bmp}, {"a.pcx", SaveFormat::Pcx},
                                       {"a.tga", SaveFormat::Tga}, {"a.ppm", SaveFormat::Ppm}}) {
        ASSERT_TRUE(SaveImageFile(r.loaded.image, PathFor(name), format, o)) << name;
        EXPECT_EQ(LoadImageFile(PathFor(name)).loaded.image.size(), r.loaded.image.size()) << name;
    }
}

// A grey save leaves out a colour profile, which would describe channels the file has not.
TEST(PhotoMetadata, AProfileIsWrittenOnlyWhereItFitsThePixels)
{
    const QString path = CameraJpeg("grey.jpg", 1);
    LoadResult r = LoadImageFile(path);
    ASSERT_TRUE(r.ok());
    SaveOptions o;
    o.metadata = r.loaded.metadata;
    o.bitsPerPixel = 8;
    QImage grey(16, 16, QImage::Format_ARGB32);
    grey.fill(qRgb(90, 90, 90));
    ASSERT_TRUE(SaveImageFile(grey, PathFor("g.jpg"), SaveFormat::Jpg, o));
    const LoadResult g = LoadImageFile(PathFor("g.jpg"));
    EXPECT_EQ(g.loaded.bitsPerPixel, 8);
    EXPECT_TRUE(g.loaded.metadata.icc.isEmpty());
    EXPECT_FALSE(g.loaded.metadata.exif.isEmpty());
    o.bitsPerPixel = 1;
    ASSERT_TRUE(SaveImageFile(grey, PathFor("g.tif"), SaveFormat::Tif, o));
    EXPECT_TRUE(LoadImageFile(PathFor("g.tif")).loaded.metadata.icc.isEmpty());
    EXPECT_EQ(zt::ExifToolTags(PathFor("g.tif"))["IFD0:Make"].toString(), "Zcam");
}

} // namespace
