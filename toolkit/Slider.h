#pragma once
// A horizontal slider. Value set from code raises Change when it changes; dragging raises
// Scroll, and Change on release.
#include "toolkit/Control.h"

class QSlider;

namespace tk {

constexpr int sldBottomRight = 0;
constexpr int sldTopLeft = 1;
constexpr int sldBoth = 2;
constexpr int sldNoTicks = 3;

class Slider : public Control {
public:
    explicit Slider(Control *container);
    int32_t Min() const { return min_; }
    void setMin(int32_t v);
    int32_t Max() const { return max_; }
    void setMax(int32_t v);
    int32_t Value() const { return value_; }
    void setValue(int32_t v);
    int32_t SmallChange() const { return small_; }
    void setSmallChange(int32_t v);
    int32_t LargeChange() const { return large_; }
    void setLargeChange(int32_t v);
    int TickFrequency() const { return tickFreq_; }
    void setTickFrequency(int f);
    int TickStyle() const { return tickStyle_; }
    void setTickStyle(int s);
    QSlider *slider() const { return slider_; }

    Event Change;
    Event Scroll;
    KeyEvent KeyDown;
    KeyPressEvent KeyPress;

protected:
    KeyEvent *keyDownSlot() override { return &KeyDown; }
    KeyPressEvent *keyPressSlot() override { return &KeyPress; }

private:
    void applyRange();
    QSlider *slider_ = nullptr;
    int32_t min_ = 0, max_ = 10, value_ = 0, small_ = 1, large_ = 5;
    int tickFreq_ = 1;
    int tickStyle_ = sldBottomRight;
    bool applying_ = false;
};

} // namespace tk
