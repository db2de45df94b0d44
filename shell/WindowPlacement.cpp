#include "shell/WindowPlacement.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <algorithm>

WindowPlacement::WindowPlacement(QWidget *window) : QObject(window), window_(window)
{
    window_->installEventFilter(this);
}

namespace {
QRect clientOf(const QRect &outer, const QMargins &frame)
{
    QRect c = outer.marginsRemoved(frame);
    c.setWidth(std::max(c.width(), 1));
    c.setHeight(std::max(c.height(), 1));
    return c;
}
} // namespace

void WindowPlacement::restore(const QRect &outer)
{
    restoredOuter_ = outer;
    const QRect client = clientOf(outer, frame_);
    // move() places the frame's corner; resize() sizes the client area.
    window_->move(outer.topLeft());
    window_->resize(client.size());
    restoredClient_ = QRect(outer.topLeft() + QPoint(frame_.left(), frame_.top()), client.size());
    fixPending_ = frame_.isNull();
}

// A minimised window counts as not maximised, even one minimised from maximised.
bool WindowPlacement::maximised() const
{
    const Qt::WindowStates s = window_->windowState();
    return (s & Qt::WindowMaximized) && !(s & Qt::WindowMinimized);
}

QRect WindowPlacement::normalOuter() const
{
    const_cast<WindowPlacement *>(this)->learnFrame();
    const QRect normal = window_->normalGeometry();
    // Neither moved nor resized since the restore: the rectangle read, whenever the frame
    // became known (or never, as while maximised).
    if (!restoredOuter_.isNull() && normal.size() == restoredClient_.size()) {
        const QPoint corner = normal.topLeft();
        if (corner == restoredClient_.topLeft() || corner == restoredOuter_.topLeft() ||
            corner - QPoint(frame_.left(), frame_.top()) == restoredOuter_.topLeft())
            return restoredOuter_;
    }
    return normal.marginsAdded(frame_);
}

void WindowPlacement::learnFrame()
{
    if (!window_->isVisible() || window_->windowState() != Qt::WindowNoState)
        return;
    const QRect frame = window_->frameGeometry();
    const QRect client = window_->geometry();
    const QMargins m(client.left() - frame.left(), client.top() - frame.top(),
                     frame.right() - client.right(), frame.bottom() - client.bottom());
    if (m.left() < 0 || m.top() < 0 || m.right() < 0 || m.bottom() < 0)
        return;
    frame_ = m;
    if (fixPending_ && !m.isNull()) {
        // The frame came after the size was set: take it out of the client area once.
        fixPending_ = false;
        const QRect c = clientOf(restoredOuter_, frame_);
        restoredClient_ = QRect(restoredOuter_.topLeft() + QPoint(m.left(), m.top()), c.size());
        window_->resize(c.size());
    }
}

bool WindowPlacement::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == window_) {
        switch (event->type()) {
        case QEvent::Show:
            // The window manager frames a window some time after it is mapped.
            QTimer::singleShot(200, this, [this] { learnFrame(); });
            learnFrame();
            break;
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::WindowStateChange:
            learnFrame();
            break;
        default:
            break;
        }
    }
    return QObject::eventFilter(watched, event);
}
