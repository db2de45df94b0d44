// The image list draws with RGB(255, 0, 255) as the transparent colour.
#include "toolkit/Form.h"
#include "toolkit/ImageList.h"
#include "toolkit/PictureBox.h"

#include <gtest/gtest.h>

namespace {

TEST(ImageList, DrawLeavesTheMaskColourOut)
{
    tk::Form f;
    tk::PictureBox pic(&f);
    pic.setBorderStyle(0);
    pic.setScaleMode(tk::vbPixels);
    pic.Move(0, 0, 20 * 15, 20 * 15);
    pic.setBackColor(tk::vbWhite);
    pic.Cls();
    QImage icon(4, 4, QImage::Format_RGB32);
    icon.fill(QColor(255, 0, 255));
    icon.setPixelColor(1, 1, Qt::red);
    tk::ImageList ima;
    EXPECT_EQ(ima.Add(icon, "a"), 1);
    EXPECT_EQ(ima.IndexOf("a"), 1);
    EXPECT_EQ(ima.ImageWidth(), 4);
    ima.Draw(1, pic, 2, 2);
    EXPECT_EQ(pic.Point(3, 3), tk::vbRed);
    EXPECT_EQ(pic.Point(2, 2), tk::vbWhite); // mask colour left out
    ima.Draw(1, pic, 10, 10, false);
    EXPECT_EQ(pic.Point(10, 10), tk::vbMagenta);
    ima.Draw(7, pic, 0, 0); // no such image: nothing drawn
    EXPECT_TRUE(ima.Picture(7).isNull());
}

} // namespace
