#pragma once
// Event signatures shared by the controls, and the one place events are raised from, so
// that the toolkit knows when a handler of a form is running (a form unloaded inside its
// own handler is destroyed only after every handler has returned).
#include <QString>
#include <functional>

namespace tk {

using Event = std::function<void()>;
// Button is one button (MouseDown/MouseUp) or the held buttons (MouseMove); X, Y in the
// control's scale (twips unless the control says otherwise).
using MouseEvent = std::function<void(int Button, int Shift, float X, float Y)>;
// KeyCode and KeyAscii are by reference: setting them to 0 swallows the key.
using KeyEvent = std::function<void(int &KeyCode, int Shift)>;
using KeyPressEvent = std::function<void(int &KeyAscii)>;
using CancelEvent = std::function<void(int &Cancel)>;

namespace detail {
// Number of toolkit events whose handlers are running now.
int handlerDepth();
struct HandlerScope {
    HandlerScope();
    ~HandlerScope();
    HandlerScope(const HandlerScope &) = delete;
    HandlerScope &operator=(const HandlerScope &) = delete;
};
} // namespace detail

// Runs a handler if one is wired.
template <class F, class... A> void raise(const F &handler, A &&...args)
{
    if (handler) {
        detail::HandlerScope scope;
        handler(std::forward<A>(args)...);
    }
}

} // namespace tk
