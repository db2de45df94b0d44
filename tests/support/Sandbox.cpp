/*
 * Points the process environment at a temporary folder tree for as long as a Sandbox lives, then
 * puts the earlier values back. The constructor saves each variable before overwriting it, and the
 * destructor restores from those copies. The environment is shared by the whole process, so
 * sandboxes whose lives overlap must end in reverse order of creation.
 */
#include "tests/support/Sandbox.h"

#include <QDir>
#include <QFile>
#include <cstdlib>

namespace zt {

namespace {
void setEnv(const char *name, const QString &value) { qputenv(name, value.toUtf8()); }
// A null array means the variable was unset, so it is removed again instead of being left set but
// empty.
void restoreEnv(const char *name, const QByteArray &old)
{
    if (old.isNull())
        qunsetenv(name);
    else
        qputenv(name, old);
}
} // namespace

Sandbox::Sandbox() : tmp_(std::make_unique<QTemporaryDir>())
{
    oldHome_ = qgetenv("HOME");
    oldConfig_ = qgetenv("XDG_CONFIG_HOME");
    oldData_ = qgetenv("XDG_DATA_HOME");
    oldCache_ = qgetenv("XDG_CACHE_HOME");
    QDir d(tmp_->path());
    // Made before the variables name them, so code that looks there finds existing folders.
    for (const char *sub : {"home", "home/.config", "home/.local/share", "home/.cache"})
        d.mkpath(QString::fromLatin1(sub));
    setEnv("HOME", home());
    setEnv("XDG_CONFIG_HOME", configHome());
    setEnv("XDG_DATA_HOME", dataHome());
    setEnv("XDG_CACHE_HOME", home() + QStringLiteral("/.cache"));
    // No test reaches the developer's desktop: no desktop is named (so the wallpaper goes
    // nowhere) and GSettings, when used, keeps its values in memory.
    oldDesktop_ = qgetenv("XDG_CURRENT_DESKTOP");
    oldSettingsBackend_ = qgetenv("GSETTINGS_BACKEND");
    qunsetenv("XDG_CURRENT_DESKTOP");
    qputenv("GSETTINGS_BACKEND", "memory");
    // Nor the machine's installed programs and default applications: the system folders are
    // the sandbox's own, holding only the MIME database.
    oldDataDirs_ = qgetenv("XDG_DATA_DIRS");
    oldConfigDirs_ = qgetenv("XDG_CONFIG_DIRS");
    d.mkpath(QStringLiteral("system/share"));
    d.mkpath(QStringLiteral("system/config"));
    // A link, not a copy: type lookups still work, and removing the sandbox deletes only the link.
    QFile::link(QStringLiteral("/usr/share/mime"), tmp_->path() + QStringLiteral("/system/share/mime"));
    setEnv("XDG_DATA_DIRS", tmp_->path() + QStringLiteral("/system/share"));
    setEnv("XDG_CONFIG_DIRS", tmp_->path() + QStringLiteral("/system/config"));
}

Sandbox::~Sandbox()
{
    // Runs before tmp_ is destroyed, so the variables stop naming the folder before it is deleted.
    restoreEnv("HOME", oldHome_);
    restoreEnv("XDG_CONFIG_HOME", oldConfig_);
    restoreEnv("XDG_DATA_HOME", oldData_);
    restoreEnv("XDG_CACHE_HOME", oldCache_);
    restoreEnv("XDG_CURRENT_DESKTOP", oldDesktop_);
    restoreEnv("GSETTINGS_BACKEND", oldSettingsBackend_);
    restoreEnv("XDG_DATA_DIRS", oldDataDirs_);
    restoreEnv("XDG_CONFIG_DIRS", oldConfigDirs_);
}

QString Sandbox::root() const { return tmp_->path(); }
QString Sandbox::home() const { return tmp_->path() + QStringLiteral("/home"); }
QString Sandbox::configHome() const { return home() + QStringLiteral("/.config"); }
QString Sandbox::dataHome() const { return home() + QStringLiteral("/.local/share"); }

// Missing parents are made too, and an existing folder is kept: dir("a/b") twice gives the same
// path under root().
QString Sandbox::dir(const QString &name) const
{
    QString p = tmp_->path() + QLatin1Char('/') + name;
    QDir().mkpath(p);
    return p;
}

} // namespace zt
