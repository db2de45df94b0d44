/*
 * Wraps a QPushButton and raises Click both for its clicks and for setValue(true). The Default and
 * Cancel flags are only stored here and never reach the Qt button.
 */
#include "toolkit/CommandButton.h"

#include "toolkit/MouseEvents.h"

#include <QPushButton>

namespace tk {

CommandButton::CommandButton(Control *container) : KeyedControl(container)
{
    button_ = new QPushButton(containerWidget());
    // Enter and Escape belong to the form's key logic, never to Qt's defaults.
    button_->setAutoDefault(false);
    button_->setDefault(false);
    button_->setFocusPolicy(Qt::StrongFocus);
    attach(button_);
    QObject::connect(button_, &QPushButton::clicked, [this] { raise(Click); });
    MouseDispatcher *m = attachMouseDispatcher(button_);
    // The dispatcher holds the addresses of this object's events, not copies.
    m->Down = &MouseDown;
    m->Up = &MouseUp;
}

void CommandButton::setCaption(const QString &c)
{
    caption_ = c;
    button_->setText(c);
}

void CommandButton::setDefault(bool d) { default_ = d; }
void CommandButton::setCancel(bool c) { cancel_ = c; }

// Raises Click directly; QPushButton::click() would do nothing on a disabled button. False has no
// effect.
void CommandButton::setValue(bool v)
{
    if (v)
        raise(Click);
}

void CommandButton::copyLooksFrom(const Control &other)
{
    Control::copyLooksFrom(other);
    if (const auto *b = dynamic_cast<const CommandButton *>(&other))
        setCaption(b->caption_);
}

} // namespace tk
