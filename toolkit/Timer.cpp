/*
 * Raises Timer from a QTimer that runs only while the control is enabled and the interval is above
 * 0; both setters store their value and let apply start or stop it.
 */
#include "toolkit/Timer.h"

#include <QTimer>
#include <QWidget>
#include <algorithm>

namespace tk {

TimerControl::TimerControl(Control *container) : Control(container)
{
    auto *w = new QWidget(containerWidget());
    w->setFixedSize(0, 0);
    w->hide();
    attach(w);
    // Called by its qualified name because this class's own setVisible does nothing.
    Control::setVisible(false);
    timer_ = new QTimer(w);
    QObject::connect(timer_, &QTimer::timeout, [this] { raise(Timer); });
}

TimerControl::~TimerControl() = default;

void TimerControl::apply()
{
    if (enabled_ && interval_ > 0)
        timer_->start(interval_);
    else
        timer_->stop();
}

void TimerControl::setInterval(int ms)
{
    interval_ = std::clamp(ms, 0, 65535);
    apply();
}

void TimerControl::setEnabled(bool e)
{
    enabled_ = e;
    Control::setEnabled(e);
    apply();
}

bool TimerControl::IsRunning() const { return timer_->isActive(); }

} // namespace tk
