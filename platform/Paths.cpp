/*
 * Builds the two per-user folder paths from the XDG variables, using the home folder when one is
 * unset or empty; creates neither folder.
 */
#include "platform/Paths.h"
#include <QDir>
namespace plat {
QString configFolder()
{
    QString base = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (base.isEmpty())
        base = QDir::homePath() + QStringLiteral("/.config");
    return base + QStringLiteral("/zindora");
}
QString dataFolder()
{
    QString base = qEnvironmentVariable("XDG_DATA_HOME");
    if (base.isEmpty())
        base = QDir::homePath() + QStringLiteral("/.local/share");
    return base + QStringLiteral("/zindora");
}
}
