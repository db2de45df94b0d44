#pragma once
// An option button; the option buttons of one container exclude each other. Setting
// Value to True from code raises Click when it was False, as a click does.
#include "toolkit/ChoiceControl.h"

class QRadioButton;

namespace tk {

class OptionButton : public ChoiceControl {
public:
    explicit OptionButton(Control *container);
    bool Value() const;
    void setValue(bool v);
    QRadioButton *radioButton() const { return radio_; }

private:
    QRadioButton *radio_ = nullptr;
};

} // namespace tk
