#pragma once
// Holds back the painting of a control and of everything inside it. While held, its
// refreshes and repaints draw nothing, so the screen keeps what it showed; when the hold
// ends the control is painted once, with what it shows by then. A layout that hides a
// picture and shows the next one thus never puts the bare pane on the screen in between.
#include "toolkit/Control.h"

#include <QPointer>
#include <QWidget>

namespace tk {

class PaintHold {
public:
    explicit PaintHold(Control &control);
    ~PaintHold() { Release(); }
    PaintHold(const PaintHold &) = delete;
    PaintHold &operator=(const PaintHold &) = delete;

    // Ends the hold now (the destructor does nothing more then). A hold inside another
    // hold of the same control leaves the painting to the outer one.
    void Release();

private:
    QPointer<QWidget> widget_;
};

} // namespace tk
