#pragma once
// Horizontal and vertical scroll bars with 32-bit Min/Max/Value. Change is raised when
// the value changes (from code, the arrows, the track, or when the thumb is released
// after a drag that moved it); Scroll while the thumb is dragged.
#include "toolkit/RangeControl.h"

class QScrollBar;

namespace tk {

class ScrollBar : public RangeControl {
public:
    ScrollBar(Control *container, bool horizontal);
    QScrollBar *scrollBar() const { return bar_; }

protected:
    void applyRange() override;
    void thumbReleased(bool draggedChange) override;
    void copyLooksFrom(const Control &other) override;

private:
    QScrollBar *bar_ = nullptr;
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
