// The desktop following the store, through GIO against the sandbox's mimeapps.list and
// applications folder (the system's desktop entries are kept out). GIO keeps the folders
// it first saw for the life of a process, so each test runs in a process of its own.
#include "files/frmTiposArchivo.h"
#include "files/modRegistro.h"
#include "platform/DesktopApps.h"
#include "platform/RegistryStore.h"
#include "tests/support/EventsUntil.h"
#include "tests/support/DesktopFiles.h"
#include "tests/support/FreshProcess.h"
#include "tests/support/Sandbox.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace zt {
namespace {

class AssociationMirrorTest : public ::testing::Test {
protected:
    // Run first in the child: only the sandbox's desktop entries exist (the sandbox keeps the
    // machine's out), and three other programs that open pictures, text and folders.
    void desktop(const QByteArray &mimeapps)
    {
        for (const char *id : {"viewer.desktop", "files.desktop", "editor.desktop"})
            OtherApplication(QString::fromLatin1(id));
        if (!mimeapps.isNull())
            WriteWholeFile(list(), mimeapps);
    }
    static QString system() { return currentSandbox().systemData(); }
    static QString list() { return currentSandbox().configHome() + "/mimeapps.list"; }
    // The lines of the list that do not name the type.
    static QList<QByteArray> otherLines(const QByteArray &text, const QByteArray &type)
    {
        QList<QByteArray> out;
        for (const QByteArray &l : text.split('\n'))
            if (!l.startsWith(type + "=") && !l.isEmpty())
                out << l;
        return out;
    }
    static std::optional<QString> remembered(const QString &type)
    {
        return plat::RegistryStore().value("HKEY_CURRENT_USER", "Software\\Zindora\\DefaultBeforeZindora", type);
    }
};

// The text/plain lines are bystanders: their trailing semicolon and the second group must survive
// a change to image/png.
const QByteArray kList = "[Default Applications]\n"
                         "image/png=viewer.desktop\n"
                         "text/plain=editor.desktop;\n"
                         "\n"
                         "[Added Associations]\n"
                         "text/plain=editor.desktop;viewer.desktop;\n";

TEST_F(AssociationMirrorTest, AssociatingMakesUsTheDefaultAndUnAssociatingGivesTheOldOneBack)
{
    if (RunInFreshProcess())
        return;
    desktop(kList);
    AsociaTipo("png", "Icon000.ico", "Png image");
    EXPECT_EQ(plat::DefaultApplication("image/png"), "zindora.desktop");
    EXPECT_EQ(plat::UserDefaultApplication("image/png"), "zindora.desktop");
    EXPECT_EQ(remembered("image/png").value_or("?"), "viewer.desktop");
    const QByteArray entry = ReadWholeFile(plat::UserApplicationsFolder() + "/zindora.desktop");
    EXPECT_TRUE(entry.contains("Exec=\"" + QCoreApplication::applicationFilePath().toUtf8() + "\" %f\n"))
            << entry.constData();
    EXPECT_TRUE(entry.contains("MimeType=image/bmp;image/x-win-bitmap;image/gif;")) << entry.constData();
    EXPECT_TRUE(entry.contains("Icon=" + currentSandbox().dataHome().toUtf8() + "/zindora/zindora.png"));
    EXPECT_TRUE(QFile::exists(currentSandbox().dataHome() + "/zindora/zindora.png"));
    EXPECT_EQ(otherLines(ReadWholeFile(list()), "image/png"), otherLines(kList, "image/png"));

    DesasociaTipo("png");
    const QByteArray after = ReadWholeFile(list());
    EXPECT_TRUE(after.contains("[Default Applications]\nimage/png=viewer.desktop\n")) << after.constData();
    // GIO learns of a list written by another hand (ours) through its file monitor, a moment later.
    EXPECT_TRUE(zt::EventsUntil([] { return plat::DefaultApplication("image/png") == "viewer.desktop"; }))
            << plat::DefaultApplication("image/png").toStdString();
    EXPECT_FALSE(remembered("image/png").has_value());
    EXPECT_EQ(otherLines(after, "image/png"), otherLines(kList, "image/png")) << after.constData();
}

TEST_F(AssociationMirrorTest, ASecondAssociationKeepsTheFirstRememberedDefault)
{
    if (RunInFreshProcess())
        return;
    desktop(kList);
    AsociaTipo("png", "Icon000.ico", "Png image");
    // By now the current default is zindora.desktop; remembering that would overwrite
    // viewer.desktop and leave nothing to give back.
    AsociaTipo("png", "Icon001.ico", "Png image");
    // Even when our own default was lost meanwhile, what we replaced first is what comes back.
    ASSERT_TRUE(plat::SetDefaultApplication("editor.desktop", "image/png"));
    AsociaTipo("png", "Icon001.ico", "Png image");
    EXPECT_EQ(plat::UserDefaultApplication("image/png"), "zindora.desktop");
    EXPECT_EQ(remembered("image/png").value_or("?"), "viewer.desktop");
    DesasociaTipo("png");
    EXPECT_EQ(plat::UserDefaultApplication("image/png"), "viewer.desktop");
}

TEST_F(AssociationMirrorTest, ATypeWithoutAnEarlierDefaultLosesItsLines)
{
    if (RunInFreshProcess())
        return;
    desktop(kList);
    AsociaTipo("gif", "Icon000.ico", "Gif image");
    EXPECT_EQ(plat::UserDefaultApplication("image/gif"), "zindora.desktop");
    // kList has no image/gif line, so the remembered value exists but is empty.
    EXPECT_EQ(remembered("image/gif").value_or("?"), "");
    DesasociaTipo("gif");
    const QByteArray after = ReadWholeFile(list());
    // An empty remembered value means the line is removed rather than written with no program, and
    // no group may still name the type.
    EXPECT_FALSE(after.contains("image/gif")) << after.constData();
    EXPECT_EQ(otherLines(after, "image/gif"), otherLines(kList, "image/gif"));
}

TEST_F(AssociationMirrorTest, ATypeStaysOursWhileOneOfItsExtensionsIs)
{
    if (RunInFreshProcess())
        return;
    // The extensions jpg and jpeg both map to image/jpeg, so two associations share one default
    // line.
    desktop("[Default Applications]\nimage/jpeg=viewer.desktop\n");
    AsociaTipo("jpg", "Icon000.ico", "Jpeg image");
    AsociaTipo("jpeg", "Icon000.ico", "Jpeg image");
    // With jpeg still associated the default must not go back yet; removing the last extension is
    // what restores viewer.desktop.
    DesasociaTipo("jpg");
    EXPECT_EQ(plat::UserDefaultApplication("image/jpeg"), "zindora.desktop");
    DesasociaTipo("jpeg");
    EXPECT_EQ(plat::UserDefaultApplication("image/jpeg"), "viewer.desktop");
}

TEST_F(AssociationMirrorTest, ADefaultTheUserChoseSinceIsLeftAlone)
{
    if (RunInFreshProcess())
        return;
    desktop(kList);
    AsociaTipo("png", "Icon000.ico", "Png image");
    ASSERT_TRUE(plat::SetDefaultApplication("editor.desktop", "image/png"));
    // The default is now editor.desktop, not ours, so putting viewer.desktop back would undo the
    // user's choice. The remembered value is dropped all the same.
    DesasociaTipo("png");
    EXPECT_EQ(plat::UserDefaultApplication("image/png"), "editor.desktop");
    EXPECT_FALSE(remembered("image/png").has_value());
}

TEST_F(AssociationMirrorTest, ATypeWithoutAMimeTypeStaysInTheStoreOnly)
{
    if (RunInFreshProcess())
        return;
    desktop(kList);
    AsociaTipo("cal", "Icon000.ico", "Cals image");
    EXPECT_TRUE(EstaAsociado("cal"));
    // The whole text is compared, so even a rewrite that only changed the layout would fail here.
    EXPECT_EQ(ReadWholeFile(list()), kList) << "mimeapps.list untouched";
    DesasociaTipo("cal");
    EXPECT_EQ(ReadWholeFile(list()), kList);
}

TEST_F(AssociationMirrorTest, TheFolderVerbIsAChoiceNeverTheDefault)
{
    if (RunInFreshProcess())
        return;
    // Folders are opened by the file manager through the system's cache, with no default
    // line anywhere: a choice added by the user would come first.
    desktop(QByteArray());
    WriteWholeFile(system() + "/applications/mimeinfo.cache", "[MIME Cache]\ninode/directory=files.desktop;\n");
    // (An entry of the same name in the user's folder would hide the system's one.)
    QFile::rename(currentSandbox().dataHome() + "/applications/files.desktop", system() + "/applications/files.desktop");
    // Shows that the system cache is really being read; without this the same check after
    // registering would prove nothing.
    ASSERT_EQ(plat::DefaultApplication("inode/directory"), "files.desktop");
    RegistraVerboCarpeta();
    // As an added choice alone would come first, this holds only if registering also keeps the
    // file manager as the default.
    EXPECT_EQ(plat::DefaultApplication("inode/directory"), "files.desktop");
    const QByteArray with = ReadWholeFile(list());
    EXPECT_TRUE(with.contains("[Added Associations]\ninode/directory=zindora.desktop;")) << with.constData();
    QuitaVerboCarpeta();
    const QByteArray without = ReadWholeFile(list());
    EXPECT_FALSE(without.contains("[Added Associations]\ninode/directory=zindora.desktop;")) << without.constData();
    EXPECT_EQ(plat::DefaultApplication("inode/directory"), "files.desktop");
}

TEST_F(AssociationMirrorTest, RemovingTheFolderVerbTakesOnlyOurChoiceAway)
{
    if (RunInFreshProcess())
        return;
    const QByteArray start = "[Default Applications]\ninode/directory=files.desktop\n\n"
                             "[Added Associations]\ninode/directory=files.desktop;editor.desktop;\n";
    desktop(start);
    RegistraVerboCarpeta();
    // Our entry goes to the end, behind the choices the user already had.
    EXPECT_TRUE(ReadWholeFile(list()).contains("inode/directory=files.desktop;editor.desktop;zindora.desktop;"));
    EXPECT_EQ(plat::DefaultApplication("inode/directory"), "files.desktop");
    QuitaVerboCarpeta();
    const QByteArray after = ReadWholeFile(list());
    EXPECT_TRUE(after.contains("[Default Applications]\ninode/directory=files.desktop\n")) << after.constData();
    // The line break right after editor.desktop; shows that nothing of ours is left at the end of
    // the line.
    EXPECT_TRUE(after.contains("[Added Associations]\ninode/directory=files.desktop;editor.desktop;\n"))
            << after.constData();
}

TEST_F(AssociationMirrorTest, TheSystemsDefaultsNeverEnterTheUsersList)
{
    if (RunInFreshProcess())
        return;
    desktop(kList);
    // The system's own defaults: GIF and PNG go to programs the user never chose.
    QFile::rename(currentSandbox().dataHome() + "/applications/files.desktop", system() + "/applications/files.desktop");
    WriteWholeFile(currentSandbox().systemConfig() + "/mimeapps.list",
                   "[Default Applications]\nimage/gif=files.desktop\nimage/bmp=files.desktop\n");
    ASSERT_EQ(plat::DefaultApplication("image/gif"), "files.desktop");
    AsociaTipo("gif", "Icon000.ico", "Gif image");
    AsociaTipo("png", "Icon000.ico", "Png image");
    EXPECT_EQ(plat::DefaultApplication("image/gif"), "zindora.desktop");
    EXPECT_EQ(remembered("image/gif").value_or("?"), "") << "the user had chosen nothing";
    EXPECT_EQ(remembered("image/png").value_or("?"), "viewer.desktop");
    DesasociaTipo("gif");
    DesasociaTipo("png");
    const QByteArray after = ReadWholeFile(list());
    EXPECT_FALSE(after.contains("image/gif")) << after.constData();
    EXPECT_FALSE(after.contains("files.desktop")) << after.constData();
    EXPECT_FALSE(after.contains("zindora.desktop")) << after.constData();
    EXPECT_TRUE(after.contains("[Default Applications]\nimage/png=viewer.desktop\n")) << after.constData();
    EXPECT_EQ(otherLines(after, "image/png"), otherLines(kList, "image/png")) << after.constData();
}

TEST_F(AssociationMirrorTest, ATypeGivenToAnotherProgramShowsUncheckedAndOkLeavesIt)
{
    if (RunInFreshProcess())
        return;
    desktop(kList);
    OtherApplication("feh.desktop");
    FrmTiposArchivo &all = *frmTiposArchivo;
    all.cmdTodos_Click();
    all.cmdAceptar_Click();
    ASSERT_EQ(plat::DefaultApplication("image/png"), "zindora.desktop");
    // As `gio mime image/png feh.desktop` does.
    ASSERT_TRUE(plat::SetDefaultApplication("feh.desktop", "image/png"));
    FrmTiposArchivo &d = *frmTiposArchivo;
    for (int i = 1; i <= d.lisLista.ListItems().Count(); ++i) {
        const tk::ListItem &r = *d.lisLista.ListItems().Item(i);
        // Rows without a MIME type of their own (Cals) follow the store alone.
        EXPECT_EQ(r.Checked(), r.Tag() != "png") << r.Tag().toStdString();
    }
    d.cmdAceptar_Click();
    EXPECT_EQ(plat::UserDefaultApplication("image/png"), "feh.desktop");
    EXPECT_EQ(plat::DefaultApplication("image/png"), "feh.desktop");
    EXPECT_EQ(plat::UserDefaultApplication("image/gif"), "zindora.desktop");
}

// When the program is installed, the user's entry (which hides the installed one) keeps the
// installed entry's name and theme icon and starts the installed program, whatever program
// is running; an installed entry whose program is gone counts for nothing.
TEST_F(AssociationMirrorTest, TheUsersEntryStartsTheInstalledProgramWithItsNameAndThemeIcon)
{
    if (RunInFreshProcess())
        return;
    desktop(kList);
    const QString installed = SandboxProgram(QStringLiteral("zindora"));
    const QString gone = currentSandbox().dir(QStringLiteral("gone")) + "/zindora";
    struct Case {
        QString exec;
        bool counts;
    } cases[] = {{gone, false}, {installed, true}};
    for (const Case &c : cases) {
        WriteWholeFile(system() + "/applications/zindora.desktop",
                       "[Desktop Entry]\nType=Application\nName=Zindora Viewer\nGenericName=Picture Viewer\n"
                       "Exec=" + c.exec.toUtf8() + " %F\nTryExec=" + c.exec.toUtf8() + "\nIcon=zindora\n");
        AsociaTipo("png", "Icon000.ico", "Png image");
        const QByteArray entry = ReadWholeFile(plat::UserApplicationsFolder() + "/zindora.desktop");
        const QString program = c.counts ? installed : QFileInfo(QCoreApplication::applicationFilePath()).canonicalFilePath();
        EXPECT_TRUE(entry.contains("Exec=\"" + program.toUtf8() + "\" %f\n")) << entry.constData();
        EXPECT_EQ(entry.contains("Name=Zindora Viewer\n"), c.counts) << entry.constData();
        EXPECT_EQ(entry.contains("GenericName=Picture Viewer\n"), c.counts) << entry.constData();
        EXPECT_EQ(entry.contains("Icon=zindora\n"), c.counts) << entry.constData();
        EXPECT_EQ(entry.contains("Icon=" + currentSandbox().dataHome().toUtf8() + "/zindora/zindora.png\n"), !c.counts)
                << entry.constData();
        EXPECT_EQ(plat::DefaultApplication("image/png"), "zindora.desktop");
    }
}

} // namespace
} // namespace zt
