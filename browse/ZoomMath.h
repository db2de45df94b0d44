#pragma once
// The zoom arithmetic of the image pane, free of controls: the fit and zoom-to-selection
// percentages and the steps of Zoom In and Zoom Out. Sizes in twips, as Singles.
#include <cstdint>
#include <optional>

constexpr int32_t kZoomMin = 10;
constexpr int32_t kZoomMax = 1000;
constexpr int32_t kZoomStep = 20;

int32_t ClampZoom(int64_t z);

// The largest whole percentage at which a content of contentW x contentH fits a room of
// roomW x roomH (each ratio a Single, times 100 as a Single, cut toward minus infinity),
// kept within 10..1000. 100 when the content has no size.
int32_t FitPercentage(float roomW, float roomH, float contentW, float contentH);

// CalculaZoomAjuste: the image's natural size against the pane's inner size.
int32_t FitZoom(float paneW, float paneH, float naturalW, float naturalH);

// CalculaZoomSeleccion: the selection (image space) against the pane less twice a scroll
// bar's thickness on each axis. 100 when the image or the selection has no size.
int32_t SelectionZoom(float paneW, float paneH, float vBarWidth, float hBarHeight,
                      float naturalW, float naturalH, float selW, float selH);

// Zoom In / Zoom Out: the new percentage, or nothing when the zoom is already at its end.
std::optional<int32_t> ZoomInStep(int32_t zoom);
std::optional<int32_t> ZoomOutStep(int32_t zoom);

// The shown size of one axis: natural x zoom / 100, as a Single.
float ZoomedLength(float natural, int32_t zoom);
