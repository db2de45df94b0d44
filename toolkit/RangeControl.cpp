/*
 * Keeps the control's own range and value and mirrors them onto a Qt slider. Setters store the new
 * number first and push it with applyRange; user input comes back from valueChanged into
 * fromWidget. The applying_ flag tells the two directions apart. attachRange must run before the
 * setters, since applyRange uses range_ unchecked.
 */
#include "toolkit/RangeControl.h"

#include <QAbstractSlider>
#include <algorithm>

namespace tk {

RangeControl::RangeControl(Control *container, int32_t max, int32_t largeChange)
    : Control(container), max_(max), large_(largeChange)
{
}

void RangeControl::attachRange(QAbstractSlider *w)
{
    range_ = w;
    attach(w);
    QObject::connect(w, &QAbstractSlider::valueChanged, [this](int v) { fromWidget(v); });
    QObject::connect(w, &QAbstractSlider::sliderReleased, [this] {
        // Copied and reset before the virtual call, so whatever runs from there already finds the
        // drag closed.
        const bool changed = dragChanged_;
        dragChanged_ = false;
        thumbReleased(changed);
    });
}

void RangeControl::applyRange()
{
    // setRange can move the slider's old value and emit valueChanged; without the flag fromWidget
    // would store that interim value over value_.
    applying_ = true;
    range_->setRange(std::min(min_, max_), std::max(min_, max_));
    range_->setSingleStep(std::max<int32_t>(1, small_));
    range_->setPageStep(std::max<int32_t>(1, large_));
    range_->setValue(value_);
    applying_ = false;
}

void RangeControl::fromWidget(int v)
{
    if (applying_ || v == value_)
        return;
    value_ = v;
    if (range_->isSliderDown()) {
        dragChanged_ = true;
        raise(Scroll);
    } else {
        raise(Change);
    }
}

void RangeControl::clampValueAfterBoundChange()
{
    const int32_t old = value_;
    value_ = std::clamp(value_, std::min(min_, max_), std::max(min_, max_));
    applyRange();
    // Raised after the push, so handlers find widget and value_ in agreement. At value 50 in
    // 0..100, setMax(30) gives 30 and a Change, setMax(80) none.
    if (value_ != old)
        raise(Change);
}

void RangeControl::setMin(int32_t v)
{
    min_ = v;
    clampValueAfterBoundChange();
}

void RangeControl::setMax(int32_t v)
{
    max_ = v;
    clampValueAfterBoundChange();
}

void RangeControl::setValue(int32_t v)
{
    v = std::clamp(v, std::min(min_, max_), std::max(min_, max_));
    if (v == value_)
        return;
    value_ = v;
    applyRange();
    raise(Change);
}

void RangeControl::setSmallChange(int32_t v)
{
    small_ = std::max<int32_t>(1, v);
    applyRange();
}

void RangeControl::setLargeChange(int32_t v)
{
    large_ = std::max<int32_t>(1, v);
    applyRange();
}

void RangeControl::copyRangeFrom(const RangeControl &other)
{
    min_ = other.min_;
    max_ = other.max_;
    small_ = other.small_;
    large_ = other.large_;
    value_ = other.value_;
    applyRange();
}

} // namespace tk
