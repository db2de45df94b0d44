/*
 * Works out the thumbnail page's layout and navigation as plain arithmetic: cell sizes from the
 * screen height, page count, fitted picture size, the cell under the pointer, arrow-key moves and
 * scroll bars. Pages hold 3 rows of 4 cells, and item, page, row and column numbers start at 1.
 * The tk helpers do the Single arithmetic and the integer divisions, and a division that gives no
 * result is handled at each call.
 */
#include "browse/ThumbnailMath.h"

#include "shell/Globals.h"
#include "shell/modMain_interface.h"
#include "toolkit/Constants.h"
#include "toolkit/Keys.h"
#include "toolkit/Runtime.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr int32_t kThumbnailRows = 3;
constexpr int32_t kThumbnailColumns = 4;
constexpr int32_t kThumbnailsPerPage = kThumbnailRows * kThumbnailColumns;

// floor of a Single product, kept in range for any factor.
int32_t PisoDe(float x)
{
    if (!std::isfinite(x))
        return 0;
    return tk::CLng(std::floor(double(x)));
}
} // namespace

float ScreenFactorForHeight(float altoPixeles)
{
    float h = altoPixeles;
    // Written as a negation so that NaN also becomes 600. A height of 768 gives factor 1, and 600
    // gives 483 / 651, about 0.74.
    if (!(h >= 600))
        h = 600;
    return tk::SngDiv(tk::SngSub(h, 117), 651);
}

ThumbnailGeometry GeometryForFactor(float f)
{
    ThumbnailGeometry g;
    g.AnchoCelda = PisoDe(tk::SngMul(230, f));
    g.AltoCelda = PisoDe(tk::SngMul(180, f));
    g.AnchoThumb = PisoDe(tk::SngMul(130, f));
    g.AltoThumb = g.AnchoThumb;
    return g;
}

int32_t PagesForItems(int32_t nItems)
{
    if (nItems < 1)
        return 1;
    // Subtracting first keeps a full page from spilling over: 12 items give 1 page, 13 give 2.
    return (nItems - 1) / kThumbnailsPerPage + 1;
}

int32_t CalculaColorBoton(int32_t lColor)
{
    const uint32_t c = uint32_t(lColor) & 0xFFFFFFu;
    auto canal = [](uint32_t v) {
        // Pulls each channel two thirds of the way towards 102: 0 becomes 68, 255 becomes 153.
        return std::clamp(tk::CLng((double(v) + 204.0) / 3.0), int32_t(0), int32_t(255));
    };
    return tk::RGB(canal(c & 0xFF), canal((c >> 8) & 0xFF), canal((c >> 16) & 0xFF));
}

int32_t CalculaColorTextoThumbnails() { return CalculaColorContraste(ColorFondoThumbnails); }

float SnapToPixel(float v, float t)
{
    const std::optional<int32_t> q = tk::IntDiv(v, t);
    if (!q)
        return v;
    // Whole pixels only, the remainder dropped: 100 twips at 15 per pixel become 90.
    return tk::SngMul(float(*q), t);
}

ThumbnailFit FitThumbnail(int32_t W0, int32_t H0, float bw, float bh, float tx, float ty)
{
    ThumbnailFit a;
    if (W0 <= 0 || H0 <= 0)
        return a;
    const float sx = tk::SngDiv(bw, float(W0));
    const float sy = tk::SngDiv(bh, float(H0));
    const float s = sy < sx ? sy : sx;
    a.w = tk::IntDiv(tk::RoundHalfEven(double(tk::SngMul(float(W0), s))), tx).value_or(0);
    a.h = tk::IntDiv(tk::RoundHalfEven(double(tk::SngMul(float(H0), s))), ty).value_or(0);
    a.remuestrear = a.w >= 10 && a.w <= 500 && a.h >= 10 && a.h <= 500;
    return a;
}

std::optional<ThumbnailCell> CellAtPoint(float X, float Y, float tx, float ty, int32_t anchoCelda, int32_t altoCelda)
{
    if (anchoCelda <= 0 || altoCelda <= 0 || !(tx > 0) || !(ty > 0))
        return std::nullopt;
    // The grid starts 60 pixels down; a point above that gives a negative quotient, hence row 0 or
    // less, and no cell.
    const float qy = tk::SngDiv(tk::SngSub(Y, tk::SngMul(60, ty)), tk::SngMul(ty, float(altoCelda)));
    const float qx = tk::SngDiv(X, tk::SngMul(tx, float(anchoCelda)));
    if (!std::isfinite(qx) || !std::isfinite(qy))
        return std::nullopt;
    const double fila = std::floor(double(qy)) + 1;
    const double columna = std::floor(double(qx)) + 1;
    // Checked while still double, so that a far-off point cannot overflow the casts below.
    if (fila < 1 || fila > kThumbnailRows || columna < 1 || columna > kThumbnailColumns)
        return std::nullopt;
    return ThumbnailCell{int32_t(fila), int32_t(columna)};
}

std::optional<int32_t> ArrowKeyTarget(int KeyCode, int32_t indiceActual, int32_t paginaActual, int32_t nItems)
{
    if (indiceActual == 0)
        return std::nullopt;
    // Position within the page: item 14 on page 2 is 2, so row 1, column 2. An item that is not on
    // the given page yields no move. 64 bits keep the product from overflowing.
    const int64_t p = int64_t(indiceActual) - (int64_t(paginaActual) - 1) * kThumbnailsPerPage;
    if (p < 1 || p > kThumbnailsPerPage)
        return std::nullopt;
    const int32_t fila = int32_t((p - 1) / kThumbnailColumns) + 1;
    const int32_t columna = int32_t((p - 1) % kThumbnailColumns) + 1;
    switch (KeyCode) {
    case tk::vbKeyLeft:
        if (columna > 1)
            return indiceActual - 1;
        break;
    case tk::vbKeyRight:
        // Moves stop at the page's edges: from column 4 there is no step to the next row or page.
        if (columna < kThumbnailColumns && indiceActual < nItems)
            return indiceActual + 1;
        break;
    case tk::vbKeyUp:
        if (fila > 1)
            return indiceActual - kThumbnailColumns;
        break;
    case tk::vbKeyDown:
        if (fila < kThumbnailRows && int64_t(indiceActual) + kThumbnailColumns <= nItems)
            return indiceActual + kThumbnailColumns;
        break;
    default:
        break;
    }
    return std::nullopt;
}

namespace {
std::optional<int32_t> ScrollBarRange(float exceso, float t)
{
    const std::optional<int32_t> q = tk::IntDiv(exceso, t);
    // The range has to fit a signed 16-bit value; beyond that there is no result rather than a
    // cut-off one.
    if (!q || *q < -32768 || *q > 32767)
        return std::nullopt;
    return q;
}
} // namespace

ThumbnailBars ThumbnailBarsFor(float A, float B, float C, float D, float tv, float th, float tx, float ty)
{
    ThumbnailBars b;
    if (tk::SngMul(2, tv) > A || tk::SngMul(2, th) > B)
        return b;
    b.horizontal = C > A;
    b.vertical = D > B;
    // A bar takes room from the other axis and can make the second bar necessary. With A = B =
    // 1000, C = 1100, D = 900 and both thicknesses 150, the horizontal bar comes first, then 900 +
    // 150 > 1000 adds the vertical one.
    if (b.horizontal && !b.vertical && tk::SngAdd(D, th) > B)
        b.vertical = true;
    if (b.vertical && !b.horizontal && tk::SngAdd(C, tv) > A)
        b.horizontal = true;
    // The ranges come last because each depends on whether the other bar is there: in that example
    // 1100 - 850 = 250 twips, 16 pixels at 15 per pixel.
    if (b.horizontal)
        b.maxH = ScrollBarRange(b.vertical ? tk::SngSub(C, tk::SngSub(A, tv)) : tk::SngSub(C, A), tx);
    if (b.vertical)
        b.maxV = ScrollBarRange(b.horizontal ? tk::SngSub(D, tk::SngSub(B, th)) : tk::SngSub(D, B), ty);
    return b;
}
