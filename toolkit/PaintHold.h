#pragma once
// Holds back the painting of a control and of everything inside it. While held, its
// refreshes and repaints draw nothing, so the screen keeps what it showed; when the last
// hold on it ends the control is painted once, with what it shows by then. A layout that
// hides a picture and shows the next one thus never puts the bare pane on the screen in
// between, and a page drawn piece by piece reaches the screen in one update.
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

    // Ends this hold now (the destructor does nothing more then); the control is painted
    // when no other hold on it remains.
    void Release();
    // Puts what the control shows now on the screen and goes on holding (a page that
    // waits for a slow file shows the cells it has).
    void Flush();

private:
    QPointer<QWidget> widget_;
};

} // namespace tk
