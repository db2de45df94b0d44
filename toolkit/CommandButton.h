#pragma once
// A push button. Default (Enter) and Cancel (Escape) are handled by the form's own key
// logic, never by Qt's auto-default or dialog Escape, so a key runs one handler once.
#include "toolkit/Control.h"

class QPushButton;

namespace tk {

class CommandButton : public KeyedControl {
public:
    explicit CommandButton(Control *container);
    QString Caption() const { return caption_; }
    void setCaption(const QString &c);
    bool Default() const { return default_; }
    void setDefault(bool d);
    bool Cancel() const { return cancel_; }
    void setCancel(bool c);
    // Value = True from code clicks the button.
    void setValue(bool v);
    QPushButton *button() const { return button_; }

    Event Click;
    MouseEvent MouseDown;
    MouseEvent MouseUp;

protected:
    void copyLooksFrom(const Control &other) override;

private:
    QPushButton *button_ = nullptr;
    QString caption_;
    bool default_ = false;
    bool cancel_ = false;
};

} // namespace tk
