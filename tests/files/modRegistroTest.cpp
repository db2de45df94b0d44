// The registry procedures on the sandbox's store: the key path convention, the values, the
// read buffer; the file-type associations with their saved earlier choice and their
// notices; the folder verb.
#include "files/modRegistro.h"
#include "platform/RegistryStore.h"
#include "tests/files/RegistroFixture.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

namespace zt {
namespace {

// Calls the registry procedures with full paths and checks the result in the sandbox's store,
// going from path splitting through keys and values to file-type associations and the folder verb.
// LeeValor gives the empty text for an absent value as well as an empty one, so where the
// difference matters the tests ask plat::RegistryStore, which takes root and subkey separately. An
// association has two halves, a class under HKEY_CLASSES_ROOT and a ProgID under this prefix plus
// the extension, and the tests look at both. The fixture's avisos and verbos record the notices
// sent.
const QString kFileExts =
        QStringLiteral("HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\FileExts\\.");

TEST_F(RegistroTest, SeparaClaveSplitsRootAndSubkey)
{
    // A final backslash or a root not starting with HKEY_ in capitals gives root 0 and leaves the
    // path whole. An unknown HKEY_ name also gives 0 but is still cut off, so HKEY_NOTHING\a
    // leaves "a". The split is at the first backslash, which is why a doubled one stays at the
    // front of the rest.
    const struct {
        const char *path;
        int32_t root;
        const char *rest;
    } cases[] = {
        {"HKEY_CLASSES_ROOT\\Folder\\shell", kHkeyClassesRoot, "Folder\\shell"},
        {"HKEY_CURRENT_USER\\Software", kHkeyCurrentUser, "Software"},
        {"HKEY_LOCAL_MACHINE\\a", kHkeyLocalMachine, "a"},
        {"HKEY_USERS\\a", kHkeyUsers, "a"},
        {"HKEY_PERFORMANCE_DATA\\a", kHkeyPerformanceData, "a"},
        {"HKEY_CURRENT_CONFIG\\a", kHkeyCurrentConfig, "a"},
        {"HKEY_DYN_DATA\\a", kHkeyDynData, "a"},
        {"HKEY_CLASSES_ROOT", kHkeyClassesRoot, ""},
        {"HKEY_CLASSES_ROOT\\", 0, "HKEY_CLASSES_ROOT\\"},
        {"HKEY_CLASSES_ROOT\\a\\", 0, "HKEY_CLASSES_ROOT\\a\\"},
        {"hkey_classes_root\\a", 0, "hkey_classes_root\\a"},
        {"HKCR\\a", 0, "HKCR\\a"},
        {"HKEY_NOTHING\\a", 0, "a"},
        {"HKEY_", 0, ""},
        {"", 0, ""},
        {"HKEY_CLASSES_ROOT\\\\a", kHkeyClassesRoot, "\\a"},
    };
    for (const auto &c : cases) {
        QString p = QString::fromLatin1(c.path);
        // Starts at a nonzero value, so the 0 expected for a refused path must have been written
        // by SeparaClave.
        int32_t h = 12345;
        SeparaClave(p, h);
        EXPECT_EQ(h, c.root) << c.path;
        EXPECT_EQ(p, QString::fromLatin1(c.rest)) << c.path;
    }
    EXPECT_EQ(SacaClaveRaiz("HKEY_CLASSES_ROOT"), kHkeyClassesRoot);
    // The root name must match exactly; a trailing space is not trimmed.
    EXPECT_EQ(SacaClaveRaiz("HKEY_CLASSES_ROOT "), 0);
}

TEST_F(RegistroTest, TheRootAloneIsTheRootKey)
{
    CreaClave("HKEY_CLASSES_ROOT");
    EXPECT_TRUE(ExisteClave("HKEY_CLASSES_ROOT"));
    // An empty value name means the key's default value, here that of the root itself, because
    // nothing follows the root in the path.
    EscribeValor("HKEY_CLASSES_ROOT", "", "root default");
    EXPECT_EQ(LeeValor("HKEY_CLASSES_ROOT", ""), "root default");
}

TEST_F(RegistroTest, PathsThatNameNoKeyDoNothing)
{
    // SeparaClave gives root 0 for each of these. The final backslash is not quietly dropped, so
    // the first path does not reach key x.
    const char *paths[] = {"HKEY_CLASSES_ROOT\\x\\", "hkey_classes_root\\x", "HKCR\\x", "HKEY_NOTHING\\x", ""};
    for (const char *p : paths) {
        const QString k = QString::fromLatin1(p);
        CreaClave(k);
        EscribeValor(k, "", "v");
        EXPECT_EQ(LeeValor(k, ""), "") << p;
        EXPECT_FALSE(ExisteClave(k)) << p;
    }
    // Nothing of them reached the store under a root of its own.
    EXPECT_FALSE(ExisteClave("HKEY_CLASSES_ROOT\\x"));
    EXPECT_FALSE(plat::RegistryStore().keyExists("HKEY_CLASSES_ROOT", "x"));
}

TEST_F(RegistroTest, ValuesNeedTheirKeyAndFitTheReadBuffer)
{
    EscribeValor("HKEY_CLASSES_ROOT\\Nope", "", "v");
    EXPECT_FALSE(ExisteClave("HKEY_CLASSES_ROOT\\Nope")) << "EscribeValor creates no key";
    CreaClave("HKEY_CLASSES_ROOT\\K");
    EXPECT_EQ(LeeValor("HKEY_CLASSES_ROOT\\K", "missing"), "");
    EXPECT_EQ(LeeValor("HKEY_CLASSES_ROOT\\Nope", ""), "");
    EscribeValor("HKEY_CLASSES_ROOT\\K", "empty", "");
    EXPECT_EQ(LeeValor("HKEY_CLASSES_ROOT\\K", "empty"), "");
    // The limit is 254 bytes of UTF-8, not characters, so 128 letters of two bytes each are
    // already too many. A longer value reads as the empty text, not as a cut one.
    const struct {
        QString text;
        bool fits;
    } cases[] = {
        {QString(254, QLatin1Char('a')), true},
        {QString(255, QLatin1Char('a')), false},
        {QString(127, QChar(0xE9)), true},  // 254 bytes of UTF-8
        {QString(128, QChar(0xE9)), false}, // 256
    };
    for (const auto &c : cases) {
        EscribeValor("HKEY_CLASSES_ROOT\\K", "long", c.text);
        EXPECT_EQ(LeeValor("HKEY_CLASSES_ROOT\\K", "long"), c.fits ? c.text : QString()) << c.text.size();
        EXPECT_EQ(plat::RegistryStore().value("HKEY_CLASSES_ROOT", "K", "long").value_or(""), c.text)
                << "stored whole all the same";
    }
    BorraValor("HKEY_CLASSES_ROOT\\K", "long");
    // Asked of the store, because the last value written has 256 bytes and LeeValor would give the
    // empty text for it even if it were still there.
    EXPECT_FALSE(plat::RegistryStore().value("HKEY_CLASSES_ROOT", "K", "long").has_value());
}

TEST_F(RegistroTest, BorraClaveDeletesTheDeepestKeyFirst)
{
    CreaClave("HKEY_CLASSES_ROOT\\A\\B\\C");
    // The parent path and the child's name are passed separately. A child that still has subkeys
    // is left alone, so callers must delete from the bottom up.
    BorraClave("HKEY_CLASSES_ROOT\\A", "B");
    EXPECT_TRUE(ExisteClave("HKEY_CLASSES_ROOT\\A\\B")) << "B still has C";
    BorraClave("HKEY_CLASSES_ROOT\\A\\B", "C");
    BorraClave("HKEY_CLASSES_ROOT\\A", "B");
    EXPECT_FALSE(ExisteClave("HKEY_CLASSES_ROOT\\A\\B"));
    EXPECT_TRUE(ExisteClave("HKEY_CLASSES_ROOT\\A"));
    // A missing parent is passed over without effect, while a bare root is a valid parent.
    BorraClave("HKEY_CLASSES_ROOT\\Missing", "A");
    BorraClave("HKEY_CLASSES_ROOT", "A");
    EXPECT_FALSE(ExisteClave("HKEY_CLASSES_ROOT\\A"));
    EXPECT_TRUE(EsWindowsXP());
}

TEST_F(RegistroTest, AssociatingWritesTheClassAndPointsTheExtensionAtIt)
{
    // The extension is trimmed and lowercased before it names any key, so " JPG " ends up as
    // Zindora.jpg.
    AsociaTipo(" JPG ", "Icon002.ico", "Jpeg image");
    const QString app = QCoreApplication::applicationFilePath();
    EXPECT_EQ(LeeValor("HKEY_CLASSES_ROOT\\Zindora.jpg", ""), "Jpeg image");
    EXPECT_EQ(LeeValor("HKEY_CLASSES_ROOT\\Zindora.jpg\\DefaultIcon", ""),
              QCoreApplication::applicationDirPath() + "/Icon002.ico");
    EXPECT_TRUE(ExisteClave("HKEY_CLASSES_ROOT\\Zindora.jpg\\shell\\open"));
    // Both paths are quoted so that one with spaces stays a single argument; the shell puts the
    // opened file in place of %1.
    EXPECT_EQ(LeeValor("HKEY_CLASSES_ROOT\\Zindora.jpg\\shell\\open\\command", ""), "\"" + app + "\" \"%1\"");
    EXPECT_EQ(LeeValor(kFileExts + "jpg", "ProgID"), "Zindora.jpg");
    // mid(18) drops "HKEY_CURRENT_USER" and its backslash, 17 + 1 characters, because the store
    // takes the root as its own argument.
    EXPECT_TRUE(plat::RegistryStore().value("HKEY_CURRENT_USER",
                                           kFileExts.mid(18) + "jpg", "ProgIDBeforeZindora").has_value())
            << "the earlier (missing) choice is saved as the empty text";
    EXPECT_EQ(LeeValor(kFileExts + "jpg", "ProgIDBeforeZindora"), "");
    EXPECT_TRUE(EstaAsociado("jpg"));
    EXPECT_TRUE(EstaAsociado(" Jpg"));
    EXPECT_EQ(avisos, 1);

    DesasociaTipo("jpg");
    EXPECT_FALSE(EstaAsociado("jpg"));
    // The saved choice was the empty text, so ProgID is removed instead of being written back
    // empty, and the save goes with it.
    EXPECT_FALSE(plat::RegistryStore().value("HKEY_CURRENT_USER", kFileExts.mid(18) + "jpg", "ProgID").has_value());
    EXPECT_FALSE(plat::RegistryStore()
                         .value("HKEY_CURRENT_USER", kFileExts.mid(18) + "jpg", "ProgIDBeforeZindora")
                         .has_value());
    EXPECT_EQ(LeeValor("HKEY_CLASSES_ROOT\\Zindora.jpg\\shell\\open\\command", ""), "\"" + app + "\" \"%1\"")
            << "the class stays";
    EXPECT_EQ(avisos, 2);
}

TEST_F(RegistroTest, CursorsAndIconsAreTheirOwnIcons)
{
    // For cur and ico the icon name passed in is ignored and %1 is stored, which makes each file
    // its own icon. The png shows the usual case, a path in the application's folder.
    for (const char *e : {"cur", "ico", "png"})
        AsociaTipo(QString::fromLatin1(e), "Icon004.ico", "d");
    EXPECT_EQ(LeeValor("HKEY_CLASSES_ROOT\\Zindora.cur\\DefaultIcon", ""), "%1");
    EXPECT_EQ(LeeValor("HKEY_CLASSES_ROOT\\Zindora.ico\\DefaultIcon", ""), "%1");
    EXPECT_EQ(LeeValor("HKEY_CLASSES_ROOT\\Zindora.png\\DefaultIcon", ""),
              QCoreApplication::applicationDirPath() + "/Icon004.ico");
    EXPECT_EQ(avisos, 3);
}

TEST_F(RegistroTest, ASecondAssociationKeepsTheFirstSavedChoice)
{
    const QString k = kFileExts + "png";
    CreaClave(k);
    EscribeValor(k, "ProgID", " PngFile.Viewer ");
    AsociaTipo("png", "Icon000.ico", "Png image");
    EXPECT_EQ(LeeValor(k, "ProgIDBeforeZindora"), " PngFile.Viewer ") << "saved untrimmed";
    // ProgID already points at Zindora.png here. Saving it again would replace the user's own
    // choice, and DesasociaTipo would then restore our class instead of PngFile.Viewer.
    AsociaTipo("png", "Icon001.ico", "Png image 2");
    EXPECT_EQ(LeeValor(k, "ProgIDBeforeZindora"), " PngFile.Viewer ");
    EXPECT_EQ(LeeValor("HKEY_CLASSES_ROOT\\Zindora.png", ""), "Png image 2") << "the class is rewritten";
    EXPECT_TRUE(LeeValor("HKEY_CLASSES_ROOT\\Zindora.png\\DefaultIcon", "").endsWith("/Icon001.ico"));
    DesasociaTipo("png");
    // The earlier choice comes back with its spaces, exactly as it was saved.
    EXPECT_EQ(LeeValor(k, "ProgID"), " PngFile.Viewer ");
    EXPECT_FALSE(EstaAsociado("png"));
}

TEST_F(RegistroTest, APointerOfOursInAnyCaseCountsAsAssociated)
{
    // The test is on the prefix "Zindora." after trimming and without regard to case. The dot
    // belongs to it, so "Zindora" alone does not count, and what follows need not be the
    // extension.
    const struct {
        const char *progId;
        bool ours;
    } cases[] = {{"Zindora.gif", true}, {"  ZINDORA.GIF  ", true}, {"zindora.anything", true},
                 {"Zindora", false},     {"GifFile", false},        {"xZindora.gif", false}, {"", false}};
    for (const auto &c : cases) {
        CreaClave(kFileExts + "gif");
        EscribeValor(kFileExts + "gif", "ProgID", QString::fromLatin1(c.progId));
        EXPECT_EQ(EstaAsociado("gif"), c.ours) << c.progId;
    }
    // Associating over a pointer of ours saves nothing new.
    EscribeValor(kFileExts + "gif", "ProgID", "ZINDORA.gif");
    AsociaTipo("gif", "Icon000.ico", "Gif image");
    EXPECT_FALSE(plat::RegistryStore()
                         .value("HKEY_CURRENT_USER", kFileExts.mid(18) + "gif", "ProgIDBeforeZindora")
                         .has_value());
}

TEST_F(RegistroTest, UnAssociatingATypeThatIsNotOursOnlyDropsAStaleSave)
{
    const QString k = kFileExts + "bmp";
    CreaClave(k);
    EscribeValor(k, "ProgID", "Paint.Picture");
    // A save left over while ProgID names another program. Restoring Old.Thing would overwrite the
    // choice now in force, so the save is just dropped.
    EscribeValor(k, "ProgIDBeforeZindora", "Old.Thing");
    DesasociaTipo("bmp");
    EXPECT_EQ(LeeValor(k, "ProgID"), "Paint.Picture");
    EXPECT_FALSE(plat::RegistryStore().value("HKEY_CURRENT_USER", kFileExts.mid(18) + "bmp", "ProgIDBeforeZindora")
                         .has_value());
    // This type has no key yet, and unassociating it must not create one.
    DesasociaTipo("tga");
    EXPECT_FALSE(ExisteClave(kFileExts + "tga"));
    EXPECT_EQ(avisos, 0) << "no notice when nothing pointed at us";
}

TEST_F(RegistroTest, TheFolderVerbCarriesTheOpenCommand)
{
    EXPECT_FALSE(ExisteVerboCarpeta());
    QuitaVerboCarpeta();
    EXPECT_TRUE(verbos.empty()) << "removing an absent verb tells nobody";
    RegistraVerboCarpeta();
    // The verb key's default value is the menu text, with & marking the access key, and its
    // command subkey holds the line to run.
    const QString v = "HKEY_CLASSES_ROOT\\Folder\\shell\\openwithzindora";
    EXPECT_TRUE(ExisteVerboCarpeta());
    EXPECT_EQ(LeeValor(v, ""), "&Open with Zindora");
    EXPECT_EQ(LeeValor(v + "\\command", ""), OpenCommandLine());
    // Registering again refreshes the command.
    EscribeValor(v + "\\command", "", "stale");
    RegistraVerboCarpeta();
    EXPECT_EQ(LeeValor(v + "\\command", ""), OpenCommandLine());
    QuitaVerboCarpeta();
    EXPECT_FALSE(ExisteVerboCarpeta());
    EXPECT_FALSE(ExisteClave(v + "\\command"));
    EXPECT_TRUE(ExisteClave("HKEY_CLASSES_ROOT\\Folder\\shell")) << "the shell key is never deleted";
    // Both registrations are reported, the second one too although the verb was already there,
    // then the one removal that found something to remove.
    EXPECT_EQ(verbos, (std::vector<bool>{true, true, false}));
    // The verb has its own notice, so the count for file types stays at zero.
    EXPECT_EQ(avisos, 0);
}

} // namespace
} // namespace zt
