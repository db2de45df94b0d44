// The mouse pointer every control carries: a standard shape, the default, or the
// control's own MouseIcon with its hot spot; control arrays copy it from element 0.
#include "toolkit/ControlArray.h"
#include "toolkit/Form.h"
#include "toolkit/Label.h"

#include <QCursor>
#include <QPixmap>
#include <gtest/gtest.h>

namespace {

class FrmPointer : public tk::Form {
public:
    tk::Label lblLink{this};
    tk::ControlArray<tk::Label> lblItem{this};
};

QCursor handIcon()
{
    QPixmap pix(32, 32);
    pix.fill(Qt::black);
    return QCursor(pix, 12, 5);
}

TEST(Control, MousePointerShapesAndTheCustomIcon)
{
    FrmPointer f;
    QWidget *w = f.lblLink.widget();
    ASSERT_NE(w, nullptr);
    f.lblLink.setMousePointer(tk::vbCustom); // no icon yet: the arrow
    EXPECT_EQ(w->cursor().shape(), Qt::ArrowCursor);
    f.lblLink.setMouseIcon(handIcon()); // takes effect at once while vbCustom is set
    EXPECT_EQ(w->cursor().shape(), Qt::BitmapCursor);
    EXPECT_EQ(w->cursor().hotSpot(), QPoint(12, 5));
    EXPECT_EQ(f.lblLink.MousePointer(), tk::vbCustom);
    f.lblLink.setMousePointer(tk::vbHourglass); // the icon waits until vbCustom again
    EXPECT_EQ(w->cursor().shape(), Qt::WaitCursor);
    f.lblLink.setMousePointer(tk::vbCustom);
    EXPECT_EQ(w->cursor().hotSpot(), QPoint(12, 5));
    f.lblLink.setMousePointer(tk::vbDefault);
    EXPECT_FALSE(w->testAttribute(Qt::WA_SetCursor));
}

TEST(Control, ArrayElementsCopyTheIconFromElementZero)
{
    FrmPointer f;
    f.lblItem[0].setMouseIcon(handIcon());
    f.lblItem[0].setMousePointer(tk::vbCustom);
    f.lblItem.Load(1);
    QWidget *w = f.lblItem[1].widget();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(f.lblItem[1].MousePointer(), tk::vbCustom);
    EXPECT_EQ(w->cursor().shape(), Qt::BitmapCursor);
    EXPECT_EQ(w->cursor().hotSpot(), QPoint(12, 5));
}

} // namespace
