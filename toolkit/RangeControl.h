#pragma once
// What a scroll bar and a slider share: a 32-bit Min/Max/Value range shown on a Qt
// slider widget. Value set from code, the arrows or the track raise Change when the value
// changes; dragging the thumb raises Scroll, and each control decides what its release
// raises.
#include "toolkit/Control.h"

#include <cstdint>

class QAbstractSlider;

namespace tk {

class RangeControl : public Control {
public:
    int32_t Min() const { return min_; }
    void setMin(int32_t v);
    int32_t Max() const { return max_; }
    void setMax(int32_t v);
    int32_t Value() const { return value_; }
    // Clamped to Min..Max (either may be the larger).
    void setValue(int32_t v);
    int32_t SmallChange() const { return small_; }
    void setSmallChange(int32_t v);
    int32_t LargeChange() const { return large_; }
    void setLargeChange(int32_t v);

    Event Change;
    Event Scroll;
    KeyEvent KeyDown;

protected:
    RangeControl(Control *container, int32_t max, int32_t largeChange);
    // The subclass hands over its widget once built (instead of attach).
    void attachRange(QAbstractSlider *w);
    // Pushes the range to the widget; a subclass adds its own looks and calls this.
    virtual void applyRange();
    // The thumb was let go; `draggedChange` tells whether the drag moved the value.
    virtual void thumbReleased(bool draggedChange) = 0;
    void copyRangeFrom(const RangeControl &other);
    KeyEvent *keyDownSlot() override { return &KeyDown; }

private:
    void fromWidget(int v);
    void clampValueAfterBoundChange();
    QAbstractSlider *range_ = nullptr;
    int32_t min_ = 0, max_, value_ = 0, small_ = 1, large_;
    bool applying_ = false;
    bool dragChanged_ = false;
};

} // namespace tk
