#pragma once
// The language the parameter dialog is described in: a flat list of comma-separated
// tokens, each element a keyword ("cla", "ven", "let", "tex", "con", "pre", "che", "opt",
// "bot", any case) followed by a fixed number of fields. No quoting, no escapes, no
// trimming. Reading never fails: the dialog is built from whatever can be read.
#include <QString>

#include <cstdint>
#include <vector>

// The token of `texto` that starts at the 1-based `posicion`, up to the next `separador`.
// Afterwards posicion is past the separator; at the end of the text the rest is returned
// with `ultimo` set and posicion left at the length + 1, and every further call returns an
// empty token with ultimo set. A position below 1 reads from the start; an empty separator
// is never found.
void SacaElemento(const QString &texto, int32_t &posicion, QString &elemento, bool &ultimo,
                  const QString &separador);

// Positions and widths are written in grid units of 120 twips.
constexpr float kDesignGrid = 120;

enum class DesignKind { Class, Window, Label, TextBox, Slider, Preview, CheckBox, Option, Button };

// One element as read. Geometry in twips (grid number x 120; a field without a leading
// number counts as 0). The whole-number settings (min, max, value, link) are carried: a
// field that does not convert keeps what the previous element set (0 at first), and the
// link is one setting shared by value boxes and sliders.
struct DesignElement {
    DesignKind kind = DesignKind::Class;
    float x = 0, y = 0, width = 0, height = 0; // height: the window's only
    QString text;                              // the class, a caption
    int32_t min = 0, max = 0, value = 0, link = 0;
    // Tab position from the counter of labels, boxes, sliders, check boxes, options and
    // buttons in order of appearance; -1 for "cla", "ven" and "pre".
    int tabIndex = -1;
};

struct DesignReading {
    std::vector<DesignElement> elements;
    int tabCount = 0; // the next free tab position (OK takes it, Cancel the one after)
};

// Reads a whole description. The string's final token is never taken as a keyword, and a
// token that is no keyword is skipped on its own, so the fields of an unknown element are
// skipped one by one (unless one of them is a keyword).
DesignReading ReadDescription(const QString &description);

// A slider's tick frequency: (max - min + 1) / 4 rounded, halves to even.
int32_t TickFrequency(int32_t min, int32_t max);
