#pragma once
// A window of the program. One class per window derives from Form; its one global
// instance is a FormInstance, created (and its Load raised) on first use and destroyed
// by Unload, so that the next use loads it anew:
//
//   class FrmZoom : public tk::Form { ... };
//   inline tk::FormInstance<FrmZoom> frmZoom;     // in the form's header
//   frmZoom->Show(tk::vbModal, frmMain.get());     // loads on first use
//   frmZoom.Unload();                              // Unload frmZoom
//   tk::Unload(this);                              // Unload Me, inside the form
#include "toolkit/Control.h"

#include <QPointer>
#include <functional>
#include <typeinfo>
#include <vector>

class QEventLoop;
class QMenuBar;

namespace tk {

class Menu;
class CommandButton;

class Form : public KeyedControl {
public:
    Form();
    ~Form() override;

    // The top-level window.
    QWidget *window() const { return widget(); }
    QWidget *clientWidget() const override;
    QMenuBar *menuBar() const;

    // Modal shows ask the modal hook first, then run a nested event loop and return once
    // the form is hidden or unloaded. owner: the window it stays above (may be nullptr).
    void Show(int modal = vbModeless, Form *owner = nullptr);
    void Hide();
    bool IsModal() const { return modalDepth_ > 0; }
    // Unload with its QueryUnload and Unload events; false when a handler cancelled.
    bool UnloadForm(int unloadMode = vbFormCode);
    bool IsUnloaded() const { return unloaded_; }

    QString Caption() const;
    void setCaption(const QString &c);
    int WindowState() const;
    void setWindowState(int s);
    // Client area in twips.
    float ScaleWidth() const;
    float ScaleHeight() const;
    int BorderStyle() const { return borderStyle_; }
    // vbSizable (default), vbFixedSingle, vbFixedDialog, vbBSNone (borderless), tool windows.
    void setBorderStyle(int s);
    bool KeyPreview() const { return keyPreview_; }
    void setKeyPreview(bool k) { keyPreview_ = k; }
    void setIcon(const QIcon &icon);

    float Left() const override;
    float Top() const override;
    float Width() const override;
    float Height() const override;
    void Move(float left, float top, float width = -1, float height = -1) override;
    bool Visible() const override;
    void setVisible(bool v) override;

    // Shows a menu (possibly of another, hidden form) at the cursor or at x, y in twips
    // of this form's client area.
    void PopupMenu(Menu &menu);
    void PopupMenu(Menu &menu, float x, float y);
    // Runs the Click of the enabled menu item whose shortcut is this key, if any.
    bool RunShortcut(int KeyCode, int Shift);

    // Every control of the form in creation order (the original's Controls collection).
    const std::vector<Control *> &Controls() const { return controls_; }
    Control *ActiveControl() const;

    // Events.
    Event Load;
    Event Activate;
    Event Deactivate;
    Event Resize;
    Event Paint;
    Event Click;
    Event DblClick;
    MouseEvent MouseDown;
    MouseEvent MouseMove;
    MouseEvent MouseUp;
    std::function<void(int &Cancel, int UnloadMode)> QueryUnload;
    CancelEvent Unload;

    // Deletes the forms unloaded earlier whose handlers have all returned.
    static void DisposeUnloaded();
    // Destroys every form, loaded or unloaded, without raising events (test teardown).
    static void DestroyAll();

    // Used by FormInstance.
    void setInstanceSlot(Form **slot) { slot_ = slot; }
    void raiseLoad();

private:
    friend class Control;
    friend class FormWindow;
    friend class CommandButton;
    friend class Menu;
    void registerControl(Control *c);
    void unregisterControl(Control *c);
    void registerMenu(Menu *m);
    void unregisterMenu(Menu *m);
    void closeRequested(bool &accept);
    void applyTabOrder();
    void applyWindowFlags();
    void quitModalLoops();

    std::vector<Control *> controls_;
    std::vector<Menu *> menus_;
    std::vector<QEventLoop *> loops_;
    Form **slot_ = nullptr;
    int borderStyle_ = vbSizable;
    bool keyPreview_ = false;
    bool unloaded_ = false;
    bool loadRaised_ = false;
    bool unloading_ = false;
    int modalDepth_ = 0;
    QPointer<QWidget> owner_;
    QString caption_;
};

// Unload Me / Unload frmX: raises QueryUnload and Unload, hides and destroys the form.
bool Unload(Form *form);

// The one global instance of a form class.
template <class T> class FormInstance {
public:
    FormInstance() = default;
    FormInstance(const FormInstance &) = delete;
    FormInstance &operator=(const FormInstance &) = delete;

    T *get()
    {
        if (!form_) {
            T *f = new T();
            form_ = f;
            f->setInstanceSlot(&form_);
            f->raiseLoad();
            return f;
        }
        return static_cast<T *>(form_);
    }
    T *operator->() { return get(); }
    T &operator*() { return *get(); }
    operator T *() { return get(); }
    // Whether the form is loaded, without loading it.
    bool IsLoaded() const { return form_ != nullptr; }
    // Load frmX: loads without showing.
    void Load() { get(); }
    // Unload frmX; nothing when it is not loaded. False when a handler cancelled.
    bool Unload() { return form_ ? tk::Unload(form_) : true; }

private:
    Form *form_ = nullptr;
};

} // namespace tk
