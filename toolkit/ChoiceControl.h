#pragma once
// What a check box and an option button share: a caption beside a mark, Click, and the
// keys the control raises.
#include "toolkit/Control.h"

class QAbstractButton;

namespace tk {

class ChoiceControl : public Control {
public:
    QString Caption() const { return caption_; }
    void setCaption(const QString &c);

    Event Click;
    KeyEvent KeyDown;
    KeyPressEvent KeyPress;

protected:
    using Control::Control;
    // The subclass hands over its button once built (instead of attach).
    void attachButton(QAbstractButton *b);
    KeyEvent *keyDownSlot() override { return &KeyDown; }
    KeyPressEvent *keyPressSlot() override { return &KeyPress; }
    void copyLooksFrom(const Control &other) override;

    // True while code changes the mark, so the widget's signal is not taken for a click.
    bool setting_ = false;

private:
    QAbstractButton *button_ = nullptr;
    QString caption_;
};

} // namespace tk
