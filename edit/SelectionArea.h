#pragma once
// The selection as the imaging operations take it: the rectangle in image pixels that the
// shown image and the parameter dialog's preview both process.
#include <QRect>

#include <optional>

// From the selection globals and TwipsPorPixelX/Y (each value and the twips per pixel
// rounded to whole numbers, the quotient's fraction dropped); nullopt without a selection
// or when a quotient cannot be formed.
std::optional<QRect> SelectionInPixels();
