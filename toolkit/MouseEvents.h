#pragma once
// Turns Qt mouse events into the original's event sequence, for any control built on a
// widget: MouseDown, MouseUp, Click on release, and for a double click DblClick in place
// of the second MouseDown (then MouseUp). MouseMove reports the held buttons as a mask;
// MouseDown and MouseUp the one button that changed.
#include "toolkit/Events.h"

#include <QPointF>
#include <functional>

class QEvent;
class QWidget;

namespace tk {

class MouseDispatcher {
public:
    MouseEvent *Down = nullptr;
    MouseEvent *Move = nullptr;
    MouseEvent *Up = nullptr;
    Event *Click = nullptr;
    Event *DblClick = nullptr;
    // Pixels of the widget to the control's scale; twips when unset.
    std::function<QPointF(QPointF)> toScale;
    // Click only for the left button (buttons) or for any (picture boxes, labels, forms).
    bool clickLeftOnly = false;

    // Handles mouse press/move/release/double-click events; true when it was one.
    bool handle(QEvent *event);

private:
    bool afterDouble_ = false;
};

// Installs a filter on `widget` that feeds its mouse events to the dispatcher (owned by
// the filter, which the widget owns).
MouseDispatcher *attachMouseDispatcher(QWidget *widget);

int shiftFromQt(int modifiers);
int buttonFromQt(int button);
int buttonsFromQt(int buttons);

} // namespace tk
