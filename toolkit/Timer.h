#pragma once
// A timer control. Its event is called Timer, like the original's; the class is
// TimerControl (alias tk::Timer) because a member may not share its class's name.
// Tests fire the event by calling the handler directly.
#include "toolkit/Control.h"

class QTimer;

namespace tk {

class TimerControl : public Control {
public:
    explicit TimerControl(Control *container);
    ~TimerControl() override;
    bool HasFont() const override { return false; }
    // Milliseconds; 0 stops the timer.
    int Interval() const { return interval_; }
    void setInterval(int ms);
    bool TimerEnabled() const { return enabled_; }
    void setEnabled(bool e) override;
    bool Visible() const override { return false; }
    void setVisible(bool) override {}
    // Whether the Qt timer is running now.
    bool IsRunning() const;

    Event Timer;

private:
    void apply();
    QTimer *timer_ = nullptr;
    int interval_ = 0;
    bool enabled_ = true;
};

using Timer = TimerControl;

} // namespace tk
