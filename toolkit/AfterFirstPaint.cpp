#include "toolkit/AfterFirstPaint.h"

#include <QCoreApplication>
#include <QEvent>
#include <QMetaObject>

namespace tk {

namespace {

// Watches every event for the first paint; the work is queued behind that paint (and the
// flush to the screen that ends it), then the watcher goes.
class FirstPaintWatcher : public QObject {
public:
    explicit FirstPaintWatcher(std::function<void()> work)
        : QObject(QCoreApplication::instance()), work_(std::move(work))
    {
        QCoreApplication::instance()->installEventFilter(this);
    }

    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && !queued_) {
            queued_ = true;
            QCoreApplication::instance()->removeEventFilter(this);
            QMetaObject::invokeMethod(
                    this,
                    [this] {
                        const std::function<void()> work = std::move(work_);
                        deleteLater();
                        work();
                    },
                    Qt::QueuedConnection);
        }
        return false;
    }

private:
    std::function<void()> work_;
    bool queued_ = false;
};

} // namespace

void AfterFirstPaint(std::function<void()> work) { new FirstPaintWatcher(std::move(work)); }

} // namespace tk
