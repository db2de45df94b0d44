#pragma once
// An option button; the option buttons of one container exclude each other. Setting
// Value to True from code raises Click when it was False, as a click does.
#include "toolkit/Control.h"

class QRadioButton;

namespace tk {

class OptionButton : public Control {
public:
    explicit OptionButton(Control *container);
    QString Caption() const { return caption_; }
    void setCaption(const QString &c);
    bool Value() const;
    void setValue(bool v);
    QRadioButton *radioButton() const { return radio_; }

    Event Click;
    KeyEvent KeyDown;
    KeyPressEvent KeyPress;

protected:
    KeyEvent *keyDownSlot() override { return &KeyDown; }
    KeyPressEvent *keyPressSlot() override { return &KeyPress; }
    void copyLooksFrom(const Control &other) override;

private:
    QRadioButton *radio_ = nullptr;
    QString caption_;
    bool setting_ = false;
};

} // namespace tk
