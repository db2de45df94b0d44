/*
 * Builds the selection rectangle from a drag and carries it between zoom levels and into whole
 * pixels. SpanSelection makes the view rectangle, ViewToImage brings it to the 100 % image, and
 * SelectionPixels divides that result into pixel counts. RescaleView instead goes from one zoom to
 * another, starting from a copy. Both conversions finish in ClampSelection, which absorbs rounding
 * overshoot and values left at their defaults.
 */
#include "browse/SelectionMath.h"

#include "toolkit/Runtime.h"

#include <cmath>

namespace {

float ClampPoint(float v, float size, float tpp)
{
    if (v < 0)
        return 0;
    // The last pixel starts one pixel before the end: 2985 for a size of 3000 at 15 twips per
    // pixel.
    const float last = tk::SngSub(size, tpp);
    if (v > last)
        return last;
    return v;
}

void Span(float start, float pointer, float tpp, float &pos, float &len)
{
    // The position is the smaller end whichever way the drag goes, and the added pixel counts the
    // far one. From 300 back to 150 at 15 twips per pixel gives position 150 and length 165,
    // eleven pixels; a drag that has not moved gives one.
    if (pointer < start) {
        pos = pointer;
        len = tk::SngAdd(tk::SngSub(start, pointer), tpp);
    } else {
        pos = start;
        len = tk::SngAdd(tk::SngSub(pointer, start), tpp);
    }
}

// floor(v x factor + t / 2) in double precision, stored as a Single; false for a result
// that is not a finite number.
bool ScaledFloor(double v, double factor, float t, float &out)
{
    const double r = std::floor(v * factor + static_cast<double>(t) / 2.0);
    // On failure out is left untouched, and RescaleView relies on this to keep the current value.
    if (!std::isfinite(r))
        return false;
    out = tk::CSng(r);
    return true;
}

} // namespace

SelRect SpanSelection(float startX, float startY, float pointerX, float pointerY,
                      float controlW, float controlH, float tppX, float tppY)
{
    const float px = ClampPoint(pointerX, controlW, tppX);
    const float py = ClampPoint(pointerY, controlH, tppY);
    SelRect r;
    Span(startX, px, tppX, r.x, r.w);
    Span(startY, py, tppY, r.y, r.h);
    return r;
}

SelRect ClampSelection(SelRect r, float areaW, float areaH, float tppX, float tppY)
{
    // The corner is settled before the size, because the far-edge trim below uses both. A negative
    // corner moves to 0 without shortening the size.
    if (r.x < 0)
        r.x = 0;
    else if (r.x > tk::SngSub(areaW, tppX))
        r.x = tk::SngSub(areaW, tppX);
    if (r.y < 0)
        r.y = 0;
    else if (r.y > tk::SngSub(areaH, tppY))
        r.y = tk::SngSub(areaH, tppY);
    if (r.w < tppX)
        r.w = tppX;
    else if (r.w > areaW)
        r.w = areaW;
    if (r.h < tppY)
        r.h = tppY;
    else if (r.h > areaH)
        r.h = areaH;
    // The size gives way, not the corner. In an area of 3000 at 15 twips per pixel, x 3100 and w
    // 600 become x 2985 and w 15.
    if (tk::SngAdd(r.x, r.w) > areaW)
        r.w = tk::SngSub(areaW, r.x);
    if (tk::SngAdd(r.y, r.h) > areaH)
        r.h = tk::SngSub(areaH, r.y);
    return r;
}

bool ViewToImageValue(float view, int32_t zoom, float tpp, float &out)
{
    if (zoom == 0)
        return false;
    float u = 0;
    if (!ScaledFloor(view, 100.0 / static_cast<double>(zoom), tpp, u))
        return false;
    // The division drops the part pixel. At zoom 200 and 15 twips per pixel, a view value of 1515
    // gives floor(757.5 + 7.5) = 765, which is 51 pixels and is stored as 765.
    const auto n = tk::IntDiv(u, tpp);
    if (!n)
        return false;
    out = tk::CSng(static_cast<double>(tpp) * *n);
    return true;
}

SelRect ViewToImage(const SelRect &view, int32_t zoom, float naturalW, float naturalH,
                    float tppX, float tppY)
{
    // A value that cannot be worked out keeps 0, which the clamps then lift to the image.
    SelRect r;
    ViewToImageValue(view.x, zoom, tppX, r.x);
    ViewToImageValue(view.y, zoom, tppY, r.y);
    ViewToImageValue(view.w, zoom, tppX, r.w);
    ViewToImageValue(view.h, zoom, tppY, r.h);
    return ClampSelection(r, naturalW, naturalH, tppX, tppY);
}

SelRect RescaleView(const SelRect &copy, const SelRect &current, int32_t zoomAnt, int32_t zoom,
                    float controlW, float controlH, float tppX, float tppY)
{
    // Starting from the current view gives each value something to keep when its scaling fails or
    // zoomAnt is 0.
    SelRect r = current;
    if (zoom == zoomAnt) {
        r = copy;
    } else if (zoomAnt != 0) {
        const double f = static_cast<double>(zoom) / static_cast<double>(zoomAnt);
        // The added half pixel stays in the result: 300 copied at zoom 100 becomes 607 at 200, and
        // ViewToImage turns that back into 300.
        ScaledFloor(copy.x, f, tppX, r.x);
        ScaledFloor(copy.y, f, tppY, r.y);
        ScaledFloor(copy.w, f, tppX, r.w);
        ScaledFloor(copy.h, f, tppY, r.h);
    }
    return ClampSelection(r, controlW, controlH, tppX, tppY);
}

bool SelectionPixels(const SelRect &image, float tppX, float tppY, PixelRect &out)
{
    const auto l = tk::IntDiv(image.x, tppX);
    const auto t = tk::IntDiv(image.y, tppY);
    const auto w = tk::IntDiv(image.w, tppX);
    const auto h = tk::IntDiv(image.h, tppY);
    // out is written only when all four divisions succeed, so a caller does not get a partly
    // filled rectangle.
    if (!l || !t || !w || !h)
        return false;
    out = {*l, *t, *w, *h};
    return true;
}
