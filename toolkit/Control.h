#pragma once
// Base of every control: twips geometry relative to the container's client area and the
// common properties. A control owns its Qt widget; controls are members of their form
// (declare a container before the controls it holds).
#include "toolkit/Constants.h"
#include "toolkit/Events.h"
#include "toolkit/Keys.h"

#include <QCursor>
#include <QFont>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <cstdint>

namespace tk {

class Form;

class Control {
public:
    // container: the form or control (picture box, tab strip...) that holds this one;
    // nullptr only for forms.
    explicit Control(Control *container);
    virtual ~Control();
    Control(const Control &) = delete;
    Control &operator=(const Control &) = delete;

    QWidget *widget() const { return widget_; }
    // Where contained controls put their widgets (the client area of a form).
    virtual QWidget *clientWidget() const { return widget_; }
    Control *Container() const { return container_; }
    // The form this control is on (the form itself for a form).
    Form *Parent() const { return form_; }

    QString Name() const { return name_; }
    void setName(const QString &n) { name_ = n; }
    // Index in a control array, -1 when not an element of one.
    int Index() const { return index_; }

    // Geometry in twips in the container's client area (for a form: its frame on screen).
    virtual float Left() const;
    virtual float Top() const;
    virtual float Width() const;
    virtual float Height() const;
    void setLeft(float v);
    void setTop(float v);
    void setWidth(float v);
    void setHeight(float v);
    // A negative width or height keeps the current one.
    virtual void Move(float left, float top, float width = -1, float height = -1);

    virtual bool Visible() const;
    virtual void setVisible(bool v);
    bool Enabled() const;
    virtual void setEnabled(bool v);
    QString Tag() const { return tag_; }
    void setTag(const QString &t) { tag_ = t; }

    int32_t BackColor() const { return backColor_; }
    virtual void setBackColor(int32_t c);
    int32_t ForeColor() const { return foreColor_; }
    virtual void setForeColor(int32_t c);

    // Controls without text (lines, shapes, timers) have no font and ignore these.
    virtual bool HasFont() const { return true; }
    QFont Font() const;
    virtual void setFont(const QFont &f);
    QString FontName() const;
    void setFontName(const QString &name);
    float FontSize() const;
    void setFontSize(float points);
    bool FontBold() const;
    void setFontBold(bool b);

    int MousePointer() const { return mousePointer_; }
    // vbCustom shows MouseIcon; until one is given it shows the arrow.
    void setMousePointer(int p);
    // A cursor drawn by the program, with its own hot spot.
    QCursor MouseIcon() const { return mouseIcon_; }
    void setMouseIcon(const QCursor &icon);
    int TabIndex() const { return tabIndex_; }
    void setTabIndex(int i);
    bool TabStop() const;
    void setTabStop(bool t);
    void SetFocus();
    bool HasFocus() const;
    // Paints now whatever is pending.
    virtual void Refresh();
    void ZOrder(int position = vbBringToFront);
    QString ToolTipText() const;
    void setToolTipText(const QString &t);

    // Common events every control may raise.
    Event GotFocus;
    Event LostFocus;

    // Whether keys reaching `w` (a widget inside this control) go through the form's key
    // logic; false for editors that are not controls of the form (a list's label editor).
    virtual bool routesKeys(const QWidget *) const { return true; }
    // The container's client area changed size (docked controls follow it).
    virtual void containerResized() {}

    // Scale used by geometry and mouse events: twips per pixel.
    static float twipsPerPixelX();
    static float twipsPerPixelY();

protected:
    // The subclass hands over its widget once built, parented to the container's client.
    void attach(QWidget *w);
    QWidget *containerWidget() const;
    // Copies the design-time looks of a control array's element 0.
    virtual void copyLooksFrom(const Control &other);
    // The control's own key events, if it has any (the form's key logic raises them).
    virtual KeyEvent *keyDownSlot() { return nullptr; }
    virtual KeyEvent *keyUpSlot() { return nullptr; }
    virtual KeyPressEvent *keyPressSlot() { return nullptr; }
    // Qt changed the widget's geometry (form resized, docking, auto-size).
    virtual void geometryChangedByQt() {}
    void syncGeometryFromWidget();
    void applyGeometry();
    void applyColors();

    float left_ = 0, top_ = 0, width_ = 0, height_ = 0;

private:
    friend class ControlEventFilter;
    friend class KeyRouter;
    template <class T> friend class ControlArray;
    friend class Form;
    Control *container_ = nullptr;
    Form *form_ = nullptr;
    QPointer<QWidget> widget_;
    QString name_;
    QString tag_;
    int index_ = -1;
    int32_t backColor_ = vbButtonFace;
    int32_t foreColor_ = vbButtonText;
    bool colorsSet_ = false;
    bool visible_ = true;
    bool enabled_ = true;
    int mousePointer_ = vbDefault;
    QCursor mouseIcon_;
    int tabIndex_ = 0;
    QObject *filter_ = nullptr;
};

// A control raising all three key events of its own (the form's key logic raises them).
class KeyedControl : public Control {
public:
    using Control::Control;

    KeyEvent KeyDown;
    KeyEvent KeyUp;
    KeyPressEvent KeyPress;

protected:
    KeyEvent *keyDownSlot() override { return &KeyDown; }
    KeyEvent *keyUpSlot() override { return &KeyUp; }
    KeyPressEvent *keyPressSlot() override { return &KeyPress; }
};

// The Control wrapping a widget (or one of its ancestors), nullptr when none.
Control *controlOf(const QWidget *w);

} // namespace tk
