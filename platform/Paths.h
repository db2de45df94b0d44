#pragma once
#include <QString>
namespace plat {
// The folder that holds Ini.in: $XDG_CONFIG_HOME/zindora, or ~/.config/zindora.
QString configFolder();
// The program's own data (the wallpaper bitmap, the desktop entry's icon):
// $XDG_DATA_HOME/zindora, or ~/.local/share/zindora.
QString dataFolder();
}
