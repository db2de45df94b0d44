#pragma once
// Horizontal and vertical scroll bars with 32-bit Min/Max/Value. Change is raised when
// the value changes (from code, the arrows, the track, or when the thumb is released);
// Scroll while the thumb is dragged.
#include "toolkit/Control.h"

#include <cstdint>

class QScrollBar;

namespace tk {

class ScrollBar : public Control {
public:
    ScrollBar(Control *container, bool horizontal);
    int32_t Min() const { return min_; }
    void setMin(int32_t v);
    int32_t Max() const { return max_; }
    void setMax(int32_t v);
    int32_t Value() const { return value_; }
    // Clamped to Min..Max.
    void setValue(int32_t v);
    int32_t SmallChange() const { return small_; }
    void setSmallChange(int32_t v);
    int32_t LargeChange() const { return large_; }
    void setLargeChange(int32_t v);
    QScrollBar *scrollBar() const { return bar_; }

    Event Change;
    Event Scroll;
    KeyEvent KeyDown;

protected:
    KeyEvent *keyDownSlot() override { return &KeyDown; }
    void copyLooksFrom(const Control &other) override;

private:
    void applyRange();
    void fromWidget(int v);
    QScrollBar *bar_ = nullptr;
    int32_t min_ = 0, max_ = 32767, value_ = 0, small_ = 1, large_ = 1;
    bool applying_ = false;
    bool dragChanged_ = false;
};

class HScrollBar : public ScrollBar {
public:
    explicit HScrollBar(Control *container) : ScrollBar(container, true) {}
};

class VScrollBar : public ScrollBar {
public:
    explicit VScrollBar(Control *container) : ScrollBar(container, false) {}
};

} // namespace tk
