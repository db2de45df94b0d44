// A file whose name on disk is not valid UTF-8 ("caf\xe9.png", written in Latin-1) is listed,
// but no string leads Qt back to it: viewing, Delete, Rename and Properties say so plainly and
// leave every file as it was, even one whose name reads the same ("caf\uFFFD.png").
#include "tests/files/FileCommandsFixture.h"

#include "browse/FolderScan.h"
#include "platform/DiskNames.h"
#include "platform/FileTransfer.h"
#include "platform/Trash.h"

#include <fcntl.h>
#include <unistd.h>

namespace zt {
namespace {

// Checks how the program treats a file whose raw name has no valid UTF-8 reading. The fixture
// writes two files with the same PNG bytes, one under the stray name and one under the
// replacement-character name, so a command that resolved the name loosely would hit the second
// file. The first test works on the platform and image functions directly, and the second drives
// the main form's handlers through selectStray(). Both end by asking the disk, by raw bytes,
// whether the two files are still there.
class UnusableNameCommands : public FileCommandsTest {
protected:
    void SetUp() override
    {
        FileCommandsTest::SetUp();
        const QByteArray png = leer(WritePicture(otra, QStringLiteral("src.png"), 20, 10, "PNG"));
        // Plain POSIX calls take the name as bytes; O_EXCL makes a leftover file fail the setup
        // instead of being reused.
        for (const QByteArray &name : {stray, lookalike}) {
            const int fd = ::open((QFile::encodeName(dir) + '/' + name).constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
            ASSERT_GE(fd, 0);
            ASSERT_EQ(::write(fd, png.constData(), size_t(png.size())), png.size());
            ::close(fd);
        }
    }
    // The sandbox is removed through Qt, which never sees the stray name.
    void TearDown() override
    {
        for (const QByteArray &name : {stray, lookalike})
            ::unlink((QFile::encodeName(dir) + '/' + name).constData());
        FileCommandsTest::TearDown();
    }
    bool onDisk(const QByteArray &name) const { return ::access((QFile::encodeName(dir) + '/' + name).constData(), F_OK) == 0; }
    QString message() const
    {
        return QStringLiteral("The name of '") + plat::nameFromDisk(stray.constData()) +
               QStringLiteral("' is not valid UTF-8, so the file can't be used. Rename it with another program.");
    }
    void selectStray()
    {
        // The list shows the result of nameFromDisk(), so the same conversion is what finds the
        // row.
        tk::ListItem *item = f->lisLista.ListItems().Item(FindItemByName(f->lisLista, plat::nameFromDisk(stray.constData())));
        ASSERT_NE(item, nullptr);
        f->lisLista.setSelectedItem(item);
        // The answer must be queued before the click, because the handler opens the box while it
        // runs.
        expectMsgBox(message(), tk::vbOK);
        f->lisLista_ItemClick(*item);
        EXPECT_FALSE(HayImagen);
    }
    const QByteArray stray = QByteArrayLiteral("caf\xe9.png");
    const QByteArray lookalike = QByteArrayLiteral("caf\xef\xbf\xbd.png");
};

TEST_F(UnusableNameCommands, TheNameIsOneNoValidNameGivesAndNoFileCallTakes)
{
    const QString name = plat::nameFromDisk(stray.constData());
    // The byte 0xE9 becomes 0xDC00 + 0xE9 = 0xDCE9, a low surrogate with no partner, so no valid
    // name can give the same string.
    EXPECT_EQ(name, QStringLiteral("caf") + QChar(0xDCE9) + QStringLiteral(".png"));
    EXPECT_FALSE(name.isValidUtf16());
    // Only the bad byte is mapped: C3 B1 still decodes to one letter, while FF becomes 0xDCFF.
    EXPECT_EQ(plat::nameFromDisk("a\xc3\xb1o\xff.png"), QStringLiteral("a\u00f1o") + QChar(0xDCFF) + QStringLiteral(".png"));
    EXPECT_EQ(plat::nameFromDisk(lookalike.constData()), QStringLiteral("caf\uFFFD.png"));
    makeFolder(1);
    QStringList names = FolderFiles(dir, true);
    names.sort();
    // The sort goes by UTF-16 code unit, so 0xDCE9 comes before 0xFFFD.
    EXPECT_EQ(names, (QStringList{nombreFoto(1), name, QStringLiteral("caf\uFFFD.png")}));
    const QString path = dir + QLatin1Char('/') + name;
    EXPECT_FALSE(ExisteArchivo(path));
    EXPECT_FALSE(plat::moveToTrash(path));
    // True does not mean success here: the stray file is still under its old name below.
    EXPECT_TRUE(plat::renameNoReplace(path, dir + QStringLiteral("/other.png")));
    EXPECT_FALSE(img::LoadImageFile(path).ok());
    EXPECT_TRUE(onDisk(stray));
    EXPECT_TRUE(onDisk(lookalike));
}

TEST_F(UnusableNameCommands, ViewingDeletingRenamingSayTheNameCannotBeUsed)
{
    ModoVista = VistaListaImagen;
    makeFolder(1);
    tk::ListItem *foto1 = f->lisLista.ListItems().Item(FindItemByName(f->lisLista, nombreFoto(1)));
    ASSERT_NE(foto1, nullptr);
    // A picture is shown first, so the false HayImagen checked in selectStray() proves that the
    // selection dropped it.
    f->lisLista.setSelectedItem(foto1);
    f->lisLista_ItemClick(*foto1);
    ASSERT_TRUE(HayImagen);
    selectStray();
    EXPECT_EQ(lastAsked()->title, f->Caption());
    // With confirmation off, the name message is the one box queued for Delete.
    ConfirmarBorrado = false;
    expectMsgBox(message(), tk::vbOK);
    f->mnuFileDelete_Click();
    EXPECT_EQ(lastAsked()->title, QStringLiteral("Delete"));
    expectMsgBox(message(), tk::vbOK);
    f->mnuFileRename_Click();
    EXPECT_EQ(lastAsked()->title, QStringLiteral("Rename"));
    expectMsgBox(message(), tk::vbOK);
    f->mnuFileProperties_Click();
    EXPECT_EQ(lastAsked()->title, QStringLiteral("Properties"));
    EXPECT_TRUE(onDisk(stray));
    EXPECT_TRUE(onDisk(lookalike));
    EXPECT_TRUE(QFileInfo::exists(foto(1)));
}

} // namespace
} // namespace zt
