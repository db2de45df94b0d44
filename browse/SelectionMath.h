#pragma once
// The selection rectangle's arithmetic, free of controls: the rectangle spanned by a drag
// in the view space (twips of the control at the current zoom), its conversion to the
// image space (twips of the 100 % image, whole pixels), the rescale of the view rectangle
// after a zoom change, and the clamps that keep either inside its image.
#include <cstdint>

struct SelRect {
    float x = 0;
    float y = 0;
    float w = 0;
    float h = 0;
    bool operator==(const SelRect &) const = default;
};

// The rectangle between the drag's start and the pointer, both corners included. The
// pointer is first kept on the control (0 .. size - one pixel on each axis).
SelRect SpanSelection(float startX, float startY, float pointerX, float pointerY,
                      float controlW, float controlH, float tppX, float tppY);

// Keeps a rectangle inside a W x H area: the corner inside, the size at least one pixel
// and at most the area, the far edge inside.
SelRect ClampSelection(SelRect r, float areaW, float areaH, float tppX, float tppY);

// CalculaSeleccion: the view rectangle at zoom to whole image pixels, then clamped to the
// natural size. Each value: t x ((floor(v x 100 / zoom + t / 2)) \ t).
SelRect ViewToImage(const SelRect &view, int32_t zoom, float naturalW, float naturalH,
                    float tppX, float tppY);

// One value of the conversion above, before the clamps; nothing when it cannot be worked
// out (zoom 0, no whole twips per pixel).
bool ViewToImageValue(float view, int32_t zoom, float tpp, float &out);

// ReescalaSeleccion: the copy taken at zoomAnt brought to zoom, then clamped to the
// control's current size. The same zoom gives the copy back; a zoomAnt of 0 (no drag yet)
// leaves the current view values and only clamps them.
SelRect RescaleView(const SelRect &copy, const SelRect &current, int32_t zoomAnt, int32_t zoom,
                    float controlW, float controlH, float tppX, float tppY);

// The image-space rectangle in whole image pixels (the crop of the full-screen window):
// each value \ twips per pixel. False when a value cannot be worked out.
struct PixelRect {
    int32_t left = 0, top = 0, width = 0, height = 0;
};
bool SelectionPixels(const SelRect &image, float tppX, float tppY, PixelRect &out);
