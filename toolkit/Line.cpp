/*
 * Draws a straight line as a control, using a widget just large enough to hold it. The setters
 * store end points and pen settings; when the end points or the width change, place() turns them
 * into pixels, moves the widget and hands it the end points in its own coordinates. Painting reads
 * the colour, width and style straight from the control, so a change of those needs only a
 * repaint.
 */
#include "toolkit/Line.h"

#include <QPainter>
#include <QWidget>
#include <cmath>

namespace tk {

class LineWidget : public QWidget {
public:
    LineWidget(Line *l, QWidget *parent) : QWidget(parent), line_(l)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setFocusPolicy(Qt::NoFocus);
    }
    QPoint a_, b_;

protected:
    void paintEvent(QPaintEvent *) override
    {
        if (line_->borderStyle_ == vbBSTransparent)
            return;
        QPainter g(this);
        QPen pen(ToQColor(line_->borderColor_));
        pen.setWidth(std::max(1, line_->borderWidth_));
        if (line_->borderStyle_ == vbBSDash)
            pen.setStyle(Qt::DashLine);
        else if (line_->borderStyle_ == vbBSDot)
            pen.setStyle(Qt::DotLine);
        g.setPen(pen);
        g.drawLine(a_, b_);
    }

private:
    Line *line_;
};

Line::Line(Control *container) : Control(container)
{
    auto *w = new LineWidget(this, containerWidget());
    attach(w);
}

void Line::place()
{
    auto *w = static_cast<LineWidget *>(widget());
    if (!w)
        return;
    const float tx = twipsPerPixelX(), ty = twipsPerPixelY();
    auto px = [](float v, float t) {
        // NaN or infinity becomes 0, and the clamp comes before rounding so that the conversion to
        // int can't overflow.
        return std::isfinite(v) ? int(std::lround(std::clamp(v / t, -1e6f, 1e6f))) : 0;
    };
    const int ax = px(x1_, tx), ay = px(y1_, ty), bx = px(x2_, tx), by = px(y2_, ty);
    const int pad = std::max(1, borderWidth_);
    // The rectangle gets room for the pen. With ends at x 10 and 30 and width 3, left is 10 - 1 =
    // 9, the widget is 20 + 3 = 23 wide, and the line runs from 1 to 21 inside it.
    const int left = std::min(ax, bx) - pad / 2, top = std::min(ay, by) - pad / 2;
    w->setGeometry(left, top, std::abs(bx - ax) + pad, std::abs(by - ay) + pad);
    w->a_ = QPoint(ax - left, ay - top);
    w->b_ = QPoint(bx - left, by - top);
    left_ = left * tx;
    top_ = top * ty;
    width_ = w->width() * tx;
    height_ = w->height() * ty;
    w->update();
}

void Line::setX2(float v) { x2_ = v; place(); }

void Line::setPoints(float x1, float y1, float x2, float y2)
{
    x1_ = x1;
    y1_ = y1;
    x2_ = x2;
    y2_ = y2;
    place();
}

void Line::setBorderColor(int32_t c) { borderColor_ = c; widget()->update(); }
void Line::setBorderWidth(int w) { borderWidth_ = std::clamp(w, 1, 8192); place(); }
void Line::setBorderStyle(int s) { borderStyle_ = s; widget()->update(); }

void Line::copyLooksFrom(const Control &other)
{
    if (const auto *l = dynamic_cast<const Line *>(&other)) {
        borderColor_ = l->borderColor_;
        borderWidth_ = l->borderWidth_;
        borderStyle_ = l->borderStyle_;
        // Comes last, as the place() it runs needs the width copied above.
        setPoints(l->x1_, l->y1_, l->x2_, l->y2_);
    }
}

} // namespace tk
