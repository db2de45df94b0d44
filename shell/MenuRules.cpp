/*
 * Works out the menus' enabled flags from one MenuState snapshot, without touching a menu. The
 * file and wallpaper rules test the file mode first, then the view, then the list selection;
 * imageEditable is the condition shared by the edit, zoom and image commands.
 */
#include "shell/MenuRules.h"

namespace {
constexpr int32_t kOpenedNothing = 0;
constexpr int32_t kOpenedFile = 1;
constexpr int32_t kVistaThumbnails = 2;
} // namespace

bool imageEditable(const MenuState &s) { return s.viewMode != kVistaThumbnails && s.imageShown; }

bool imageCommandsEnabled(const MenuState &s) { return imageEditable(s) && !s.metafileShown; }

FileMenuEnabled fileMenuEnabled(const MenuState &s)
{
    if (s.fileMode == kOpenedNothing)
        return {false, false, false, false, false, false, false, false, false};
    // A single file keeps its commands even without a loaded image.
    if (s.fileMode == kOpenedFile)
        return {true, true, true, true, true, true, true, true, true};
    if (s.viewMode == kVistaThumbnails) {
        const bool cell = s.currentThumbnail != 0;
        // Values go by position, so they must keep the field order of FileMenuEnabled: here Save
        // and Save As stay off whatever thumbnail is current.
        return {true, false, false, cell, cell, cell, cell, cell, cell};
    }
    const bool sel = s.listHasSelection;
    const bool shown = sel && s.imageShown;
    // Save, Save As and Print need the picture itself; Copy To through Delete, and Properties,
    // need only the selected item.
    return {true, shown, shown, sel, sel, sel, sel, shown, sel};
}

EditMenuEnabled editMenuEnabled(const MenuState &s)
{
    const bool e = imageEditable(s);
    return {s.canUndo && e, s.canRedo && e, e, e && s.selectionShown};
}

ViewMenuEnabled viewMenuEnabled(const MenuState &s)
{
    const bool fullScreen =
        s.imageShown && (s.viewMode != kVistaThumbnails || s.currentThumbnail != 0);
    return {s.fileMode == 2, imageEditable(s), fullScreen};
}

bool setWallpaperEnabled(const MenuState &s)
{
    if (s.fileMode == kOpenedNothing)
        return false;
    if (s.fileMode == kOpenedFile)
        return s.imageShown;
    if (s.viewMode == kVistaThumbnails)
        return s.currentThumbnail != 0;
    return s.listHasSelection && s.imageShown;
}
