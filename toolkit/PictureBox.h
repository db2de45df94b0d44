#pragma once
// A picture box with a persistent image: every drawing call goes into a QImage backing
// store the size of the control, which is what the screen shows, so drawings survive
// covering, hiding and re-layout without a Paint handler. Until something is drawn (and
// after each erase) the box is its BackColor with its Picture at the top left, shown
// straight from the Picture: a hidden box sized to a big picture holds no copy of it. Coordinates are in the box's
// scale (twips by default, pixels with setScaleMode(vbPixels)).
#include "toolkit/Control.h"

#include <QImage>
#include <QPen>

namespace tk {

class PictureBoxWidget;
class PictureCanvas;

class PictureBox : public KeyedControl {
public:
    explicit PictureBox(Control *container);
    ~PictureBox() override;

    enum LineKind { Plain = 0, Box = 1, BoxFilled = 2 };

    // Clears to BackColor (and the Picture, when there is one); CurrentX/Y back to 0.
    void Cls();
    // color -1 draws with ForeColor; Box draws the rectangle's outline, BoxFilled fills it.
    void Line(float x1, float y1, float x2, float y2, int32_t color = -1, LineKind kind = Plain);
    void PSet(float x, float y, int32_t color = -1);
    // The pixel's colour, or -1 outside the box.
    int32_t Point(float x, float y) const;
    // Prints at CurrentX/CurrentY with the font and ForeColor, then moves to the next line
    // (CurrentX = 0). With newLine false CurrentX moves past the text instead.
    void Print(const QString &text, bool newLine = true);
    float CurrentX() const { return currentX_; }
    float CurrentY() const { return currentY_; }
    void setCurrentX(float x) { currentX_ = x; }
    void setCurrentY(float y) { currentY_ = y; }
    float TextWidth(const QString &text) const;
    float TextHeight(const QString &text = QStringLiteral("Ag")) const;
    // Draws pic at x, y; a width/height below 0 means the picture's own size; the source
    // rectangle is in the picture's pixels (sw/sh below 0: the whole picture).
    void PaintPicture(const QImage &pic, float x, float y, float w = -1, float h = -1,
                      float sx = 0, float sy = 0, float sw = -1, float sh = -1);

    // The background picture: drawn at the top left, kept through Cls.
    QImage Picture() const { return picture_; }
    void setPicture(const QImage &pic);
    // The persistent image (what is shown).
    QImage Image() const { return store(); }

    bool AutoSize() const { return autoSize_; }
    void setAutoSize(bool a);
    int Align() const { return align_; }
    // Docks to the container's edge and follows its size.
    void setAlign(int a);
    bool AutoRedraw() const { return autoRedraw_; }
    // Kept for the original's property; the backing store is always used.
    void setAutoRedraw(bool a) { autoRedraw_ = a; }
    // The backing store takes the device pixel ratio of the box's screen, so that what is
    // drawn stays sharp on a scaled screen; coordinates stay in plain pixels.
    void setFollowsPixelRatio(bool on);
    int ScaleMode() const { return scaleMode_; }
    void setScaleMode(int m);
    float ScaleWidth() const;
    float ScaleHeight() const;
    // 0 none, 1 fixed single (a sunken frame, as the original drew it).
    int BorderStyle() const { return borderStyle_; }
    void setBorderStyle(int b);
    int DrawWidth() const { return drawWidth_; }
    void setDrawWidth(int w) { drawWidth_ = w < 1 ? 1 : w; }
    int DrawStyle() const { return drawStyle_; }
    void setDrawStyle(int s) { drawStyle_ = s; }
    // Also erases the drawing to the new colour (the Picture is drawn again), as Cls does,
    // but leaves CurrentX/CurrentY where they were.
    void setBackColor(int32_t c) override;
    void Refresh() override;
    void Move(float left, float top, float width = -1, float height = -1) override;
    // The drawing surface (also where contained controls go).
    QWidget *clientWidget() const override;
    void containerResized() override { layoutDocked(); }

    // Conversions between the box's scale and its pixels.
    float toPixelsX(float v) const;
    float toPixelsY(float v) const;
    float fromPixelsX(float px) const;
    float fromPixelsY(float px) const;

    Event Click;
    Event DblClick;
    Event Paint;
    Event Resize;
    MouseEvent MouseDown;
    MouseEvent MouseMove;
    MouseEvent MouseUp;

protected:
    void copyLooksFrom(const Control &other) override;
    void geometryChangedByQt() override;

private:
    friend class PictureBoxWidget;
    friend class PictureCanvas;
    void relayout();
    void ensureStoreSize();
    // The backing store, made from BackColor and the Picture when nothing was drawn yet.
    QImage &store() const;
    // The store's device pixel ratio: the screen's when the box follows it, else 1.
    qreal storeRatio() const;
    void changed();
    // The store filled with BackColor and the Picture drawn on it.
    void erase();
    void layoutDocked();
    QPen pen(int32_t color) const;
    bool fillAxisAligned(QPoint a, QPoint b, LineKind kind, int32_t color);
    PictureBoxWidget *box_ = nullptr;
    PictureCanvas *canvas_ = nullptr;
    QSize lastSize_;
    bool inPaint_ = false;
    mutable QImage store_;
    mutable bool plain_ = true; // store_ not made: the box shows BackColor and the Picture
    QSize storeSize_{1, 1};
    bool followsRatio_ = false;
    qreal ratio_ = 1.0;
    QImage picture_;
    float currentX_ = 0, currentY_ = 0;
    bool autoSize_ = false;
    bool autoRedraw_ = false;
    int align_ = vbAlignNone;
    int scaleMode_ = vbTwips;
    int borderStyle_ = 1;
    int drawWidth_ = 1;
    int drawStyle_ = vbSolid;
    QObject *dockFilter_ = nullptr;
};

} // namespace tk
