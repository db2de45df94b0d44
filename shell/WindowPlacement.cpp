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
    placing_ = true;
    placedWith_ = frame_;
    placements_ = 0;
}

// A minimised window counts as not maximised, even one minimised from maximised.
bool WindowPlacement::maximised() const
{
    const Qt::WindowStates s = window_->windowState();
    return (s & Qt::WindowMaximized) && !(s & Qt::WindowMinimized);
}

QRect WindowPlacement::normalOuter() const
{
    const_cast<WindowPlacement *>(this)->learnFrame(Check::OnEvent);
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

void WindowPlacement::learnFrame(Check check)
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
    if (!placing_ || m.isNull())
        return;
    if (m == placedWith_ && client == restoredClient_) {
        if (check == Check::Later)
            placing_ = false;
        return;
    }
    // Once placed, the moves and resizes that follow may still carry the old frame: only
    // a later look judges the placement.
    if (check == Check::OnEvent && !placedWith_.isNull())
        return;
    place(m);
}

// The frame came after the size was set, or the window is normal for the first time since
// it was restored maximised, where the window manager may have put it anywhere: place it by
// position and size at once (a resize alone would send the position Qt last heard of). A few
// rounds at most, should the window manager keep answering with other frames.
void WindowPlacement::place(const QMargins &frame)
{
    if (++placements_ > 3) {
        placing_ = false;
        return;
    }
    placedWith_ = frame;
    const QRect c = clientOf(restoredOuter_, frame);
    restoredClient_ = QRect(restoredOuter_.topLeft() + QPoint(frame.left(), frame.top()), c.size());
    window_->setGeometry(restoredClient_);
    QTimer::singleShot(200, this, [this] { learnFrame(Check::Later); });
}

void WindowPlacement::learnFrameSoon()
{
    // The window manager frames a window some time after it is mapped, and its new state
    // may come before its new geometry.
    QTimer::singleShot(0, this, [this] { learnFrame(Check::Later); });
    QTimer::singleShot(200, this, [this] { learnFrame(Check::Later); });
}

bool WindowPlacement::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == window_) {
        switch (event->type()) {
        case QEvent::Show:
            learnFrameSoon();
            learnFrame(Check::OnEvent);
            break;
        case QEvent::Move:
        case QEvent::Resize:
            learnFrame(Check::OnEvent);
            break;
        case QEvent::WindowStateChange:
            // The geometry is the old state's until the window manager's answer comes.
            learnFrameSoon();
            break;
        default:
            break;
        }
    }
    return QObject::eventFilter(watched, event);
}
