#pragma once
// Waiting on work another thread reports through events (the file system model reads
// folders on its own thread): pending events run until the condition holds.
#include <QCoreApplication>
#include <QElapsedTimer>

#include <functional>

namespace zt {

// Runs pending events until `done` holds or five seconds pass; whether it holds.
inline bool EventsUntil(const std::function<bool()> &done)
{
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

} // namespace zt
