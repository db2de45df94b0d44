/*
 * Wraps a QComboBox and turns its signals into Click and Change. Code that alters the list or the
 * choice sets filling_ meanwhile, which mutes both signal handlers; setListIndex then raises Click
 * itself. Text set on an editable box leaves filling_ off, so Change comes through the signal.
 * Selection and length limits go to the line edit, which a drop-down list lacks.
 */
#include "toolkit/ComboBox.h"

#include <QComboBox>
#include <QLineEdit>
#include <algorithm>

namespace tk {

ComboBox::ComboBox(Control *container, int style) : KeyedControl(container), style_(style)
{
    combo_ = new QComboBox(containerWidget());
    combo_->setEditable(style != vbComboDropdownList);
    // What is typed stays as typed: the original's combo boxes never completed it to an item.
    if (combo_->isEditable())
        combo_->setCompleter(nullptr);
    // Otherwise Enter in an editable box would add the typed text to the list.
    combo_->setInsertPolicy(QComboBox::NoInsert);
    combo_->setDuplicatesEnabled(true);
    attach(combo_);
    QObject::connect(combo_, &QComboBox::activated, [this](int) {
        if (!filling_)
            raise(Click);
    });
    QObject::connect(combo_, &QComboBox::currentTextChanged, [this](const QString &) {
        if (!filling_ && style_ != vbComboDropdownList)
            raise(Change);
    });
}

QString ComboBox::Text() const { return combo_->currentText(); }

void ComboBox::setText(const QString &t)
{
    if (combo_->isEditable()) {
        // Change comes from currentTextChanged.
        combo_->setEditText(maxLength_ > 0 ? t.left(maxLength_) : t);
        return;
    }
    // A drop-down list can only take the text of an item; case is ignored, so "red" chooses "Red",
    // and unmatched text changes nothing.
    const int i = combo_->findText(t, Qt::MatchFixedString);
    if (i >= 0)
        setListIndex(i);
}

void ComboBox::AddItem(const QString &item, int index)
{
    filling_ = true;
    // Qt makes the first item added to an empty box current and writes it into the edit field, so
    // the typed text is put back afterwards.
    const QString keep = combo_->currentText();
    if (index < 0 || index > combo_->count())
        combo_->addItem(item);
    else
        combo_->insertItem(index, item);
    if (combo_->isEditable() && combo_->currentText() != keep)
        combo_->setEditText(keep);
    filling_ = false;
}

void ComboBox::Clear()
{
    filling_ = true;
    combo_->clear();
    filling_ = false;
}

int ComboBox::ListCount() const { return combo_->count(); }

QString ComboBox::List(int index) const
{
    return index >= 0 && index < combo_->count() ? combo_->itemText(index) : QString();
}

int ComboBox::ListIndex() const
{
    if (combo_->isEditable()) {
        // Qt keeps the index while the user types: with "Red" chosen and "Re" left in the field,
        // the result is -1.
        const int i = combo_->currentIndex();
        return i >= 0 && combo_->itemText(i) == combo_->currentText() ? i : -1;
    }
    return combo_->currentIndex();
}

void ComboBox::setListIndex(int i)
{
    if (i < -1 || i >= combo_->count())
        return;
    // Compared before the index moves. An item typed over counts as -1, so choosing it again
    // restores its text and raises Click.
    const bool changed = ListIndex() != i;
    filling_ = true; // a chosen item raises Click, not Change
    combo_->setCurrentIndex(i);
    if (combo_->isEditable() && i >= 0)
        combo_->setEditText(combo_->itemText(i));
    filling_ = false;
    if (changed)
        raise(Click);
}

int ComboBox::SelStart() const
{
    if (QLineEdit *le = combo_->lineEdit())
        return le->hasSelectedText() ? le->selectionStart() : le->cursorPosition();
    return 0;
}

void ComboBox::setSelStart(int s)
{
    if (QLineEdit *le = combo_->lineEdit()) {
        le->deselect();
        le->setCursorPosition(std::clamp(s, 0, int(le->text().size())));
    }
}

int ComboBox::SelLength() const
{
    if (QLineEdit *le = combo_->lineEdit())
        return int(le->selectedText().size());
    return 0;
}

void ComboBox::setSelLength(int n)
{
    if (QLineEdit *le = combo_->lineEdit()) {
        const int start = SelStart();
        // Keeps the selection inside the text: with 5 characters, start 3 and n = 10, 2 are
        // selected.
        n = std::clamp(n, 0, int(le->text().size()) - start);
        if (n > 0)
            le->setSelection(start, n);
    }
}

void ComboBox::setMaxLength(int n)
{
    maxLength_ = std::max(0, n);
    // 0 means no limit set from code; the field then gets 32767, QLineEdit's own default.
    if (QLineEdit *le = combo_->lineEdit())
        le->setMaxLength(maxLength_ > 0 ? maxLength_ : 32767);
}

void ComboBox::copyLooksFrom(const Control &other)
{
    Control::copyLooksFrom(other);
    if (const auto *c = dynamic_cast<const ComboBox *>(&other))
        setMaxLength(c->maxLength_);
}

} // namespace tk
