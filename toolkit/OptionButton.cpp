#include "toolkit/OptionButton.h"

#include <QRadioButton>

namespace tk {

OptionButton::OptionButton(Control *container) : Control(container)
{
    radio_ = new QRadioButton(containerWidget());
    radio_->setAutoExclusive(true);
    attach(radio_);
    QObject::connect(radio_, &QRadioButton::toggled, [this](bool on) {
        if (on && !setting_)
            raise(Click);
    });
}

void OptionButton::setCaption(const QString &c)
{
    caption_ = c;
    radio_->setText(c);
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

void OptionButton::copyLooksFrom(const Control &other)
{
    Control::copyLooksFrom(other);
    if (const auto *b = dynamic_cast<const OptionButton *>(&other))
        setCaption(b->caption_);
}

} // namespace tk
