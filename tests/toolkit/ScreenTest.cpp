// The screen object: twips per pixel at 96 DPI and the one program-wide pointer.
#include "toolkit/Screen.h"
#include "toolkit/App.h"
#include "toolkit/Clipboard.h"
#include "toolkit/Constants.h"

#include <QCursor>
#include <QGuiApplication>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

// Checks the toolkit's program-wide objects against real Qt state: twip scale, mouse pointer,
// application names, colour conversion and clipboard. The pointer tests compare the value the
// toolkit reports with Qt's override cursor, which is set only once a window is shown. That
// pointer is shared by the whole process, so both pointer tests end on vbDefault. The scale
// follows from 1440 twips an inch: 1440 / 96 = 15.
TEST(Screen, FifteenTwipsAPixelAt96Dpi)
{
    EXPECT_FLOAT_EQ(tk::Screen::TwipsPerPixelX(), 15);
    EXPECT_FLOAT_EQ(tk::Screen::TwipsPerPixelY(), 15);
    EXPECT_GT(tk::Screen::Width(), 0);
}

TEST(Screen, PointerIsOneStateNeverAStack)
{
    QWidget shown;
    shown.show();
    // Asked for three times on purpose: if each call pushed a cursor on Qt's override stack, the
    // single vbDefault below would leave two behind.
    tk::Screen::setMousePointer(tk::vbHourglass);
    tk::Screen::setMousePointer(tk::vbHourglass);
    tk::Screen::setMousePointer(tk::vbHourglass);
    EXPECT_EQ(tk::Screen::MousePointer(), tk::vbHourglass);
    // ASSERT, because the next line dereferences the cursor.
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    tk::Screen::setMousePointer(tk::vbCrosshair);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::CrossCursor);
    // One normal pointer ends every hourglass.
    tk::Screen::setMousePointer(tk::vbDefault);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(tk::Screen::MousePointer(), tk::vbDefault);
    tk::Screen::setMousePointer(tk::vbDefault);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

// The pointer is seen only over a window that is shown.
TEST(Screen, APointerAskedForWithNoWindowShownIsAppliedWhenOneShows)
{
    ASSERT_EQ(QGuiApplication::overrideCursor(), nullptr);
    tk::Screen::setMousePointer(tk::vbHourglass);
    EXPECT_EQ(tk::Screen::MousePointer(), tk::vbHourglass);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    {
        QWidget w;
        w.show();
        // No event loop runs between show() and this check, so the waiting pointer must be applied
        // during show() itself.
        ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
        EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
        tk::Screen::setMousePointer(tk::vbDefault);
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    }
    // Back to normal before any window shows: nothing is applied, then or later.
    tk::Screen::setMousePointer(tk::vbHourglass);
    tk::Screen::setMousePointer(tk::vbCrosshair);
    tk::Screen::setMousePointer(tk::vbDefault);
    QWidget later;
    later.show();
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(tk::Screen::MousePointer(), tk::vbDefault);
}

TEST(Screen, AppPathHasNoTrailingSlash)
{
    EXPECT_FALSE(tk::App::Path().endsWith('/'));
    // Tied to the name of the test executable: renaming that breaks this line.
    EXPECT_EQ(tk::App::EXEName(), "test_toolkit");
}

TEST(Screen, ColoursKeepRedInTheLowByte)
{
    EXPECT_EQ(tk::RGB(255, 0, 0), 0x0000FF);
    // Blue sits in bits 16 to 23, the reverse of the usual 0xRRGGBB order.
    EXPECT_EQ(tk::RGB(0, 0, 255), 0xFF0000);
    EXPECT_EQ(tk::ToQColor(tk::RGB(1, 2, 3)), QColor(1, 2, 3));
    EXPECT_EQ(tk::FromQColor(QColor(10, 20, 30)), tk::RGB(10, 20, 30));
    EXPECT_TRUE(tk::ToQColor(tk::vbButtonFace).isValid());
}

TEST(Screen, ClipboardKeepsAnImage)
{
    // Unequal sides, so that swapped width and height would fail the size check.
    QImage img(3, 2, QImage::Format_RGB32);
    img.fill(Qt::blue);
    tk::Clipboard::SetData(img);
    EXPECT_TRUE(tk::Clipboard::GetFormat(tk::vbCFBitmap));
    const QImage back = tk::Clipboard::GetData();
    EXPECT_EQ(back.size(), QSize(3, 2));
    EXPECT_EQ(back.pixelColor(1, 1), QColor(Qt::blue));
    tk::Clipboard::Clear();
    EXPECT_FALSE(tk::Clipboard::GetFormat(tk::vbCFBitmap));
}

} // namespace
