/*
 * Keeps the three-state value in value_ and mirrors it onto the Qt mark. User clicks and setValue
 * both store the value before raising Click, so a handler already reads the new one.
 */
#include "toolkit/CheckBox.h"

#include <QCheckBox>
#include <algorithm>

namespace tk {

namespace {
Qt::CheckState stateOf(int v)
{
    return v == vbChecked ? Qt::Checked : v == vbGrayed ? Qt::PartiallyChecked : Qt::Unchecked;
}
} // namespace

CheckBox::CheckBox(Control *container) : ChoiceControl(container)
{
    box_ = new QCheckBox(containerWidget());
    attachButton(box_);
    // A user click cycles unchecked <-> checked (grayed only from code), then raises Click.
    QObject::connect(box_, &QCheckBox::clicked, [this] {
        if (setting_)
            return;
        // Computed from value_, since Qt has already moved the mark; grayed goes to checked.
        const int next = value_ == vbChecked ? vbUnchecked : vbChecked;
        setting_ = true;
        box_->setCheckState(stateOf(next));
        setting_ = false;
        value_ = next;
        raise(Click);
    });
}

// Out-of-range input is clamped, so 7 becomes 2.
void CheckBox::setValue(int v)
{
    v = std::clamp(v, 0, 2);
    setting_ = true;
    box_->setCheckState(stateOf(v));
    setting_ = false;
    if (v == value_)
        return;
    value_ = v;
    raise(Click);
}

} // namespace tk
