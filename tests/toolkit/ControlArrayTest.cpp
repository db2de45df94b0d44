// Control arrays built at run time from a hidden template element 0: each new element
// takes the template's size, font and looks, numbered as the form asks, and starts hidden.
#include "toolkit/CheckBox.h"
#include "toolkit/CommandButton.h"
#include "toolkit/ControlArray.h"
#include "toolkit/Form.h"
#include "toolkit/OptionButton.h"
#include "toolkit/Slider.h"
#include "toolkit/TextBox.h"

#include <QSlider>
#include <gtest/gtest.h>

namespace {

class FrmTemplates : public tk::Form {
public:
    tk::ControlArray<tk::TextBox> txt{this};
    tk::ControlArray<tk::Slider> sli{this};
    tk::ControlArray<tk::CheckBox> chk{this};
    tk::ControlArray<tk::OptionButton> opt{this};
    tk::ControlArray<tk::CommandButton> cmd{this};
};

TEST(ControlArray, NewElementsTakeTheTemplatesLooksAndStartHidden)
{
    FrmTemplates f;
    f.txt[0].Move(100, 200, 975, 315);
    f.txt[0].setMaxLength(10);
    f.txt[0].setFontBold(true);
    f.txt[0].setVisible(false);
    f.sli[0].Move(0, 0, 1935, 495);
    f.sli[0].setMax(100);
    f.sli[0].setMin(-100);
    f.sli[0].setTickFrequency(50);
    f.sli[0].setTickStyle(tk::sldBoth);
    f.sli[0].setValue(7);
    f.sli[0].setVisible(false);
    f.chk[0].Move(0, 0, 1000, 255);
    f.chk[0].setCaption("C");
    f.opt[0].Move(0, 0, 1000, 255);
    f.cmd[0].Move(0, 0, 855, 375);

    // The number of the next element is the count the array holds, the template included.
    for (int n = f.txt.Count(); n < 4; n = f.txt.Count())
        ASSERT_TRUE(f.txt.Load(n));
    EXPECT_EQ(f.txt.UBound(), 3);
    for (int i = 1; i <= 3; ++i) {
        tk::TextBox &t = f.txt[i];
        EXPECT_FALSE(t.Visible());
        EXPECT_FLOAT_EQ(t.Height(), 315);
        EXPECT_FLOAT_EQ(t.Width(), 975);
        EXPECT_EQ(t.MaxLength(), 10);
        EXPECT_TRUE(t.FontBold());
        // Sized by the form afterwards; the height stays the template's.
        t.Move(120.0f * i, 360, 480);
        EXPECT_FLOAT_EQ(t.Height(), 315);
    }

    ASSERT_TRUE(f.sli.Load(f.sli.Count()));
    tk::Slider &s = f.sli[1];
    EXPECT_FALSE(s.Visible());
    EXPECT_FLOAT_EQ(s.Height(), 495);
    EXPECT_EQ(s.Min(), -100);
    EXPECT_EQ(s.Max(), 100);
    EXPECT_EQ(s.Value(), 7);
    EXPECT_EQ(s.TickFrequency(), 50);
    EXPECT_EQ(s.TickStyle(), tk::sldBoth);
    EXPECT_EQ(s.slider()->tickInterval(), 50);
    EXPECT_EQ(s.slider()->minimum(), -100);
    // The new element has its own range.
    int changes = 0;
    s.Change = [&] { ++changes; };
    s.setMin(0);
    EXPECT_EQ(f.sli[0].Min(), -100);
    EXPECT_EQ(s.Value(), 7);
    s.setValue(-5);
    EXPECT_EQ(s.Value(), 0);
    EXPECT_EQ(changes, 1);

    ASSERT_TRUE(f.chk.Load(1));
    ASSERT_TRUE(f.opt.Load(1));
    ASSERT_TRUE(f.cmd.Load(1));
    EXPECT_FLOAT_EQ(f.chk[1].Height(), 255);
    EXPECT_EQ(f.chk[1].Caption(), "C");
    EXPECT_FLOAT_EQ(f.opt[1].Height(), 255);
    EXPECT_FLOAT_EQ(f.cmd[1].Height(), 375);
    EXPECT_FALSE(f.cmd[1].Visible());
}

} // namespace
