#pragma once
// The desktop wallpaper, set in the running desktop's own settings: GSettings for the GNOME
// family, the shell's scripting call over D-Bus for KDE Plasma, xfconf over D-Bus for XFCE.
// No shell command is ever built. A schema, key or service that is not there is skipped.
#include <QString>
#include <QVariantMap>

namespace plat {

enum class DesktopKind { Unknown, Gnome, Cinnamon, Mate, Kde, Xfce };

// The first desktop of XDG_CURRENT_DESKTOP's colon-separated list that we know (GNOME, Unity
// and Budgie share GNOME's settings).
DesktopKind DesktopFromName(const QString &xdgCurrentDesktop);
DesktopKind RunningDesktop();

// Shows the picture file as the wallpaper, or removes the wallpaper for an empty path; false
// when no supported desktop took the change.
bool SetDesktopWallpaper(const QString &path);
bool SetDesktopWallpaper(const QString &path, DesktopKind kind);

// ---- The parts, one per way of reaching a desktop

// GSettings of one desktop of the GNOME family; false when its schema is not installed or
// a write was refused.
bool SetGSettingsWallpaper(DesktopKind kind, const QString &path);

// KDE Plasma's script for the picture, or for no picture when the path is empty.
QString PlasmaWallpaperScript(const QString &path);
bool SetPlasmaWallpaper(const QString &path);

// XFCE: the xfconf properties to set, given the ones the desktop channel has (below
// "/backdrop"): every monitor's last-image, and its image-style when the picture must show
// (0, none, becomes 5, zoomed) or must go (0).
QVariantMap XfceWallpaperChanges(const QVariantMap &backdrop, const QString &path, const QStringList &screenNames);
bool SetXfceWallpaper(const QString &path);

} // namespace plat
