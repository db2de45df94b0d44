#pragma once
// The arithmetic of the thumbnails view that needs no control: the screen factor and the
// cell geometry, page counts, the paging bar's colours, the fit of a picture in its box,
// which cell a point of the canvas falls in, the arrow keys' moves and the pane's bars.
#include <cstdint>
#include <optional>

// The screen factor for a screen of this many pixels high (600 and below count as 600).
float ScreenFactorForHeight(float altoPixeles);

struct ThumbnailGeometry {
    int32_t AnchoCelda = 0;
    int32_t AltoCelda = 0;
    int32_t AnchoThumb = 0;
    int32_t AltoThumb = 0;
};
ThumbnailGeometry GeometryForFactor(float f);

// Pages of twelve for a list of nItems (at least one page).
int32_t PagesForItems(int32_t nItems);

// The page buttons' background for a thumbnails background (RGB longs).
int32_t CalculaColorBoton(int32_t lColor);
// The caption colour for the present ColorFondoThumbnails.
int32_t CalculaColorTextoThumbnails();

// v (twips) put on the pixel boundary at or below it, for t twips per pixel.
float SnapToPixel(float v, float t);

// A picture of W0 x H0 twips fitted into a box of bw x bh twips.
struct ThumbnailFit {
    int32_t w = 0;          // fitted size, whole pixels
    int32_t h = 0;
    bool remuestrear = false; // resampled to exactly w x h (10 to 500 pixels both ways)
};
ThumbnailFit FitThumbnail(int32_t W0, int32_t H0, float bw, float bh, float tx, float ty);

// The cell (row 1 to 3, column 1 to 4) under X, Y (twips of the canvas); none outside.
struct ThumbnailCell {
    int32_t row = 0;
    int32_t column = 0;
};
std::optional<ThumbnailCell> CellAtPoint(float X, float Y, float tx, float ty, int32_t anchoCelda,
                                       int32_t altoCelda);

// The item an arrow key makes current (key codes 37 to 40), or none when the key does not
// move: no current cell, a current cell on another page, the page's edge, an empty target.
std::optional<int32_t> ArrowKeyTarget(int KeyCode, int32_t indiceActual, int32_t paginaActual, int32_t nItems);

// The thumbnails pane's bars for a pane of A x B twips (its client area), a canvas of
// C x D twips and bars tv (vertical width) and th (horizontal height) thick.
struct ThumbnailBars {
    bool horizontal = false;
    bool vertical = false;
    std::optional<int32_t> maxH; // empty when the range does not fit a 16-bit integer
    std::optional<int32_t> maxV;
};
ThumbnailBars ThumbnailBarsFor(float A, float B, float C, float D, float tv, float th, float tx, float ty);
