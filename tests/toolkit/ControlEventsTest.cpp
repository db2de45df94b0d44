// Which changes made from code raise events, decided once here for every form: a Text
// or Value set from code raises Change, a check box's Value raises Click; and control
// arrays made from element 0.
#include "toolkit/CheckBox.h"
#include "toolkit/ComboBox.h"
#include "toolkit/ControlArray.h"
#include "toolkit/Form.h"
#include "toolkit/Label.h"
#include "toolkit/OptionButton.h"
#include "toolkit/PictureBox.h"
#include "toolkit/ScrollBar.h"
#include "toolkit/Slider.h"
#include "toolkit/TabStrip.h"
#include "toolkit/TextBox.h"
#include "toolkit/Timer.h"

#include <QCheckBox>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Each handler only adds one to a counter, and several controls share the same counter. A test
// that goes on from one control to the next therefore has to count on from the earlier total or
// call reset() first. The timer and the two arrays get no handler here; their tests attach their
// own.
class FrmControls : public tk::Form {
public:
    tk::TextBox txt{this};
    tk::CheckBox chk{this};
    tk::OptionButton opt1{this};
    tk::OptionButton opt2{this};
    tk::HScrollBar hsc{this};
    tk::Slider sli{this};
    tk::ComboBox cbo{this};
    tk::TabStrip tab{this};
    tk::TimerControl tmr{this};
    tk::ControlArray<tk::PictureBox> picUndo{this};
    tk::ControlArray<tk::Label> lblNombre{this};
    int change = 0, click = 0, scroll = 0;
    FrmControls()
    {
        txt.Change = [this] { ++change; };
        chk.Click = [this] { ++click; };
        opt1.Click = [this] { ++click; };
        opt2.Click = [this] { ++click; };
        hsc.Change = [this] { ++change; };
        hsc.Scroll = [this] { ++scroll; };
        sli.Change = [this] { ++change; };
        cbo.Change = [this] { ++change; };
        cbo.Click = [this] { ++click; };
        tab.Click = [this] { ++click; };
    }
    void reset() { change = click = scroll = 0; }
};

TEST(ControlEvents, TextSetFromCodeRaisesChangeOnlyWhenItChanges)
{
    FrmControls f;
    f.txt.setText("abc");
    EXPECT_EQ(f.change, 1);
    f.txt.setText("abc");
    EXPECT_EQ(f.change, 1);
    // Clearing the text is the second change and the shortened "xy" the third, so cutting "xyz" to
    // the maximum length raises one Change, not two.
    f.txt.setText("");
    f.txt.setMaxLength(2);
    f.txt.setText("xyz");
    EXPECT_EQ(f.txt.Text(), "xy");
    EXPECT_EQ(f.change, 3);
}

TEST(ControlEvents, TypingRaisesChangePerKey)
{
    FrmControls f;
    f.Show();
    f.txt.SetFocus();
    QTest::keyClicks(f.txt.widget(), "12");
    EXPECT_EQ(f.change, 2);
    EXPECT_EQ(f.txt.Text(), "12");
    // The test main's listener fails any test that leaves a top-level window visible, so the form
    // is hidden before the end.
    f.Hide();
}

TEST(ControlEvents, CheckBoxValueFromCodeRaisesClick)
{
    FrmControls f;
    f.chk.setValue(tk::vbChecked);
    EXPECT_EQ(f.click, 1);
    // The box is already checked, so the count stays at 1: Click follows a change of state, not
    // the call.
    f.chk.setValue(tk::vbChecked);
    EXPECT_EQ(f.click, 1);
    f.chk.setValue(tk::vbUnchecked);
    EXPECT_EQ(f.click, 2);
    // Goes through the Qt check box itself. The toggle from unchecked to checked must raise a
    // single Click, not one for the toggle and another for the press.
    f.chk.checkBox()->click(); // the user's click
    EXPECT_EQ(f.chk.Value(), tk::vbChecked);
    EXPECT_EQ(f.click, 3);
}

TEST(ControlEvents, OptionButtonValueTrueRaisesClickAndClearsTheOther)
{
    FrmControls f;
    f.opt1.setValue(true);
    EXPECT_EQ(f.click, 1);
    // The count rises from 1 to 2 only: opt1 is cleared as a side effect, without a Click of its
    // own.
    f.opt2.setValue(true);
    EXPECT_EQ(f.click, 2);
    EXPECT_FALSE(f.opt1.Value());
    f.opt2.setValue(true);
    EXPECT_EQ(f.click, 2);
    // Clearing a button from code is silent, unlike unchecking a check box.
    f.opt2.setValue(false);
    EXPECT_FALSE(f.opt2.Value());
    EXPECT_EQ(f.click, 2);
}

TEST(ControlEvents, ScrollBarChangeFromCodeAndScrollWhileDragging)
{
    FrmControls f;
    f.hsc.setMin(0);
    f.hsc.setMax(100000); // beyond 16 bits
    f.hsc.setValue(70000);
    EXPECT_EQ(f.hsc.Value(), 70000);
    EXPECT_EQ(f.change, 1);
    f.hsc.setValue(70000);
    EXPECT_EQ(f.change, 1);
    f.hsc.setValue(500000); // clamped to Max
    EXPECT_EQ(f.hsc.Value(), 100000);
    EXPECT_EQ(f.change, 2);
    // Lowering Max below the current value pulls it from 100000 down to 50, and that raises Change
    // just as setValue does.
    f.hsc.setMax(50);
    EXPECT_EQ(f.hsc.Value(), 50);
    EXPECT_EQ(f.change, 3);
    // A drag: Scroll while the thumb moves, one Change on release.
    QScrollBar *bar = f.hsc.scrollBar();
    // The steps above left change at 3; the drag is counted from zero.
    f.reset();
    bar->setSliderDown(true);
    bar->setSliderPosition(10);
    bar->setSliderPosition(20);
    bar->setSliderDown(false);
    EXPECT_EQ(f.scroll, 2);
    EXPECT_EQ(f.change, 1);
    EXPECT_EQ(f.hsc.Value(), 20);
}

TEST(ControlEvents, SliderComboAndTabsFromCode)
{
    FrmControls f;
    f.sli.setMax(100);
    f.sli.setValue(40);
    EXPECT_EQ(f.change, 1);
    f.reset();
    f.cbo.AddItem("100");
    f.cbo.AddItem("200");
    EXPECT_EQ(f.change, 0);
    EXPECT_EQ(f.click, 0);
    f.cbo.setText("150");
    EXPECT_EQ(f.change, 1);
    // List indexes count from 0, so 1 picks "200" and replaces the "150" set as text. Only Click
    // is checked for this step.
    f.cbo.setListIndex(1);
    EXPECT_EQ(f.click, 1);
    EXPECT_EQ(f.cbo.Text(), "200");
    f.reset();
    f.tab.Add(-1, "a", "General");
    f.tab.Add(-1, "b", "Advanced");
    EXPECT_EQ(f.click, 0);
    // Tabs count from 1, unlike the combo's list indexes: 2 is the second of the two tabs.
    f.tab.setSelectedItem(2);
    EXPECT_EQ(f.tab.SelectedItem(), 2);
    EXPECT_EQ(f.click, 1);
}

TEST(ControlEvents, TimerEventIsFiredByTheTest)
{
    FrmControls f;
    int ticks = 0;
    f.tmr.Timer = [&] { ++ticks; };
    f.tmr.setInterval(100);
    EXPECT_TRUE(f.tmr.IsRunning());
    f.tmr.setEnabled(false);
    EXPECT_FALSE(f.tmr.IsRunning());
    EXPECT_FALSE(f.tmr.Enabled());
    // Calls the handler directly, so the test needs no real waiting and the disabled timer does
    // not hold the tick back.
    f.tmr.Timer();
    EXPECT_EQ(ticks, 1);
}

TEST(ControlEvents, ControlArrayLoadsFromElementZeroAndPassesTheIndex)
{
    FrmControls f;
    std::vector<int> clicked;
    f.lblNombre[0].setCaption("Name");
    f.lblNombre[0].setFontBold(true);
    f.lblNombre[0].Move(100, 200, 1000, 300);
    // The wiring reaches element 0, which already exists, as well as elements loaded later; both
    // clicks below depend on it. The index is captured by value because the parameter i is gone by
    // the time a handler runs, while clicked outlives the calls and is captured by reference.
    f.lblNombre.setWiring([&](int i, tk::Label &l) { l.Click = [&, i] { clicked.push_back(i); }; });
    ASSERT_TRUE(f.lblNombre.Load(3));
    // A number already in use is refused.
    EXPECT_FALSE(f.lblNombre.Load(3));
    // Numbers may leave gaps: with elements 0 and 3 loaded, UBound is 3 while Count is 2.
    EXPECT_EQ(f.lblNombre.UBound(), 3);
    EXPECT_EQ(f.lblNombre.Count(), 2);
    tk::Label &l3 = f.lblNombre[3];
    EXPECT_EQ(l3.Index(), 3);
    EXPECT_EQ(l3.Caption(), "Name");
    EXPECT_TRUE(l3.FontBold());
    EXPECT_FALSE(l3.Visible());
    EXPECT_FLOAT_EQ(l3.Top(), 200);
    l3.Click();
    f.lblNombre[0].Click();
    EXPECT_EQ(clicked, (std::vector<int>{3, 0}));
    EXPECT_TRUE(f.lblNombre.Unload(3));
    // Element 0 is the template for later loads and cannot be unloaded. With 3 gone, at(3) answers
    // nullptr and UBound falls back to 0.
    EXPECT_FALSE(f.lblNombre.Unload(0));
    EXPECT_EQ(f.lblNombre.at(3), nullptr);
    EXPECT_EQ(f.lblNombre.UBound(), 0);
}

} // namespace
