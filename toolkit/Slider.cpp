/*
 * Drives a horizontal QSlider as a ranged control: the range is handled by RangeControl, while
 * tick spacing and tick placement are kept here and passed to the widget.
 */
#include "toolkit/Slider.h"

#include <QSlider>
#include <algorithm>

namespace tk {

Slider::Slider(Control *container) : RangeControl(container, 10, 5)
{
    slider_ = new QSlider(Qt::Horizontal, containerWidget());
    slider_->setTickPosition(QSlider::TicksBelow);
    attachRange(slider_);
    applyRange();
}

void Slider::applyRange()
{
    slider_->setTickInterval(std::max(1, tickFreq_));
    RangeControl::applyRange();
}

// The argument is ignored, so a release raises Change whatever it says.
void Slider::thumbReleased(bool) { raise(Change); }

void Slider::copyLooksFrom(const Control &other)
{
    RangeControl::copyLooksFrom(other);
    if (const auto *s = dynamic_cast<const Slider *>(&other)) {
        tickFreq_ = s->tickFreq_;
        setTickStyle(s->tickStyle_);
        copyRangeFrom(*s);
    }
}

void Slider::setTickFrequency(int f)
{
    tickFreq_ = std::max(1, f);
    applyRange();
}

void Slider::setTickStyle(int s)
{
    tickStyle_ = s;
    switch (s) {
    case sldTopLeft: slider_->setTickPosition(QSlider::TicksAbove); break;
    case sldBoth: slider_->setTickPosition(QSlider::TicksBothSides); break;
    case sldNoTicks: slider_->setTickPosition(QSlider::NoTicks); break;
    // Any other number puts the ticks below, while TickStyle still reports the number given.
    default: slider_->setTickPosition(QSlider::TicksBelow); break;
    }
}

} // namespace tk
