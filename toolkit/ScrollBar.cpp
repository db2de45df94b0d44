#include "toolkit/ScrollBar.h"

#include <QScrollBar>

namespace tk {

ScrollBar::ScrollBar(Control *container, bool horizontal) : RangeControl(container, 32767, 1)
{
    bar_ = new QScrollBar(horizontal ? Qt::Horizontal : Qt::Vertical, containerWidget());
    bar_->setFocusPolicy(Qt::NoFocus);
    attachRange(bar_);
    applyRange();
}

void ScrollBar::applyRange()
{
    // Max below Min is a reversed bar.
    const bool reversed = Max() < Min();
    bar_->setInvertedAppearance(reversed);
    bar_->setInvertedControls(reversed);
    RangeControl::applyRange();
}

void ScrollBar::thumbReleased(bool draggedChange)
{
    // The thumb's release ends a drag with Change, as the original did.
    if (draggedChange)
        raise(Change);
}

void ScrollBar::copyLooksFrom(const Control &other)
{
    Control::copyLooksFrom(other);
    if (const auto *s = dynamic_cast<const ScrollBar *>(&other))
        copyRangeFrom(*s);
}

} // namespace tk
