#include "browse/ZoomMath.h"

#include "toolkit/Runtime.h"

#include <cmath>

int32_t ClampZoom(int64_t z)
{
    if (z < kZoomMin)
        return kZoomMin;
    if (z > kZoomMax)
        return kZoomMax;
    return static_cast<int32_t>(z);
}

int32_t FitPercentage(float roomW, float roomH, float contentW, float contentH)
{
    if (!(contentW > 0) || !(contentH > 0))
        return 100;
    const float rW = tk::SngDiv(roomW, contentW);
    const float rH = tk::SngDiv(roomH, contentH);
    float r = rH < rW ? rH : rW;
    r = tk::SngMul(r, 100.0f);
    // A room of NaN size has no meaningful fit; keep the natural size rather than
    // converting NaN to a whole number.
    if (std::isnan(r))
        return 100;
    if (r >= static_cast<float>(kZoomMax))
        return kZoomMax;
    if (r < static_cast<float>(kZoomMin))
        return kZoomMin;
    return ClampZoom(static_cast<int64_t>(std::floor(r)));
}

int32_t FitZoom(float paneW, float paneH, float naturalW, float naturalH)
{
    return FitPercentage(paneW, paneH, naturalW, naturalH);
}

int32_t SelectionZoom(float paneW, float paneH, float vBarWidth, float hBarHeight,
                      float naturalW, float naturalH, float selW, float selH)
{
    if (!(naturalW > 0) || !(naturalH > 0) || !(selW > 0) || !(selH > 0))
        return 100;
    const float roomW = tk::SngSub(paneW, tk::SngMul(2.0f, vBarWidth));
    const float roomH = tk::SngSub(paneH, tk::SngMul(2.0f, hBarHeight));
    return FitPercentage(roomW, roomH, selW, selH);
}

std::optional<int32_t> ZoomInStep(int32_t zoom)
{
    if (zoom >= kZoomMax)
        return std::nullopt;
    return ClampZoom(static_cast<int64_t>(zoom) + kZoomStep);
}

std::optional<int32_t> ZoomOutStep(int32_t zoom)
{
    if (zoom <= kZoomMin)
        return std::nullopt;
    return ClampZoom(static_cast<int64_t>(zoom) - kZoomStep);
}

float ZoomedLength(float natural, int32_t zoom)
{
    // A Single times a Long is worked out in double precision; the size is kept as a Single.
    return tk::CSng(static_cast<double>(natural) * zoom / 100.0);
}
