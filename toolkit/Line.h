#pragma once
// A line control from (X1, Y1) to (X2, Y2) in the container's twips; lets mouse events through.
#include "toolkit/Control.h"

namespace tk {

class Line : public Control {
public:
    explicit Line(Control *container);
    bool HasFont() const override { return false; }
    float X1() const { return x1_; }
    float Y1() const { return y1_; }
    float X2() const { return x2_; }
    float Y2() const { return y2_; }
    void setX2(float v);
    void setPoints(float x1, float y1, float x2, float y2);
    int32_t BorderColor() const { return borderColor_; }
    void setBorderColor(int32_t c);
    int BorderWidth() const { return borderWidth_; }
    void setBorderWidth(int w);
    int BorderStyle() const { return borderStyle_; }
    void setBorderStyle(int s);

protected:
    void copyLooksFrom(const Control &other) override;

private:
    friend class LineWidget;
    void place();
    // Both ends default to (0, 0), which gives a line of no length.
    float x1_ = 0, y1_ = 0, x2_ = 0, y2_ = 0;
    int32_t borderColor_ = vbWindowText;
    int borderWidth_ = 1;
    int borderStyle_ = vbBSSolid;
};

} // namespace tk
