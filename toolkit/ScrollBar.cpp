#include "toolkit/ScrollBar.h"

#include <QScrollBar>
#include <algorithm>

namespace tk {

ScrollBar::ScrollBar(Control *container, bool horizontal) : Control(container)
{
    bar_ = new QScrollBar(horizontal ? Qt::Horizontal : Qt::Vertical, containerWidget());
    bar_->setFocusPolicy(Qt::NoFocus);
    attach(bar_);
    applyRange();
    QObject::connect(bar_, &QScrollBar::valueChanged, [this](int v) { fromWidget(v); });
    QObject::connect(bar_, &QScrollBar::sliderReleased, [this] {
        // The thumb's release ends a drag with Change, as the original did.
        if (dragChanged_) {
            dragChanged_ = false;
            raise(Change);
        }
    });
}

void ScrollBar::applyRange()
{
    applying_ = true;
    // Max below Min is a reversed bar.
    const bool reversed = max_ < min_;
    bar_->setInvertedAppearance(reversed);
    bar_->setInvertedControls(reversed);
    bar_->setRange(std::min(min_, max_), std::max(min_, max_));
    bar_->setSingleStep(std::max<int32_t>(1, small_));
    bar_->setPageStep(std::max<int32_t>(1, large_));
    bar_->setValue(value_);
    applying_ = false;
}

void ScrollBar::fromWidget(int v)
{
    if (applying_ || v == value_)
        return;
    value_ = v;
    if (bar_->isSliderDown()) {
        dragChanged_ = true;
        raise(Scroll);
    } else {
        raise(Change);
    }
}

void ScrollBar::setMin(int32_t v)
{
    min_ = v;
    const int32_t lo = std::min(min_, max_), hi = std::max(min_, max_);
    const int32_t old = value_;
    value_ = std::clamp(value_, lo, hi);
    applyRange();
    if (value_ != old)
        raise(Change);
}

void ScrollBar::setMax(int32_t v)
{
    max_ = v;
    const int32_t lo = std::min(min_, max_), hi = std::max(min_, max_);
    const int32_t old = value_;
    value_ = std::clamp(value_, lo, hi);
    applyRange();
    if (value_ != old)
        raise(Change);
}

void ScrollBar::setValue(int32_t v)
{
    v = std::clamp(v, std::min(min_, max_), std::max(min_, max_));
    if (v == value_)
        return;
    value_ = v;
    applyRange();
    raise(Change);
}

void ScrollBar::setSmallChange(int32_t v)
{
    small_ = std::max<int32_t>(1, v);
    applyRange();
}

void ScrollBar::setLargeChange(int32_t v)
{
    large_ = std::max<int32_t>(1, v);
    applyRange();
}

void ScrollBar::copyLooksFrom(const Control &other)
{
    Control::copyLooksFrom(other);
    if (const auto *s = dynamic_cast<const ScrollBar *>(&other)) {
        min_ = s->min_;
        max_ = s->max_;
        small_ = s->small_;
        large_ = s->large_;
        value_ = s->value_;
        applyRange();
    }
}

} // namespace tk
