#pragma once
// Work that the first screen does not show (the windows' icon for the task bar, say) run
// once the program's first frame has been painted, so that it never delays that frame.
#include <functional>

namespace tk {

// Runs `work` once, on the interface thread, after the first paint of any of the program's
// widgets has been handled (whichever window comes first: the main window, or a message
// shown before it). Needs the application object.
void AfterFirstPaint(std::function<void()> work);

} // namespace tk
