#include "toolkit/MouseEvents.h"

#include "toolkit/Control.h"
#include "toolkit/Keys.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QWidget>

#include <vector>

namespace tk {

int shiftFromQt(int modifiers)
{
    int s = 0;
    if (modifiers & Qt::ShiftModifier)
        s |= vbShiftMask;
    if (modifiers & Qt::ControlModifier)
        s |= vbCtrlMask;
    if (modifiers & Qt::AltModifier)
        s |= vbAltMask;
    return s;
}

int buttonFromQt(int button)
{
    switch (button) {
    case Qt::LeftButton: return vbLeftButton;
    case Qt::RightButton: return vbRightButton;
    case Qt::MiddleButton: return vbMiddleButton;
    default: return 0;
    }
}

int buttonsFromQt(int buttons)
{
    int b = 0;
    if (buttons & Qt::LeftButton)
        b |= vbLeftButton;
    if (buttons & Qt::RightButton)
        b |= vbRightButton;
    if (buttons & Qt::MiddleButton)
        b |= vbMiddleButton;
    return b;
}

bool MouseDispatcher::handle(QEvent *event)
{
    const QEvent::Type t = event->type();
    if (t != QEvent::MouseButtonPress && t != QEvent::MouseButtonRelease
        && t != QEvent::MouseMove && t != QEvent::MouseButtonDblClick)
        return false;
    auto *me = static_cast<QMouseEvent *>(event);
    const QPointF px = me->position();
    const QPointF p = toScale ? toScale(px)
                              : QPointF(px.x() * Control::twipsPerPixelX(), px.y() * Control::twipsPerPixelY());
    const int shift = shiftFromQt(int(me->modifiers()));
    const float x = float(p.x()), y = float(p.y());
    switch (t) {
    case QEvent::MouseButtonPress:
        afterDouble_ = false;
        if (Down)
            raise(*Down, buttonFromQt(int(me->button())), shift, x, y);
        break;
    case QEvent::MouseButtonDblClick:
        // The second press of a double click raises DblClick instead of MouseDown.
        afterDouble_ = true;
        if (DblClick && (!clickLeftOnly || me->button() == Qt::LeftButton))
            raise(*DblClick);
        break;
    case QEvent::MouseMove:
        if (Move)
            raise(*Move, buttonsFromQt(int(me->buttons())), shift, x, y);
        break;
    case QEvent::MouseButtonRelease: {
        const int b = buttonFromQt(int(me->button()));
        if (Up)
            raise(*Up, b, shift, x, y);
        if (!afterDouble_ && Click && (!clickLeftOnly || b == vbLeftButton))
            raise(*Click);
        afterDouble_ = false;
        break;
    }
    default: break;
    }
    return true;
}

namespace {
// A mouse event that its widget leaves unaccepted travels on to the widget's parents, as a
// copy with the same time stamp and screen position. It belongs to the control it reached
// first: the containers must not raise it again, as the original's never did. The events
// lately dispatched are remembered, several of them because a handler that runs a modal
// loop dispatches others before its own event travels on.
struct Dispatched {
    QPointer<QWidget> widget;
    QEvent::Type type = QEvent::None;
    Qt::MouseButton button = Qt::NoButton;
    Qt::MouseButtons buttons;
    QPointF global;
    quint64 timestamp = 0;
};
std::vector<Dispatched> g_dispatched;

bool travellingUp(const QWidget *w, const QMouseEvent *me)
{
    for (const Dispatched &d : g_dispatched)
        if (d.widget && d.widget != w && w->isAncestorOf(d.widget) && d.type == me->type() &&
            d.button == me->button() && d.buttons == me->buttons() && d.global == me->globalPosition() &&
            d.timestamp == me->timestamp())
            return true;
    return false;
}

void remember(QWidget *w, const QMouseEvent *me)
{
    constexpr size_t kRecent = 16;
    if (g_dispatched.size() >= kRecent)
        g_dispatched.erase(g_dispatched.begin());
    g_dispatched.push_back(Dispatched{w, me->type(), me->button(), me->buttons(), me->globalPosition(), me->timestamp()});
}

class MouseFilter : public QObject {
public:
    explicit MouseFilter(QObject *parent) : QObject(parent) {}
    bool eventFilter(QObject *obj, QEvent *e) override
    {
        const QEvent::Type t = e->type();
        if (t == QEvent::MouseButtonPress || t == QEvent::MouseButtonRelease || t == QEvent::MouseMove
            || t == QEvent::MouseButtonDblClick) {
            auto *w = qobject_cast<QWidget *>(obj);
            auto *me = static_cast<QMouseEvent *>(e);
            if (w && travellingUp(w, me))
                return false;
            if (w)
                remember(w, me);
            dispatcher.handle(e);
        }
        return false;
    }
    MouseDispatcher dispatcher;
};
} // namespace

MouseDispatcher *attachMouseDispatcher(QWidget *widget)
{
    auto *f = new MouseFilter(widget);
    widget->installEventFilter(f);
    widget->setMouseTracking(true);
    return &f->dispatcher;
}

} // namespace tk
