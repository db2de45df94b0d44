#pragma once
// What the Zoom dialog accepts: the typed percentage and the characters its box lets in.
#include <QString>
#include <cstdint>
#include <optional>

// The percentage a text stands for: its leading number cut toward minus infinity, when
// that lies within 10..1000 ("150%" and "150" give 150, "15%0" gives 15).
std::optional<int32_t> ZoomFromText(const QString &text);

// The box's text for a percentage: "37%".
QString ZoomText(int32_t zoom);

// Whether a typed character goes into the box: control codes always; others only when
// they are digits or "%" and the text has room (fewer than 6 characters, or a selection
// that they replace).
bool ZoomKeyAccepted(int keyAscii, int textLength, int selLength);
