/*
 * Shows a caption in a QLabel and turns its "&" mark into an Alt shortcut on the form's window.
 * The shortcut calls activateAccessKey, which hands the focus to another control, since a label
 * does not take it. Changes to caption, font or wrapping end in fit, which resizes the label only
 * while AutoSize is on.
 */
#include "toolkit/Label.h"

#include "toolkit/Form.h"
#include "toolkit/Internal.h"
#include "toolkit/MouseEvents.h"

#include <QFontMetrics>
#include <QLabel>
#include <QMouseEvent>
#include <QShortcut>
#include <algorithm>

namespace tk {

// Accepting the mouse events stops Qt from passing them on to the parent widget.
class LabelWidget : public QLabel {
public:
    using QLabel::QLabel;

protected:
    // A click on a label is the label's, not its container's.
    void mousePressEvent(QMouseEvent *e) override { e->accept(); }
    void mouseReleaseEvent(QMouseEvent *e) override { e->accept(); }
    void mouseDoubleClickEvent(QMouseEvent *e) override { e->accept(); }
};

// Plain text format keeps a caption with "<b>" in it from being read as markup. The dispatcher
// gets pointers to this label's own event members, so handlers may be assigned later.
Label::Label(Control *container) : Control(container)
{
    label_ = new LabelWidget(containerWidget());
    label_->setTextFormat(Qt::PlainText);
    label_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label_->setAutoFillBackground(true);
    attach(label_);
    MouseDispatcher *m = attachMouseDispatcher(label_);
    m->Down = &MouseDown;
    m->Move = &MouseMove;
    m->Up = &MouseUp;
    m->Click = &Click;
    m->DblClick = &DblClick;
}

// "R&D" becomes "R&&D", which setCaption shows as "R&D" again.
QString LiteralCaption(QString text) { return text.replace(QLatin1Char('&'), QStringLiteral("&&")); }

// The shortcut is a child of the form's widget and its handler captures this, so it must not
// outlive the label. The QPointer is null if the form's widget deleted it first.
Label::~Label() { delete shortcut_.data(); }

void Label::setCaption(const QString &c)
{
    caption_ = c;
    label_->setText(detail::stripAccel(c));
    const QChar key = detail::accelOf(c);
    // The old shortcut goes before a new one is made, as two with the same key in one window are
    // ambiguous to Qt and neither raises activated.
    delete shortcut_.data();
    if (!key.isNull() && Parent() && Parent()->widget()) {
        auto *sc = new QShortcut(QKeySequence(QStringLiteral("Alt+") + key), Parent()->widget());
        QObject::connect(sc, &QShortcut::activated, [this] { activateAccessKey(); });
        shortcut_ = sc;
    }
    fit();
}

void Label::activateAccessKey()
{
    Form *f = Parent();
    if (!f)
        return;
    // The next control after the label in tab order that can take the focus.
    Control *best = nullptr;
    // Picks the lowest tab index above the label's own: for a label at 3 and controls at 5, 4 and
    // 2 it is 4. Equal indexes go to the control created first, and the search does not wrap round
    // to the start.
    for (Control *c : f->Controls()) {
        if (c == this || !c->widget() || c->widget()->focusPolicy() == Qt::NoFocus || !c->Enabled()
            || !c->Visible() || dynamic_cast<Label *>(c))
            continue;
        if (c->TabIndex() > TabIndex() && (!best || c->TabIndex() < best->TabIndex()))
            best = c;
    }
    if (best)
        best->SetFocus();
}

void Label::fit()
{
    if (!autoSize_)
        return;
    const QFontMetrics fm(label_->font());
    QSize s;
    if (wordWrap_) {
        // Wrapped text keeps the current width and only the height follows the text.
        const QRect r = fm.boundingRect(QRect(0, 0, std::max(1, label_->width()), 100000),
                                        Qt::TextWordWrap, label_->text());
        s = QSize(label_->width(), r.height());
    } else {
        const QRect r = fm.boundingRect(QRect(0, 0, 100000, 100000), 0, label_->text());
        // An empty caption still gets the height of one text line.
        s = QSize(r.width() + 1, std::max(r.height(), fm.height()));
    }
    Move(Left(), Top(), s.width() * twipsPerPixelX(), s.height() * twipsPerPixelY());
}

void Label::setAutoSize(bool a)
{
    autoSize_ = a;
    fit();
}

void Label::setBackStyle(int s)
{
    backStyle_ = s;
    label_->setAutoFillBackground(s != vbTransparent);
    label_->setAttribute(Qt::WA_TranslucentBackground, s == vbTransparent);
}

void Label::setAlignment(int a)
{
    alignment_ = a;
    Qt::Alignment h = a == vbRightJustify ? Qt::AlignRight : a == vbCenter ? Qt::AlignHCenter : Qt::AlignLeft;
    label_->setAlignment(h | Qt::AlignTop);
}

void Label::setWordWrap(bool w)
{
    wordWrap_ = w;
    label_->setWordWrap(w);
    fit();
}

void Label::setBackColor(int32_t c) { Control::setBackColor(c); }

void Label::setFont(const QFont &f)
{
    Control::setFont(f);
    fit();
}

void Label::copyLooksFrom(const Control &other)
{
    Control::copyLooksFrom(other);
    if (const auto *l = dynamic_cast<const Label *>(&other)) {
        setBackStyle(l->backStyle_);
        setAlignment(l->alignment_);
        setWordWrap(l->wordWrap_);
        // Set directly, as setCaption below calls fit once the other looks are in place.
        autoSize_ = l->autoSize_;
        setCaption(l->caption_);
    }
}

} // namespace tk
