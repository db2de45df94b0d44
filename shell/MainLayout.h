#pragma once
// The main window's pane geometry, as plain arithmetic: ColocaControles feeds it the state
// and the controls' current sizes and applies the rectangles it returns. Twips throughout.
#include <cstdint>
#include <optional>

struct PaneRect {
    float Left = 0;
    float Top = 0;
    float Width = 0;
    float Height = 0;
    bool operator==(const PaneRect &) const = default;
};

struct MainLayoutInput {
    float clientWidth = 0;       // frmMain.ScaleWidth
    float clientHeight = 0;      // frmMain.ScaleHeight
    bool toolbarVisible = true;  // VerBarraHerramientas
    bool statusBarVisible = true; // VerBarraEstado
    int32_t viewMode = 0;        // ModoVista
    int32_t fileMode = 0;        // ModoArchivo
    float listWidth = 1950;      // AnchoLista
    float toolbarHeight = 390;   // picArriba.Height
    float lineStripHeight = 15;  // picArribaLin.Height
    float statusHeight = 315;    // picEstado.Height
    float splitterWidth = 90;    // picSepa.Width
    float twipsPerPixelY = 15;
};

struct MainLayout {
    // False for a view mode the window does not know: then no pane is touched.
    bool panesPlaced = false;
    bool listVisible = false;   // the list and the splitter come and go together
    bool imagePane = false;     // picFondo is placed and the image steps run
    bool thumbnailsPane = false; // picFondoThumbnails is placed and shown
    PaneRect list;
    PaneRect splitter;
    PaneRect image;
    PaneRect thumbnails;
};

MainLayout computeMainLayout(const MainLayoutInput &in);

// Where the centring puts the image inside the free area of the pane. An empty axis
// is left where the scroll bar put it: after a zoom step or Zoom to Selection only an
// axis without a scroll bar is centred.
struct ImagePlacement {
    std::optional<float> left;
    std::optional<float> top;
};
ImagePlacement centreImage(float freeWidth, float freeHeight, float imageWidth,
                           float imageHeight, bool keepScrollPosition, bool hScrollVisible,
                           bool vScrollVisible);

// The thumbnails canvas's left edge: centred in the free width, never left of 0.
float centreThumbnailsCanvas(float freeWidth, float canvasWidth);

// The list width after a splitter drag: the start width plus the cursor's travel, both
// in twips, kept within 30 to 360 pixels.
float splitterListWidth(float startWidth, float cursorStartTwips, float cursorEndTwips,
                        float twipsPerPixelX);

// Whether two widths fall in the same whole pixel (each rounded halves to even and divided
// by the rounded twips per pixel, truncated), so that a drag changes nothing.
bool sameWholePixel(float a, float b, float twipsPerPixelX);
