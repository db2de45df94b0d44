#pragma once
// A check box. A Value set from code raises Click when it changes the value, as a click does.
#include "toolkit/ChoiceControl.h"

class QCheckBox;

namespace tk {

class CheckBox : public ChoiceControl {
public:
    explicit CheckBox(Control *container);
    // vbUnchecked, vbChecked, vbGrayed.
    int Value() const { return value_; }
    void setValue(int v);
    QCheckBox *checkBox() const { return box_; }

private:
    QCheckBox *box_ = nullptr;
    int value_ = vbUnchecked;
};

} // namespace tk
