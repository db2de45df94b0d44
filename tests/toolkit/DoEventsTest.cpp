// DoEvents lets waiting work run, with and without the user's input: a due timer, a
// deferred call and a posted event all come through before it returns.
#include "toolkit/DoEvents.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QEvent>
#include <QMetaObject>
#include <QObject>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

class Counter : public QObject {
public:
    int posted = 0;

protected:
    bool event(QEvent *e) override
    {
        if (e->type() == QEvent::User) {
            ++posted;
            return true;
        }
        return QObject::event(e);
    }
};

TEST(DoEvents, RunsWaitingTimersDeferredCallsAndPostedEvents)
{
    struct Case { const char *name; tk::UserInput input; };
    const Case cases[] = {
        {"processed", tk::UserInput::Processed},
        {"excluded", tk::UserInput::Excluded},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Counter target;
        int timers = 0, deferred = 0;
        QTimer::singleShot(0, &target, [&] { ++timers; });
        QMetaObject::invokeMethod(&target, [&] { ++deferred; }, Qt::QueuedConnection);
        QCoreApplication::postEvent(&target, new QEvent(QEvent::User));
        EXPECT_EQ(target.posted + timers + deferred, 0); // nothing ran before DoEvents
        tk::DoEvents(c.input);
        EXPECT_EQ(target.posted, 1);
        EXPECT_EQ(deferred, 1);
        EXPECT_EQ(timers, 1);
        tk::DoEvents(c.input); // nothing left: a second call runs nothing twice
        EXPECT_EQ(target.posted + timers + deferred, 3);
    }
}

// The keys and clicks held back by a pass that excludes them wait in the platform's own
// queue (X11 keeps them apart from the events the loop looks at): the pass leaves the loop
// awake, so that its next round, once the command has returned, handles them instead of
// sleeping until some other event comes.
TEST(DoEvents, ExcludingInputLeavesTheLoopAwakeForIt)
{
    QAbstractEventDispatcher *loop = QCoreApplication::eventDispatcher();
    ASSERT_NE(loop, nullptr);
    tk::DoEvents();
    EXPECT_FALSE(loop->processEvents(QEventLoop::AllEvents)); // nothing waits
    tk::DoEvents(tk::UserInput::Excluded);
    EXPECT_TRUE(loop->processEvents(QEventLoop::AllEvents));
    tk::DoEvents();
    EXPECT_FALSE(loop->processEvents(QEventLoop::AllEvents)); // only the excluding pass wakes it
}

} // namespace
