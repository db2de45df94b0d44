#pragma once
// A pane's scroll-bar plan (browse/PaneScrollBars.h) put onto its controls: the steps the main
// window's image pane and the full-screen view share.
#include "browse/PaneScrollBars.h"

#include <cstdint>

namespace tk {
class Control;
class PictureBox;
class ScrollBar;
} // namespace tk

// The plan's input common to both panes: the pane's and the shown image's sizes, the bars'
// thickness and the twips per pixel read last.
PaneBarsInput PaneBarsInputOf(const tk::PictureBox &fondo, const tk::Control &imagen, const tk::ScrollBar &vsc,
                            const tk::ScrollBar &hsc);

// A bar the plan does not show is hidden (false). A shown one is moved where planned, set
// back to 0, given its steps for `zoom` and the planned Max (true); showing it, and any
// value of its own, are the caller's.
bool PrepareScrollBar(tk::ScrollBar &bar, const BarPlan &p, bool horizontal, int32_t zoom);

// The box filling the corner between the two bars, shown only where the plan puts one.
void PlaceCornerBox(tk::PictureBox &cuadro, const PaneBars &plan);
