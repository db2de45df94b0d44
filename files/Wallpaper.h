#pragma once
// The wallpaper's module procedures: the folder the bitmap is written to and the call that
// hands it to the desktop.
#include <QString>
#include <functional>

// The program's data folder, $XDG_DATA_HOME/zindora (there is no Windows directory here).
QString SacaDirectorioWindows();
// The bitmap Set Wallpaper writes.
QString WallpaperPath();
// Sets the picture as the running desktop's wallpaper, or removes the wallpaper for "";
// false when no supported desktop took it.
bool PonFondoEscritorio(const QString &sArchivo);

// Who sets the wallpaper: the running desktop by default; tests put a recorder here. An
// empty function restores the desktop.
void SetWallpaperSetter(std::function<bool(const QString &)> setter);
