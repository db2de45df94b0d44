// The save settings, the dialog's formats, the read-only notice and the write itself.
#include "files/modGuardar.h"

#include "imaging/ImagingControl.h"
#include "imaging/codecs/Codecs.h"
#include "tests/support/Sandbox.h"
#include "toolkit/Form.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include <sys/stat.h>

namespace zt {
namespace {

// Runs the save code from its helper functions down to the disk. The helper tests walk tables of
// cases, while the later ones put a picture into an ImagingControl, call SavePicture and judge it
// by the file left behind. SaveFilterIndex and PathWithExtension both count the entries of
// SaveFilter from 1, so moving a format in that text changes the numbers in their tables too.
// Tests that write files each take a sandbox folder of their own.
TEST(modGuardar, TheFilterHoldsTheTwelveFormatsInOrder)
{
    EXPECT_EQ(SaveFilter(),
              QStringLiteral("Bitmap (*.bmp)|*.bmp|Paintbrush dcx (*.dcx)|*.dcx|Dib (*.dib)|*.dib|"
                             "Jpeg (*.jpg)|*.jpg|Portable bitmap (*.pbm)|*.pbm|"
                             "Paintbrush pcx (*.pcx)|*.pcx|Portable graymap (*.pgm)|*.pgm|"
                             "Png (*.png)|*.png|Portable pixmap (*.ppm)|*.ppm|Targa (*.tga)|*.tga|"
                             "Tiff (*.tif)|*.tif|Word Perfect graphic bitmap (*.wpg)|*.wpg|"));
}

TEST(modGuardar, TheCurrentExtensionPreselectsItsEntry)
{
    // The spellings "jpeg" and "jif" share entry 4 with "jpg", but "jpe" and "tiff" fall back to
    // entry 1, as an unknown or empty extension does.
    const struct {
        const char *ext;
        int32_t indice;
    } casos[] = {{"bmp", 1}, {"dcx", 2}, {"dib", 3}, {"jpg", 4}, {"jpeg", 4}, {"jif", 4}, {"jpe", 1},
                 {"pbm", 5}, {"pcx", 6}, {"pgm", 7}, {"png", 8}, {"ppm", 9}, {"tga", 10}, {"tif", 11},
                 {"tiff", 1}, {"wpg", 12}, {"gif", 1}, {"", 1}};
    for (const auto &c : casos)
        EXPECT_EQ(SaveFilterIndex(QString::fromLatin1(c.ext)), c.indice) << c.ext;
}

TEST(modGuardar, OnlyJpegSpelledOutGivesTypeEight)
{
    // Case is ignored, so .JPEG gives 8 like .jpeg, and a path with no extension gives 0.
    const struct {
        const char *ruta;
        int32_t tipo;
    } casos[] = {{"/f/a.jpeg", 8}, {"/f/a.JPEG", 8}, {"/f/a.jpg", 0}, {"/f/a.JPG", 0}, {"/f/a.jpe", 0},
                 {"/f/a.png", 0}, {"/f/a", 0}};
    for (const auto &c : casos)
        EXPECT_EQ(SaveTypeOf(QString::fromLatin1(c.ruta)), c.tipo) << c.ruta;
}

TEST(modGuardar, FormatsSaveCannotWriteBackGoToSaveAs)
{
    for (const char *e : {"cal", "cur", "emf", "gif", "ico", "rle", "wmf"})
        EXPECT_TRUE(SaveAsOnly(QString::fromLatin1(e))) << e;
    // An empty extension and "tiff" are not sent to Save As, although SaveFilterIndex knows
    // neither and gives them entry 1.
    for (const char *e : {"bmp", "jpg", "png", "tif", "pcx", "", "tiff"})
        EXPECT_FALSE(SaveAsOnly(QString::fromLatin1(e))) << e;
}

TEST(modGuardar, ANameWithoutAKnownExtensionGetsTheChosenFormats)
{
    // A known extension wins over the index: photo.png with 4 stays as it is. An unknown one
    // counts as part of the name, so photo.2024 with 4 becomes photo.2024.jpg. A final dot is not
    // doubled, a dot in the folder is ignored, and index 0 gives .bmp like index 1.
    const struct {
        const char *dado;
        int32_t indice;
        const char *ruta;
    } casos[] = {
        {"/d/photo", 8, "/d/photo.png"},         {"/d/photo.png", 4, "/d/photo.png"},
        {"/d/photo.JPEG", 8, "/d/photo.JPEG"},   {"/d/photo.2024", 4, "/d/photo.2024.jpg"},
        {"/d/photo.", 1, "/d/photo.bmp"},        {"/d.x/photo", 11, "/d.x/photo.tif"},
        {"/d/photo", 0, "/d/photo.bmp"},         {"/d/photo", 12, "/d/photo.wpg"},
    };
    for (const auto &c : casos)
        EXPECT_EQ(PathWithExtension(QString::fromLatin1(c.dado), c.indice), QString::fromLatin1(c.ruta)) << c.dado;
}

// Returns the path even when the open fails, so a failure shows up later, in the checks made on
// the file.
QString writeFile(const QString &path, const QByteArray &data)
{
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(data);
    return path;
}

// A file that cannot be opened reads as empty, so comparing it with non-empty content fails as
// well.
QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Mode bits decide, not whether this process could write: root is refused too.
TEST(modGuardar, ReadOnlyMeansNoWriteBitInTheMode)
{
    const QString dir = currentSandbox().dir(QStringLiteral("ro"));
    // One write bit is enough, whoever holds it: 0464 has it for the group alone and is not
    // read-only, nor is 0200, which nobody may read.
    const struct {
        mode_t mode;
        bool soloLectura;
    } casos[] = {{0444, true}, {0400, true}, {0555, true}, {0644, false}, {0200, false}, {0464, false}};
    int n = 0;
    for (const auto &c : casos) {
        // The counter gives each case a new file, because one left at 0444 by an earlier case
        // could refuse to be opened for writing.
        const QString path = writeFile(dir + QStringLiteral("/f%1.png").arg(n++), "x");
        ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), c.mode), 0);
        EXPECT_EQ(IsReadOnlyFile(path), c.soloLectura) << std::oct << c.mode;
        EXPECT_EQ(SacaAvisoSoloLectura(path, false),
                  c.soloLectura ? QStringLiteral(". File is marked as read-only") : QString());
        EXPECT_EQ(SacaAvisoSoloLectura(path, true),
                  c.soloLectura ? QStringLiteral(". Destination file is as marked as read-only") : QString());
    }
    // A missing file and a null path give no notice, so a save under a new name is not reported as
    // read-only.
    EXPECT_EQ(SacaAvisoSoloLectura(dir + QStringLiteral("/missing.png"), false), QString());
    EXPECT_EQ(SacaAvisoSoloLectura(QString(), false), QString());
}

struct Control : tk::Form {
    img::ImagingControl ima{this};
};

// The channels follow x, y and x + y, so swapped colours or flipped rows show: pixel (1, 2) is 40,
// 120, 75. qRgb makes each pixel opaque, so a format without alpha can still match exactly.
QImage Pattern(int w, int h)
{
    QImage img(w, h, QImage::Format_ARGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.setPixel(x, y, qRgb((x * 40) % 256, (y * 60) % 256, ((x + y) * 25) % 256));
    return img;
}

TEST(modGuardar, EveryFormatIsWrittenWithTheSettingsAndReadsBack)
{
    const QString dir = currentSandbox().dir(QStringLiteral("formats"));
    Control c;
    c.ima.setPicture(Pattern(12, 9));
    // For formats with exacto false just the size is compared after reading back, not the pixels.
    const struct {
        const char *ext;
        bool exacto;
        int32_t tipo;
    } casos[] = {{"bmp", true, 0}, {"dcx", true, 0}, {"dib", true, 0},  {"jpg", false, 0},
                 {"jpeg", false, 8}, {"pbm", false, 0}, {"pcx", true, 0}, {"pgm", false, 0},
                 {"png", true, 0}, {"ppm", true, 0},  {"tga", true, 0},  {"tif", true, 0},
                 {"wpg", false, 0}};
    for (const auto &k : casos) {
        SCOPED_TRACE(k.ext);
        const QString path = dir + QStringLiteral("/out.") + QLatin1String(k.ext);
        // Set to 99 before each save, since the previous round leaves 13 behind and would hide a
        // SavePicture that no longer sets the factor.
        c.ima.setSaveJPEGLumFactor(99);
        ASSERT_TRUE(SavePicture(c.ima, path));
        EXPECT_EQ(c.ima.SaveFileName(), path);
        EXPECT_EQ(c.ima.SaveFileType(), k.tipo);
        EXPECT_EQ(c.ima.SaveJPEGLumFactor(), 13);
        EXPECT_EQ(c.ima.SaveJPEGChromFactor(), 13);
        EXPECT_EQ(c.ima.SaveJPEGSetting(), 0);
        const img::LoadResult r = img::LoadImageFile(path);
        ASSERT_TRUE(r.ok());
        EXPECT_EQ(r.loaded.image.size(), QSize(12, 9));
        if (k.exacto) {
            // QImage equality takes the pixel format into account, so the loaded image is first
            // brought to the format Pattern uses.
            EXPECT_EQ(r.loaded.image.convertToFormat(QImage::Format_ARGB32), c.ima.Picture());
        }
    }
}

TEST(modGuardar, AReadOnlyTargetIsRefusedAndKept)
{
    const QString path = writeFile(currentSandbox().dir(QStringLiteral("ro2")) + QStringLiteral("/a.png"), "old");
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0444), 0);
    Control c;
    c.ima.setPicture(Pattern(4, 4));
    EXPECT_FALSE(SavePicture(c.ima, path));
    // The false result alone would not show whether the target had been emptied before the
    // refusal, so its bytes are compared.
    EXPECT_EQ(readFile(path), QByteArray("old"));
}

TEST(modGuardar, AFailedWriteLeavesTheOriginalAndNoTemporaryFile)
{
    const QString dir = currentSandbox().dir(QStringLiteral("fail"));
    const QString path = writeFile(dir + QStringLiteral("/wide.pcx"), "original");
    Control c;
    c.ima.setPicture(Pattern(70000, 1)); // wider than PCX can say
    EXPECT_FALSE(SavePicture(c.ima, path));
    EXPECT_EQ(readFile(path), QByteArray("original"));
    // QDir leaves hidden files out unless asked, and a temporary file with a leading dot would
    // then go unnoticed.
    EXPECT_EQ(QDir(dir).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("wide.pcx")});
}

} // namespace
} // namespace zt
