/*
 * Runs a form's life: a top-level window with a menu bar above a client area, shown modeless or in
 * a nested event loop, then unloaded and deleted later. Show raises Load once before the window
 * appears; UnloadForm asks the handlers, hides the window, ends its modal loops and moves the form
 * from g_loaded to g_unloaded. A queued disposal deletes it from there once no handler is running,
 * which is why code that runs nested loops holds a HandlerScope. Key events pass through one
 * application-wide filter that offers them to dialog buttons, menu shortcuts and the form's and
 * control's handlers before the widget.
 */
#include "toolkit/Form.h"
#include "toolkit/DeferredIcons.h"

#include "toolkit/CommandButton.h"
#include "toolkit/Internal.h"
#include "toolkit/Label.h"
#include "toolkit/Menu.h"
#include "toolkit/ModalHook.h"
#include "toolkit/MouseEvents.h"
#include "toolkit/Screen.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <set>
#include <vector>

namespace tk {

// ---- the window

// The client area; its Paint is the form's.
class FormClient : public QWidget {
public:
    FormClient(Form *f, QWidget *parent) : QWidget(parent), form_(f) {}

protected:
    void paintEvent(QPaintEvent *) override { tk::raise(form_->Paint); }

private:
    Form *form_;
};

// The Qt window behind a form. It stacks the menu bar over the client area and turns window-system
// events into the form's Resize, Activate and Deactivate, using remembered state so that each
// change is raised once although Form's own methods also trigger these events.
class FormWindow : public QWidget {
public:
    explicit FormWindow(Form *f) : QWidget(nullptr, Qt::Window), form_(f)
    {
        // Must come before the menu bar is made, since the bar asks the style for its overflow
        // icon while it is being built.
        DeferStandardIcons();
        bar_ = new QMenuBar(this);
        bar_->hide();
        client_ = new FormClient(f, this);
        client_->setAutoFillBackground(true);
        mouse_ = attachMouseDispatcher(client_);
        // The dispatcher gets the addresses of the form's event members, not copies, so handlers
        // assigned after construction are still found.
        mouse_->Down = &f->MouseDown;
        mouse_->Move = &f->MouseMove;
        mouse_->Up = &f->MouseUp;
        mouse_->Click = &f->Click;
        mouse_->DblClick = &f->DblClick;
        resize(320, 240);
    }
    void layoutChildren()
    {
        int top = 0;
        if (!bar_->isHidden()) {
            const int h = bar_->sizeHint().height();
            bar_->setGeometry(0, 0, width(), h);
            top = h;
        }
        // With a 320 by 240 window and a bar 22 pixels high, the client is 320 by 218 at y 22. A
        // window shorter than the bar gives height 0, not a negative one.
        const QRect want(0, top, width(), std::max(0, height() - top));
        // Nothing happens when the geometry already fits, so ScaleWidth and ScaleHeight can call
        // this on every read without making docked controls lay themselves out again.
        if (client_->geometry() != want) {
            client_->setGeometry(want);
            // Runs over a copy, so a control registered or unregistered during containerResized
            // does not disturb the loop. Only controls placed directly on the form are told.
            for (Control *c : std::vector<Control *>(form_->Controls()))
                if (c->Container() == form_)
                    c->containerResized();
        }
    }
    void showMenuBar()
    {
        bool any = false;
        for (QAction *a : bar_->actions())
            any = any || a->isVisible();
        // Equal values mean the bar is in the wrong state: a visible item with a hidden bar (true,
        // true), or no visible item with a shown bar (false, false).
        if (any == bar_->isHidden()) {
            bar_->setVisible(any);
            layoutChildren();
        }
    }
    QWidget *client_ = nullptr;
    QMenuBar *bar_ = nullptr;
    // Set when the form is unloaded or destroyed, so that a close event arriving afterwards is
    // accepted without asking the handlers again.
    bool closingFromCode_ = false;

protected:
    void resizeEvent(QResizeEvent *) override
    {
        layoutChildren();
        // Raised after the layout, so a Resize handler finds the client area at its new size.
        raiseResize();
    }

public:
    // Once per size, whether the size came from code or from the window system.
    void raiseResize()
    {
        if (size() == raisedSize_)
            return;
        // Recorded before the handlers run, so a Resize handler that sets the same size again does
        // not call itself without end.
        raisedSize_ = size();
        tk::raise(form_->Resize);
    }
    QSize raisedSize_;

protected:
    void closeEvent(QCloseEvent *e) override
    {
        if (closingFromCode_ || form_->IsUnloaded()) {
            e->accept();
            return;
        }
        bool accept = false;
        // Runs QueryUnload and Unload with the control-menu mode. The result is not needed here,
        // because a successful unload has hidden the window itself.
        form_->closeRequested(accept);
        // Either the form was unloaded (and hidden already) or a handler kept it open.
        e->ignore();
    }
    bool event(QEvent *e) override
    {
        // Show and Hide raise Activate and Deactivate themselves and update active_, so the
        // matching window event that comes later finds the flag already changed and raises
        // nothing.
        if (e->type() == QEvent::WindowActivate && !active_) {
            active_ = true;
            tk::raise(form_->Activate);
        } else if (e->type() == QEvent::WindowDeactivate && active_) {
            active_ = false;
            tk::raise(form_->Deactivate);
        }
        return QWidget::event(e);
    }

public:
    Form *form_;
    MouseDispatcher *mouse_ = nullptr;
    bool active_ = false;
};

// ---- form bookkeeping

namespace {
// A form is in g_loaded from construction until it is unloaded, then in g_unloaded until it is
// deleted; its destructor removes it from both. Forms in g_unloaded are owned by the disposal.
std::vector<Form *> g_loaded;
std::vector<Form *> g_unloaded;
bool g_disposeQueued = false;

void queueDispose()
{
    if (g_disposeQueued)
        return;
    g_disposeQueued = true;
    QTimer::singleShot(0, [] {
        // Cleared first, so that a form unloaded during the disposal, or the retry below, can
        // queue another round. While a handler is still running, the retry comes every 200 ms.
        g_disposeQueued = false;
        // Only from a running event loop with no handler on the stack: a test calling a
        // handler directly disposes at its end instead.
        if (QThread::currentThread()->loopLevel() > 0 && detail::handlerDepth() == 0)
            Form::DisposeUnloaded();
        else if (!g_unloaded.empty() && QThread::currentThread()->loopLevel() > 0)
            QTimer::singleShot(200, [] { queueDispose(); });
    });
}
} // namespace

// Constructs the window in the body, when the event members whose addresses the window takes
// already exist. The form enters g_loaded here, before Load has been raised.
Form::Form() : KeyedControl(nullptr)
{
    // A form is its own Parent(), which lets the key router reach the form from any target and
    // recognise the form itself as the target.
    form_ = this;
    auto *w = new FormWindow(this);
    attach(w);
    g_loaded.push_back(this);
}

Form::~Form()
{
    g_loaded.erase(std::remove(g_loaded.begin(), g_loaded.end(), this), g_loaded.end());
    g_unloaded.erase(std::remove(g_unloaded.begin(), g_unloaded.end(), this), g_unloaded.end());
    // The slot is cleared only while it still points to this form; it may hold a newer one by now.
    if (slot_ && *slot_ == this)
        *slot_ = nullptr;
    // A modal Show may still be waiting in one of these loops; quitting them lets it return.
    for (QEventLoop *l : loops_)
        l->quit();
    if (auto *w = static_cast<FormWindow *>(widget())) {
        w->closingFromCode_ = true;
        w->hide();
    }
    // Menus left alive by the derived form must not reach back into it.
    for (Menu *m : menus_)
        m->form_ = nullptr;
}

QWidget *Form::clientWidget() const
{
    // The cast holds because the constructor attaches a FormWindow. The widget is tracked by a
    // QPointer, so it reads as null once Qt has destroyed it.
    auto *w = static_cast<FormWindow *>(widget());
    return w ? w->client_ : nullptr;
}

QMenuBar *Form::menuBar() const
{
    auto *w = static_cast<FormWindow *>(widget());
    return w ? w->bar_ : nullptr;
}

void Form::registerControl(Control *c) { controls_.push_back(c); }

void Form::unregisterControl(Control *c)
{
    controls_.erase(std::remove(controls_.begin(), controls_.end(), c), controls_.end());
}

void Form::registerMenu(Menu *m)
{
    menus_.push_back(m);
    // Each new menu can be the first visible one, so the bar's visibility is worked out again.
    if (auto *w = static_cast<FormWindow *>(widget()))
        w->showMenuBar();
}

void Form::unregisterMenu(Menu *m)
{
    menus_.erase(std::remove(menus_.begin(), menus_.end(), m), menus_.end());
}

void Form::raiseLoad()
{
    if (loadRaised_)
        return;
    // Set before the handler runs, so a Load handler that calls Show does not raise Load a second
    // time.
    loadRaised_ = true;
    raise(Load);
}


void Form::DisposeUnloaded()
{
    std::vector<Form *> dead;
    // Each destructor erases its form from g_unloaded, which would upset a loop over that list.
    // The swap empties it first, and forms unloaded during the deletions collect there for the
    // next round.
    dead.swap(g_unloaded);
    for (Form *f : dead)
        delete f;
}

void Form::DestroyAll()
{
    DisposeUnloaded();
    // A copy for the same reason: each deletion removes an entry from g_loaded.
    std::vector<Form *> all = g_loaded;
    for (Form *f : all)
        delete f;
}

// ---- showing

void Form::applyWindowFlags()
{
    QWidget *w = widget();
    if (!w)
        return;
    Qt::WindowFlags f = Qt::Window;
    switch (borderStyle_) {
    case vbBSNone: f = Qt::Window | Qt::FramelessWindowHint; break;
    case vbFixedSingle:
        f = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
            | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint;
        break;
    case vbFixedDialog:
        f = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;
        break;
    case vbFixedToolWindow:
    case vbSizableToolWindow: f = Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint; break;
    default: break;
    }
    // setWindowFlags hides a visible window, so the state is remembered here and the window is
    // shown again at the end.
    const bool wasVisible = w->isVisible();
    w->setWindowFlags(f);
    const bool fixed = borderStyle_ == vbFixedSingle || borderStyle_ == vbFixedDialog
                       || borderStyle_ == vbFixedToolWindow;
    // Fixed styles pin the window at its present size; the others lift the limits, which matters
    // when a form changes from a fixed style to a sizable one.
    if (fixed)
        w->setFixedSize(w->size());
    else {
        w->setMinimumSize(0, 0);
        w->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    }
    if (wasVisible)
        w->show();
}

void Form::setBorderStyle(int s)
{
    borderStyle_ = s;
    applyWindowFlags();
}

void Form::setIcon(const QIcon &icon)
{
    if (widget())
        widget()->setWindowIcon(icon);
}

void Form::applyTabOrder()
{
    std::vector<Control *> order;
    for (Control *c : controls_)
        if (c->widget() && c->widget()->focusPolicy() != Qt::NoFocus)
            order.push_back(c);
    // Stable, so controls sharing a TabIndex keep the order in which they were registered. Indexes
    // 2, 0, 1 become 0, 1, 2 and are then chained in pairs: 0 to 1, 1 to 2.
    std::stable_sort(order.begin(), order.end(),
                     [](Control *a, Control *b) { return a->TabIndex() < b->TabIndex(); });
    for (size_t i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1]->widget(), order[i]->widget());
}

// Shows the form, and with vbModal returns only after it is hidden or unloaded, unless a modal
// hook takes over. An unloaded form is not shown again: the call does nothing.
void Form::Show(int modal, Form *owner)
{
    auto *w = static_cast<FormWindow *>(widget());
    if (!w || unloaded_)
        return;
    raiseLoad();
    visible_ = true;
    if (modal != vbModal) {
        if (owner && owner->widget()) {
            // winId forces the native windows into being; without it windowHandle could be null
            // and the form could not be tied to its owner.
            w->winId();
            owner->widget()->winId();
            if (w->windowHandle())
                w->windowHandle()->setTransientParent(owner->widget()->windowHandle());
        }
        const bool was = w->isVisible();
        w->show();
        w->activateWindow();
        // Activate is raised here without waiting for the window system, whose event may come
        // late. A form that was visible already gets it only from a real activation.
        if (!was && !w->active_) {
            w->active_ = true;
            raise(Activate);
        }
        return;
    }
    if (modalDepth_ > 0)
        return; // already shown modally: the original refused this too
    // Counts the whole modal stay as a running handler. If the form is unloaded inside its own
    // loop, the disposal is put off until this method has returned, so the members used below
    // still exist.
    detail::HandlerScope scope;
    owner_ = owner ? owner->widget() : nullptr;
    if (owner_) {
        w->winId();
        owner_->winId();
        if (w->windowHandle())
            w->windowHandle()->setTransientParent(owner_->windowHandle());
    }
    // Set before show, since Qt applies a change of modality only when the window is next shown.
    w->setWindowModality(Qt::ApplicationModal);
    ++modalDepth_;
    const bool was = w->isVisible();
    w->show();
    w->activateWindow();
    if (!was && !w->active_) {
        w->active_ = true;
        raise(Activate);
    }
    bool handled = false;
    // An installed hook may run the dialog itself; when it returns true, no event loop is started.
    if (ModalHook *hook = modalHook())
        handled = hook->modalForm(*this);
    // A handler of Activate may have hidden or unloaded the form already. Starting the loop then
    // would wait for a quit that has already been given.
    if (!handled && w->isVisible() && !unloaded_) {
        QEventLoop loop;
        // The loop lives on the stack, so its address stays in loops_ only while it runs. Hide,
        // UnloadForm and the destructor end it through this list.
        loops_.push_back(&loop);
        loop.exec(QEventLoop::DialogExec);
        loops_.erase(std::remove(loops_.begin(), loops_.end(), &loop), loops_.end());
    }
    --modalDepth_;
    // Undone so that a later modeless Show of the same form does not block the other windows.
    if (widget())
        widget()->setWindowModality(Qt::NonModal);
}

void Form::quitModalLoops()
{
    for (QEventLoop *l : loops_)
        l->quit();
}

// Takes the form off the screen but keeps it loaded, and lets a waiting modal Show return.
void Form::Hide()
{
    visible_ = false;
    if (auto *w = static_cast<FormWindow *>(widget())) {
        w->hide();
        // If hiding already delivered the window's deactivation, active_ is false and Deactivate
        // is not raised twice.
        if (w->active_) {
            w->active_ = false;
            raise(Deactivate);
        }
    }
    quitModalLoops();
}

bool Form::Visible() const { return widget() && widget()->isVisible(); }

void Form::setVisible(bool v)
{
    if (v)
        Show();
    else
        Hide();
}

// Returns true when the form is unloaded, also if it was before, and false when a handler set
// cancel to non-zero or when called from inside its own QueryUnload or Unload handler. QueryUnload
// is asked first; if it cancels, Unload is not raised.
bool Form::UnloadForm(int unloadMode)
{
    if (unloaded_)
        return true;
    if (unloading_)
        return false;
    // Guards against a handler that unloads the form again, which would otherwise raise the same
    // two events in a nested call.
    unloading_ = true;
    int cancel = 0;
    raise(QueryUnload, cancel, unloadMode);
    if (cancel == 0 && !unloaded_)
        raise(Unload, cancel);
    unloading_ = false;
    if (cancel != 0)
        return false;
    if (unloaded_)
        return true;
    // Set before the window is hidden, so events caused by hiding already find the form unloaded.
    unloaded_ = true;
    if (auto *w = static_cast<FormWindow *>(widget())) {
        w->closingFromCode_ = true;
        w->hide();
        w->active_ = false;
    }
    visible_ = false;
    quitModalLoops();
    // The variable that refers to this form is emptied now, before the delayed deletion, so it
    // does not go on pointing at a form about to be deleted.
    if (slot_ && *slot_ == this)
        *slot_ = nullptr;
    slot_ = nullptr;
    g_loaded.erase(std::remove(g_loaded.begin(), g_loaded.end(), this), g_loaded.end());
    // The form is not deleted here because one of its own handlers may be the caller.
    g_unloaded.push_back(this);
    queueDispose();
    return true;
}

// A null form counts as already unloaded.
bool Unload(Form *form) { return form ? form->UnloadForm(vbFormCode) : true; }

void Form::closeRequested(bool &accept)
{
    accept = UnloadForm(vbFormControlMenu);
}

// ---- properties

QString Form::Caption() const { return caption_; }

void Form::setCaption(const QString &c)
{
    caption_ = c;
    if (widget())
        widget()->setWindowTitle(c);
}

int Form::WindowState() const
{
    if (!widget())
        return vbNormal;
    const Qt::WindowStates s = widget()->windowState();
    // Tested first because Qt keeps the maximized flag on a window minimized from that state; such
    // a form reports vbMinimized.
    if (s & Qt::WindowMinimized)
        return vbMinimized;
    if (s & Qt::WindowMaximized)
        return vbMaximized;
    return vbNormal;
}

void Form::setWindowState(int s)
{
    if (!widget())
        return;
    Qt::WindowStates st = Qt::WindowNoState;
    if (s == vbMinimized)
        st = Qt::WindowMinimized;
    else if (s == vbMaximized)
        st = Qt::WindowMaximized;
    widget()->setWindowState(st);
}

float Form::ScaleWidth() const
{
    auto *w = static_cast<FormWindow *>(widget());
    if (!w)
        return 0;
    // Qt holds back the resize event of a hidden window, so the client may lag behind. The layout
    // is brought up to date before it is measured: 320 pixels at 15 twips each give 4800.
    w->layoutChildren();
    return w->client_->width() * twipsPerPixelX();
}

float Form::ScaleHeight() const
{
    auto *w = static_cast<FormWindow *>(widget());
    if (!w)
        return 0;
    w->layoutChildren();
    return w->client_->height() * twipsPerPixelY();
}

float Form::Left() const { return widget() ? widget()->frameGeometry().x() * twipsPerPixelX() : 0; }
float Form::Top() const { return widget() ? widget()->frameGeometry().y() * twipsPerPixelY() : 0; }
float Form::Width() const
{
    return widget() ? widget()->frameGeometry().width() * twipsPerPixelX() : 0;
}
float Form::Height() const
{
    return widget() ? widget()->frameGeometry().height() * twipsPerPixelY() : 0;
}

// Sizes are given for the whole frame, while Qt's resize takes the inside, so the frame's share is
// subtracted. At 15 twips per pixel and a frame 8 pixels wider than its inside, a width of 6000
// gives 400 - 8 = 392. A negative or non-finite size keeps the current one.
void Form::Move(float left, float top, float width, float height)
{
    QWidget *w = widget();
    if (!w)
        return;
    const float tx = twipsPerPixelX(), ty = twipsPerPixelY();
    const QRect frame = w->frameGeometry(), inner = w->geometry();
    const int dw = frame.width() - inner.width(), dh = frame.height() - inner.height();
    // The clamp keeps the rounded value within int range; a non-finite position keeps the current
    // one.
    const int x = std::isfinite(left) ? int(std::lround(std::clamp(left / tx, -1e6f, 1e6f))) : frame.x();
    const int y = std::isfinite(top) ? int(std::lround(std::clamp(top / ty, -1e6f, 1e6f))) : frame.y();
    int wpx = inner.width(), hpx = inner.height();
    if (width >= 0 && std::isfinite(width))
        wpx = std::max(1, int(std::lround(std::min(width / tx, 1e6f))) - dw);
    if (height >= 0 && std::isfinite(height))
        hpx = std::max(1, int(std::lround(std::min(height / ty, 1e6f))) - dh);
    const bool fixed = borderStyle_ == vbFixedSingle || borderStyle_ == vbFixedDialog
                       || borderStyle_ == vbFixedToolWindow;
    // A fixed form has its minimum and maximum pinned to the old size, which would make resize
    // ineffective, so the limits are lifted and then pinned at the new size.
    if (fixed) {
        w->setMinimumSize(0, 0);
        w->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    }
    w->move(x, y);
    w->resize(wpx, hpx);
    if (fixed)
        w->setFixedSize(wpx, hpx);
    static_cast<FormWindow *>(w)->layoutChildren();
    // A visible form raises Resize now, unless resizeEvent has done so for this size. A hidden one
    // gets it from the resize event that Qt delivers when it is shown.
    if (w->isVisible())
        static_cast<FormWindow *>(w)->raiseResize();
}

Control *Form::ActiveControl() const
{
    // The window's focusWidget also answers while the window is inactive: it is the widget that
    // gets the focus when the window is activated again.
    QWidget *f = widget() ? widget()->focusWidget() : nullptr;
    Control *c = f ? controlOf(f) : nullptr;
    return c == this ? nullptr : c;
}

// ---- menus

void Form::PopupMenu(Menu &menu)
{
    if (ModalHook *hook = modalHook())
        if (hook->popupMenu(menu))
            return;
    if (QMenu *m = menu.menu()) {
        // exec runs a nested event loop; the scope keeps a form unloaded from a menu item alive
        // until the menu has closed.
        detail::HandlerScope scope;
        m->exec(QCursor::pos()); // its aboutToShow raises the menu's Click
    }
}

void Form::PopupMenu(Menu &menu, float x, float y)
{
    if (ModalHook *hook = modalHook())
        if (hook->popupMenu(menu))
            return;
    QMenu *m = menu.menu();
    if (!m || !clientWidget())
        return;
    detail::HandlerScope scope;
    const QPoint p(int(std::lround(std::clamp(x / twipsPerPixelX(), -1e6f, 1e6f))),
                   int(std::lround(std::clamp(y / twipsPerPixelY(), -1e6f, 1e6f))));
    m->exec(clientWidget()->mapToGlobal(p));
}

namespace {
// Letters and digits have the same values in both sets and pass through. Codes without a
// counterpart give 0, which RunShortcut takes as no shortcut.
int qtKeyOf(int vbKey)
{
    if ((vbKey >= vbKeyA && vbKey <= vbKeyZ) || (vbKey >= vbKey0 && vbKey <= vbKey9))
        return vbKey;
    if (vbKey >= vbKeyF1 && vbKey <= vbKeyF12)
        return Qt::Key_F1 + (vbKey - vbKeyF1);
    switch (vbKey) {
    case vbKeyBack: return Qt::Key_Backspace;
    case vbKeyTab: return Qt::Key_Tab;
    case vbKeyReturn: return Qt::Key_Return;
    case vbKeyEscape: return Qt::Key_Escape;
    case vbKeySpace: return Qt::Key_Space;
    case vbKeyPageUp: return Qt::Key_PageUp;
    case vbKeyPageDown: return Qt::Key_PageDown;
    case vbKeyEnd: return Qt::Key_End;
    case vbKeyHome: return Qt::Key_Home;
    case vbKeyLeft: return Qt::Key_Left;
    case vbKeyUp: return Qt::Key_Up;
    case vbKeyRight: return Qt::Key_Right;
    case vbKeyDown: return Qt::Key_Down;
    case vbKeyInsert: return Qt::Key_Insert;
    case vbKeyDelete: return Qt::Key_Delete;
    case vbKeyAdd: case vbKeyOemPlus: return Qt::Key_Plus;
    case vbKeySubtract: case vbKeyOemMinus: return Qt::Key_Minus;
    case vbKeyMultiply: return Qt::Key_Asterisk;
    case vbKeyDivide: return Qt::Key_Slash;
    default: return 0;
    }
}

// An item is usable only if it and every menu above it are enabled, visible and not separators;
// one disabled parent is enough to block it.
bool chainUsable(const Menu *m)
{
    for (const Menu *p = m; p; p = p->ParentMenu())
        if (!p->Enabled() || !p->Visible() || p->IsSeparator())
            return false;
    return true;
}
} // namespace

bool Form::RunShortcut(int KeyCode, int Shift)
{
    const int key = qtKeyOf(KeyCode);
    if (key == 0)
        return false;
    int mods = 0;
    if (Shift & vbShiftMask)
        mods |= Qt::ShiftModifier;
    if (Shift & vbCtrlMask)
        mods |= Qt::ControlModifier;
    if (Shift & vbAltMask)
        mods |= Qt::AltModifier;
    // Builds the sequence to compare with: the code for S with vbCtrlMask set becomes Ctrl+S.
    const QKeySequence seq(key | mods);
    for (Menu *m : std::vector<Menu *>(menus_)) {
        if (m->Shortcut().isEmpty() || m->Shortcut() != seq)
            continue;
        // The item keeps the Enabled state its menu computed last, also for its key.
        if (chainUsable(m))
            m->click();
        // True even when the item was not usable: the key belongs to the menu and is not passed on
        // to the handlers or the widget.
        return true;
    }
    return false;
}

// ---- keys

// The application-wide key router: each key reaching a widget of a form goes through
// the form's key logic once (preview, the control's events, shortcuts, Default/Cancel),
// then, unless swallowed, to the widget as it was or as the handlers changed it.
class KeyRouter : public QObject {
public:
    bool eventFilter(QObject *obj, QEvent *e) override;
    // Events the router sends itself, which its own filter must let through unexamined.
    std::set<const QEvent *> routed_;
    const void *focus_ = nullptr;
    // The control that last received the focus. It has to be reset through forgetControl when that
    // control goes away, because LostFocus is raised through this pointer.
    Control *focusControl_ = nullptr;

    // The keys lately routed and where: a key its widget ignores travels on to the widget's
    // parents, and must not reach the form's handlers again from each of them. Several are
    // kept because a handler that lets events run routes other keys (the key's own release)
    // before this one has finished travelling; those of the window system are told apart by
    // their time stamps. A key made without one (0) can reuse the address of one routed
    // before, so only the latest record speaks for it.
    struct Routed {
        const QEvent *event = nullptr;
        QPointer<QWidget> widget;
        QEvent::Type type = QEvent::None;
        int key = 0;
        Qt::KeyboardModifiers modifiers;
        quint64 timestamp = 0;
    };
    std::vector<Routed> recent_;
    bool passingUp(const QWidget *w, const QKeyEvent *ke) const
    {
        for (size_t i = 0; i < recent_.size(); ++i) {
            const Routed &r = recent_[i];
            // isAncestorOf is false for the widget itself, so only a true parent of the recorded
            // widget counts. A key that a text field ignores is recognised when it arrives at the
            // form's client area.
            if ((r.timestamp != 0 || i + 1 == recent_.size()) && ke == r.event && r.widget && ke->type() == r.type &&
                ke->key() == r.key && ke->modifiers() == r.modifiers && ke->timestamp() == r.timestamp &&
                w->isAncestorOf(r.widget))
                return true;
        }
        return false;
    }
    void remember(const QKeyEvent *ke, QWidget *w)
    {
        constexpr size_t kRecent = 32;
        // Keeps the latest 32 records by dropping the oldest; the newest stays last, as passingUp
        // expects.
        if (recent_.size() >= kRecent)
            recent_.erase(recent_.begin());
        recent_.push_back(Routed{ke, w, ke->type(), ke->key(), ke->modifiers(), ke->timestamp()});
    }
};

namespace {
KeyRouter *g_router = nullptr;

// Keys a line edit needs for itself are kept from the menu shortcuts: with Delete as a menu key,
// pressing it in a text field still deletes a character. With Ctrl or Alt held, the shortcut comes
// first.
bool editingKey(int kc, int shift, QWidget *w)
{
    if (shift & (vbCtrlMask | vbAltMask))
        return false;
    if (!qobject_cast<QLineEdit *>(w))
        return false;
    switch (kc) {
    case vbKeyDelete: case vbKeyBack: case vbKeyHome: case vbKeyEnd: case vbKeyLeft:
    case vbKeyRight: case vbKeyInsert:
        return true;
    default:
        return false;
    }
}

// Returns the first match in registration order, passing over buttons that are disabled or not
// visible.
CommandButton *findButton(Form *form, bool wantDefault)
{
    for (Control *c : form->Controls()) {
        auto *b = dynamic_cast<CommandButton *>(c);
        if (!b || !b->Enabled() || !b->widget() || !b->widget()->isVisible())
            continue;
        if (wantDefault ? b->Default() : b->Cancel())
            return b;
    }
    return nullptr;
}

// The button that takes a dialog key before the form's key handlers see it: Enter goes to
// the focused button or else the default one, Escape to the cancel one.
CommandButton *dialogButtonFor(Form *form, Control *target, int qtKey, int shift)
{
    if (qtKey == Qt::Key_Return || qtKey == Qt::Key_Enter) {
        // Enter with Shift, Ctrl or Alt presses no button and goes on to the handlers. Escape
        // below still works with Shift.
        if (shift & (vbShiftMask | vbCtrlMask | vbAltMask))
            return nullptr;
        if (auto *focused = dynamic_cast<CommandButton *>(target); focused && focused->Enabled())
            return focused;
        return findButton(form, true);
    }
    if (qtKey == Qt::Key_Escape && !(shift & (vbCtrlMask | vbAltMask)))
        return findButton(form, false);
    return nullptr;
}
} // namespace

bool KeyRouter::eventFilter(QObject *obj, QEvent *e)
{
    const QEvent::Type t = e->type();
    if (t == QEvent::FocusIn) {
        auto *w = qobject_cast<QWidget *>(obj);
        Control *c = w ? controlOf(w) : nullptr;
        // Focus on the form's own surface is not a change of control, nor is a move between
        // widgets inside one control.
        if (c && dynamic_cast<Form *>(c) == nullptr && c != focusControl_) {
            Control *old = focusControl_;
            // Updated before LostFocus runs. If that handler moves the focus elsewhere, a nested
            // call changes focusControl_, and the test below then drops the GotFocus that no
            // longer applies.
            focusControl_ = c;
            if (old)
                raise(old->LostFocus);
            if (focusControl_ == c)
                raise(c->GotFocus);
        }
        return false;
    }
    if (t != QEvent::KeyPress && t != QEvent::KeyRelease)
        return false;
    if (routed_.count(e))
        return false;
    auto *w = qobject_cast<QWidget *>(obj);
    if (!w)
        return false;
    Control *target = controlOf(w);
    if (!target)
        return false;
    Form *form = target->Parent();
    if (!form || form->IsUnloaded() || !target->routesKeys(w))
        return false;
    auto *ke = static_cast<QKeyEvent *>(e);
    // Tab keys are left to Qt, which moves the focus with them; no key event is raised for them.
    if (ke->key() == Qt::Key_Tab || ke->key() == Qt::Key_Backtab)
        return false;
    if (passingUp(w, ke))
        return false;
    remember(ke, w);
    const int shift = shiftFromQt(int(ke->modifiers()));
    const int origCode = detail::keyCodeOf(ke);
    int kc = origCode;
    // Handlers may destroy the widget; the pointer then turns null, and the key is reported as
    // handled so Qt does not deliver it.
    QPointer<QWidget> guard(w);
    // Held for the whole routing, not just for each handler, so that a form unloaded by KeyDown is
    // not disposed by a nested event loop while it is still used here.
    detail::HandlerScope scope;
    // When the form itself is the target, its handlers are reached as the target's own. Leaving
    // out the preview keeps them from being raised twice.
    const bool toForm = target == form;

    if (t == QEvent::KeyRelease) {
        if (kc == 0)
            return false;
        if (form->KeyPreview() && !toForm)
            raise(form->KeyUp, kc, shift);
        // The form's preview comes first and can stop the key by setting the code to 0; the
        // control's handler then does not see it.
        if (kc != 0)
            if (KeyEvent *h = target->keyUpSlot())
                raise(*h, kc, shift);
        if (kc == 0 || !guard)
            return true;
        return false;
    }

    if (CommandButton *b = dialogButtonFor(form, target, ke->key(), shift)) {
        // KeyDown and KeyPress never see this key, so a form that swallows the
        // characters of Enter and Escape still has working buttons.
        b->button()->click();
        return true;
    }
    // Shortcuts come before KeyDown, so a key claimed by a menu is not seen by the key handlers.
    if (kc != 0 && !editingKey(kc, shift, w) && form->RunShortcut(kc, shift))
        return true;
    if (kc != 0) {
        if (form->KeyPreview() && !toForm)
            raise(form->KeyDown, kc, shift);
        if (kc != 0)
            if (KeyEvent *h = target->keyDownSlot())
                raise(*h, kc, shift);
    }
    if (!guard || form->IsUnloaded())
        return true;
    const int origAscii = detail::keyAsciiOf(ke);
    int ka = origAscii;
    // KeyPress depends on the character alone, so it is raised even when KeyDown has set the key
    // code to 0.
    if (ka != 0) {
        if (form->KeyPreview() && !toForm)
            raise(form->KeyPress, ka);
        if (ka != 0)
            if (KeyPressEvent *h = target->keyPressSlot())
                raise(*h, ka);
    }
    if (!guard || form->IsUnloaded())
        return true;
    if (kc == origCode && ka == origAscii)
        return false; // unchanged: the widget gets the original
    QString text;
    if (ka != 0)
        text = QString(QChar(char16_t(ka)));
    if (kc == 0 && ka == 0)
        return true;
    // The character was replaced or the key code cleared, so the original event no longer fits. If
    // KeyPress turns 97 into 65, the widget receives a new event that types A.
    if (kc == 0 || origAscii == 0 || ka != origAscii) {
        if (text.isEmpty())
            return true;
        if (ka < 32)
            return true; // a control character from a handler has nothing to type
        // An unknown key without Ctrl makes the widget take the text as typed input and not as a
        // command key.
        QKeyEvent copy(QEvent::KeyPress, Qt::Key_unknown, ke->modifiers() & ~Qt::ControlModifier,
                       text, ke->isAutoRepeat(), ushort(ke->count()));
        // Registered while it is being sent, or the filter would route the copy through the
        // handlers again.
        routed_.insert(&copy);
        QCoreApplication::sendEvent(w, &copy);
        routed_.erase(&copy);
        return true;
    }
    return false;
}

namespace detail {

// Creates the single router on the first call made with an application present. As a filter on the
// application object, it sees the events of every widget in the main thread.
void ensureKeyRouter()
{
    if (g_router || !QCoreApplication::instance())
        return;
    g_router = new KeyRouter;
    g_router->setParent(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(g_router);
}

// Only compares addresses, so it can be called with a control that is already being destroyed.
void forgetControl(const void *control)
{
    if (g_router && g_router->focusControl_ == control)
        g_router->focusControl_ = nullptr;
}

int keyCodeOf(const QKeyEvent *e)
{
    const int k = e->key();
    const bool keypad = e->modifiers() & Qt::KeypadModifier;
    // Tested before the plain digits, because Qt gives both the same key value. Keypad 5 becomes
    // vbKeyNumpad0 + 5.
    if (keypad && k >= Qt::Key_0 && k <= Qt::Key_9)
        return vbKeyNumpad0 + (k - Qt::Key_0);
    if (k >= Qt::Key_A && k <= Qt::Key_Z)
        return k;
    if (k >= Qt::Key_0 && k <= Qt::Key_9)
        return k;
    if (k >= Qt::Key_F1 && k <= Qt::Key_F12)
        return vbKeyF1 + (k - Qt::Key_F1);
    switch (k) {
    case Qt::Key_Backspace: return vbKeyBack;
    case Qt::Key_Tab: case Qt::Key_Backtab: return vbKeyTab;
    case Qt::Key_Clear: return vbKeyClear;
    case Qt::Key_Return: case Qt::Key_Enter: return vbKeyReturn;
    case Qt::Key_Shift: return vbKeyShift;
    case Qt::Key_Control: return vbKeyControl;
    case Qt::Key_Alt: return vbKeyMenu;
    case Qt::Key_Pause: return vbKeyPause;
    case Qt::Key_CapsLock: return vbKeyCapital;
    case Qt::Key_Escape: return vbKeyEscape;
    case Qt::Key_Space: return vbKeySpace;
    case Qt::Key_PageUp: return vbKeyPageUp;
    case Qt::Key_PageDown: return vbKeyPageDown;
    case Qt::Key_End: return vbKeyEnd;
    case Qt::Key_Home: return vbKeyHome;
    case Qt::Key_Left: return vbKeyLeft;
    case Qt::Key_Up: return vbKeyUp;
    case Qt::Key_Right: return vbKeyRight;
    case Qt::Key_Down: return vbKeyDown;
    case Qt::Key_Print: return vbKeySnapshot;
    case Qt::Key_Insert: return vbKeyInsert;
    case Qt::Key_Delete: return vbKeyDelete;
    case Qt::Key_Help: return vbKeyHelp;
    // Returning 0 off the keypad means no KeyDown is raised; the typed character still arrives
    // through KeyPress.
    case Qt::Key_Asterisk: return keypad ? vbKeyMultiply : 0;
    case Qt::Key_Plus: return keypad ? vbKeyAdd : vbKeyOemPlus;
    case Qt::Key_Minus: return keypad ? vbKeySubtract : vbKeyOemMinus;
    case Qt::Key_Period: return keypad ? vbKeyDecimal : vbKeyOemPeriod;
    case Qt::Key_Comma: return vbKeyOemComma;
    case Qt::Key_Slash: return keypad ? vbKeyDivide : 0;
    case Qt::Key_Equal: return vbKeyOemPlus;
    default: return 0;
    }
}

int keyAsciiOf(const QKeyEvent *e)
{
    const int k = e->key();
    switch (k) {
    case Qt::Key_Return: case Qt::Key_Enter: return 13;
    case Qt::Key_Escape: return 27;
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Tab: return 9;
    default: break;
    }
    // Ctrl with a letter gives the control codes 1 to 26: Ctrl+A is 1, Ctrl+Z is 26.
    if ((e->modifiers() & Qt::ControlModifier) && k >= Qt::Key_A && k <= Qt::Key_Z)
        return k - Qt::Key_A + 1;
    if (e->modifiers() & Qt::AltModifier)
        return 0;
    const QString t = e->text();
    if (t.isEmpty())
        return 0;
    // Only the first UTF-16 unit counts, and values above 127 are passed on as they are, so é
    // gives 233.
    const int c = t.at(0).unicode();
    if (c < 32 || c == 127)
        return 0;
    return c;
}

// Gives the caption as shown: "&File" becomes "File" and "A && B" becomes "A & B". A single
// ampersand at the end is dropped.
QString stripAccel(const QString &caption)
{
    QString out;
    out.reserve(caption.size());
    for (int i = 0; i < caption.size(); ++i) {
        if (caption[i] == QLatin1Char('&')) {
            if (i + 1 < caption.size() && caption[i + 1] == QLatin1Char('&')) {
                out += QLatin1Char('&');
                ++i;
            }
            continue;
        }
        out += caption[i];
    }
    return out;
}

// Finds the access key in upper case: "S&ave" gives A, and "A && &b" gives B because the doubled
// ampersand is skipped. Without a marked character the result is a null QChar.
QChar accelOf(const QString &caption)
{
    for (int i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] == QLatin1Char('&')) {
            if (caption[i + 1] == QLatin1Char('&')) {
                ++i;
                continue;
            }
            return caption[i + 1].toUpper();
        }
    }
    return QChar();
}

} // namespace detail

} // namespace tk
