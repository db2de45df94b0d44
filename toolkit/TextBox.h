#pragma once
// A one-line (or multi-line) text box. A Text set from code raises Change, as a typed one.
#include "toolkit/Control.h"

class QLineEdit;
class QPlainTextEdit;

namespace tk {

class TextBox : public KeyedControl {
public:
    explicit TextBox(Control *container, bool multiLine = false);
    QString Text() const;
    void setText(const QString &t);
    int MaxLength() const { return maxLength_; }
    // 0: no limit.
    void setMaxLength(int n);
    int SelStart() const;
    void setSelStart(int s);
    int SelLength() const;
    void setSelLength(int n);
    bool Locked() const { return locked_; }
    void setLocked(bool l);
    int Alignment() const { return alignment_; }
    void setAlignment(int a);
    bool MultiLine() const { return edit_ == nullptr; }
    void setBackColor(int32_t c) override;
    void setForeColor(int32_t c) override;
    QLineEdit *lineEdit() const { return edit_; }

    Event Change;
    Event Click;

protected:
    void copyLooksFrom(const Control &other) override;

private:
    // Null in a multi-line box, which is how MultiLine tells; lineEdit then returns null too.
    QLineEdit *edit_ = nullptr;
    QPlainTextEdit *plain_ = nullptr;
    int maxLength_ = 0;
    bool locked_ = false;
    int alignment_ = vbLeftJustify;
    // The text as of the last Change, compared with each new one.
    QString lastText_;
};

} // namespace tk
