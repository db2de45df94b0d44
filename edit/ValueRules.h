#pragma once
// The parameter dialog's rules for typed values, free of controls: a value box kept inside
// its slider's range, Resize's new width and height kept in proportion, and the checks of OK.
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

// Resize's new sizes lie within 1 to this many pixels.
constexpr int32_t kMaxResizePixels = 2048;

// What a typed value does to its linked slider: the slider's new position, and the text
// that replaces the typed one (its caret at the end) when the value lay outside the range.
struct LinkedValue {
    int32_t position = 0;
    std::optional<QString> text;
};
// A text that is no whole number moves the slider to its minimum and stays as typed.
LinkedValue LinkedValueOf(const QString &typed, int32_t sliderMin, int32_t sliderMax);

// What a text typed into Resize's new width (or height) does to the two boxes: the text
// that replaces the typed one (caret at the end), and the other box's new text.
struct ResizeEdit {
    std::optional<QString> own;
    std::optional<QString> other;
};
// keep: Keep aspect ratio is checked; width, height: the shown image's size (twips, or any
// unit the same on both axes).
ResizeEdit ResizeEditOf(const QString &typed, bool typedIsHeight, bool keep, float width, float height);

// Why OK refuses: the message and the value box (numbered from 1) that gets the focus.
struct OkRefusal {
    int box = 0;
    QString message;
};
// texts: the value boxes' texts, box 1 first. Every box must hold something; Resize's new
// width and height (boxes 3 and 4) must be whole numbers from 1 to 2048.
std::optional<OkRefusal> OkRefusalOf(const QString &clase, const std::vector<QString> &texts);
