#include "toolkit/PaintHold.h"

#include <QCoreApplication>
#include <QEvent>

namespace tk {

PaintHold::PaintHold(Control &control)
{
    QWidget *w = control.widget();
    // Already held (here or by a container): the outer hold paints.
    if (!w || !w->updatesEnabled())
        return;
    widget_ = w;
    w->setUpdatesEnabled(false);
}

void PaintHold::Release()
{
    QWidget *w = widget_;
    widget_ = nullptr;
    if (!w)
        return;
    w->setUpdatesEnabled(true);
    if (w->isVisible()) {
        w->repaint();
        // The repaint drew what the queued update would draw again.
        QCoreApplication::removePostedEvents(w, QEvent::UpdateLater);
    }
}

} // namespace tk
