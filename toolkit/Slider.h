#pragma once
// A horizontal slider. Value set from code raises Change when it changes; dragging raises
// Scroll, and Change on release.
#include "toolkit/RangeControl.h"

class QSlider;

namespace tk {

constexpr int sldBottomRight = 0;
constexpr int sldTopLeft = 1;
constexpr int sldBoth = 2;
constexpr int sldNoTicks = 3;

class Slider : public RangeControl {
public:
    explicit Slider(Control *container);
    int TickFrequency() const { return tickFreq_; }
    void setTickFrequency(int f);
    int TickStyle() const { return tickStyle_; }
    void setTickStyle(int s);
    QSlider *slider() const { return slider_; }

    KeyPressEvent KeyPress;

protected:
    KeyPressEvent *keyPressSlot() override { return &KeyPress; }
    void applyRange() override;
    void thumbReleased(bool draggedChange) override;
    // A control array's new element takes element 0's range and ticks too.
    void copyLooksFrom(const Control &other) override;

private:
    QSlider *slider_ = nullptr;
    int tickFreq_ = 1;
    int tickStyle_ = sldBottomRight;
};

} // namespace tk
