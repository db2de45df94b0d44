#pragma once
// A check box. A Value set from code raises Click when it changes the value, as a click does.
#include "toolkit/Control.h"

class QCheckBox;

namespace tk {

class CheckBox : public Control {
public:
    explicit CheckBox(Control *container);
    QString Caption() const { return caption_; }
    void setCaption(const QString &c);
    // vbUnchecked, vbChecked, vbGrayed.
    int Value() const { return value_; }
    void setValue(int v);
    QCheckBox *checkBox() const { return box_; }

    Event Click;
    KeyEvent KeyDown;
    KeyPressEvent KeyPress;

protected:
    KeyEvent *keyDownSlot() override { return &KeyDown; }
    KeyPressEvent *keyPressSlot() override { return &KeyPress; }
    void copyLooksFrom(const Control &other) override;

private:
    QCheckBox *box_ = nullptr;
    QString caption_;
    int value_ = vbUnchecked;
    bool setting_ = false;
};

} // namespace tk
