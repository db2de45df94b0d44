// Holding a control's painting: nothing reaches the screen while held, one paint when the
// last hold ends, and a flush shows what is drawn so far.
#include "tests/support/PaintCount.h"
#include "toolkit/Form.h"
#include "toolkit/PaintHold.h"
#include "toolkit/PictureBox.h"

#include <QCoreApplication>
#include <QEvent>
#include <gtest/gtest.h>

namespace {

class FrmHold : public tk::Form {
public:
    tk::PictureBox pane{this};
    tk::PictureBox inner{&pane};
    FrmHold()
    {
        Move(0, 0, 6000, 4500);
        pane.Move(0, 0, 3000, 3000);
        inner.Move(150, 150, 1500, 1500);
    }
};

using zt::PaintCount;

TEST(PaintHold, RefreshesWhileHeldPaintNothingAndTheLastReleasePaintsOnce)
{
    FrmHold f;
    f.Show();
    QCoreApplication::processEvents();
    PaintCount count;
    f.inner.clientWidget()->installEventFilter(&count);
    {
        tk::PaintHold outer(f.pane);
        {
            tk::PaintHold nested(f.pane);
            f.inner.Line(0, 0, 300, 300, tk::vbRed, tk::PictureBox::BoxFilled);
            f.inner.Refresh();
            f.pane.Refresh();
            QCoreApplication::processEvents();
        }
        // The nested hold's end leaves the painting to the outer one.
        f.inner.Refresh();
        QCoreApplication::processEvents();
        EXPECT_EQ(count.paints, 0);
        outer.Flush();
        EXPECT_EQ(count.paints, 1);
        f.inner.Refresh();
        EXPECT_EQ(count.paints, 1);
    }
    EXPECT_EQ(count.paints, 2);
    QCoreApplication::processEvents();
    EXPECT_EQ(count.paints, 2);
    f.inner.Refresh();
    EXPECT_EQ(count.paints, 3);
    f.inner.clientWidget()->removeEventFilter(&count);
    EXPECT_EQ(f.inner.widget()->grab().toImage().pixelColor(5, 5), QColor(255, 0, 0));
    f.Hide();
}

} // namespace
