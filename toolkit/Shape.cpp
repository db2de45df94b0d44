/*
 * Paints a geometric figure with an optional background, fill and border. Shape holds the
 * settings, and ShapeWidget reads them afresh through its back pointer at each paint, so a setter
 * only stores its value and schedules a repaint with update(). The Shape must therefore exist
 * whenever its widget paints.
 */
#include "toolkit/Shape.h"

#include <QPainter>
#include <QWidget>

namespace tk {

class ShapeWidget : public QWidget {
public:
    ShapeWidget(Shape *s, QWidget *parent) : QWidget(parent), shape_(s)
    {
        // Mouse events go to whatever lies beneath, so a shape drawn over other controls does not
        // block them.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setFocusPolicy(Qt::NoFocus);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter g(this);
        const Shape &s = *shape_;
        const int bw = std::max(1, s.borderWidth_);
        QRect r = rect();
        if (s.shape_ == vbShapeSquare || s.shape_ == vbShapeCircle) {
            // The largest centred square: 100 by 60 gives side 60 at x offset 20.
            const int side = std::min(r.width(), r.height());
            r = QRect(r.x() + (r.width() - side) / 2, r.y() + (r.height() - side) / 2, side, side);
        }
        // This fills all of r, so an opaque oval or circle gets coloured corners too.
        if (s.backStyle_ == vbOpaque)
            g.fillRect(r, ToQColor(s.BackColor()));
        QBrush brush(Qt::NoBrush);
        if (s.fillStyle_ == vbFSSolid)
            brush = QBrush(ToQColor(s.fillColor_));
        QPen pen(ToQColor(s.borderColor_));
        pen.setWidth(bw);
        pen.setJoinStyle(Qt::MiterJoin);
        switch (s.borderStyle_) {
        // Only the pen goes; the inset below still counts bw, so the fill keeps its size.
        case vbBSTransparent: pen = QPen(Qt::NoPen); break;
        case vbBSDash: pen.setStyle(Qt::DashLine); break;
        case vbBSDot: pen.setStyle(Qt::DotLine); break;
        default: break;
        }
        g.setPen(pen);
        g.setBrush(brush);
        // The border lies inside the shape's rectangle.
        const int inset = bw / 2;
        // Qt centres the stroke on the outline. With width 100 and bw 5 the outline runs from 2 to
        // 97, and the stroke covers 0 to 99.
        const QRect inner = r.adjusted(inset, inset, -(bw - inset), -(bw - inset));
        if (s.shape_ == vbShapeOval || s.shape_ == vbShapeCircle)
            g.drawEllipse(inner);
        else
            g.drawRect(inner);
    }

private:
    Shape *shape_;
};

Shape::Shape(Control *container) : Control(container)
{
    auto *w = new ShapeWidget(this, containerWidget());
    attach(w);
}

void Shape::setShape(int s) { shape_ = s; widget()->update(); }
void Shape::setBorderStyle(int s) { borderStyle_ = s; widget()->update(); }
void Shape::setBorderColor(int32_t c) { borderColor_ = c; widget()->update(); }
void Shape::setBorderWidth(int w) { borderWidth_ = std::clamp(w, 1, 8192); widget()->update(); }
void Shape::setFillStyle(int s) { fillStyle_ = s; widget()->update(); }
void Shape::setFillColor(int32_t c) { fillColor_ = c; widget()->update(); }
void Shape::setBackStyle(int s) { backStyle_ = s; widget()->update(); }

void Shape::copyLooksFrom(const Control &other)
{
    Control::copyLooksFrom(other);
    // Fields are copied directly, so one update() serves them all.
    if (const auto *s = dynamic_cast<const Shape *>(&other)) {
        shape_ = s->shape_;
        borderStyle_ = s->borderStyle_;
        borderColor_ = s->borderColor_;
        borderWidth_ = s->borderWidth_;
        fillStyle_ = s->fillStyle_;
        fillColor_ = s->fillColor_;
        backStyle_ = s->backStyle_;
        widget()->update();
    }
}

} // namespace tk
