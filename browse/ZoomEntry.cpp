#include "browse/ZoomEntry.h"

#include "browse/ZoomMath.h"
#include "toolkit/Runtime.h"

#include <cmath>

std::optional<int32_t> ZoomFromText(const QString &text)
{
    // Val gives 0 for a number too large to hold, which is refused below like any other.
    const double z = std::floor(tk::Val(text));
    if (!(z >= kZoomMin && z <= kZoomMax))
        return std::nullopt;
    return static_cast<int32_t>(z);
}

QString ZoomText(int32_t zoom) { return QString::number(zoom) + QLatin1Char('%'); }

bool ZoomKeyAccepted(int keyAscii, int textLength, int selLength)
{
    if (keyAscii < 32)
        return true;
    if (textLength >= 6 && selLength == 0)
        return false;
    return (keyAscii >= '0' && keyAscii <= '9') || keyAscii == '%';
}
