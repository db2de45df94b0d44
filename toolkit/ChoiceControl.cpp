/*
 * Ties a stored caption to a Qt button; button_ is null until attachButton runs, so setCaption
 * must come after it.
 */
#include "toolkit/ChoiceControl.h"

#include <QAbstractButton>

namespace tk {

void ChoiceControl::attachButton(QAbstractButton *b)
{
    button_ = b;
    attach(b);
}

void ChoiceControl::setCaption(const QString &c)
{
    caption_ = c;
    button_->setText(c);
}

void ChoiceControl::copyLooksFrom(const Control &other)
{
    Control::copyLooksFrom(other);
    if (const auto *b = dynamic_cast<const ChoiceControl *>(&other))
        setCaption(b->caption_);
}

} // namespace tk
