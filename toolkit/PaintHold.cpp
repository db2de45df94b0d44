#include "toolkit/PaintHold.h"

#include <QCoreApplication>
#include <QEvent>

namespace tk {

namespace {

// How many holds a widget is under, kept on the widget itself.
constexpr const char *kHolds = "tkPaintHolds";

int holdsOn(const QWidget *w) { return w->property(kHolds).toInt(); }

void paintNow(QWidget *w)
{
    w->setUpdatesEnabled(true);
    if (w->isVisible()) {
        w->repaint();
        // The repaint drew what the queued update would draw again.
        QCoreApplication::removePostedEvents(w, QEvent::UpdateLater);
    }
}

} // namespace

PaintHold::PaintHold(Control &control)
{
    QWidget *w = control.widget();
    if (!w)
        return;
    widget_ = w;
    const int holds = holdsOn(w);
    w->setProperty(kHolds, holds + 1);
    if (holds == 0)
        w->setUpdatesEnabled(false);
}

void PaintHold::Release()
{
    QWidget *w = widget_;
    widget_ = nullptr;
    if (!w)
        return;
    const int holds = holdsOn(w) - 1;
    w->setProperty(kHolds, holds > 0 ? QVariant(holds) : QVariant());
    if (holds <= 0)
        paintNow(w);
}

void PaintHold::Flush()
{
    if (QWidget *w = widget_) {
        paintNow(w);
        w->setUpdatesEnabled(false);
    }
}

} // namespace tk
