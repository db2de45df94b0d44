#pragma once
// For the tests of what the parameter dialog's values make: sets of values as the dialog
// would hold them.
#include "edit/PreviewCall.h"

#include <QString>

#include <vector>

namespace zt {

// The texts of value boxes 1, 2, ... (nullptr: the dialog has no such box) and the Value of
// option buttons 1, 2, ...
inline PreviewValues Values(std::vector<const char *> texts, std::vector<bool> options = {})
{
    PreviewValues v;
    for (size_t i = 0; i < texts.size() && i < v.texts.size(); ++i)
        if (texts[i])
            v.texts[i] = QString::fromUtf8(texts[i]);
    for (size_t i = 0; i < options.size() && i < v.options.size(); ++i)
        v.options[i] = options[i];
    return v;
}

} // namespace zt
