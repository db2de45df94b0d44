// The folder scan: regular files only (hidden ones too), the 22 image extensions in any
// letter case, and the first-match check of the Open Folder dialog.
#include "browse/FolderScan.h"
#include "browse/OpenFilter.h"
#include "imaging/codecs/Codecs.h"
#include "shell/modMain_paths.h"

#include "tests/browse/BrowseFixtures.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>

namespace {

// Puts the names in a fixed order, so the tests don't depend on the order of the scan. QString
// compares by character code: "." comes before capitals and capitals before small letters, hence
// "Photo.JPG" ahead of "a.gif" in the expected lists.
QStringList Sorted(QStringList l)
{
    std::sort(l.begin(), l.end());
    return l;
}

TEST(FolderScan, AFileNameIsAnImageByItsExtensionAsSacaExtensionReadsIt)
{
    const char *names[] = {"a.png",     "a.PNG",     "A.Jpg",   "photo.jpeg", "x.tiff", "x.tif ",  "x. tif",
                           "notes.txt", "png",       ".png",    "a.",         "",       "a.b.gif", "a.gif.txt",
                           "dir.png/x", "a.pn",      "a.pngs",  "a.p\u00f1g", "a.jpe",  "a.wpg",   "a.1"};
    for (const char *n : names) {
        const QString name = QString::fromUtf8(n);
        EXPECT_EQ(IsImageFileName(name), IsImageExtension(SacaExtension(name))) << n;
    }
    EXPECT_TRUE(IsImageFileName("a.PNG"));
    EXPECT_TRUE(IsImageFileName("x.tif "));
    EXPECT_FALSE(IsImageFileName("a.gif.txt"));
}

TEST(FolderScan, ExtensionsAreTheTwentyTwoInLowerCase)
{
    EXPECT_EQ(ImageExtensions().size(), 22);
    struct Case {
        const char *ext;
        bool image;
    };
    const Case cases[] = {{"bmp", true},  {"cal", true}, {"cur", true},  {"dcx", true},  {"dib", true},
                          {"emf", true},  {"gif", true}, {"ico", true},  {"jpg", true},  {"jpe", true},
                          {"jpeg", true}, {"jif", true}, {"pbm", true},  {"pcx", true},  {"pgm", true},
                          {"png", true},  {"ppm", true}, {"rle", true},  {"tga", true},  {"tif", true},
                          {"wmf", true},  {"wpg", true}, {"JPG", false}, {"tiff", false}, {"txt", false},
                          {"", false},    {"jp", false}, {"jpegs", false}};
    for (const Case &c : cases)
        EXPECT_EQ(IsImageExtension(QString::fromLatin1(c.ext)), c.image) << c.ext;
}

// The list is the registry's: every extension the scan shows is one a codec or the metafile
// player reads, every extension a picture is saved under is shown, and the open dialog's
// "All image files" entry names the same ones.
TEST(FolderScan, ExtensionsAreTheCodecRegistrysOwn)
{
    EXPECT_EQ(ImageExtensions(), Sorted(img::ImageFileExtensions()));
    const QStringList readable = img::ReadableExtensions();
    for (const QString &e : ImageExtensions())
        EXPECT_TRUE(readable.contains(e) || img::IsMetafileExtension(e)) << e.toStdString();
    for (const char *e : {"bmp", "dcx", "dib", "jpg", "jpeg", "jpe", "jif", "pbm", "pcx", "pgm", "png", "ppm",
                          "tga", "tif", "wpg"}) {
        ASSERT_TRUE(img::SaveFormatForExtension(QString::fromLatin1(e)).has_value()) << e;
        EXPECT_TRUE(IsImageExtension(QString::fromLatin1(e))) << e;
    }
    const QString filter = OpenFileFilter();
    const QString all = filter.section(u'|', 1, 1);
    QStringList patterns;
    for (const QString &e : ImageExtensions())
        patterns << QStringLiteral("*.") + e;
    EXPECT_EQ(Sorted(all.split(u';')), Sorted(patterns));
}

class FolderScanTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir = zt::SandboxFolder("scan");
        zt::WriteText(dir, "Photo.JPG");
        zt::WriteText(dir, "a.gif");
        zt::WriteText(dir, "notes.txt");
        zt::WriteText(dir, ".hidden.png");
        zt::WriteText(dir, "shot.jpe");
        zt::WriteText(dir, "noext");
        // A folder with an image extension: its name must not be listed, and inner.png would show
        // up if the scan went into subfolders.
        QDir(dir).mkdir("sub.jpg");
        zt::WriteText(dir + "/sub.jpg", "inner.png");
        // Links count by their target: the one to a file is listed, the ones to a folder and to a
        // missing file are not.
        QFile::link(dir + "/a.gif", dir + "/link.gif");
        QFile::link(dir + "/sub.jpg", dir + "/dirlink.png");
        QFile::link(dir + "/missing.png", dir + "/broken.png");
        ::mkfifo(QFile::encodeName(dir + "/pipe.png").constData(), 0600);
    }
    QString dir;
};

TEST_F(FolderScanTest, ImagesOnlyListsImageFilesWhateverTheirCase)
{
    EXPECT_EQ(Sorted(FolderFiles(dir, true)),
              (QStringList{".hidden.png", "Photo.JPG", "a.gif", "link.gif", "shot.jpe"}));
}

TEST_F(FolderScanTest, AllFilesListsEveryRegularFileButNoFolderPipeOrBrokenLink)
{
    EXPECT_EQ(Sorted(FolderFiles(dir, false)),
              (QStringList{".hidden.png", "Photo.JPG", "a.gif", "link.gif", "noext", "notes.txt", "shot.jpe"}));
}

TEST_F(FolderScanTest, NamesDifferingOnlyInCaseAreTwoFiles)
{
    zt::WriteText(dir, "A.GIF");
    const QStringList l = FolderFiles(dir, true);
    EXPECT_TRUE(l.contains("a.gif"));
    EXPECT_TRUE(l.contains("A.GIF"));
}

TEST(FolderScan, AMissingOrUnreadableFolderGivesNothing)
{
    EXPECT_TRUE(FolderFiles(zt::currentSandbox().root() + "/none", false).isEmpty());
    EXPECT_TRUE(FolderFiles(QString(), false).isEmpty());
    const QString file = zt::WriteText(zt::SandboxFolder("f"), "x.png");
    EXPECT_TRUE(FolderFiles(file, false).isEmpty());
    EXPECT_FALSE(VisitFolderFiles(file, [](const QString &) { return true; }));
}

TEST(FolderScan, FirstMatchCheck)
{
    const QString empty = zt::SandboxFolder("empty");
    EXPECT_FALSE(FolderHasFiles(empty, true));
    EXPECT_FALSE(FolderHasFiles(empty, false));

    const QString texts = zt::SandboxFolder("texts");
    zt::WriteText(texts, "a.txt");
    QDir(texts).mkdir("pics.png");
    EXPECT_FALSE(FolderHasFiles(texts, true));
    EXPECT_TRUE(FolderHasFiles(texts, false));

    zt::WriteText(texts, "B.TIF");
    EXPECT_TRUE(FolderHasFiles(texts, true));
}

TEST(FolderScan, TheVisitCanStopTheScan)
{
    const QString d = zt::SandboxFolder("many");
    for (int i = 0; i < 10; ++i)
        zt::WriteText(d, QStringLiteral("f%1.png").arg(i));
    int seen = 0;
    EXPECT_TRUE(VisitFolderFiles(d, [&](const QString &) { return ++seen < 3; }));
    EXPECT_EQ(seen, 3);
}

} // namespace
