#include "platform/Paths.h"
#include <QDir>
#include <QFile>
#include <QStringList>

// GLib's g_get_user_config_dir and g_get_user_data_dir follow the same rules once the
// environment holds no relative values (IgnoreRelativeXdgValues), but GLib 2.74 keeps a
// relative value as it is and caches its first answer for the life of the process; the
// variables are read here at each call instead, so a changed environment (each test's own
// folders) is always followed.
namespace plat {
namespace {
QString userDir(const char *variable, const QString &fallback)
{
    const QString value = qEnvironmentVariable(variable);
    if (!value.isEmpty() && QDir::isAbsolutePath(value))
        return QDir::cleanPath(value);
    return QDir::homePath() + QLatin1Char('/') + fallback;
}
} // namespace

QString UserConfigDir() { return userDir("XDG_CONFIG_HOME", QStringLiteral(".config")); }
QString UserDataDir() { return userDir("XDG_DATA_HOME", QStringLiteral(".local/share")); }
QString configFolder() { return UserConfigDir() + QStringLiteral("/zindora"); }
QString dataFolder() { return UserDataDir() + QStringLiteral("/zindora"); }

void IgnoreRelativeXdgValues()
{
    for (const char *single : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"}) {
        const QString value = qEnvironmentVariable(single);
        if (!value.isEmpty() && !QDir::isAbsolutePath(value))
            qunsetenv(single);
    }
    for (const char *list : {"XDG_CONFIG_DIRS", "XDG_DATA_DIRS"}) {
        if (!qEnvironmentVariableIsSet(list))
            continue;
        QStringList kept;
        for (const QString &d : qEnvironmentVariable(list).split(QLatin1Char(':'), Qt::SkipEmptyParts))
            if (QDir::isAbsolutePath(d))
                kept << d;
        if (kept.isEmpty())
            qunsetenv(list);
        else
            qputenv(list, QFile::encodeName(kept.join(QLatin1Char(':'))));
    }
}
} // namespace plat
