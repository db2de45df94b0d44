#pragma once
// The page layout rule that the print run and the preview share: how large an image comes
// out on the page and where, from the page size, the margins and the three options.
// Lengths in twips, Singles as the program keeps them.
#include "shell/Globals.h"

#include <cstdint>

struct PageOptions {
    bool centerHorizontally = false; // "&Center horizontally"
    bool centerVertically = false;   // "C&enter vertically"
    bool fitToPage = false;          // "&Fit to page"
};

// A length in the margins' unit (TipoUnidadMargen) as twips: 1440 to the inch, 1440 / 2.54
// to the centimetre.
float MarginTwips(float value, int32_t unit);

struct ImageSize {
    float width = 0;
    float height = 0;
};
// The printed size of an image of natural size w by h: shrunk in proportion until it fits
// between the margins, or, with "Fit to page", scaled until it meets them in one
// direction. Margins wider or taller than the page give 0 by 0.
ImageSize ScaleToPage(float w, float h, int32_t pageWidth, int32_t pageHeight, const TipoMargenes &margins,
                      bool fitToPage);

// Where a length `size` starts along an axis of length `length`: centred on the whole of
// it, or at the margin.
float AxisPosition(bool centered, double length, float size, float margin);

struct Placement {
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;
};
// The rectangle the print run draws an image of natural size w by h into, page twips.
Placement PlaceOnPage(float w, float h, int32_t pageWidth, int32_t pageHeight, const TipoMargenes &margins,
                      const PageOptions &options);
// The same on the preview's sheet, whose drawing area is sheetWidth by sheetHeight and
// stands for the page at sheetWidth / pageWidth sheet twips to the page twip.
Placement PlaceOnSheet(float w, float h, int32_t pageWidth, int32_t pageHeight, float sheetWidth, float sheetHeight,
                       const TipoMargenes &margins, const PageOptions &options);

// The preview sheet's size: the page's proportions, as large as fits in an area of
// areaWidth by areaHeight, cut down to whole screen pixels of tppX by tppY twips.
ImageSize SheetSize(int32_t pageWidth, int32_t pageHeight, float areaWidth, float areaHeight, float tppX,
                    float tppY);
