/*
 * Wraps a QRadioButton so that its change to checked, by the user or through setValue, raises
 * Click from the toggled signal.
 */
#include "toolkit/OptionButton.h"

#include <QRadioButton>

namespace tk {

OptionButton::OptionButton(Control *container) : ChoiceControl(container)
{
    radio_ = new QRadioButton(containerWidget());
    radio_->setAutoExclusive(true);
    attachButton(radio_);
    // The button that loses its mark to another one also gets toggled, with on false, and raises
    // no Click.
    QObject::connect(radio_, &QRadioButton::toggled, [this](bool on) {
        if (on && !setting_)
            raise(Click);
    });
}

bool OptionButton::Value() const { return radio_->isChecked(); }

void OptionButton::setValue(bool v)
{
    if (v == radio_->isChecked())
        return;
    if (!v) {
        // Qt refuses to uncheck an exclusive button directly.
        radio_->setAutoExclusive(false);
        setting_ = true;
        radio_->setChecked(false);
        setting_ = false;
        radio_->setAutoExclusive(true);
        return;
    }
    radio_->setChecked(true); // raises Click through toggled
}

} // namespace tk
