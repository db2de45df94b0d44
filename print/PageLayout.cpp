/*
 * Works out where an image lands and how large it comes out, in twips, both on the printer's page
 * and on the smaller preview sheet. Both placements take their size from ScaleToPage and their two
 * starting points from AxisPosition, so a change to either shows in print and preview alike.
 * PlaceOnSheet then brings the page lengths down to the sheet, whose own size comes from
 * SheetSize. The functions keep no state between calls.
 */
#include "print/PageLayout.h"

#include "platform/Printer.h"
#include "toolkit/Runtime.h"

float MarginTwips(float value, int32_t unit)
{
    // A unit other than UnidadCentimetros counts as inches.
    if (unit == UnidadCentimetros)
        return tk::CSng(plat::CentimetersToTwips(value));
    return tk::CSng(plat::InchesToTwips(value));
}

ImageSize ScaleToPage(float w, float h, int32_t pageWidth, int32_t pageHeight, const TipoMargenes &margins,
                      bool fitToPage)
{
    const float lr = MarginTwips(tk::SngAdd(margins.Izquierda, margins.Derecha), margins.Unidad);
    const float tb = MarginTwips(tk::SngAdd(margins.Arriba, margins.Abajo), margins.Unidad);
    // A page of 12240 by 15840 with margins of 1440 leaves 9360 by 12960. An image of 18720 by
    // 12960 then gives sx 0.5 and sy 1, so s is 0.5 and the result 9360 by 6480.
    const float sx = tk::CSng((double(pageWidth) - lr) / w);
    const float sy = tk::CSng((double(pageHeight) - tb) / h);
    float s = sx;
    if (sy < sx)
        s = sy;
    // Also catches NaN from a page or image without size: nothing is drawn then.
    if (!(s >= 0))
        s = 0;
    if (fitToPage || s < 1)
        return {tk::SngMul(w, s), tk::SngMul(h, s)};
    return {w, h};
}

float AxisPosition(bool centered, double length, float size, float margin)
{
    return centered ? tk::CSng((length - size) / 2) : margin;
}

Placement PlaceOnPage(float w, float h, int32_t pageWidth, int32_t pageHeight, const TipoMargenes &margins,
                      const PageOptions &options)
{
    const ImageSize size = ScaleToPage(w, h, pageWidth, pageHeight, margins, options.fitToPage);
    return {AxisPosition(options.centerHorizontally, pageWidth, size.width,
                         MarginTwips(margins.Izquierda, margins.Unidad)),
            AxisPosition(options.centerVertically, pageHeight, size.height,
                         MarginTwips(margins.Arriba, margins.Unidad)),
            size.width, size.height};
}

Placement PlaceOnSheet(float w, float h, int32_t pageWidth, int32_t pageHeight, float sheetWidth, float sheetHeight,
                       const TipoMargenes &margins, const PageOptions &options)
{
    // The size is settled in page twips and only then multiplied by k: a 12240 page on a 2448
    // sheet gives 0.2, which turns 9360 into 1872.
    const float k = tk::CSng(double(sheetWidth) / pageWidth);
    const ImageSize size = ScaleToPage(w, h, pageWidth, pageHeight, margins, options.fitToPage);
    const float wk = tk::SngMul(size.width, k);
    const float hk = tk::SngMul(size.height, k);
    return {AxisPosition(options.centerHorizontally, sheetWidth, wk,
                         tk::SngMul(MarginTwips(margins.Izquierda, margins.Unidad), k)),
            AxisPosition(options.centerVertically, sheetHeight, hk,
                         tk::SngMul(MarginTwips(margins.Arriba, margins.Unidad), k)),
            wk, hk};
}

ImageSize SheetSize(int32_t pageWidth, int32_t pageHeight, float areaWidth, float areaHeight, float tppX, float tppY)
{
    float f = tk::CSng(double(areaWidth) / pageWidth);
    const float fy = tk::CSng(double(areaHeight) / pageHeight);
    if (fy < f)
        f = fy;
    const float sw = tk::CSng(double(pageWidth) * f);
    const float sh = tk::CSng(double(pageHeight) * f);
    // Whole pixels, rounded down, so that the sheet never grows past the area.
    const int32_t pxW = tk::IntDiv(sw, tppX).value_or(0);
    const int32_t pxH = tk::IntDiv(sh, tppY).value_or(0);
    // With 15 twips to the pixel, a width of 2050 becomes 136 pixels and so 2040 twips.
    return {tk::SngMul(float(pxW), tppX), tk::SngMul(float(pxH), tppY)};
}
