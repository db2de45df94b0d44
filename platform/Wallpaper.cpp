/*
 * Chooses how to set the wallpaper from the desktop that is running. The XDG_CURRENT_DESKTOP list
 * is reduced to one kind, and a switch hands the path to the GSettings, Plasma or XFCE setter and
 * returns its result unchanged. An unknown kind touches nothing and gives false.
 */
#include "platform/Wallpaper.h"

#include <QStringList>

namespace plat {

DesktopKind DesktopFromName(const QString &xdgCurrentDesktop)
{
    // Entries are tried in list order and unknown ones passed over: "ubuntu:GNOME" skips "ubuntu"
    // and gives Gnome. Lowercasing first makes the match independent of case.
    for (const QString &raw : xdgCurrentDesktop.split(QLatin1Char(':'), Qt::SkipEmptyParts)) {
        const QString d = raw.trimmed().toLower();
        if (d == QLatin1String("gnome") || d == QLatin1String("unity") || d == QLatin1String("budgie") ||
            d == QLatin1String("gnome-classic") || d == QLatin1String("gnome-flashback"))
            return DesktopKind::Gnome;
        if (d == QLatin1String("x-cinnamon") || d == QLatin1String("cinnamon"))
            return DesktopKind::Cinnamon;
        if (d == QLatin1String("mate"))
            return DesktopKind::Mate;
        if (d == QLatin1String("kde"))
            return DesktopKind::Kde;
        if (d == QLatin1String("xfce"))
            return DesktopKind::Xfce;
    }
    return DesktopKind::Unknown;
}

DesktopKind RunningDesktop() { return DesktopFromName(qEnvironmentVariable("XDG_CURRENT_DESKTOP")); }

bool SetDesktopWallpaper(const QString &path) { return SetDesktopWallpaper(path, RunningDesktop()); }

bool SetDesktopWallpaper(const QString &path, DesktopKind kind)
{
    switch (kind) {
    case DesktopKind::Gnome:
    case DesktopKind::Cinnamon:
    case DesktopKind::Mate:
        return SetGSettingsWallpaper(kind, path);
    case DesktopKind::Kde:
        return SetPlasmaWallpaper(path);
    case DesktopKind::Xfce:
        return SetXfceWallpaper(path);
    case DesktopKind::Unknown:
        break;
    }
    return false;
}

} // namespace plat
