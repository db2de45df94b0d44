#include "tests/support/Sandbox.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdlib>

namespace zt {

namespace {
void setEnv(const char *name, const QString &value) { qputenv(name, value.toUtf8()); }
void restoreEnv(const char *name, const QByteArray &old)
{
    if (old.isNull())
        qunsetenv(name);
    else
        qputenv(name, old);
}
// A folder for the whole process holding only links to the machine's MIME database and
// settings schemas, so that extensions keep their types (Qt and GIO read the database from
// the data folders) and GSettings finds its schemas, while the machine's applications and
// their defaults stay out of sight. It outlives every sandbox: Qt's MIME database keeps the
// folders it found at its first use.
QString mimeOnlyData()
{
    static QTemporaryDir dir;
    static bool linked = false;
    if (!linked) {
        linked = true;
        QString dirs = qEnvironmentVariable("XDG_DATA_DIRS");
        if (dirs.isEmpty())
            dirs = QStringLiteral("/usr/local/share:/usr/share");
        for (const char *shared : {"mime", "glib-2.0"}) {
            const QString name = QLatin1String(shared);
            for (const QString &d : dirs.split(QLatin1Char(':'), Qt::SkipEmptyParts)) {
                if (QFile::exists(d + QLatin1Char('/') + name)) {
                    QFile::link(d + QLatin1Char('/') + name, dir.path() + QLatin1Char('/') + name);
                    break;
                }
            }
        }
    }
    return dir.path();
}
} // namespace

Sandbox::Sandbox() : tmp_(std::make_unique<QTemporaryDir>())
{
    oldHome_ = qgetenv("HOME");
    oldConfig_ = qgetenv("XDG_CONFIG_HOME");
    oldData_ = qgetenv("XDG_DATA_HOME");
    oldCache_ = qgetenv("XDG_CACHE_HOME");
    oldDataDirs_ = qgetenv("XDG_DATA_DIRS");
    oldConfigDirs_ = qgetenv("XDG_CONFIG_DIRS");
    const QString mime = mimeOnlyData();
    QDir d(tmp_->path());
    for (const char *sub : {"home", "home/.config", "home/.local/share", "home/.cache", "share", "etc/xdg"})
        d.mkpath(QString::fromLatin1(sub));
    setEnv("HOME", home());
    setEnv("XDG_CONFIG_HOME", configHome());
    setEnv("XDG_DATA_HOME", dataHome());
    setEnv("XDG_CACHE_HOME", home() + QStringLiteral("/.cache"));
    setEnv("XDG_DATA_DIRS", systemData() + QLatin1Char(':') + mime);
    setEnv("XDG_CONFIG_DIRS", systemConfig());
    // No test reaches the developer's desktop: no desktop is named (so the wallpaper goes
    // nowhere) and GSettings, when used, keeps its values in memory.
    oldDesktop_ = qgetenv("XDG_CURRENT_DESKTOP");
    oldSettingsBackend_ = qgetenv("GSETTINGS_BACKEND");
    qunsetenv("XDG_CURRENT_DESKTOP");
    qputenv("GSETTINGS_BACKEND", "memory");
}

Sandbox::~Sandbox()
{
    restoreEnv("HOME", oldHome_);
    restoreEnv("XDG_CONFIG_HOME", oldConfig_);
    restoreEnv("XDG_DATA_HOME", oldData_);
    restoreEnv("XDG_CACHE_HOME", oldCache_);
    restoreEnv("XDG_DATA_DIRS", oldDataDirs_);
    restoreEnv("XDG_CONFIG_DIRS", oldConfigDirs_);
    restoreEnv("XDG_CURRENT_DESKTOP", oldDesktop_);
    restoreEnv("GSETTINGS_BACKEND", oldSettingsBackend_);
}

QString Sandbox::root() const { return tmp_->path(); }
QString Sandbox::home() const { return tmp_->path() + QStringLiteral("/home"); }
QString Sandbox::configHome() const { return home() + QStringLiteral("/.config"); }
QString Sandbox::dataHome() const { return home() + QStringLiteral("/.local/share"); }
QString Sandbox::systemData() const { return tmp_->path() + QStringLiteral("/share"); }
QString Sandbox::systemConfig() const { return tmp_->path() + QStringLiteral("/etc/xdg"); }

QString Sandbox::dir(const QString &name) const
{
    QString p = tmp_->path() + QLatin1Char('/') + name;
    QDir().mkpath(p);
    return p;
}

} // namespace zt
