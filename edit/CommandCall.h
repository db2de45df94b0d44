#pragma once
// What a parameterised command of the Colors and Image menus does after OK, read from the
// dialog's values: the operation and its arguments, with the command's defaults when a
// value does not convert. The call is the preview's kind (edit/PreviewCall.h), run by
// RunPreviewCall; where the command reads differently from the preview (real values for
// Gamma, Swirl and Rotate, defaults instead of no operation) the rules are here.
#include "edit/PreviewCall.h"

#include <QString>

#include <cstdint>
#include <optional>

// The call for the class (case-sensitive), or nullopt for no operation: Solarize with a
// negative value (its default is -1), Resize (ResizeTargetOf) and classes without one.
std::optional<PreviewCall> CommandCallOf(const QString &clase, const PreviewValues &values);

// Resize's new size in pixels: each of the new width and height boxes converted to a whole
// number on its own, the shown size on that axis in its place when it does not convert.
struct ResizeTarget {
    int32_t width = 0;
    int32_t height = 0;
    bool operator==(const ResizeTarget &) const = default;
};
ResizeTarget ResizeTargetOf(const std::optional<QString> &newWidth, const std::optional<QString> &newHeight,
                            int32_t shownWidth, int32_t shownHeight);
