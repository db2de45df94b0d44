/*
 * Sends each wallpaper request through one replaceable function, and falls back to the platform
 * call while that function is empty.
 */
#include "files/Wallpaper.h"

#include "platform/Paths.h"
#include "platform/Wallpaper.h"
#include "shell/modMain_paths.h"

namespace {
std::function<bool(const QString &)> &setter()
{
    // Built on first use, so callers need not care about the initialisation order of other files.
    static std::function<bool(const QString &)> s;
    return s;
}
} // namespace

QString SacaDirectorioWindows() { return plat::dataFolder(); }

QString WallpaperPath() { return UneRuta(SacaDirectorioWindows(), QStringLiteral("Zindora Wallpaper.bmp")); }

bool PonFondoEscritorio(const QString &sArchivo)
{
    if (setter())
        return setter()(sArchivo);
    return plat::SetDesktopWallpaper(sArchivo);
}

void SetWallpaperSetter(std::function<bool(const QString &)> s) { setter() = std::move(s); }
