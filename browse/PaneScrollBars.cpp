/*
 * Decides which scroll bars a pane needs, then gives each one a place, a range and a value. Both
 * planners run through Plan, which settles the pair of bars first, because each bar's length and
 * range depend on whether the other takes room. A value is placed only after its range is known,
 * since it is clamped to that range. Nothing is kept between calls, so the bars' earlier state
 * must arrive in the input.
 */
#include "browse/PaneScrollBars.h"

#include "toolkit/Runtime.h"

#include <algorithm>
#include <cmath>

int32_t BarMax(float image, float visible, float tpp)
{
    const auto q = tk::IntDiv(tk::SngSub(image, visible), tpp);
    if (!q || *q < 0)
        return 0;
    return *q;
}

double RelativePosition(const BarBefore &before)
{
    if (!before.visible)
        return 0.5;
    // Keeps the division below from running with a zero range.
    if (before.max == 0)
        return 0.0;
    const double p = static_cast<double>(before.value) / static_cast<double>(before.max);
    return std::clamp(p, 0.0, 1.0);
}

float ScrollOffset(int32_t value, float tpp)
{
    return tk::SngMul(-static_cast<float>(value), tpp);
}

namespace {

struct Wanted {
    bool any = false;
    bool h = false;
    bool v = false;
};

Wanted WhichBars(const PaneBarsInput &in)
{
    Wanted w;
    const float pw = in.paneWidth, ph = in.paneHeight;
    // Either bar taking more than half of its side of the pane suppresses both: at a thickness of
    // 255, a pane narrower than 510 gets none.
    if (tk::SngMul(2.0f, in.vBarWidth) > pw || !in.hasImage || tk::SngMul(2.0f, in.hBarHeight) > ph)
        return w;
    w.h = in.imageWidth > pw;
    w.v = in.imageHeight > ph;
    // One bar takes room from the other axis, so an image that fitted there may stop fitting. In a
    // pane of 3000 x 3000 with bars of 255, an image of 4000 x 2900 needs the horizontal bar, and
    // then 2900 + 255 > 3000 brings the vertical one too.
    if (w.h && !w.v)
        w.v = tk::SngAdd(in.imageHeight, in.hBarHeight) > ph;
    else if (w.v && !w.h)
        w.h = tk::SngAdd(in.imageWidth, in.vBarWidth) > pw;
    w.any = w.h || w.v;
    return w;
}

// The value that brings the selection's centre to the middle of the visible length.
int32_t CentreValue(float selStart, float selLength, float visible, int32_t zoom, float tpp,
                    int32_t maxValue)
{
    const float half = tk::SngDiv(visible, 2.0f);
    const double scale = static_cast<double>(zoom) / 100.0;
    // A zoom of zero or less would make the division by scale below meaningless.
    if (!(scale > 0))
        return 0;
    const double centre = tk::SngAdd(selStart, tk::SngDiv(selLength, 2.0f));
    const double x = centre - half / scale;
    const auto px = tk::IntDiv(x * scale + tpp / 2.0, tpp);
    if (!px)
        return 0;
    return std::clamp(*px, 0, maxValue);
}

int32_t PlacedValue(const PaneBarsInput &in, const BarBefore &before, int32_t max, bool horizontal,
                    float visible)
{
    switch (in.position) {
    case BarPosition::Start: return 0;
    case BarPosition::KeepRelative: {
        const double p = RelativePosition(before);
        // The old fraction is applied to the new range: 50 of 100 becomes 100 of 200.
        return std::clamp(tk::CLng(static_cast<double>(max) * p), 0, max);
    }
    case BarPosition::CentreSelection:
        return horizontal ? CentreValue(in.selX, in.selW, visible, in.zoom, in.tppX, max)
                          : CentreValue(in.selY, in.selH, visible, in.zoom, in.tppY, max);
    }
    return 0;
}

PaneBars Plan(const PaneBarsInput &in, bool fullScreen)
{
    PaneBars out;
    const Wanted w = WhichBars(in);
    if (!w.any)
        return out;
    out.anyBar = true;
    const float pw = in.paneWidth, ph = in.paneHeight;
    const float tv = in.vBarWidth, th = in.hBarHeight;
    if (w.h) {
        // The length left beside the other bar serves the rectangle, the range and the centring
        // alike, so the last pixels are not hidden behind that bar.
        const float vw = w.v ? tk::SngSub(pw, tv) : pw;
        out.h.shown = true;
        out.h.rect = {0, tk::SngSub(ph, th), vw, th};
        out.h.max = BarMax(in.imageWidth, vw, in.tppX);
        out.h.value = fullScreen ? 0 : PlacedValue(in, in.h, out.h.max, true, vw);
    }
    if (w.v) {
        const float vh = w.h ? tk::SngSub(ph, th) : ph;
        out.v.shown = true;
        out.v.rect = {tk::SngSub(pw, tv), 0, tv, vh};
        out.v.max = BarMax(in.imageHeight, vh, in.tppY);
        out.v.value = fullScreen ? 0 : PlacedValue(in, in.v, out.v.max, false, vh);
    }
    if (w.h && w.v) {
        out.corner = true;
        out.cornerRect = {tk::SngSub(pw, tv), tk::SngSub(ph, th), tv, th};
    }
    return out;
}

} // namespace

PaneBars PlanImagePaneBars(const PaneBarsInput &in) { return Plan(in, false); }

PaneBars PlanFullScreenBars(const PaneBarsInput &in) { return Plan(in, true); }

int32_t AutoScrollValue(float pointer, int32_t value, int32_t minValue, int32_t maxValue,
                        float barLength, float selStart, float selLength, float tpp)
{
    const float lastVisible = tk::SngSub(barLength, tpp);
    const float first = tk::SngMul(static_cast<float>(value), tpp);
    const float last = tk::SngAdd(first, lastVisible);
    std::optional<int32_t> n;
    if (pointer < 0) {
        if (selStart < first)
            n = tk::IntDiv(selStart, tpp);
    } else if (pointer > lastVisible) {
        const float selLast = tk::SngSub(tk::SngAdd(selStart, selLength), tpp);
        if (selLast > last)
            n = tk::IntDiv(tk::SngSub(selLast, lastVisible), tpp);
    }
    if (!n)
        return -1;
    // std::clamp needs its lower bound not to exceed the upper one.
    if (maxValue < minValue)
        return minValue;
    return std::clamp(*n, minValue, maxValue);
}
