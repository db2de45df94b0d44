/*
 * Turns window measurements into pane rectangles and positions, keeping no state between calls.
 * computeMainLayout takes the bars off the client area and gives the rest to one pane, or divides
 * it between list, splitter and image. The centring functions place content inside a pane, and the
 * last two serve a splitter drag: one limits the list width, the other compares widths by whole
 * pixel.
 */
#include "shell/MainLayout.h"

#include "toolkit/Runtime.h"

namespace {

constexpr int32_t kImageView = 0;
constexpr int32_t kListAndImageView = 1;
constexpr int32_t kVistaThumbnails = 2;
// Shares the value 2 with kVistaThumbnails but is compared with fileMode, not viewMode.
constexpr int32_t kOpenedFolder = 2;

float notNegative(float v) { return v < 0 ? 0.0f : v; }

} // namespace

MainLayout computeMainLayout(const MainLayoutInput &in)
{
    MainLayout out;
    const float w = in.clientWidth;
    const float top = in.toolbarVisible ? in.toolbarHeight : in.lineStripHeight;
    const float height =
        notNegative(in.clientHeight - top - (in.statusBarVisible ? in.statusHeight : 0.0f));
    const PaneRect whole{0, top, w, height};

    switch (in.viewMode) {
    case kImageView:
        out.panesPlaced = true;
        out.imagePane = true;
        out.image = whole;
        break;
    case kListAndImageView:
        out.panesPlaced = true;
        out.imagePane = true;
        if (in.fileMode == kOpenedFolder) {
            out.listVisible = true;
            out.list = {0, top, in.listWidth, height};
            // The splitter reaches one pixel above and one below the list.
            out.splitter = {in.listWidth, top - in.twipsPerPixelY, in.splitterWidth,
                            height + 2 * in.twipsPerPixelY};
            // With a list of 1950 and a splitter of 90 the image starts at 2040; a client width of
            // 9000 leaves it 6960, and one below 2040 leaves it 0.
            const float left = in.listWidth + in.splitterWidth;
            out.image = {left, top, notNegative(w - in.listWidth - in.splitterWidth), height};
        } else {
            out.image = whole;
        }
        break;
    case kVistaThumbnails:
        out.panesPlaced = true;
        out.thumbnailsPane = true;
        out.thumbnails = whole;
        break;
    default:
        break;
    }
    return out;
}

ImagePlacement centreImage(float freeWidth, float freeHeight, float imageWidth,
                           float imageHeight, bool keepScrollPosition, bool hScrollVisible,
                           bool vScrollVisible)
{
    // An image 3000 wide in 2000 free would give -500; the clamp keeps its edge at 0.
    const float x = notNegative((freeWidth - imageWidth) / 2);
    const float y = notNegative((freeHeight - imageHeight) / 2);
    ImagePlacement p;
    if (!keepScrollPosition || !hScrollVisible)
        p.left = x;
    if (!keepScrollPosition || !vScrollVisible)
        p.top = y;
    return p;
}

float centreThumbnailsCanvas(float freeWidth, float canvasWidth)
{
    return notNegative((freeWidth - canvasWidth) / 2);
}

float splitterListWidth(float startWidth, float cursorStartTwips, float cursorEndTwips,
                        float twipsPerPixelX)
{
    float w = startWidth + cursorEndTwips - cursorStartTwips;
    const float lowest = 30 * twipsPerPixelX;
    const float widest = 360 * twipsPerPixelX;
    if (lowest > w)
        w = lowest;
    else if (widest < w)
        w = widest;
    return w;
}

bool sameWholePixel(float a, float b, float twipsPerPixelX)
{
    // At 15 twips per pixel 1950 and 1964 both fall in pixel 130, while 1965 starts pixel 131.
    return tk::IntDiv(a, twipsPerPixelX) == tk::IntDiv(b, twipsPerPixelX);
}
