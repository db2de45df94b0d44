#pragma once
#include <QString>
namespace plat {
// The folder that holds Ini.in: $XDG_CONFIG_HOME/zindora, or ~/.config/zindora.
QString configFolder();
}
