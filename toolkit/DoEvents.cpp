#include "toolkit/DoEvents.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QEventLoop>

namespace tk {

void DoEvents(UserInput input)
{
    if (!QCoreApplication::instance())
        return;
    if (input == UserInput::Processed) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        return;
    }
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    // The X11 platform keeps the keys and clicks it held back in a queue of its own, which
    // the event loop does not look at until something else wakes it: without this wake-up a
    // key pressed during the command would wait for the next mouse move or key.
    if (QAbstractEventDispatcher *d = QCoreApplication::eventDispatcher())
        d->wakeUp();
}

} // namespace tk
