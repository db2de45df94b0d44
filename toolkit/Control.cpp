/*
 * Holds the geometry, colours, font, cursor and focus shared by all controls, keeping them in step
 * with a Qt widget that a subclass hands to attach(). Geometry is cached in twips and flows both
 * ways: Move() stores it and pushes rounded pixels to the widget, while an event filter writes
 * back what Qt changed by itself. A property on the widget leads back to its control, which is how
 * controlOf() resolves a Qt widget. Most setters record the value first and touch the widget only
 * if it exists, because it is absent before attach() and may be destroyed earlier by Qt.
 */
#include "toolkit/Control.h"

#include "toolkit/Form.h"
#include "toolkit/Internal.h"
#include "toolkit/MouseEvents.h"
#include "toolkit/Screen.h"

#include <QApplication>
#include <QEvent>
#include <QMouseEvent>
#include <QPalette>
#include <cmath>

namespace tk {

// ---- colours

QColor ToQColor(int32_t color)
{
    // Unsigned, so that the high bit can be tested as a plain mask. Only the low byte picks the
    // system colour: &H8000000F gives the palette's Button, and an unknown index falls back to
    // Button too.
    const uint32_t u = uint32_t(color);
    if (u & 0x80000000u) {
        const QPalette pal = QApplication::palette();
        switch (u & 0xFFu) {
        case 0x00: return pal.color(QPalette::Button);           // scroll bars
        case 0x01: return pal.color(QPalette::Dark);             // desktop
        case 0x02: return pal.color(QPalette::Highlight);        // active title bar
        case 0x03: return pal.color(QPalette::Mid);              // inactive title bar
        case 0x04: return pal.color(QPalette::Window);           // menu bar
        case 0x05: return pal.color(QPalette::Base);             // window background
        case 0x06: return pal.color(QPalette::Shadow);           // window frame
        case 0x07: return pal.color(QPalette::WindowText);       // menu text
        case 0x08: return pal.color(QPalette::Text);             // window text
        case 0x09: return pal.color(QPalette::HighlightedText);  // title bar text
        case 0x0A: return pal.color(QPalette::Button);           // active border
        case 0x0B: return pal.color(QPalette::Button);           // inactive border
        case 0x0C: return pal.color(QPalette::Dark);             // application workspace
        case 0x0D: return pal.color(QPalette::Highlight);
        case 0x0E: return pal.color(QPalette::HighlightedText);
        case 0x0F: return pal.color(QPalette::Button);           // button face
        case 0x10: return pal.color(QPalette::Dark);             // button shadow
        case 0x11: return pal.color(QPalette::Disabled, QPalette::Text);
        case 0x12: return pal.color(QPalette::ButtonText);
        case 0x13: return pal.color(QPalette::Disabled, QPalette::WindowText);
        case 0x14: return pal.color(QPalette::Light);            // 3D highlight
        case 0x15: return pal.color(QPalette::Shadow);           // 3D dark shadow
        case 0x16: return pal.color(QPalette::Midlight);         // 3D light
        case 0x17: return pal.color(QPalette::ToolTipText);
        case 0x18: return pal.color(QPalette::ToolTipBase);
        default: return pal.color(QPalette::Button);
        }
    }
    return QColor(RedOf(color), GreenOf(color), BlueOf(color));
}

// Alpha is dropped, and a system colour passed through ToQColor() comes back as a fixed value. Red
// 255, green 128, blue 0 gives &H0080FF.
int32_t FromQColor(const QColor &c)
{
    return RGB(c.red(), c.green(), c.blue());
}

// ---- handler depth

namespace detail {
namespace {
int g_depth = 0;
}
int handlerDepth() { return g_depth; }
// Scopes nest: a handler that triggers another raises the depth to 2, and it returns to 0 only
// when the outermost scope ends.
HandlerScope::HandlerScope() { ++g_depth; }
HandlerScope::~HandlerScope() { --g_depth; }
} // namespace detail

// ---- widget to control

namespace {
const char *const kControlProperty = "tkControl";

// Keeps the twips cache in step when Qt itself moves or sizes the widget.
class GeometryFilter : public QObject {
public:
    explicit GeometryFilter(Control *c, QObject *parent) : QObject(parent), control_(c) {}
    bool eventFilter(QObject *, QEvent *e) override;
    Control *control_;
};
} // namespace

// Control's friend, through which the filter above reaches the protected syncGeometryFromWidget().
class ControlEventFilter {
public:
    static void sync(Control *c) { c->syncGeometryFromWidget(); }
};

bool GeometryFilter::eventFilter(QObject *, QEvent *e)
{
    if (e->type() == QEvent::Resize || e->type() == QEvent::Move)
        ControlEventFilter::sync(control_);
    // False lets the widget handle the event as usual; the filter only observes.
    return false;
}

// Starts at the widget itself and climbs, so an inner part of a composite widget resolves to the
// control around it. The climb ends at the window, so a separate window is not attributed to the
// control that owns its parent.
Control *controlOf(const QWidget *w)
{
    for (const QWidget *p = w; p; p = p->parentWidget()) {
        const QVariant v = p->property(kControlProperty);
        if (v.isValid())
            return static_cast<Control *>(v.value<void *>());
        if (p->isWindow())
            break;
    }
    return nullptr;
}

// ---- Control

float Control::twipsPerPixelX() { return Screen::TwipsPerPixelX(); }
float Control::twipsPerPixelY() { return Screen::TwipsPerPixelY(); }

// The form is taken from the container, which must therefore be constructed first. Registration
// happens while only the base part exists, so overrides of the subclass are not yet reachable
// through this pointer.
Control::Control(Control *container) : container_(container)
{
    detail::ensureKeyRouter();
    if (container) {
        form_ = container->form_;
        if (form_)
            form_->registerControl(this);
    }
}

Control::~Control()
{
    detail::forgetControl(this);
    // A form is its own form_ and does not unregister from itself.
    if (form_ && form_ != static_cast<void *>(this))
        form_->unregisterControl(this);
    if (widget_) {
        // The property goes first, so that a lookup made while the widget is being deleted cannot
        // return this half-destroyed control. If Qt has already deleted the widget, the QPointer
        // is null and nothing is deleted twice.
        widget_->setProperty(kControlProperty, QVariant());
        delete widget_.data();
    }
}

void Control::attach(QWidget *w)
{
    widget_ = w;
    // Stored as a Control pointer, the exact type controlOf() casts back to.
    w->setProperty(kControlProperty, QVariant::fromValue<void *>(this));
    filter_ = new GeometryFilter(this, w);
    w->installEventFilter(filter_);
    // Qt leaves a child hidden when it is added to a parent already on screen, so it must be shown
    // here.
    if (w->parentWidget() && w->parentWidget()->isVisible())
        w->show();
    left_ = w->x() * twipsPerPixelX();
    top_ = w->y() * twipsPerPixelY();
    width_ = w->width() * twipsPerPixelX();
    height_ = w->height() * twipsPerPixelY();
}

QWidget *Control::containerWidget() const
{
    return container_ ? container_->clientWidget() : nullptr;
}

float Control::Left() const { return left_; }
float Control::Top() const { return top_; }
float Control::Width() const { return width_; }
float Control::Height() const { return height_; }
void Control::setLeft(float v) { Move(v, Top()); }
void Control::setTop(float v) { Move(Left(), v); }
void Control::setWidth(float v) { Move(Left(), Top(), v, Height()); }
void Control::setHeight(float v) { Move(Left(), Top(), Width(), v); }

// NaN or infinity keeps the current value, for each argument separately. The cache is updated
// before the widget because setGeometry() can call back into syncGeometryFromWidget(), which must
// find the new values there.
void Control::Move(float left, float top, float width, float height)
{
    if (std::isfinite(left))
        left_ = left;
    if (std::isfinite(top))
        top_ = top;
    if (width >= 0 && std::isfinite(width))
        width_ = width;
    if (height >= 0 && std::isfinite(height))
        height_ = height;
    applyGeometry();
}

namespace {
int toPx(float twips, float tpp)
{
    const double v = std::round(double(twips) / tpp);
    // Written negated so that NaN lands here as well. Both limits apply before the cast, since
    // converting an out-of-range double to int is undefined.
    if (!(v > -1e6))
        return -1000000;
    if (v > 1e6)
        return 1000000;
    return int(v);
}
} // namespace

void Control::applyGeometry()
{
    if (!widget_)
        return;
    const float tx = twipsPerPixelX(), ty = twipsPerPixelY();
    widget_->setGeometry(toPx(left_, tx), toPx(top_, ty), std::max(0, toPx(width_, tx)),
                         std::max(0, toPx(height_, ty)));
}

// Compares in pixels, so the twips lost to rounding survive. At 15 twips per pixel, a Left of 1000
// is shown at pixel 67; 67 still matches, and the cache stays 1000 instead of becoming 1005. Only
// a side that really differs is overwritten, and geometryChangedByQt() runs once however many did.
void Control::syncGeometryFromWidget()
{
    if (!widget_)
        return;
    const float tx = twipsPerPixelX(), ty = twipsPerPixelY();
    const QRect g = widget_->geometry();
    bool changed = false;
    if (g.x() != toPx(left_, tx)) { left_ = g.x() * tx; changed = true; }
    if (g.y() != toPx(top_, ty)) { top_ = g.y() * ty; changed = true; }
    if (g.width() != std::max(0, toPx(width_, tx))) { width_ = g.width() * tx; changed = true; }
    if (g.height() != std::max(0, toPx(height_, ty))) { height_ = g.height() * ty; changed = true; }
    if (changed)
        geometryChangedByQt();
}

bool Control::Visible() const { return visible_; }

void Control::setVisible(bool v)
{
    visible_ = v;
    if (widget_)
        widget_->setVisible(v);
}

bool Control::Enabled() const { return enabled_; }

void Control::setEnabled(bool v)
{
    enabled_ = v;
    if (widget_)
        widget_->setEnabled(v);
}

void Control::setBackColor(int32_t c)
{
    backColor_ = c;
    // One flag covers both colours: setting either one also applies the other, at its default if
    // never set. Until then the widget keeps its own palette.
    colorsSet_ = true;
    applyColors();
}

void Control::setForeColor(int32_t c)
{
    foreColor_ = c;
    colorsSet_ = true;
    applyColors();
}

// System colours are resolved at this moment, so a later palette change shows only after another
// call. Several roles are set because widgets differ in which one they paint with.
void Control::applyColors()
{
    if (!widget_ || !colorsSet_)
        return;
    QPalette pal = widget_->palette();
    const QColor back = ToQColor(backColor_), fore = ToQColor(foreColor_);
    for (QPalette::ColorRole r : {QPalette::Window, QPalette::Base, QPalette::Button})
        pal.setColor(r, back);
    for (QPalette::ColorRole r : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        pal.setColor(r, fore);
    widget_->setPalette(pal);
}

QFont Control::Font() const { return widget_ ? widget_->font() : QFont(); }

void Control::setFont(const QFont &f)
{
    if (widget_ && HasFont())
        widget_->setFont(f);
}

QString Control::FontName() const { return Font().family(); }

void Control::setFontName(const QString &name)
{
    QFont f = Font();
    f.setFamily(name);
    setFont(f);
}

float Control::FontSize() const { return float(Font().pointSizeF()); }

void Control::setFontSize(float points)
{
    // The negated test also rejects NaN; a rejected size leaves the font as it was.
    if (!(points > 0) || points > 1000)
        return;
    QFont f = Font();
    f.setPointSizeF(points);
    setFont(f);
}

bool Control::FontBold() const { return Font().bold(); }

void Control::setFontBold(bool b)
{
    QFont f = Font();
    f.setBold(b);
    setFont(f);
}

void Control::setMousePointer(int p)
{
    mousePointer_ = p;
    if (!widget_)
        return;
    // Unsetting makes the widget take its parent's cursor again.
    if (p == vbDefault)
        widget_->unsetCursor();
    else if (p == vbCustom)
        widget_->setCursor(mouseIcon_);
    else
        widget_->setCursor(detail::cursorShape(p));
}

void Control::setMouseIcon(const QCursor &icon)
{
    mouseIcon_ = icon;
    if (mousePointer_ == vbCustom)
        setMousePointer(vbCustom);
}

void Control::setTabIndex(int i)
{
    tabIndex_ = i;
    if (form_)
        form_->applyTabOrder();
}

bool Control::TabStop() const { return widget_ && widget_->focusPolicy() != Qt::NoFocus; }

void Control::setTabStop(bool t)
{
    if (!widget_)
        return;
    widget_->setFocusPolicy(t ? Qt::StrongFocus : Qt::ClickFocus);
}

void Control::SetFocus()
{
    if (!widget_)
        return;
    widget_->setFocus(Qt::OtherFocusReason);
}

bool Control::HasFocus() const
{
    if (!widget_)
        return false;
    // The window's own focus widget is asked, so the answer holds even while another window is
    // active.
    const QWidget *f = widget_->window()->focusWidget();
    return f && controlOf(f) == this;
}

// The queued paint is dropped only for a visible widget, because repaint() draws nothing on a
// hidden one.
void Control::Refresh()
{
    if (!widget_)
        return;
    widget_->repaint();
    // A child just shown has one more paint of all of it queued; the repaint drew the same.
    if (widget_->isVisible())
        QCoreApplication::removePostedEvents(widget_, QEvent::UpdateLater);
}

void Control::ZOrder(int position)
{
    if (!widget_)
        return;
    if (position == vbSendToBack)
        widget_->lower();
    else
        widget_->raise();
}

QString Control::ToolTipText() const { return widget_ ? widget_->toolTip() : QString(); }

void Control::setToolTipText(const QString &t)
{
    if (widget_)
        widget_->setToolTip(t);
}

// Colours are copied only if the source had them set, so an untouched element keeps its native
// look. The icon is assigned before the pointer, since setMousePointer() reads it for vbCustom.
// Visibility and tab index are not copied.
void Control::copyLooksFrom(const Control &o)
{
    if (o.colorsSet_) {
        backColor_ = o.backColor_;
        foreColor_ = o.foreColor_;
        colorsSet_ = true;
        applyColors();
    }
    if (HasFont())
        setFont(o.Font());
    setEnabled(o.enabled_);
    mouseIcon_ = o.mouseIcon_;
    setMousePointer(o.mousePointer_);
    tag_ = o.tag_;
    name_ = o.name_;
    setToolTipText(o.ToolTipText());
    Move(o.left_, o.top_, o.width_, o.height_);
}

} // namespace tk
