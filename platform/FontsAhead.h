#pragma once
// The fonts of the first screen prepared on a thread of their own while the interface thread
// makes the application object and the window's menus:
// - fontconfig reads its whole configuration (dozens of XML files) and its font caches the
//   first time a font is asked for;
// - Qt makes its font list from fontconfig's, and chooses the installed fonts that stand in
//   for a family that is not installed.
// That was about a quarter of the start-up's work, all of it before the first text the main
// window measures. The fonts are the same as on the interface thread: fontconfig's own
// configuration, Qt's own list and choices (Qt's font database is shared by all threads and
// locked while it is filled); they are only ready sooner.
#include <QStringList>

namespace plat {

// Starts reading fontconfig's configuration. Before the application object is made.
void StartReadingFontConfig();

// Once the application object is there: Qt's font list and the fonts chosen for `families`
// and for the application's own font, after the configuration has been read. Returns once
// the configuration has been read, so that the interface thread's first font does not read
// it a second time.
void StartMatchingFonts(const QStringList &families);

// Waits until all that has been done (at once when nothing was started; what was not asked
// for yet is not done). Before the program ends, or wherever a second reading must not begin.
void FinishFontsAhead();

} // namespace plat
