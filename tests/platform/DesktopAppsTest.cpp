// The desktop entry and the default applications through GIO, against the sandbox's
// XDG folders. GIO keeps the folders it first saw for the life of the process, so every
// test that reaches it runs in a process of its own.
#include "platform/AtomicFile.h"
#include "platform/DesktopApps.h"
#include "platform/GioInclude.h"
#include "tests/support/DesktopFiles.h"
#include "tests/support/FreshProcess.h"
#include "tests/support/Sandbox.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>
#include <cerrno>
#include <sys/stat.h>

namespace zt {
namespace {

// Installs a desktop entry and edits the user's mimeapps.list inside the sandbox, then checks the
// result both as raw bytes and as GIO understands it. entry builds the description that
// plat::InstallDesktopEntry writes below the data folder, and the default and association calls
// work on the list in the configuration folder. A rewrite is told from an untouched file by its
// inode, with 0 standing for a file that can't be examined. The tests of plain string mapping and
// of plat::GiveBackDefault on a bare list stay in the shared process.
ino_t inode(const QString &path)
{
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_ino : 0;
}

// The same arguments give the same entry, which the unchanged-entry test relies on; tests that
// need a difference alter a field of the returned copy.
plat::DesktopEntry entry(const QString &exe)
{
    plat::DesktopEntry e;
    e.id = QStringLiteral("zindora.desktop");
    e.name = QStringLiteral("Zindora");
    e.executable = exe;
    e.icon = QStringLiteral("/icons/z.png");
    e.mimeTypes = QStringList{"image/png", "image/jpeg"};
    e.categories = QStringList{"Graphics"};
    return e;
}

TEST(DesktopAppsTest, ExtensionsMapToTheirOwnTypesOnly)
{
    // An empty mime means that no type is given. The extension is matched without regard to case
    // or surrounding spaces, as \" JPG \" shows, and one with a slash in it matches nothing.
    const struct {
        const char *ext;
        const char *mime;
    } cases[] = {{"png", "image/png"}, {" JPG ", "image/jpeg"}, {"jpe", "image/jpeg"}, {"tif", "image/tiff"},
                 {"bmp", "image/bmp"}, {"dib", "image/bmp"},    {"wmf", "image/wmf"},  {"wpg", "application/x-wpg"},
                 {"cal", ""},          {"jif", ""},             {"", ""},              {"a/b", ""},
                 {"nosuchext", ""}};
    for (const auto &c : cases)
        EXPECT_EQ(plat::MimeTypeForExtension(QString::fromLatin1(c.ext)), QString::fromLatin1(c.mime)) << c.ext;
}

TEST(DesktopAppsTest, TheExecLineQuotesThePathAsDesktopFilesRequire)
{
    EXPECT_EQ(plat::DesktopExecLine("/usr/bin/zindora"), "\"/usr/bin/zindora\" %f");
    // A percent sign starts a field code such as %f, so one that belongs to the path has to be
    // doubled.
    EXPECT_EQ(plat::DesktopExecLine("/a b/100%"), "\"/a b/100%%\" %f");
    // Inside the quotes a double quote, backtick, dollar sign or backslash gets one backslash in
    // front. The path's single backslash is thus two in the line and four in this literal.
    EXPECT_EQ(plat::DesktopExecLine("/x\"y`z$w\\v"), "\"/x\\\"y\\`z\\$w\\\\v\" %f");
}

TEST(DesktopAppsTest, TheEntryNamesTheProgramAsGioReadsIt)
{
    // True in the process that handed the test to a new one, which then has nothing left to do;
    // the body runs in the new process.
    if (RunInFreshProcess())
        return;
    // A path with the characters the Exec rules escape. (GIO looks for the program before
    // it expands %%, so it would not find one whose name holds a %.)
    const QString exe = SandboxProgram(QStringLiteral("zin dora \"q\" `b` $d \\s ;#"));
    ASSERT_TRUE(plat::InstallDesktopEntry(entry(exe)));
    const QString file = plat::UserApplicationsFolder() + "/zindora.desktop";
    EXPECT_EQ(plat::UserApplicationsFolder(), currentSandbox().dataHome() + "/applications");
    // Gives null when the entry can't be loaded or its program isn't found, so the program has to
    // exist in the sandbox. The returned object is owned here and released at the end.
    GDesktopAppInfo *info = g_desktop_app_info_new_from_filename(QFile::encodeName(file).constData());
    ASSERT_NE(info, nullptr) << ReadWholeFile(file).constData();
    EXPECT_STREQ(g_app_info_get_id(G_APP_INFO(info)), "zindora.desktop");
    EXPECT_STREQ(g_app_info_get_name(G_APP_INFO(info)), "Zindora");
    // The command line splits, as the desktops split it, into the path and the file's field.
    gint argc = 0;
    gchar **argv = nullptr;
    // The path has passed two layers by now: GIO undid the key file's escapes when it read Exec,
    // and this call undoes the quoting. A backslash or quote in the path must survive both.
    // Splitting doesn't expand field codes, so %f comes out as it stands.
    ASSERT_TRUE(g_shell_parse_argv(g_app_info_get_commandline(G_APP_INFO(info)), &argc, &argv, nullptr));
    ASSERT_EQ(argc, 2);
    EXPECT_EQ(QString::fromUtf8(argv[0]).toStdString(), exe.toStdString());
    EXPECT_STREQ(argv[1], "%f");
    g_strfreev(argv);
    // GIO takes the %f in Exec as the sign that the program accepts files.
    EXPECT_TRUE(g_app_info_supports_files(G_APP_INFO(info)));
    // The array belongs to info, so it isn't freed and must be read before the unref.
    const char *const *types = g_app_info_get_supported_types(G_APP_INFO(info));
    ASSERT_NE(types, nullptr);
    EXPECT_STREQ(types[0], "image/png");
    EXPECT_STREQ(types[1], "image/jpeg");
    g_object_unref(info);
}

TEST(DesktopAppsTest, AnUnchangedEntryIsNotWrittenAgain)
{
    if (RunInFreshProcess())
        return;
    const QString exe = SandboxProgram(QStringLiteral("zindora"));
    ASSERT_TRUE(plat::InstallDesktopEntry(entry(exe)));
    const QString file = currentSandbox().dataHome() + "/applications/zindora.desktop";
    // The file keeps its identity when nothing changed...
    const ino_t first = inode(file);
    ASSERT_TRUE(plat::InstallDesktopEntry(entry(exe)));
    EXPECT_EQ(inode(file), first) << "rewritten";
    // ...and is replaced whole when something did.
    plat::DesktopEntry changed = entry(exe);
    changed.mimeTypes << "image/gif";
    ASSERT_TRUE(plat::InstallDesktopEntry(changed));
    // The new file is made beside the old one and renamed over it. Both exist for a moment, so the
    // new inode number can't be the old one reused.
    EXPECT_NE(inode(file), first);
    EXPECT_TRUE(ReadWholeFile(file).contains("MimeType=image/png;image/jpeg;image/gif;"));
    EXPECT_EQ(QDir(QFileInfo(file).absolutePath()).entryList(QDir::Files).size(), 1);
    plat::DesktopEntry bad = entry(exe);
    // An id like this would put the entry outside the applications folder.
    bad.id = QStringLiteral("../zindora.desktop");
    EXPECT_FALSE(plat::InstallDesktopEntry(bad));
}

TEST(DesktopAppsTest, AnEntryThatCannotBeWrittenLeavesTheOldOne)
{
    if (RunInFreshProcess())
        return;
    const QString exe = SandboxProgram(QStringLiteral("zindora"));
    ASSERT_TRUE(plat::InstallDesktopEntry(entry(exe)));
    const QString file = currentSandbox().dataHome() + "/applications/zindora.desktop";
    const QByteArray before = ReadWholeFile(file);
    plat::DesktopEntry changed = entry(exe);
    // The entry has to differ, because an unchanged one isn't written and would succeed without
    // ever meeting the fault.
    changed.mimeTypes << "image/gif";
    for (const plat::WriteFaults &f : {plat::WriteFaults{0, false, false, ENOSPC}, plat::WriteFaults{-1, true, false, ENOSPC}}) {
        plat::setWriteFaults(f);
        // EXPECT and not ASSERT, so that the faults are cleared on the next line even when this
        // check fails.
        EXPECT_FALSE(plat::InstallDesktopEntry(changed));
        plat::setWriteFaults({});
        EXPECT_EQ(ReadWholeFile(file), before);
        EXPECT_EQ(QDir(QFileInfo(file).absolutePath()).entryList(QDir::Files | QDir::Hidden),
                  QStringList{"zindora.desktop"});
    }
}

TEST(DesktopAppsTest, DefaultsAreReadAndWrittenInTheUsersList)
{
    if (RunInFreshProcess())
        return;
    // Both ids used below need an entry on disk; the refusal of missing.desktop further down shows
    // what happens without one.
    OtherApplication("viewer.desktop");
    ASSERT_TRUE(plat::InstallDesktopEntry(entry(SandboxProgram(QStringLiteral("zindora")))));
    const QString list = currentSandbox().configHome() + "/mimeapps.list";
    // text/plain is a bystander: none of the calls name it, so its line must come through all of
    // them.
    ASSERT_TRUE(WriteWholeFile(list, "[Default Applications]\nimage/png=viewer.desktop\ntext/plain=viewer.desktop\n"));
    EXPECT_EQ(plat::DefaultApplication("image/png"), "viewer.desktop");
    EXPECT_EQ(plat::UserDefaultApplication("image/png"), "viewer.desktop");
    EXPECT_EQ(plat::DefaultApplication("image/gif"), "");
    EXPECT_EQ(plat::UserDefaultApplication("image/gif"), "");

    ASSERT_TRUE(plat::SetDefaultApplication("zindora.desktop", "image/png"));
    EXPECT_EQ(plat::DefaultApplication("image/png"), "zindora.desktop");
    EXPECT_EQ(plat::UserDefaultApplication("image/png"), "zindora.desktop");
    EXPECT_TRUE(ReadWholeFile(list).contains("text/plain=viewer.desktop\n"));

    ASSERT_TRUE(plat::SetDefaultApplication("viewer.desktop", "image/png"));
    EXPECT_EQ(plat::UserDefaultApplication("image/png"), "viewer.desktop");
    EXPECT_FALSE(plat::SetDefaultApplication("missing.desktop", "image/png"));
    EXPECT_FALSE(plat::SetDefaultApplication("zindora.desktop", ""));

    // An empty previous application means that the default line is removed, not replaced.
    ASSERT_TRUE(plat::GiveBackDefault("viewer.desktop", "image/png", ""));
    // Only the user's own choice is asked for. The installed entry still declares image/png, so
    // GIO may go on offering it as the default.
    EXPECT_EQ(plat::UserDefaultApplication("image/png"), "");
    // GIO also records a new default at the front of the type's added associations, so setting the
    // two in turn put viewer.desktop before zindora.desktop there. Giving it back has to clear
    // that list too.
    EXPECT_FALSE(ReadWholeFile(list).contains("viewer.desktop;zindora"));
    EXPECT_FALSE(ReadWholeFile(list).contains("image/png=viewer"));
    EXPECT_TRUE(ReadWholeFile(list).contains("text/plain=viewer.desktop\n"));
}

TEST(DesktopAppsTest, GivingADefaultBackChangesOnlyThatTypesLines)
{
    const QString list = currentSandbox().configHome() + "/mimeapps.list";
    // No list: nothing to take away, and a previous default is written.
    EXPECT_TRUE(plat::GiveBackDefault("zindora.desktop", "image/png", ""));
    // With no line to remove and no previous default to write, the list must not even be created.
    EXPECT_FALSE(QFile::exists(list));
    const QByteArray start = "# mine\n\n[Default Applications]\nimage/png=zindora.desktop\nimage/gif=zindora.desktop;a.desktop;\n"
                             "text/plain=editor.desktop\n\n[Added Associations]\nimage/png=zindora.desktop;b.desktop;\n"
                             "image/gif=zindora.desktop;\n\n[Removed Associations]\nimage/png=c.desktop;\n";
    // A null want means the file stays byte for byte. For image/gif, zindora.desktop;a.desktop;
    // shrinks to a.desktop among the defaults, while its added association held nothing else and
    // the whole line goes. With a previous default, the image/png line is replaced where it stood.
    // Comments, blank lines and removed associations stay in every row.
    const struct {
        const char *type, *previous, *want;
    } cases[] = {
            {"image/png", "", "# mine\n\n[Default Applications]\nimage/gif=zindora.desktop;a.desktop;\ntext/plain=editor.desktop\n\n"
                              "[Added Associations]\nimage/png=b.desktop;\nimage/gif=zindora.desktop;\n\n"
                              "[Removed Associations]\nimage/png=c.desktop;\n"},
            {"image/png", "viewer.desktop", "# mine\n\n[Default Applications]\nimage/png=viewer.desktop\n"
                                            "image/gif=zindora.desktop;a.desktop;\ntext/plain=editor.desktop\n\n"
                                            "[Added Associations]\nimage/png=b.desktop;\nimage/gif=zindora.desktop;\n\n"
                                            "[Removed Associations]\nimage/png=c.desktop;\n"},
            {"image/gif", "", "# mine\n\n[Default Applications]\nimage/png=zindora.desktop\nimage/gif=a.desktop\n"
                              "text/plain=editor.desktop\n\n[Added Associations]\nimage/png=zindora.desktop;b.desktop;\n\n"
                              "[Removed Associations]\nimage/png=c.desktop;\n"},
            {"image/jpeg", "", nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.type);
        // Written afresh each round, so no row sees what an earlier one changed.
        ASSERT_TRUE(WriteWholeFile(list, start));
        EXPECT_TRUE(plat::GiveBackDefault("zindora.desktop", c.type, c.previous));
        EXPECT_EQ(ReadWholeFile(list), c.want ? QByteArray(c.want) : start);
    }
    QFile::remove(list);
    // With no file, the group heading has to be written along with the line.
    EXPECT_TRUE(plat::GiveBackDefault("zindora.desktop", "image/png", "viewer.desktop"));
    EXPECT_EQ(ReadWholeFile(list), "[Default Applications]\nimage/png=viewer.desktop\n");
    EXPECT_FALSE(plat::GiveBackDefault("", "image/png", ""));
}

TEST(DesktopAppsTest, SupportedTypesAreAddedAndTakenAway)
{
    if (RunInFreshProcess())
        return;
    OtherApplication("files.desktop");
    ASSERT_TRUE(plat::InstallDesktopEntry(entry(SandboxProgram(QStringLiteral("zindora")))));
    const QString list = currentSandbox().configHome() + "/mimeapps.list";
    ASSERT_TRUE(WriteWholeFile(list, "[Added Associations]\ninode/directory=files.desktop;\n"));
    ASSERT_TRUE(plat::AddSupportedType("zindora.desktop", "inode/directory"));
    EXPECT_TRUE(ReadWholeFile(list).contains("inode/directory=files.desktop;zindora.desktop;")) << ReadWholeFile(list).constData();
    // The list names no default for this type, so GIO falls back on the first added association.
    // The new id must therefore go to the end, or it would take over the folders.
    EXPECT_EQ(plat::DefaultApplication("inode/directory"), "files.desktop");
    ASSERT_TRUE(plat::RemoveSupportedType("zindora.desktop", "inode/directory"));
    // Looks at this group alone; lines elsewhere in the file are not compared.
    EXPECT_TRUE(ReadWholeFile(list).contains("[Added Associations]\ninode/directory=files.desktop;\n"))
            << ReadWholeFile(list).constData();
    EXPECT_FALSE(plat::AddSupportedType("missing.desktop", "inode/directory"));
}

} // namespace
} // namespace zt
