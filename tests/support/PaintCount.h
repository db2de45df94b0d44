// Counts the paint events a widget receives (install it as the widget's event filter).
#pragma once

#include <QEvent>
#include <QObject>

namespace zt {

class PaintCount : public QObject {
public:
    int paints = 0;

protected:
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

} // namespace zt
