#pragma once
#include <QString>
namespace plat {
// The user's own folders by the XDG base-directory rules: $XDG_CONFIG_HOME or
// $XDG_DATA_HOME when it holds an absolute path, ~/.config or ~/.local/share otherwise
// (a relative value is ignored). Every folder of the user's the program uses is below one.
QString UserConfigDir();
QString UserDataDir();
// The folder that holds Ini.in: UserConfigDir()/zindora.
QString configFolder();
// The program's own data (the wallpaper bitmap, the desktop entry's icon):
// UserDataDir()/zindora.
QString dataFolder();
// Drops the relative values of the XDG variables from the environment (and the relative
// entries of their folder lists), so that GLib and GIO, which take them as they are, see
// the folders UserConfigDir() and UserDataDir() give. Called once at start, before any
// library reads them.
void IgnoreRelativeXdgValues();
}
