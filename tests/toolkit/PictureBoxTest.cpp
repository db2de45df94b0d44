// The picture box's persistent image: drawing survives hide/show and growing, points
// read back, boxes and text land where twips say.
#include "toolkit/Form.h"
#include "toolkit/Label.h"
#include "toolkit/PictureBox.h"
#include "toolkit/Shape.h"

#include <QPainter>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The tests draw into a picture box on a form and check the result pixel by pixel, or send it
// mouse events and check which handlers run. Drawing goes through the box's own methods in its
// current scale and is read back as a single point, as the whole image, or by grabbing the widget,
// which shows what is really painted. Coordinates are twips at 15 to a pixel unless a test
// switches the scale to pixels. Mouse tests append a string for each handler call to one shared
// list, so a single comparison covers the calls, their order and any that should not have
// happened.
class FrmPic : public tk::Form {
public:
    tk::PictureBox pic{this};
    FrmPic()
    {
        Move(0, 0, 6000, 4500);
        // Without a border the whole 1500 twips are drawing area, so valid pixels run from 0 to
        // 99.
        pic.setBorderStyle(0);
        pic.setBackColor(tk::vbWhite);
        pic.Move(0, 0, 1500, 1500); // 100 x 100 pixels
    }
};

TEST(PictureBox, DrawingPersistsAcrossHideShowAndResize)
{
    FrmPic f;
    f.pic.Cls();
    f.pic.Line(150, 150, 450, 450, tk::vbRed, tk::PictureBox::BoxFilled); // pixels 10..30
    f.Show();
    f.Hide();
    f.Show();
    f.pic.Move(0, 0, 3000, 3000);
    // 300 twips is pixel 20, inside the red box; 2250 is pixel 150, which did not exist before the
    // box grew from 100 to 200 pixels.
    EXPECT_EQ(f.pic.Point(300, 300), tk::vbRed);
    EXPECT_EQ(f.pic.Point(2250, 2250), tk::vbWhite); // the new area has the back colour
    const QImage shown = f.pic.widget()->grab().toImage();
    EXPECT_EQ(shown.pixelColor(20, 20), QColor(255, 0, 0));
    EXPECT_EQ(shown.size(), QSize(200, 200));
    f.Hide();
}

TEST(PictureBox, BoxOutlinePSetAndPointInTwips)
{
    FrmPic f;
    f.pic.Cls();
    // Both ends belong to the box: 0 to 135 twips covers pixels 0 to 9.
    f.pic.Line(0, 0, 15 * 9, 15 * 9, tk::vbBlue, tk::PictureBox::Box); // a 10-pixel box
    EXPECT_EQ(f.pic.Point(0, 0), tk::vbBlue);
    EXPECT_EQ(f.pic.Point(15 * 9, 15 * 9), tk::vbBlue);
    EXPECT_EQ(f.pic.Point(15 * 5, 15 * 5), tk::vbWhite); // inside stays empty
    f.pic.PSet(15 * 50, 15 * 60, tk::RGB(1, 2, 3));
    EXPECT_EQ(f.pic.Point(15 * 50, 15 * 60), tk::RGB(1, 2, 3));
    // Points outside the image read as -1: here pixel -1, then pixel 100, one past the last.
    EXPECT_EQ(f.pic.Point(-15, 0), -1);
    EXPECT_EQ(f.pic.Point(15 * 100, 0), -1);
    // A new scale changes only how coordinates are read, not the drawing: pixel 50, 60 is the
    // point set above at 750, 900 twips.
    f.pic.setScaleMode(tk::vbPixels);
    EXPECT_EQ(f.pic.Point(50, 60), tk::RGB(1, 2, 3));
    EXPECT_FLOAT_EQ(f.pic.ScaleWidth(), 100);
}

TEST(PictureBox, PrintAdvancesCurrentYAndMeasuresText)
{
    FrmPic f;
    f.pic.Cls();
    f.pic.setForeColor(tk::vbBlack);
    const float h = f.pic.TextHeight("Ag");
    EXPECT_GT(h, 0);
    EXPECT_GT(f.pic.TextWidth("WWWW"), f.pic.TextWidth("W"));
    f.pic.setCurrentX(150);
    f.pic.setCurrentY(150);
    f.pic.Print("Hello");
    // Printing ends the line: X goes back to 0, not to the 150 it started from, and Y moves down
    // by one text height.
    EXPECT_FLOAT_EQ(f.pic.CurrentX(), 0);
    EXPECT_FLOAT_EQ(f.pic.CurrentY(), 150 + h);
    // Something dark was drawn inside the text's box.
    bool ink = false;
    const QImage img = f.pic.Image();
    // The text starts at 150 twips, pixel 10, and its measured size is divided by 15 to get
    // pixels. One dark pixel is enough, because the exact shapes depend on the font.
    for (int y = 10; y < 10 + int(h / 15); ++y)
        for (int x = 10; x < 10 + int(f.pic.TextWidth("Hello") / 15); ++x)
            ink = ink || qGray(img.pixel(x, y)) < 128;
    EXPECT_TRUE(ink);
}

TEST(PictureBox, PaintPictureScalesIntoTheStore)
{
    FrmPic f;
    f.pic.Cls();
    QImage src(2, 2, QImage::Format_RGB32);
    src.fill(Qt::green);
    // The 2 by 2 image is stretched to 300 twips, 20 pixels, and covers pixels 10 to 29: pixel 15
    // is green and pixel 35 still white.
    f.pic.PaintPicture(src, 150, 150, 300, 300);
    EXPECT_EQ(f.pic.Point(15 * 15, 15 * 15), tk::vbGreen);
    EXPECT_EQ(f.pic.Point(15 * 35, 15 * 35), tk::vbWhite);
    f.pic.PaintPicture(QImage(), 0, 0); // nothing to draw, no harm
}

TEST(PictureBox, NewBackColorErasesTheDrawingButKeepsPictureAndPosition)
{
    FrmPic f;
    f.pic.Cls();
    QImage logo(4, 4, QImage::Format_RGB32);
    logo.fill(Qt::blue);
    f.pic.setPicture(logo);
    f.pic.Line(150, 150, 450, 450, tk::vbRed, tk::PictureBox::BoxFilled);
    f.pic.setCurrentX(300);
    f.pic.setCurrentY(450);
    f.Show();
    f.pic.setBackColor(tk::vbBlack);
    EXPECT_EQ(f.pic.Point(300, 300), tk::vbBlack); // the red box is gone
    EXPECT_EQ(f.pic.Point(15 * 99, 15 * 99), tk::vbBlack);
    // 15 twips is pixel 1, within the 4 by 4 logo in the corner.
    EXPECT_EQ(f.pic.Point(15, 15), tk::vbBlue); // the Picture is drawn again
    EXPECT_FLOAT_EQ(f.pic.CurrentX(), 300);
    EXPECT_FLOAT_EQ(f.pic.CurrentY(), 450);
    const QImage shown = f.pic.widget()->grab().toImage();
    EXPECT_EQ(shown.pixelColor(20, 20), QColor(0, 0, 0));
    // Growing after the change fills the new area with the new colour too.
    f.pic.Move(0, 0, 3000, 3000);
    // Pixel 150 lies beyond the old 100.
    EXPECT_EQ(f.pic.Point(2250, 2250), tk::vbBlack);
    f.Hide();
}

TEST(PictureBox, MouseEventsInTwipsWithHeldButtons)
{
    FrmPic f;
    std::vector<std::string> ev;
    // The handler gets the button, the shift state and the position, which is cut to whole twips
    // to keep the strings simple.
    f.pic.MouseDown = [&](int b, int s, float x, float y) { ev.push_back("down " + std::to_string(b) + " " + std::to_string(s) + " " + std::to_string(int(x)) + "," + std::to_string(int(y))); };
    f.pic.MouseMove = [&](int b, int, float x, float) { ev.push_back("move " + std::to_string(b) + " " + std::to_string(int(x))); };
    f.pic.MouseUp = [&](int b, int, float, float) { ev.push_back("up " + std::to_string(b)); };
    f.pic.Click = [&] { ev.push_back("click"); };
    f.pic.DblClick = [&] { ev.push_back("dblclick"); };
    f.Show();
    QWidget *canvas = f.pic.clientWidget();
    // Pixel 10, 20 must arrive as 150, 300 twips, with 1 for the left button and 1 for Shift.
    QTest::mousePress(canvas, Qt::LeftButton, Qt::ShiftModifier, QPoint(10, 20));
    QTest::mouseMove(canvas, QPoint(12, 20));
    QTest::mouseRelease(canvas, Qt::LeftButton, Qt::NoModifier, QPoint(12, 20));
    // Widgets get the second press of a double click as a double-click event.
    QTest::mouseDClick(canvas, Qt::LeftButton, Qt::NoModifier, QPoint(12, 20));
    QTest::mouseRelease(canvas, Qt::LeftButton, Qt::NoModifier, QPoint(12, 20));
    // The move reports the button still held, and Click follows MouseUp. The double click brings
    // neither a second "down" nor a second "click", only its own event and the release.
    const std::vector<std::string> want = {"down 1 1 150,300", "move 1 180", "up 1", "click", "dblclick", "up 1"};
    EXPECT_EQ(ev, want);
    f.Hide();
}

TEST(PictureBox, AMouseEventOfAControlInsideIsNotRaisedByItsContainers)
{
    FrmPic f;
    tk::PictureBox inner(&f.pic);
    tk::Label label(&f.pic);
    inner.setBorderStyle(0);
    inner.Move(300, 300, 600, 600);
    label.Move(1200, 300, 600, 600);
    std::vector<std::string> ev;
    // The name is captured by value because the parameter is gone once the outer lambda returns;
    // the list is captured by reference so that all handlers write to the same one.
    auto log = [&ev](const char *who) {
        return [&ev, who](int, int, float, float) { ev.push_back(who); };
    };
    auto logClick = [&ev](const char *who) { return [&ev, who] { ev.push_back(who); }; };
    inner.MouseDown = log("inner down");
    inner.MouseUp = log("inner up");
    inner.Click = logClick("inner click");
    inner.DblClick = logClick("inner dblclick");
    label.Click = logClick("label click");
    label.DblClick = logClick("label dblclick");
    f.pic.MouseDown = log("outer down");
    f.pic.MouseUp = log("outer up");
    f.pic.Click = logClick("outer click");
    f.pic.DblClick = logClick("outer dblclick");
    // The form listens too, so a press passed up from any control would add "form down" to the
    // list.
    f.MouseDown = log("form down");
    f.Show();
    QTest::mousePress(inner.clientWidget(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    QTest::mouseRelease(inner.clientWidget(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    QTest::mouseDClick(inner.clientWidget(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    QTest::mouseRelease(inner.clientWidget(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    QTest::mouseClick(label.widget(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    QTest::mouseDClick(label.widget(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    QTest::mouseRelease(label.widget(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    // Pressing the outer box itself shows that its handlers do work, so their silence until now
    // means the inner events were not passed on. Click is expected for the right button as well.
    QTest::mousePress(f.pic.clientWidget(), Qt::RightButton, Qt::NoModifier, QPoint(5, 5));
    QTest::mouseRelease(f.pic.clientWidget(), Qt::RightButton, Qt::NoModifier, QPoint(5, 5));
    const std::vector<std::string> want = {"inner down", "inner up", "inner click", "inner dblclick", "inner up",
                                           "label click", "label dblclick", "outer down", "outer up", "outer click"};
    EXPECT_EQ(ev, want);
    f.Hide();
}

TEST(PictureBox, ShapeInsideDrawsDashedOutlineOverTheImage)
{
    FrmPic f;
    tk::Shape sha(&f.pic);
    f.pic.Cls();
    sha.setBorderStyle(tk::vbBSDash);
    sha.setBorderColor(tk::vbBlack);
    sha.Move(150, 150, 600, 600);
    f.Show();
    // The widget is grabbed because the outline lies over the image and is not part of the box's
    // own drawing.
    const QImage shown = f.pic.widget()->grab().toImage();
    int dark = 0;
    // The shape starts at pixel 10 and is 600 twips, 40 pixels, wide, so this walks its top edge.
    // A solid line would give 40 dark pixels and a missing one none.
    for (int x = 10; x < 50; ++x)
        dark += qGray(shown.pixel(x, 10)) < 64 ? 1 : 0;
    EXPECT_GT(dark, 10);
    EXPECT_LT(dark, 40); // dashed, not solid
    EXPECT_EQ(shown.pixelColor(20, 20), QColor(255, 255, 255)); // not filled
    f.Hide();
}

TEST(PictureBox, AlignFollowsTheFormAndAutoSizeFollowsThePicture)
{
    FrmPic f;
    tk::PictureBox picArriba(&f);
    picArriba.Move(0, 0, 1000, 390);
    // Aligning to the top replaces the width of 1000 with the form's inner width but keeps the
    // height of 390.
    picArriba.setAlign(tk::vbAlignTop);
    EXPECT_FLOAT_EQ(picArriba.Width(), f.ScaleWidth());
    f.Move(0, 0, 9000, 4500);
    EXPECT_FLOAT_EQ(picArriba.Width(), 9000);
    EXPECT_FLOAT_EQ(picArriba.Height(), 390);
    tk::PictureBox picEstado(&f);
    picEstado.Move(0, 0, 1000, 315);
    picEstado.setAlign(tk::vbAlignBottom);
    // The bottom box is placed by its own height, so its lower edge meets the end of the form's
    // inner area.
    EXPECT_FLOAT_EQ(picEstado.Top(), f.ScaleHeight() - 315);
    int resizes = 0;
    f.pic.Resize = [&] { ++resizes; };
    f.pic.setAutoSize(true);
    QImage img(40, 30, QImage::Format_RGB32);
    img.fill(Qt::black);
    f.pic.setPicture(img);
    EXPECT_FLOAT_EQ(f.pic.Width(), 40 * 15);
    EXPECT_FLOAT_EQ(f.pic.Height(), 30 * 15);
    // Width and height both change, from 1500 by 1500 to 600 by 450, yet Resize must be raised
    // once, not once for each.
    EXPECT_EQ(resizes, 1);
    EXPECT_EQ(f.pic.Point(15 * 39, 15 * 29), tk::vbBlack);
    f.pic.setBackColor(tk::vbWhite);
    f.pic.Cls(); // keeps the picture as the background
    // The back colour is white, so black here can only come from the picture.
    EXPECT_EQ(f.pic.Point(0, 0), tk::vbBlack);
}

// Until something is drawn the box is its picture over its back colour, shown straight from
// the picture: an opaque picture the size of the box is its image without a copy, and the
// first drawing works on a copy of its own.
TEST(PictureBox, AnOpaquePictureFillingTheBoxIsItsImageUntilDrawnOn)
{
    FrmPic f;
    f.pic.setAutoSize(true);
    QImage img(40, 30, QImage::Format_RGB32);
    img.fill(Qt::green);
    f.pic.setPicture(img);
    // Equal addresses prove that the pixels are shared. Reading them with constBits matters, since
    // bits would make QImage take a copy of its own.
    EXPECT_EQ(f.pic.Image().constBits(), img.constBits());
    f.Show();
    EXPECT_EQ(f.pic.widget()->grab().toImage().pixelColor(39, 29), QColor(0, 255, 0));
    f.pic.PSet(0, 0, tk::vbRed);
    EXPECT_EQ(f.pic.Point(0, 0), tk::vbRed);
    // Drawing must not reach the caller's image, which shared its pixels with the box until then.
    EXPECT_EQ(QColor(img.pixel(0, 0)), QColor(0, 255, 0));
    EXPECT_NE(f.pic.Image().constBits(), img.constBits());
    // A picture with see-through pixels is drawn over the back colour.
    QImage glass(40, 30, QImage::Format_ARGB32);
    glass.fill(Qt::transparent);
    f.pic.setBackColor(tk::vbWhite);
    // This picture cannot stand as the image by itself: its clear pixels have to show the white
    // behind them.
    f.pic.setPicture(glass);
    EXPECT_EQ(f.pic.Point(15, 15), tk::vbWhite);
    EXPECT_EQ(f.pic.widget()->grab().toImage().pixelColor(5, 5), QColor(255, 255, 255));
    f.Hide();
}

} // namespace

// Lines along a row or a column and filled boxes are written without a painter: the pixels must
// be the painter's, ends, reversed ends and clipping at the edges included.
TEST(PictureBox, RowAndColumnLinesSetThePaintersPixels)
{
    struct Case {
        int x1, y1, x2, y2;
        tk::PictureBox::LineKind kind;
    };
    // Each kind is drawn forwards and reversed, then across the edges. The line from 0 to 100 on
    // row 99 ends one pixel outside, the box from -5, 90 to 120, 130 keeps only columns 0 to 99
    // and rows 90 to 99, and the last box is a single pixel.
    const Case cases[] = {
        {10, 20, 60, 20, tk::PictureBox::Plain},  {60, 21, 10, 21, tk::PictureBox::Plain},
        {5, 3, 5, 80, tk::PictureBox::Plain},     {7, 80, 7, 3, tk::PictureBox::Plain},
        {-20, 50, 150, 50, tk::PictureBox::Plain}, {40, -10, 40, 130, tk::PictureBox::Plain},
        {0, 99, 100, 99, tk::PictureBox::Plain},  {99, 0, 99, 100, tk::PictureBox::Plain},
        {10, 10, 30, 40, tk::PictureBox::BoxFilled}, {30, 40, 10, 10, tk::PictureBox::BoxFilled},
        {-5, 90, 120, 130, tk::PictureBox::BoxFilled}, {12, 12, 12, 12, tk::PictureBox::BoxFilled},
    };
    for (const Case &c : cases) {
        // A new form for each case keeps pixels of an earlier one out of the comparison.
        FrmPic f;
        // In pixels the same numbers serve the box and the painter without conversion.
        f.pic.setScaleMode(tk::vbPixels);
        f.pic.Cls();
        f.pic.Line(float(c.x1), float(c.y1), float(c.x2), float(c.y2), tk::RGB(200, 30, 90), c.kind);
        QImage want(100, 100, QImage::Format_RGB32);
        want.fill(Qt::white);
        {
            QPainter g(&want);
            if (c.kind == tk::PictureBox::BoxFilled) {
                // A QRect made from two points includes both, so 10 to 30 is 21 pixels wide. The
                // corners are put in order first, because reversed ones would make an invalid
                // rectangle.
                g.fillRect(QRect(QPoint(std::min(c.x1, c.x2), std::min(c.y1, c.y2)),
                                 QPoint(std::max(c.x1, c.x2), std::max(c.y1, c.y2))),
                           QColor(200, 30, 90));
            } else {
                QPen pen(QColor(200, 30, 90));
                pen.setWidth(1);
                g.setPen(pen);
                g.drawLine(QPoint(c.x1, c.y1), QPoint(c.x2, c.y2));
            }
        }
        // Comparing whole images also catches pixels set where nothing should be drawn.
        EXPECT_EQ(f.pic.Image(), want) << c.x1 << "," << c.y1 << " to " << c.x2 << "," << c.y2 << " kind " << c.kind;
    }
}
