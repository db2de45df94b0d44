#pragma once
// Common interface procedures of modMain: the common font, selecting a text on focus,
// scroll-bar steps and two colour computations. (The pointer procedures and
// LeeTwipsPorPixel are in modMain.h.)
#include <QString>

#include <cstdint>

namespace tk {
class ComboBox;
class Form;
class ScrollBar;
class TextBox;
} // namespace tk

// The font family of the controls.
inline const QString kControlsFontName = QStringLiteral("Tahoma");
// Every control of the form that has a font gets the name kControlsFontName (Qt substitutes
// when it is missing); sizes and styles stay; the form's own font is left alone.
void PonFuente(tk::Form &form);
// Selects the whole text, so that typing replaces it.
void SeleccionaTexto(tk::TextBox &txt);
void SeleccionaTexto(tk::ComboBox &cbo);
// SmallChange and LargeChange of the bar from a percentage n (100 gives 2 and 24).
void AjustaScroll(tk::ScrollBar &bar, int32_t n);
// The colour mixed with white by weight w, per channel (colours as RGB values).
int32_t AclaraColor(int32_t color, double w);
// White or black, whichever reads better on the colour.
int32_t CalculaColorContraste(int32_t color);
// The text colour on the full-screen background ColorFondoPantallaCompleta (the slide
// show's file-name strip).
int32_t CalculaColorTextoPantalla();
