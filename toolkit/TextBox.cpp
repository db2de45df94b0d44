#include "toolkit/TextBox.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>
#include <algorithm>

namespace tk {

TextBox::TextBox(Control *container, bool multiLine) : KeyedControl(container)
{
    if (multiLine) {
        plain_ = new QPlainTextEdit(containerWidget());
        plain_->setTabChangesFocus(true);
        attach(plain_);
        QObject::connect(plain_, &QPlainTextEdit::textChanged, [this] {
            const QString t = plain_->toPlainText();
            // QPlainTextEdit also signals format changes; comparing the text keeps those from
            // raising Change.
            if (t == lastText_)
                return;
            lastText_ = t;
            raise(Change);
        });
    } else {
        edit_ = new QLineEdit(containerWidget());
        edit_->setFrame(true);
        attach(edit_);
        // Typed and code changes alike raise Change, as the original's text box did.
        QObject::connect(edit_, &QLineEdit::textChanged, [this](const QString &t) {
            if (t == lastText_)
                return;
            // Stored before the event, so a handler that sets the text again is compared with the
            // new value.
            lastText_ = t;
            raise(Change);
        });
    }
}

QString TextBox::Text() const { return edit_ ? edit_->text() : plain_->toPlainText(); }

void TextBox::setText(const QString &t)
{
    QString v = t;
    if (maxLength_ > 0 && v.size() > maxLength_)
        v.truncate(maxLength_);
    if (edit_) {
        edit_->setText(v);
        // QLineEdit leaves the cursor at the end after setText; moving it shows a long text from
        // its start.
        edit_->setCursorPosition(0);
    } else {
        plain_->setPlainText(v);
    }
}

void TextBox::setMaxLength(int n)
{
    maxLength_ = std::max(0, n);
    // QLineEdit would take 0 as room for no characters, so no limit becomes 32767, its default.
    if (edit_)
        edit_->setMaxLength(maxLength_ > 0 ? maxLength_ : 32767);
}

int TextBox::SelStart() const
{
    if (edit_)
        return edit_->hasSelectedText() ? edit_->selectionStart() : edit_->cursorPosition();
    return plain_->textCursor().selectionStart();
}

void TextBox::setSelStart(int s)
{
    const int n = int(Text().size());
    s = std::clamp(s, 0, n);
    if (edit_) {
        edit_->deselect();
        edit_->setCursorPosition(s);
    } else {
        QTextCursor c = plain_->textCursor();
        c.setPosition(s);
        plain_->setTextCursor(c);
    }
}

int TextBox::SelLength() const
{
    if (edit_)
        return int(edit_->selectedText().size());
    const QTextCursor c = plain_->textCursor();
    return c.selectionEnd() - c.selectionStart();
}

void TextBox::setSelLength(int n)
{
    const int start = SelStart();
    const int total = int(Text().size());
    // With five characters and a start of 3, a length of 10 becomes 2.
    n = std::clamp(n, 0, total - start);
    if (edit_) {
        if (n == 0) {
            edit_->deselect();
            // Without a selection SelStart reads the cursor, which may stand at the old
            // selection's end, so it is put back.
            edit_->setCursorPosition(start);
        } else {
            edit_->setSelection(start, n);
        }
    } else {
        QTextCursor c = plain_->textCursor();
        c.setPosition(start);
        c.setPosition(start + n, QTextCursor::KeepAnchor);
        plain_->setTextCursor(c);
    }
}

void TextBox::setLocked(bool l)
{
    locked_ = l;
    if (edit_)
        edit_->setReadOnly(l);
    else
        plain_->setReadOnly(l);
}

void TextBox::setAlignment(int a)
{
    alignment_ = a;
    if (edit_)
        edit_->setAlignment(a == vbRightJustify ? Qt::AlignRight : a == vbCenter ? Qt::AlignHCenter : Qt::AlignLeft);
}

void TextBox::setBackColor(int32_t c) { Control::setBackColor(c); }
void TextBox::setForeColor(int32_t c) { Control::setForeColor(c); }

void TextBox::copyLooksFrom(const Control &other)
{
    Control::copyLooksFrom(other);
    // Another kind of control gives only the base looks. The setters are used so that the editor
    // changes along with the fields.
    if (const auto *t = dynamic_cast<const TextBox *>(&other)) {
        setMaxLength(t->maxLength_);
        setLocked(t->locked_);
        setAlignment(t->alignment_);
    }
}

} // namespace tk
