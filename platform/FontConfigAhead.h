#pragma once
// fontconfig reads its whole configuration (dozens of XML files) and its font caches the first
// time a font is asked for; for us that is the first text the main window measures, about a
// quarter of the start-up's work. It is read on a thread of its own from the start instead,
// while the application object loads its platform plug-in and connects to the display. The
// configuration is fontconfig's own, the same as Qt would read; it is only ready sooner.
namespace plat {

// Starts reading fontconfig's configuration on a worker thread.
void StartReadingFontConfig();

// Waits until it has been read (at once when it was never started). Before the first font is
// used, so that Qt does not read the configuration a second time beside it.
void FinishReadingFontConfig();

} // namespace plat
