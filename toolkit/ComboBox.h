#pragma once
// A combo box: editable (style 0, the default) or a drop-down list (style 2). Text set from
// code raises Change; a ListIndex set from code raises Click.
#include "toolkit/Control.h"

class QComboBox;

namespace tk {

constexpr int vbComboDropdown = 0;
constexpr int vbComboDropdownList = 2;

class ComboBox : public KeyedControl {
public:
    explicit ComboBox(Control *container, int style = vbComboDropdown);
    int Style() const { return style_; }
    QString Text() const;
    void setText(const QString &t);
    void AddItem(const QString &item, int index = -1);
    void Clear();
    int ListCount() const;
    QString List(int index) const;
    // -1 when no item is chosen.
    int ListIndex() const;
    void setListIndex(int i);
    int SelStart() const;
    void setSelStart(int s);
    int SelLength() const;
    void setSelLength(int n);
    int MaxLength() const { return maxLength_; }
    void setMaxLength(int n);
    QComboBox *comboBox() const { return combo_; }

    Event Change;
    Event Click;
    Event DropDown;

protected:
    void copyLooksFrom(const Control &other) override;

private:
    QComboBox *combo_ = nullptr;
    int style_ = vbComboDropdown;
    int maxLength_ = 0;
    int selStart_ = 0, selLength_ = 0;
    bool filling_ = false;
};

} // namespace tk
