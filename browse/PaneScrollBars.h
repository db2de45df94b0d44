#pragma once
// Which scroll bars an image pane shows, where, with what range and at which position, as
// plain arithmetic. ColocaBarras of the main window and of the full-screen window feed it
// the controls' sizes and apply what it returns. Sizes in twips (Singles); ranges and
// positions in screen pixels of the shown image, 32-bit so that every part of a large
// image at a high zoom can be reached.
#include <cstdint>

struct BarRect {
    float Left = 0;
    float Top = 0;
    float Width = 0;
    float Height = 0;
    bool operator==(const BarRect &) const = default;
};

// A bar as the previous layout left it.
struct BarBefore {
    bool visible = false;
    int32_t value = 0;
    int32_t max = 0;
};

// How a shown bar's position is chosen.
enum class BarPosition {
    Start,             // 0: the image's left or top edge
    KeepRelative,      // Value / Max kept (a bar that was hidden starts in the middle)
    CentreSelection,   // the selection's centre in the middle of the visible part
};

struct PaneBarsInput {
    float paneWidth = 0;    // ScaleWidth of the pane
    float paneHeight = 0;
    float imageWidth = 0;   // the shown (zoomed) size of the image
    float imageHeight = 0;
    float vBarWidth = 255;  // thickness of the vertical bar
    float hBarHeight = 255; // thickness of the horizontal bar
    bool hasImage = true;
    float tppX = 15;
    float tppY = 15;
    int32_t zoom = 100;
    BarPosition position = BarPosition::Start;
    // The selection in image space (twips of the 100 % image), for CentreSelection.
    float selX = 0, selY = 0, selW = 0, selH = 0;
    BarBefore h, v;
};

struct BarPlan {
    bool shown = false;
    BarRect rect;      // only when shown
    int32_t max = 0;   // only when shown
    int32_t value = 0; // only when shown
};

struct PaneBars {
    // False: the pane shows no bar at all; the bars keep their values and no Change runs.
    bool anyBar = false;
    BarPlan h, v;
    bool corner = false;
    BarRect cornerRect;
};

// The main window's image pane (ColocaBarras).
PaneBars PlanImagePaneBars(const PaneBarsInput &in);

// The full-screen window's pane: the same choice of bars, every shown bar starting at 0.
PaneBars PlanFullScreenBars(const PaneBarsInput &in);

// The overflow in whole screen pixels: round(image - visible) \ round(tpp); 0 when it
// cannot be worked out (no whole twips per pixel, out of range) or is negative.
int32_t BarMax(float image, float visible, float tpp);

// The relative position Value / Max clamped to 0..1, 0.5 for a bar that was hidden and 0
// for a bar without range.
double RelativePosition(const BarBefore &before);

// The image's Left (Top) for a bar value: -Value x twips per pixel, as a Single.
float ScrollOffset(int32_t value, float tpp);

// One axis of the selection's auto-scroll while a drag is under way. pointer: the pointer
// in pane twips on this axis; barLength: the bar's Width (Height), which stands for the
// visible length; selStart, selLength: the view-space selection on this axis. The new bar
// value, or -1 when this axis does not scroll.
int32_t AutoScrollValue(float pointer, int32_t value, int32_t minValue, int32_t maxValue,
                        float barLength, float selStart, float selLength, float tpp);
