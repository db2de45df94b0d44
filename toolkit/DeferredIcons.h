// The style's standard icons made when first drawn, not when asked for: a menu bar asks for
// its overflow button's icon as it is made, and reading that icon's files loads every image
// format plug-in, which the first screen does not need.
#pragma once

namespace tk {

// Puts the application's style behind a proxy whose standard icons are made on first use;
// the look is the style's own. Idempotent.
void DeferStandardIcons();

} // namespace tk
