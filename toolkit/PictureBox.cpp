/*
 * Draws a picture box from two nested widgets: an outer frame that paints the border and takes the
 * focus, and a canvas inside it that shows the contents. The contents are in one of two states:
 * while plain_ is set, the back colour and picture_ are enough to paint from; otherwise store_
 * holds the pixels. The drawing methods bring the size up to date with ensureStoreSize(), write
 * through store(), which ends the plain state, and queue a repaint with changed(); erase() returns
 * to plain. Size changes arrive through relayout() or the canvas's own resize event, and both
 * compare with lastSize_ before raising Resize.
 */
#include "toolkit/PictureBox.h"

#include "toolkit/MouseEvents.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>
#include <cmath>

namespace tk {

// The frame (border) around the drawing surface.
class PictureBoxWidget : public QWidget {
public:
    PictureBoxWidget(PictureBox *p, QWidget *parent) : QWidget(parent), pic_(p) {}
    PictureBox *pic_;

protected:
    void paintEvent(QPaintEvent *) override
    {
        // Without a border relayout() lets the canvas cover this widget entirely, so there is
        // nothing to draw.
        if (pic_->borderStyle_ == 0)
            return;
        QPainter g(this);
        const QRect r = rect();
        const QPalette pal = palette();
        g.setPen(pal.color(QPalette::Dark));
        g.drawLine(r.topLeft(), r.topRight());
        g.drawLine(r.topLeft(), r.bottomLeft());
        g.setPen(pal.color(QPalette::Light));
        g.drawLine(r.bottomLeft(), r.bottomRight());
        g.drawLine(r.topRight(), r.bottomRight());
        g.setPen(pal.color(QPalette::Shadow));
        g.drawLine(r.left() + 1, r.top() + 1, r.right() - 1, r.top() + 1);
        g.drawLine(r.left() + 1, r.top() + 1, r.left() + 1, r.bottom() - 1);
    }
    void resizeEvent(QResizeEvent *) override { pic_->relayout(); }
};

// The drawing surface: shows the backing store.
class PictureCanvas : public QWidget {
public:
    PictureCanvas(PictureBox *p, QWidget *parent) : QWidget(parent), pic_(p)
    {
        // Qt does not clear an opaque widget before painting it, so paintEvent must fill every
        // pixel of the exposed area itself.
        setAttribute(Qt::WA_OpaquePaintEvent);
        setFocusPolicy(Qt::NoFocus);
    }
    PictureBox *pic_;

protected:
    void paintEvent(QPaintEvent *e) override
    {
        // Paint is raised before the painter opens on the canvas, because its handler draws into
        // the store, which is copied to the screen below. inPaint_ makes changed() skip its
        // update() meanwhile; otherwise each paint would queue the next one without end.
        if (!pic_->autoRedraw_ && pic_->Paint) {
            pic_->inPaint_ = true;
            tk::raise(pic_->Paint);
            pic_->inPaint_ = false;
        }
        QPainter g(this);
        if (pic_->plain_) {
            g.fillRect(e->rect(), ToQColor(pic_->BackColor()));
            if (!pic_->picture_.isNull()) {
                // Limited to the exposed area, the box and the picture at once, so source and
                // target are the same rectangle and the picture is never scaled here.
                const QRect shown = e->rect() & QRect(QPoint(0, 0), pic_->storeSize_) & pic_->picture_.rect();
                g.drawImage(shown.topLeft(), pic_->picture_, shown);
            }
            return;
        }
        const QRect r = e->rect();
        // The source rectangle is in the store's device pixels, the target in widget pixels. With
        // a ratio of 2, an exposed area at (10, 10) of 50 by 20 is read from (20, 20), 100 by 40.
        const qreal k = pic_->store_.devicePixelRatio();
        g.drawImage(QRectF(r), pic_->store_, QRectF(r.x() * k, r.y() * k, r.width() * k, r.height() * k));
        // Whatever part of the exposed area the store does not reach still has to be filled, as
        // nothing has cleared it.
        const QRegion outside =
                QRegion(r).subtracted(QRect(QPoint(0, 0), pic_->store_.deviceIndependentSize().toSize()));
        for (const QRect &band : outside)
            g.fillRect(band, ToQColor(pic_->BackColor()));
    }
    void resizeEvent(QResizeEvent *) override
    {
        pic_->ensureStoreSize();
        // For a visible box, relayout()'s setGeometry leads here at once, and relayout() then
        // finds lastSize_ already equal. For a hidden one Qt holds this event back until it is
        // shown, so relayout() raises Resize and this check drops the late event. Either way a
        // size is announced once. lastSize_ is set before raising, so a handler that causes
        // another layout at the same size does not raise again.
        if (size() != pic_->lastSize_) {
            pic_->lastSize_ = size();
            tk::raise(pic_->Resize);
        }
    }
};

PictureBox::PictureBox(Control *container) : KeyedControl(container)
{
    box_ = new PictureBoxWidget(this, containerWidget());
    canvas_ = new PictureCanvas(this, box_);
    box_->setFocusPolicy(Qt::StrongFocus);
    setBackColor(vbButtonFace);
    attach(box_);
    box_->setFocusProxy(nullptr);
    MouseDispatcher *m = attachMouseDispatcher(canvas_);
    m->Down = &MouseDown;
    m->Move = &MouseMove;
    m->Up = &MouseUp;
    m->Click = &Click;
    m->DblClick = &DblClick;
    // Reads the scale mode at each event, so a later setScaleMode applies to mouse positions too.
    m->toScale = [this](QPointF px) { return QPointF(fromPixelsX(float(px.x())), fromPixelsY(float(px.y()))); };
    relayout();
}

PictureBox::~PictureBox() = default;

QWidget *PictureBox::clientWidget() const { return canvas_; }

void PictureBox::relayout()
{
    // The constructor's calls can lead here before both widgets exist.
    if (!box_ || !canvas_)
        return;
    // The border takes two pixels on each side: a box of 100 by 60 leaves a canvas of 96 by 56. A
    // box narrower than the border gets a canvas of zero width, not a negative one.
    const int b = borderStyle_ ? 2 : 0;
    const QSize s = box_->size();
    canvas_->setGeometry(b, b, std::max(0, s.width() - 2 * b), std::max(0, s.height() - 2 * b));
    ensureStoreSize();
    if (canvas_->size() != lastSize_) {
        lastSize_ = canvas_->size();
        raise(Resize);
    }
}

void PictureBox::Move(float left, float top, float width, float height)
{
    // Qt delays the resize event of a hidden widget, so the layout is done here without waiting
    // for it.
    Control::Move(left, top, width, height);
    relayout();
}

void PictureBox::geometryChangedByQt() { relayout(); }

// Records the size and ratio the store should have and, unless the box is plain, rebuilds a store
// that differs. Old pixels are kept from the top left corner; new area gets the back colour, and
// what a smaller box cuts off is lost. The size is at least 1 by 1, so that the image is never
// null. A canvas of 101 by 50 at ratio 1.5 needs 152 by 75 device pixels.
void PictureBox::ensureStoreSize()
{
    const QSize want = canvas_ ? canvas_->size() : QSize();
    storeSize_ = QSize(std::max(1, want.width()), std::max(1, want.height()));
    ratio_ = storeRatio();
    const QSize device = (QSizeF(storeSize_) * ratio_).toSize();
    if (plain_ || (store_.size() == device && store_.devicePixelRatio() == ratio_))
        return;
    QImage next(device, QImage::Format_RGB32);
    next.setDevicePixelRatio(ratio_);
    next.fill(ToQColor(BackColor()));
    {
        QPainter g(&next);
        g.drawImage(0, 0, store_);
    }
    store_ = next;
}

qreal PictureBox::storeRatio() const
{
    return followsRatio_ && canvas_ ? std::clamp(canvas_->devicePixelRatioF(), 1.0, 8.0) : 1.0;
}

void PictureBox::setFollowsPixelRatio(bool on)
{
    followsRatio_ = on;
    ensureStoreSize();
}

// Gives the pixels to draw on or read, building them on first use from the back colour and the
// picture. It is const yet changes the state: after it the box is no longer plain. The size and
// ratio are those last recorded by ensureStoreSize(), which is why the drawing methods call that
// first.
QImage &PictureBox::store() const
{
    if (!plain_)
        return store_;
    plain_ = false;
    if (picture_.format() == QImage::Format_RGB32 && picture_.size() == storeSize_ && ratio_ == 1.0) {
        // An opaque picture covering the whole box is what the box shows: shared, not copied.
        store_ = picture_;
        return store_;
    }
    store_ = QImage((QSizeF(storeSize_) * ratio_).toSize(), QImage::Format_RGB32);
    store_.setDevicePixelRatio(ratio_);
    store_.fill(ToQColor(BackColor()));
    if (!picture_.isNull()) {
        QPainter g(&store_);
        g.drawImage(0, 0, picture_);
    }
    return store_;
}

void PictureBox::changed()
{
    if (!inPaint_ && canvas_)
        canvas_->update();
}

// Callers' coordinates are in twips or pixels according to scaleMode_. Where a pixel is 15 twips,
// 300 becomes 20 in twips mode and stays 300 in pixel mode.
float PictureBox::toPixelsX(float v) const { return scaleMode_ == vbPixels ? v : v / twipsPerPixelX(); }
float PictureBox::toPixelsY(float v) const { return scaleMode_ == vbPixels ? v : v / twipsPerPixelY(); }
float PictureBox::fromPixelsX(float px) const { return scaleMode_ == vbPixels ? px : px * twipsPerPixelX(); }
float PictureBox::fromPixelsY(float px) const { return scaleMode_ == vbPixels ? px : px * twipsPerPixelY(); }

void PictureBox::setScaleMode(int m) { scaleMode_ = (m == vbPixels) ? vbPixels : vbTwips; }

float PictureBox::ScaleWidth() const { return fromPixelsX(float(canvas_ ? canvas_->width() : 0)); }
float PictureBox::ScaleHeight() const { return fromPixelsY(float(canvas_ ? canvas_->height() : 0)); }

void PictureBox::setBorderStyle(int b)
{
    borderStyle_ = b ? 1 : 0;
    relayout();
    if (box_)
        box_->update();
}

void PictureBox::setBackColor(int32_t c)
{
    Control::setBackColor(c);
    if (canvas_) {
        QPalette pal = canvas_->palette();
        pal.setColor(QPalette::Window, ToQColor(c));
        canvas_->setPalette(pal);
    }
    // A new back colour erases what the box holds, as the original's did; the Picture
    // stays, and so do CurrentX/CurrentY.
    erase();
}

void PictureBox::erase()
{
    // The pixels are dropped, not refilled; store() builds them again from the colour and picture
    // when something next draws.
    store_ = QImage();
    plain_ = true;
    changed();
}

void PictureBox::Refresh()
{
    // Paints at once, where changed() only queues an update.
    if (canvas_)
        canvas_->repaint();
}

QPen PictureBox::pen(int32_t color) const
{
    QPen p(ToQColor(color == -1 ? ForeColor() : color));
    p.setWidth(drawWidth_);
    if (drawStyle_ == vbDash)
        p.setStyle(Qt::DashLine);
    else if (drawStyle_ == vbDot)
        p.setStyle(Qt::DotLine);
    else if (drawStyle_ == 5) // vbInvisible
        p.setStyle(Qt::NoPen);
    return p;
}

// A filled box, or a solid one-pixel line along a row or a column, written straight into the
// store: the same pixels the painter sets (both ends included), without a painter for each one,
// which is most of the cost of a gradient drawn line by line.
bool PictureBox::fillAxisAligned(QPoint a, QPoint b, LineKind kind, int32_t color)
{
    // An outline box goes to the painter, as does a plain line that is wide, styled, slanting or a
    // single point.
    if (kind == Box || (kind == Plain && (drawWidth_ > 1 || drawStyle_ != vbSolid || a == b ||
                                           (a.x() != b.x() && a.y() != b.y()))))
        return false;
    QImage &im = store();
    if (im.format() != QImage::Format_RGB32)
        return false;
    const QRect r = QRect(QPoint(std::min(a.x(), b.x()), std::min(a.y(), b.y())),
                          QPoint(std::max(a.x(), b.x()), std::max(a.y(), b.y())))
                        .intersected(im.rect());
    const QRgb value = ToQColor(color).rgb();
    // A shape wholly outside the image leaves an empty rectangle whose bottom is above its top, so
    // nothing is written, and the call still counts as handled.
    for (int y = r.top(); y <= r.bottom(); ++y) {
        QRgb *row = reinterpret_cast<QRgb *>(im.scanLine(y));
        std::fill(row + r.left(), row + r.right() + 1, value);
    }
    return true;
}

namespace {
// Pixel coordinate of a value already in pixels, kept within what QPainter handles.
int pix(float v)
{
    // Converting a NaN, an infinity or a value beyond int's range to int is undefined, so the
    // first two become 0 and large values are clamped. Halves round away from zero: 2.5 gives 3
    // and -2.5 gives -3.
    if (!std::isfinite(v))
        return 0;
    return int(std::lround(std::clamp(v, -1.0e6f, 1.0e6f)));
}
} // namespace

void PictureBox::Cls()
{
    ensureStoreSize();
    currentX_ = currentY_ = 0;
    erase();
}

void PictureBox::Line(float x1, float y1, float x2, float y2, int32_t color, LineKind kind)
{
    ensureStoreSize();
    const QPoint a(pix(toPixelsX(x1)), pix(toPixelsY(y1)));
    const QPoint b(pix(toPixelsX(x2)), pix(toPixelsY(y2)));
    const int32_t fill = color == -1 ? ForeColor() : color;
    // Only valid without a picture, since an erased box shows its picture again. The colours are
    // compared as numbers, so an equal shade written differently just takes the normal path.
    if (kind == BoxFilled && picture_.isNull() && fill == BackColor() &&
        QRect(a, b).normalized().contains(QRect(QPoint(0, 0), storeSize_))) {
        // The whole box in its own back colour: what an erased box is, with nothing to draw.
        currentX_ = x2;
        currentY_ = y2;
        erase();
        return;
    }
    if (!fillAxisAligned(a, b, kind, fill)) {
        QPainter g(&store());
        if (kind == BoxFilled) {
            g.fillRect(QRect(QPoint(std::min(a.x(), b.x()), std::min(a.y(), b.y())),
                             QPoint(std::max(a.x(), b.x()), std::max(a.y(), b.y()))),
                       ToQColor(color == -1 ? ForeColor() : color));
        } else if (kind == Box) {
            g.setPen(pen(color));
            // With a one-pixel pen, drawRect reaches one pixel beyond the rectangle's width and
            // height, hence the adjustment. Corners (2, 2) and (11, 7) make 10 by 6, reduced to 9
            // by 5, and the right edge lands on 11.
            g.drawRect(QRect(QPoint(std::min(a.x(), b.x()), std::min(a.y(), b.y())),
                             QPoint(std::max(a.x(), b.x()), std::max(a.y(), b.y())))
                           .adjusted(0, 0, -1, -1));
        } else {
            g.setPen(pen(color));
            g.drawLine(a, b);
        }
    }
    currentX_ = x2;
    currentY_ = y2;
    changed();
}

void PictureBox::PSet(float x, float y, int32_t color)
{
    ensureStoreSize();
    const int px = pix(toPixelsX(x)), py = pix(toPixelsY(y));
    const QColor c = ToQColor(color == -1 ? ForeColor() : color);
    if (ratio_ == 1.0) {
        // store() has to be called before store_ is used directly, because it may only now create
        // the image. A point outside draws nothing but still moves CurrentX and CurrentY.
        if (store().rect().contains(px, py))
            store_.setPixelColor(px, py, c);
    } else {
        QPainter g(&store());
        g.fillRect(QRect(px, py, 1, 1), c);
    }
    currentX_ = x;
    currentY_ = y;
    changed();
}

// Reads a pixel of the contents, or gives -1 outside them. Reading goes through store() too, so it
// ends the plain state just as drawing does.
int32_t PictureBox::Point(float x, float y) const
{
    const int px = pix(toPixelsX(x)), py = pix(toPixelsY(y));
    const QImage &shown = store();
    const qreal k = shown.devicePixelRatio();
    const QPoint device(int(px * k), int(py * k));
    if (shown.isNull() || !shown.rect().contains(device))
        return -1;
    return FromQColor(shown.pixelColor(device));
}

void PictureBox::Print(const QString &text, bool newLine)
{
    ensureStoreSize();
    const QFont f = Font();
    const QFontMetricsF fm(f);
    const QStringList lines = text.split(QLatin1Char('\n'));
    float y = currentY_;
    float x = currentX_;
    {
        QPainter g(&store());
        g.setFont(f);
        g.setPen(ToQColor(ForeColor()));
        for (int i = 0; i < lines.size(); ++i) {
            QString line = lines[i];
            if (line.endsWith(QLatin1Char('\r')))
                line.chop(1);
            // drawText places the baseline, while CurrentY is the top of the line, so the ascent
            // is added.
            g.drawText(QPointF(toPixelsX(x), toPixelsY(y) + fm.ascent()), line);
            if (i + 1 < lines.size()) {
                y += fromPixelsY(float(fm.height()));
                // Later lines start at the left edge, not where the first one began. Printing two
                // lines from (100, 0) with a line height of 300 puts the second at (0, 300);
                // CurrentY ends at 300, or at 600 with newLine.
                x = 0;
            } else {
                x += fromPixelsX(float(fm.horizontalAdvance(line)));
            }
        }
    }
    if (newLine) {
        currentX_ = 0;
        currentY_ = y + fromPixelsY(float(fm.height()));
    } else {
        currentX_ = x;
        currentY_ = y;
    }
    changed();
}

float PictureBox::TextWidth(const QString &text) const
{
    const QFontMetricsF fm(Font());
    qreal w = 0;
    for (const QString &line : text.split(QLatin1Char('\n')))
        w = std::max(w, fm.horizontalAdvance(line));
    return fromPixelsX(float(w));
}

float PictureBox::TextHeight(const QString &text) const
{
    const QFontMetricsF fm(Font());
    // One line more than there are breaks, so an empty text still measures one line high.
    return fromPixelsY(float(fm.height() * (text.count(QLatin1Char('\n')) + 1)));
}

void PictureBox::PaintPicture(const QImage &pic, float x, float y, float w, float h, float sx, float sy,
                              float sw, float sh)
{
    if (pic.isNull())
        return;
    ensureStoreSize();
    // A picture drawn for a scaled screen is measured in its plain pixels.
    const QSizeF plain = pic.deviceIndependentSize();
    const float k = float(pic.devicePixelRatio());
    // A negative target size means the picture's own size, and a negative source size means the
    // rest of the picture from srcX or srcY. Source values are in plain pixels whatever the scale
    // mode: a 200-pixel-wide picture of ratio 2 is 100 wide, so an sx of 10 leaves 90, read as 180
    // device pixels from 20.
    const float tw = w < 0 ? float(plain.width()) : toPixelsX(w);
    const float th = h < 0 ? float(plain.height()) : toPixelsY(h);
    const float srcX = std::isfinite(sx) ? sx : 0, srcY = std::isfinite(sy) ? sy : 0;
    const float srcW = sw < 0 ? float(plain.width()) - srcX : sw;
    const float srcH = sh < 0 ? float(plain.height()) - srcY : sh;
    // Written as a negated test so that NaN sizes, which fail every comparison, are turned away as
    // well.
    if (!(tw > 0 && th > 0 && srcW > 0 && srcH > 0) || tw > 1e6f || th > 1e6f)
        return;
    {
        QPainter g(&store());
        g.setRenderHint(QPainter::SmoothPixmapTransform, true);
        g.drawImage(QRectF(toPixelsX(x), toPixelsY(y), tw, th), pic, QRectF(srcX * k, srcY * k, srcW * k, srcH * k));
    }
    changed();
}

void PictureBox::setPicture(const QImage &pic)
{
    picture_ = pic;
    // What the box held goes (the erase below): a resize needs not keep it.
    store_ = QImage();
    plain_ = true;
    if (autoSize_ && !pic.isNull()) {
        const int b = borderStyle_ ? 2 : 0;
        // The border is added on both sides, so a 100-pixel picture makes a bordered box 104
        // pixels wide. This may raise Resize with the new picture already in place; anything its
        // handler draws is removed by the erase below.
        Move(Left(), Top(), (pic.width() + 2 * b) * twipsPerPixelX(), (pic.height() + 2 * b) * twipsPerPixelY());
    }
    ensureStoreSize();
    erase();
}

void PictureBox::setAutoSize(bool a)
{
    autoSize_ = a;
    // Setting the same picture again does the resizing, and therefore also erases what was drawn.
    // Switching the option off leaves the size alone.
    if (a && !picture_.isNull())
        setPicture(picture_);
}

namespace {
class DockFilter : public QObject {
public:
    DockFilter(PictureBox *p, QObject *parent) : QObject(parent), pic_(p) {}
    bool eventFilter(QObject *, QEvent *e) override
    {
        // The parent already has its new size when this event arrives, so docking can measure it.
        // Returning false lets the parent handle the event as usual.
        if (e->type() == QEvent::Resize)
            dock_();
        return false;
    }
    PictureBox *pic_;
    std::function<void()> dock_;
};
} // namespace

void PictureBox::setAlign(int a)
{
    align_ = a;
    QWidget *parent = containerWidget();
    if (!parent)
        return;
    // One filter serves all later alignments; it stays installed after a return to vbAlignNone,
    // when layoutDocked() does nothing. The frame widget owns it, so it goes when that does.
    if (!dockFilter_) {
        auto *f = new DockFilter(this, box_);
        f->dock_ = [this] { layoutDocked(); };
        parent->installEventFilter(f);
        dockFilter_ = f;
    }
    layoutDocked();
}

void PictureBox::layoutDocked()
{
    QWidget *parent = containerWidget();
    if (!parent || align_ == vbAlignNone)
        return;
    // Measured in twips, as Move expects, whatever the scale mode. Docking stretches the box along
    // its edge and keeps its thickness: in a parent 6000 high, a bottom box 600 high is placed at
    // 5400.
    const float pw = parent->width() * twipsPerPixelX(), ph = parent->height() * twipsPerPixelY();
    switch (align_) {
    case vbAlignTop: Move(0, 0, pw, Height()); break;
    case vbAlignBottom: Move(0, ph - Height(), pw, Height()); break;
    case vbAlignLeft: Move(0, 0, Width(), ph); break;
    case vbAlignRight: Move(pw - Width(), 0, Width(), ph); break;
    default: break;
    }
}

void PictureBox::copyLooksFrom(const Control &other)
{
    Control::copyLooksFrom(other);
    // Copies the settings and picture but not what was drawn on the other box. The border and
    // autoSize_ are set before the picture because setPicture() sizes the box by them. A source
    // without a picture leaves this box's own in place.
    if (const auto *p = dynamic_cast<const PictureBox *>(&other)) {
        setBorderStyle(p->borderStyle_);
        scaleMode_ = p->scaleMode_;
        autoRedraw_ = p->autoRedraw_;
        drawWidth_ = p->drawWidth_;
        drawStyle_ = p->drawStyle_;
        autoSize_ = p->autoSize_;
        setBackColor(p->BackColor());
        if (!p->picture_.isNull())
            setPicture(p->picture_);
    }
}

} // namespace tk
