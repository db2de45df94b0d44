#include "toolkit/Slider.h"

#include <QSlider>
#include <algorithm>

namespace tk {

Slider::Slider(Control *container) : Control(container)
{
    slider_ = new QSlider(Qt::Horizontal, containerWidget());
    slider_->setTickPosition(QSlider::TicksBelow);
    attach(slider_);
    applyRange();
    QObject::connect(slider_, &QSlider::valueChanged, [this](int v) {
        if (applying_ || v == value_)
            return;
        value_ = v;
        if (slider_->isSliderDown())
            raise(Scroll);
        else
            raise(Change);
    });
    QObject::connect(slider_, &QSlider::sliderReleased, [this] { raise(Change); });
}

void Slider::applyRange()
{
    applying_ = true;
    slider_->setRange(std::min(min_, max_), std::max(min_, max_));
    slider_->setSingleStep(std::max<int32_t>(1, small_));
    slider_->setPageStep(std::max<int32_t>(1, large_));
    slider_->setTickInterval(std::max(1, tickFreq_));
    slider_->setValue(value_);
    applying_ = false;
}

void Slider::setMin(int32_t v)
{
    min_ = v;
    const int32_t old = value_;
    value_ = std::clamp(value_, std::min(min_, max_), std::max(min_, max_));
    applyRange();
    if (old != value_)
        raise(Change);
}

void Slider::setMax(int32_t v)
{
    max_ = v;
    const int32_t old = value_;
    value_ = std::clamp(value_, std::min(min_, max_), std::max(min_, max_));
    applyRange();
    if (old != value_)
        raise(Change);
}

void Slider::setValue(int32_t v)
{
    v = std::clamp(v, std::min(min_, max_), std::max(min_, max_));
    if (v == value_)
        return;
    value_ = v;
    applyRange();
    raise(Change);
}

void Slider::setSmallChange(int32_t v) { small_ = std::max<int32_t>(1, v); applyRange(); }
void Slider::setLargeChange(int32_t v) { large_ = std::max<int32_t>(1, v); applyRange(); }
void Slider::setTickFrequency(int f) { tickFreq_ = std::max(1, f); applyRange(); }

void Slider::setTickStyle(int s)
{
    tickStyle_ = s;
    switch (s) {
    case sldTopLeft: slider_->setTickPosition(QSlider::TicksAbove); break;
    case sldBoth: slider_->setTickPosition(QSlider::TicksBothSides); break;
    case sldNoTicks: slider_->setTickPosition(QSlider::NoTicks); break;
    default: slider_->setTickPosition(QSlider::TicksBelow); break;
    }
}

} // namespace tk
