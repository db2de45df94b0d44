/*
 * Checks the path functions: splitting a path into folder, name and extension, joining it again,
 * naming file types, telling folders from files, and finding the current file. The text functions
 * run over tables of input and wanted output and need no disk. The file system test first builds a
 * small folder of files and links in the sandbox. The current file is checked first with a state
 * passed as an argument, then through the program's global variables, which the fixture has to put
 * back afterwards.
 */
#include "shell/Globals.h"
#include "shell/modMain_paths.h"
#include "tests/support/Sandbox.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <vector>

namespace {

struct TextCase {
    const char16_t *in;
    const char16_t *want;
};

QString q(const char16_t *s) { return QString::fromUtf16(s); }

template <typename F>
void expectTable(const std::vector<TextCase> &cases, F f)
{
    for (const TextCase &c : cases) {
        // The quotes make leading and trailing blanks of the failing input visible.
        SCOPED_TRACE(("'" + q(c.in) + "'").toStdString());
        EXPECT_EQ(f(q(c.in)), q(c.want));
    }
}

TEST(SacaExtension, TakesTheTextAfterTheLastDotOfTheName)
{
    // The last dot counts only after the last "/"; then blanks are stripped and the rest is
    // lower-cased, so "/p/a. Png  " gives "png". A backslash separates nothing, so the last row
    // cuts at the dot of My.Pics.
    expectTable({
        {u"/home/ana/Pics/Photo.JPG", u"jpg"},
        {u"/home/ana/My.Pics/readme", u""},   // the dot lies in a folder name
        {u"archive.tar.gz", u"gz"},
        {u"/tmp/name.", u""},
        {u"/home/ana/.profile", u"profile"},
        {u".profile", u"profile"},
        {u"/p/Photo.JPG ", u"jpg"},
        {u"/p/a. Png  ", u"png"},
        {u"/p/a.\tpng", u"\tpng"},            // only blanks are stripped
        {u"/p/a.TIFF", u"tiff"},
        {u"/p/\u00c9t\u00e9.\u00c9MF", u"\u00e9mf"},
        {u"/a.b/", u""},
        {u"/a.b/c", u""},
        {u"noext", u""},
        {u"", u""},
        {u"C:\\My.Pics\\readme", u"pics\\readme"}, // "\" is an ordinary character
    }, SacaExtension);
}

TEST(QuitaExtension, DropsTheLastDotAndWhatFollows)
{
    // Cuts at the same dot as SacaExtension, so a path with a dot only in a folder name comes back
    // whole, and ".profile" leaves nothing.
    expectTable({
        {u"/home/ana/Pics/Photo.JPG", u"/home/ana/Pics/Photo"},
        {u"/home/ana/My.Pics/readme", u"/home/ana/My.Pics/readme"},
        {u"/tmp/name.", u"/tmp/name"},
        {u"archive.tar.gz", u"archive.tar"},
        {u"/p/ A .JPG ", u"/p/ A "},          // case and blanks stay
        {u".profile", u""},
        {u"/p/", u"/p/"},
        {u"", u""},
        {u"C:\\My.Pics\\readme", u"C:\\My"},
    }, QuitaExtension);
}

TEST(SacaNombre, TakesTheNameAndFoldsAllCapitals)
{
    // Folding needs a name without a lower-case letter: the first character stays and the rest is
    // lower-cased. The folders do not count, as "/home/ana/Pics/PHOTO.JPG" shows. In " A.JPG" the
    // first character is the blank, so the A is lowered too.
    expectTable({
        {u"/home/ana/Pics/PHOTO.JPG", u"Photo.jpg"},
        {u"/home/ana/Pics/Photo.JPG", u"Photo.JPG"}, // mixed case is left alone
        {u"/home/ana/Pics/photo.jpg", u"photo.jpg"},
        {u"/home/ana/Pics/", u""},
        {u"/", u""},
        {u"PHOTO.JPG", u"Photo.jpg"},
        {u"2008.JPG", u"2008.jpg"},
        {u"/p/2008", u"2008"},
        {u"/p/IMG_01.JPG", u"Img_01.jpg"},
        {u"/p/\u00c9T\u00c9.JPG", u"\u00c9t\u00e9.jpg"},
        {u"/p/ A.JPG", u" a.jpg"},
        {u"", u""},
        {u"C:\\PICS\\PHOTO.JPG", u"C:\\pics\\photo.jpg"},
    }, SacaNombre);
}

TEST(SacaCarpeta, TakesTheFolderAndKeepsTheRoot)
{
    // The folder is folded by itself: "/MEDIA/MY PICTURES" keeps its first character, the "/", and
    // so ends up without a capital, while "PICS" becomes "Pics". The separator before the name is
    // dropped, except at the root, where nothing would be left.
    expectTable({
        {u"/home/ana/Pics/Photo.jpg", u"/home/ana/Pics"},
        {u"/photo.jpg", u"/"},
        {u"/PHOTO.JPG", u"/"},
        {u"/", u"/"},
        {u"//a.jpg", u"/"},
        {u"/MEDIA/MY PICTURES/A.JPG", u"/media/my pictures"},
        {u"/home/ANA/Pics/a.jpg", u"/home/ANA/Pics"},
        {u"//server/share/a.jpg", u"//server/share"},
        {u"/home/ana/Pics/", u"/home/ana/Pics"},
        {u"pics/a.jpg", u"pics"},              // no drives: a relative folder stays as it is
        {u"PICS/A.JPG", u"Pics"},
        {u"photo.jpg", u""},
        {u"", u""},
        {u"C:\\Pics\\a.jpg", u""},
    }, SacaCarpeta);
}

TEST(RealNames, KeepTheNameAsOnDisk)
{
    // NamePart and FolderPart split like SacaNombre and SacaCarpeta but do not fold. A path that
    // will be opened needs them: where case matters, "Photo.jpg" does not find PHOTO.JPG.
    expectTable({
        {u"/home/ana/Pics/PHOTO.JPG", u"PHOTO.JPG"},
        {u"/home/ana/Pics/", u""},
        {u"PHOTO.JPG", u"PHOTO.JPG"},
        {u"/", u""},
    }, NamePart);
    expectTable({
        {u"/MEDIA/MY PICTURES/A.JPG", u"/MEDIA/MY PICTURES"},
        {u"/A.JPG", u"/"},
        {u"/", u"/"},
        {u"PICS/A.JPG", u"PICS"},
        {u"A.JPG", u""},
    }, FolderPart);
    // The last row needs whole code points: each of its letters takes two UTF-16 units, and the
    // second letter goes from 10401 to 10429 while the first is kept.
    expectTable({
        {u"ABC", u"Abc"}, {u"Abc", u"Abc"}, {u"abc", u"abc"}, {u"123", u"123"}, {u"", u""},
        {u"\U00010400\U00010401", u"\U00010400\U00010429"}, // a letter beyond the basic plane
    }, FoldAllCapitals);

    // Splitting a real path and joining it again gives the same path.
    for (const char16_t *p : {u"/home/ana/PICS/A.JPG", u"/A.JPG", u"rel/A.JPG", u"A.JPG"})
        EXPECT_EQ(UneRuta(FolderPart(q(p)), NamePart(q(p))), q(p));
}

TEST(UneRuta, JoinsWithOneSeparator)
{
    struct Case { const char16_t *folder; const char16_t *name; const char16_t *want; };
    // A "/" is added unless the folder is empty or already ends in one. A backslash is no
    // separator, so "C:\" still gets its "/".
    const Case cases[] = {
        {u"/", u"a.jpg", u"/a.jpg"},
        {u"/home/ana/Pics", u"a.jpg", u"/home/ana/Pics/a.jpg"},
        {u"/home/ana/Pics/", u"a.jpg", u"/home/ana/Pics/a.jpg"},
        {u"/home/ana/Pics//", u"a.jpg", u"/home/ana/Pics//a.jpg"}, // only the last character counts
        {u"pics", u"a.jpg", u"pics/a.jpg"},
        {u"", u"a.jpg", u"a.jpg"},            // a bare name stays a bare name
        {u"/p ", u" a", u"/p / a"},           // nothing is trimmed
        {u"/p", u"", u"/p/"},
        {u"C:\\", u"a.jpg", u"C:\\/a.jpg"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE((q(c.folder) + " + " + q(c.name)).toStdString());
        EXPECT_EQ(UneRuta(q(c.folder), q(c.name)), q(c.want));
    }
}

TEST(EsMetarchivo, KnowsBothMetafileExtensions)
{
    struct Case { const char16_t *path; bool want; };
    // Case and trailing blanks are ignored, as in SacaExtension. "/x.emf/b" has its dot in a
    // folder and "emf" has none, so neither has an extension.
    const Case cases[] = {
        {u"/p/a.emf", true}, {u"/p/a.EMF", true}, {u"/p/a.Wmf ", true}, {u"b.wmf", true},
        {u"/p/a.emz", false}, {u"/p/a.jpg", false}, {u"/x.emf/b", false}, {u"emf", false},
        {u"", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(q(c.path).toStdString());
        EXPECT_EQ(EsMetarchivo(q(c.path)), c.want);
    }
}

TEST(DescribeTipo, NamesEveryKnownTypeAndTheRestGenerically)
{
    // The argument is a bare extension, not a path. It is stripped of blanks and lower-cased
    // before the lookup; an unlisted one comes back with " file" added, and a blank one gives
    // "File".
    expectTable({
        {u"bmp", u"Bitmap image"}, {u"cal", u"Cals image"}, {u"cur", u"Cursor"},
        {u"dcx", u"Paintbrush dcx image"}, {u"dib", u"Dib image"},
        {u"emf", u"Enhanced metafile image"}, {u"gif", u"Gif image"}, {u"ico", u"Icon"},
        {u"jpg", u"Jpeg image"}, {u"jpeg", u"Jpeg image"}, {u"jpe", u"Jpeg image"},
        {u"jif", u"Jpeg image"}, {u"pbm", u"Portable bitmap image"},
        {u"pcx", u"Paintbrush pcx image"}, {u"pgm", u"Portable graymap image"},
        {u"png", u"Png image"}, {u"ppm", u"Portable pixmap image"}, {u"rle", u"Rle image"},
        {u"tga", u"Targa image"}, {u"tif", u"Tiff image"}, {u"wmf", u"Windows metafile image"},
        {u"wpg", u"Word Perfect graphic bitmap image"},
        {u"JPEG", u"Jpeg image"},
        {u"  Tif ", u"Tiff image"},
        {u"tiff", u"tiff file"},
        {u"jfif", u"jfif file"},
        {u"XYZ", u"xyz file"},
        {u" Raw  ", u"raw file"},
        {u"\tpng", u"\tpng file"},
        {u"", u"File"},
        {u"   ", u"File"},
    }, DescribeTipo);
}

// ---- The file system

class FileSystem : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir_ = zt::currentSandbox().dir(QStringLiteral("pics"));
        // mkpath creates dir_ as well, as the parent of the subfolder.
        ASSERT_TRUE(QDir().mkpath(dir_ + "/Sub Folder"));
        write(dir_ + "/a.jpg", "x");
        write(dir_ + "/empty.png", "");
        write(dir_ + "/:colon.jpg", "x");
        write(dir_ + "/back\\slash.jpg", "x");
        ASSERT_TRUE(QFile::link(dir_ + "/Sub Folder", dir_ + "/link-to-folder"));
        ASSERT_TRUE(QFile::link(dir_ + "/a.jpg", dir_ + "/link-to-file.jpg"));
        // The target is never created; a symbolic link may name a missing file.
        ASSERT_TRUE(QFile::link(dir_ + "/gone.jpg", dir_ + "/dangling.jpg"));
    }
    // Must return void, because the ASSERT_ macros leave the function with a plain return. The
    // file is closed when f goes out of scope.
    static void write(const QString &path, const QByteArray &data)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write(data), data.size());
    }
    QString dir_;
};

TEST_F(FileSystem, FoldersAndFilesAreToldApart)
{
    struct Case { QString path; bool folder; bool file; };
    // Links are followed, so a link counts as what it points to and a dangling one as neither. The
    // path with a null character must be refused whole: cut at that character it would name dir_,
    // a folder that exists.
    const Case cases[] = {
        {dir_, true, false},
        {dir_ + "/", true, false},
        {dir_ + "/Sub Folder", true, false},
        {dir_ + "/sub folder", false, false},   // names are case-sensitive
        {dir_ + "/link-to-folder", true, false},
        {QStringLiteral("/"), true, false},
        {dir_ + "/a.jpg", false, true},
        {dir_ + "/empty.png", false, true},     // a length of zero still counts
        {dir_ + "/A.JPG", false, false},
        {dir_ + "/a.jpg/", false, false},
        {dir_ + "/link-to-file.jpg", false, true},
        {dir_ + "/dangling.jpg", false, false},
        {dir_ + "/:colon.jpg", false, true},
        {dir_ + "/back\\slash.jpg", false, true},
        {dir_ + "/missing.jpg", false, false},
        {dir_ + "/missing/a.jpg", false, false},
        {QString(), false, false},
        {dir_ + QChar(u'\0') + "/a.jpg", false, false},
        {"/" + QString(5000, u'x'), false, false}, // too long a name for the system
    };
    for (const Case &c : cases) {
        // Keeps the path of 5000 letters from flooding the message.
        SCOPED_TRACE(c.path.left(200).toStdString());
        EXPECT_EQ(EsCarpeta(c.path), c.folder);
        EXPECT_EQ(ExisteArchivo(c.path), c.file);
    }
}

// ---- The current file

class FakeList : public CurrentFileList {
public:
    std::vector<QString> items;
    int32_t selected = 0; // 1-based, 0 for none
    std::optional<QString> selectedItemName() const override { return itemName(selected); }
    std::optional<QString> itemName(int32_t index) const override
    {
        // Index 0 has no item, and selected is 0 when nothing is selected, so selectedItemName
        // needs no check of its own.
        if (index < 1 || index > static_cast<int32_t>(items.size()))
            return std::nullopt;
        return items[static_cast<size_t>(index - 1)];
    }
};

TEST(CurrentFilePath, FollowsTheOpenStateAndTheView)
{
    FakeList list;
    list.items = {QStringLiteral("Alpha.jpg"), QStringLiteral("PHOTO.JPG"), QStringLiteral("draw.WMF")};
    list.selected = 2;
    // Same items, but selected stays 0: a filled list without a selection.
    FakeList none;
    none.items = list.items;

    struct Case {
        const char *what;
        int32_t modo, vista;
        QString archivo, carpeta;
        int32_t indice;
        const CurrentFileList *list;
        QString want;
    };
    const QString pics = QStringLiteral("/home/ana/Pics");
    // In a folder the list selection decides, except in the thumbnails view, where indiceActual
    // does: "image view" has index 3 and still gets item 2, PHOTO.JPG. Without a folder the result
    // is empty, not the bare name that UneRuta would give.
    const Case cases[] = {
        {"nothing open", AbiertoNada, VistaImagen, "/p/a.jpg", pics, 1, &list, ""},
        {"single file", AbiertoArchivo, VistaImagen, "/p/a.jpg", pics, 0, &list, "/p/a.jpg"},
        {"single file, any view", AbiertoArchivo, VistaThumbnails, "/p/a.jpg", "", 0, nullptr, "/p/a.jpg"},
        {"single file, none", AbiertoArchivo, VistaImagen, "", pics, 0, &list, ""},
        {"list view: the real name", AbiertoCarpeta, VistaListaImagen, "", pics, 0, &list,
         "/home/ana/Pics/PHOTO.JPG"},
        {"image view", AbiertoCarpeta, VistaImagen, "", pics, 3, &list, "/home/ana/Pics/PHOTO.JPG"},
        {"unknown view", AbiertoCarpeta, 7, "", pics, 0, &list, "/home/ana/Pics/PHOTO.JPG"},
        {"nothing selected", AbiertoCarpeta, VistaListaImagen, "", pics, 1, &none, ""},
        {"thumbnails: IndiceActual", AbiertoCarpeta, VistaThumbnails, "", pics, 3, &list,
         "/home/ana/Pics/draw.WMF"},
        {"thumbnails: none current", AbiertoCarpeta, VistaThumbnails, "", pics, 0, &list, ""},
        {"thumbnails: no such item", AbiertoCarpeta, VistaThumbnails, "", pics, 4, &list, ""},
        {"thumbnails: negative", AbiertoCarpeta, VistaThumbnails, "", pics, -1, &list, ""},
        {"folder is the root", AbiertoCarpeta, VistaListaImagen, "", "/", 0, &list, "/PHOTO.JPG"},
        {"no list yet", AbiertoCarpeta, VistaListaImagen, "", pics, 0, nullptr, ""},
        {"no folder", AbiertoCarpeta, VistaListaImagen, "", "", 0, &list, ""},
        {"unknown mode", 3, VistaListaImagen, "/p/a.jpg", pics, 1, &list, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        CurrentFileState s;
        s.modoArchivo = c.modo;
        s.modoVista = c.vista;
        s.archivoActual = c.archivo;
        s.carpetaActual = c.carpeta;
        s.indiceActual = c.indice;
        s.list = c.list;
        EXPECT_EQ(CurrentFilePath(s), c.want);
    }
}

// Reads the shared state; puts it back for the tests that follow.
class CurrentFileGlobals : public ::testing::Test {
protected:
    void TearDown() override
    {
        // The list is a local variable of the test body and is gone by now, so the registered
        // pointer must be cleared before another test reads it.
        SetCurrentFileList(nullptr);
        ModoArchivo = modo_;
        ModoVista = vista_;
        ArchivoActual = archivo_;
        CarpetaActual = carpeta_;
        IndiceActual = indice_;
    }
    // Copied from the globals when the fixture is built, which gtest does anew for each test
    // before its body runs.
    int32_t modo_ = ModoArchivo, vista_ = ModoVista, indice_ = IndiceActual;
    QString archivo_ = ArchivoActual, carpeta_ = CarpetaActual;
};

TEST_F(CurrentFileGlobals, SacaArchivoActualReadsTheProgramState)
{
    FakeList list;
    list.items = {QStringLiteral("a.jpg"), QStringLiteral("DRAW.EMF")};
    list.selected = 2;

    ModoArchivo = AbiertoArchivo;
    ArchivoActual = QStringLiteral("/p/Chart.wmf");
    EXPECT_EQ(SacaArchivoActual(), QStringLiteral("/p/Chart.wmf"));
    EXPECT_TRUE(EsMetarchivoActual());

    // ArchivoActual still holds "/p/Chart.wmf", but folder mode must not fall back to it.
    ModoArchivo = AbiertoCarpeta;
    ModoVista = VistaListaImagen;
    CarpetaActual = QStringLiteral("/p");
    EXPECT_EQ(SacaArchivoActual(), QString()); // the main window has not registered its list
    EXPECT_FALSE(EsMetarchivoActual());

    SetCurrentFileList(&list);
    EXPECT_EQ(SacaArchivoActual(), QStringLiteral("/p/DRAW.EMF"));
    EXPECT_TRUE(EsMetarchivoActual());

    ModoVista = VistaThumbnails;
    // Item 2 is still selected in the list; the thumbnails view must ignore it.
    IndiceActual = 0;
    EXPECT_EQ(SacaArchivoActual(), QString());
    EXPECT_FALSE(EsMetarchivoActual());
    IndiceActual = 1;
    EXPECT_EQ(SacaArchivoActual(), QStringLiteral("/p/a.jpg"));
    EXPECT_FALSE(EsMetarchivoActual());

    // List, folder and index are still set; the mode alone must make the result empty.
    ModoArchivo = AbiertoNada;
    EXPECT_EQ(SacaArchivoActual(), QString());
    EXPECT_FALSE(EsMetarchivoActual());
}

} // namespace
