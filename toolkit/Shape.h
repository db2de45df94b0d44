#pragma once
// A shape drawn over its container (a picture box, an image control, a form): a
// rectangle outline by default, solid, dashed or dotted, optionally filled. It lets mouse
// events through to the container, as the original's windowless shape did.
#include "toolkit/Control.h"

namespace tk {

constexpr int vbShapeRectangle = 0;
constexpr int vbShapeSquare = 1;
constexpr int vbShapeOval = 2;
constexpr int vbShapeCircle = 3;
constexpr int vbFSSolid = 0;
constexpr int vbFSTransparent = 1;

class Shape : public Control {
public:
    explicit Shape(Control *container);
    bool HasFont() const override { return false; }
    int ShapeKind() const { return shape_; }
    void setShape(int s);
    // vbBSTransparent, vbBSSolid, vbBSDash, vbBSDot.
    int BorderStyle() const { return borderStyle_; }
    void setBorderStyle(int s);
    int32_t BorderColor() const { return borderColor_; }
    void setBorderColor(int32_t c);
    int BorderWidth() const { return borderWidth_; }
    void setBorderWidth(int w);
    int FillStyle() const { return fillStyle_; }
    void setFillStyle(int s);
    int32_t FillColor() const { return fillColor_; }
    void setFillColor(int32_t c);
    int BackStyle() const { return backStyle_; }
    void setBackStyle(int s);

protected:
    void copyLooksFrom(const Control &other) override;

private:
    friend class ShapeWidget;
    int shape_ = vbShapeRectangle;
    int borderStyle_ = vbBSSolid;
    int32_t borderColor_ = vbWindowText;
    int borderWidth_ = 1;
    int fillStyle_ = vbFSTransparent;
    int32_t fillColor_ = vbBlack;
    int backStyle_ = vbTransparent;
};

} // namespace tk
