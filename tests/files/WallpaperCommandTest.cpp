// Tools > Set Wallpaper and Remove Wallpaper with the desktop's side recorded: the guards,
// the question, the bitmap written from the shown image and the failure message.
#include "files/Wallpaper.h"
#include "imaging/codecs/Codecs.h"
#include "platform/AtomicFile.h"
#include "tests/shell/FrmMainFixture.h"
#include "tests/support/Sandbox.h"
#include "toolkit/MsgBox.h"
#include "toolkit/Screen.h"

#include <QDir>
#include <QFile>

#include <cerrno>

#include <gtest/gtest.h>

namespace zt {
namespace {

// Drives the wallpaper commands of the main form with the desktop call replaced by a recorder. A
// command that passes its guards asks a question, and on Yes the shown image is written to
// WallpaperPath() and that path goes to the setter. The recorder keeps the path in calls, loads
// the bitmap into shown and returns answer, which lets a test play a desktop that refuses. Message
// box answers are queued before each click, in the order in which the boxes open.
const QString kAskSet = QStringLiteral("Are you sure you want to set the wallpaper to this image?");
const QString kAskRemove = QStringLiteral("Are you sure you want to remove the desktop wallpaper?");

class WallpaperCommandTest : public FrmMainTest {
protected:
    void SetUp() override
    {
        FrmMainTest::SetUp();
        // The lambda captures this, so it must not outlive the fixture; TearDown() takes it out
        // before the base class cleans up.
        SetWallpaperSetter([this](const QString &p) {
            calls.push_back(p);
            // Holds what the desktop was given at the moment it was given.
            shown = img::LoadImageFile(p).loaded.image;
            // Read at call time, so a test can change answer after SetUp() has run.
            return answer;
        });
    }
    void TearDown() override
    {
        SetWallpaperSetter({});
        FrmMainTest::TearDown();
    }
    void showImage()
    {
        QImage im(8, 6, QImage::Format_ARGB32);
        im.fill(qRgb(10, 200, 30));
        // One odd pixel away from the centre lines shows a flipped or mirrored bitmap: in 8 x 6,
        // pixel (2, 3) would move to row 2 or to column 5.
        im.setPixel(2, 3, qRgb(250, 0, 0));
        f->imaImagen.setPicture(im);
        HayImagen = true;
    }
    std::vector<QString> calls;
    QImage shown;
    bool answer = true;
};

TEST_F(WallpaperCommandTest, TheDataFolderHoldsTheBitmap)
{
    EXPECT_EQ(SacaDirectorioWindows(), currentSandbox().dataHome() + "/zindora");
    EXPECT_EQ(WallpaperPath(), currentSandbox().dataHome() + "/zindora/Zindora Wallpaper.bmp");
}

TEST_F(WallpaperCommandTest, NothingHappensWithoutAnImageToSet)
{
    // Each row lacks something the command needs: nothing open, a file without an image, a folder
    // without a selection, and a folder with a selection but no image.
    struct TableCase {
        int32_t modo;
        bool imagen;
        bool seleccion;
    } casos[] = {{AbiertoNada, true, false}, {AbiertoArchivo, false, false}, {AbiertoCarpeta, true, false},
                 {AbiertoCarpeta, false, true}};
    for (const TableCase &c : casos) {
        // The same form serves all the cases, so rows left by an earlier one must go first.
        f->lisLista.ListItems().Clear();
        if (c.modo == AbiertoCarpeta)
            openFolder(2, c.seleccion);
        // Set after openFolder(), so that the table has the last word on the mode.
        ModoArchivo = c.modo;
        if (c.imagen)
            showImage();
        else
            HayImagen = false;
        f->mnuToolsSetWallpaper_Click();
        EXPECT_TRUE(askedDialogs().empty()) << c.modo;
    }
    EXPECT_TRUE(calls.empty());
}

TEST_F(WallpaperCommandTest, NoLeavesNoFileBehind)
{
    ModoArchivo = AbiertoArchivo;
    showImage();
    tk::Screen::setMousePointer(tk::vbHourglass);
    expectMsgBox(kAskSet, tk::vbNo);
    f->mnuToolsSetWallpaper_Click();
    ASSERT_NE(lastAsked(), nullptr);
    EXPECT_EQ(lastAsked()->title, "Set Wallpaper");
    EXPECT_EQ(lastAsked()->style, tk::vbExclamation | tk::vbYesNo);
    EXPECT_TRUE(calls.empty());
    // The bitmap may be written only after Yes; writing it before the question would leave it
    // here.
    EXPECT_FALSE(QFile::exists(WallpaperPath()));
}

TEST_F(WallpaperCommandTest, TheShownImageWithItsEditsBecomesTheWallpaper)
{
    openFolder(3, true);
    showImage();
    expectMsgBox(kAskSet, tk::vbYes);
    f->mnuToolsSetWallpaper_Click();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0], WallpaperPath());
    ASSERT_FALSE(shown.isNull());
    EXPECT_EQ(shown.size(), QSize(8, 6));
    // This is the image the recorder loaded during the call, so the file was already complete when
    // the path was handed over.
    EXPECT_EQ(shown.pixel(2, 3), qRgb(250, 0, 0));
    EXPECT_EQ(shown.pixel(0, 0), qRgb(10, 200, 30));
    QFile bmp(calls[0]);
    ASSERT_TRUE(bmp.open(QIODevice::ReadOnly));
    // The first two bytes are the BMP signature, which checks the format without relying on the
    // program's own loader.
    EXPECT_EQ(bmp.read(2), "BM");
    EXPECT_EQ(tk::Screen::MousePointer(), tk::vbDefault);

    // A second one replaces the bitmap.
    QImage other(4, 4, QImage::Format_ARGB32);
    other.fill(qRgb(0, 0, 255));
    // The picture changes only in the control, so a command that read the selected file again
    // would not give this blue image.
    f->imaImagen.setPicture(other);
    expectMsgBox(kAskSet, tk::vbYes);
    // The list's own menu entry must end in the same question and the same setter.
    f->mnuListSetWallpaper_Click();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(shown.size(), QSize(4, 4));
    EXPECT_EQ(shown.pixel(1, 1), qRgb(0, 0, 255));
}

TEST_F(WallpaperCommandTest, AFailureIsSaid)
{
    ModoArchivo = AbiertoArchivo;
    showImage();
    answer = false;
    expectMsgBox(kAskSet, tk::vbYes);
    // Queued second because the failure is reported after the question has been answered.
    expectMsgBox("Can't set the wallpaper", tk::vbOK);
    f->mnuToolsSetWallpaper_Click();
    ASSERT_NE(lastAsked(), nullptr);
    EXPECT_EQ(lastAsked()->title, "Set Wallpaper");
    EXPECT_EQ(lastAsked()->style, tk::vbExclamation);
    EXPECT_EQ(tk::Screen::MousePointer(), tk::vbDefault);
}

TEST_F(WallpaperCommandTest, ABitmapThatCannotBeWrittenIsNotHandedOver)
{
    ModoArchivo = AbiertoArchivo;
    showImage();
    // A file where the data folder should be.
    QFile block(SacaDirectorioWindows());
    // With a plain file at the folder's path nothing can be created beneath it, so the write fails
    // before the setter is reached.
    ASSERT_TRUE(block.open(QIODevice::WriteOnly));
    block.close();
    expectMsgBox(kAskSet, tk::vbYes);
    expectMsgBox("Can't set the wallpaper", tk::vbOK);
    f->mnuToolsSetWallpaper_Click();
    EXPECT_TRUE(calls.empty());
}

TEST_F(WallpaperCommandTest, ADiskThatFillsKeepsTheOldBitmapAndIsSaid)
{
    ModoArchivo = AbiertoArchivo;
    showImage();
    expectMsgBox(kAskSet, tk::vbYes);
    f->mnuToolsSetWallpaper_Click();
    // The first run leaves a good bitmap whose bytes the failed run is compared with.
    ASSERT_EQ(calls.size(), 1u);
    QFile bmp(WallpaperPath());
    ASSERT_TRUE(bmp.open(QIODevice::ReadOnly));
    const QByteArray before = bmp.readAll();
    bmp.close();
    QImage other(5, 5, QImage::Format_ARGB32);
    other.fill(qRgb(0, 0, 255));
    f->imaImagen.setPicture(other);
    // The failure reports ENOSPC. The faults are cleared right after the click so that they don't
    // reach the checks below or later tests.
    plat::setWriteFaults({-1, true, false, ENOSPC});
    expectMsgBox(kAskSet, tk::vbYes);
    expectMsgBox("Can't set the wallpaper", tk::vbOK);
    f->mnuToolsSetWallpaper_Click();
    plat::setWriteFaults({});
    EXPECT_EQ(calls.size(), 1u) << "a bitmap not written is not handed over";
    ASSERT_TRUE(bmp.open(QIODevice::ReadOnly));
    EXPECT_EQ(bmp.readAll(), before);
    // Hidden files are listed too, so a temporary file left by the failed write would show up
    // here.
    EXPECT_EQ(QDir(SacaDirectorioWindows()).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("Zindora Wallpaper.bmp")});
}

TEST_F(WallpaperCommandTest, RemoveAsksWithNothingOpen)
{
    // No mode or image is set beforehand: removing, unlike setting, doesn't depend on what is
    // open.
    expectMsgBox(kAskRemove, tk::vbNo);
    f->mnuToolsRemoveWallpaper_Click();
    EXPECT_TRUE(calls.empty());
    expectMsgBox(kAskRemove, tk::vbYes);
    f->mnuToolsRemoveWallpaper_Click();
    // The earlier No added nothing, so this single call comes from the Yes. Removal goes through
    // the same setter as setting.
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0], "");
    EXPECT_EQ(lastAsked()->title, "Remove Wallpaper");
    answer = false;
    expectMsgBox(kAskRemove, tk::vbYes);
    expectMsgBox("Can't remove the wallpaper", tk::vbOK);
    f->mnuToolsRemoveWallpaper_Click();
    EXPECT_EQ(lastAsked()->title, "Remove Wallpaper");
}

TEST_F(WallpaperCommandTest, TheToolbarButtonSetsTheWallpaper)
{
    ModoArchivo = AbiertoArchivo;
    showImage();
    expectMsgBox(kAskSet, tk::vbYes);
    // Button 14 leads to the same question and to one setter call.
    f->tooMain_ClicBoton(14);
    EXPECT_EQ(calls.size(), 1u);
}

TEST_F(WallpaperCommandTest, WithoutAKnownDesktopTheRealCallSaysItFailed)
{
    // Drops the recorder so that the program's own desktop call runs.
    SetWallpaperSetter({});
    ModoArchivo = AbiertoArchivo;
    showImage();
    expectMsgBox(kAskSet, tk::vbYes);
    expectMsgBox("Can't set the wallpaper", tk::vbOK);
    f->mnuToolsSetWallpaper_Click();
    // The bitmap is written before the desktop is asked, so it is there even though the call
    // failed.
    EXPECT_TRUE(QFile::exists(WallpaperPath()));
}

} // namespace
} // namespace zt
