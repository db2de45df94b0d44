// The folder verb: "Open with Zindora" in the folder context menu, kept in the store under
// HKEY_CLASSES_ROOT\Folder\shell with the same command line as associated file types.
#include "files/modRegistro.h"

namespace {
const QString kShell = QStringLiteral("HKEY_CLASSES_ROOT\\Folder\\shell");
const QString kVerb = QStringLiteral("openwithzindora");
QString verbKey() { return kShell + QLatin1Char('\\') + kVerb; }
} // namespace

bool ExisteVerboCarpeta() { return ExisteClave(verbKey()); }

void RegistraVerboCarpeta()
{
    const QString comando = OpenCommandLine();
    CreaClave(kShell);
    CreaClave(verbKey());
    EscribeValor(verbKey(), QString(), QStringLiteral("&Open with Zindora"));
    CreaClave(verbKey() + QStringLiteral("\\command"));
    EscribeValor(verbKey() + QStringLiteral("\\command"), QString(), comando);
    AnnounceFolderVerbChange(true);
}

void QuitaVerboCarpeta()
{
    if (!ExisteVerboCarpeta())
        return;
    // The command key first: a key that still has a subkey is not deleted.
    BorraClave(verbKey(), QStringLiteral("command"));
    BorraClave(kShell, kVerb);
    AnnounceFolderVerbChange(false);
}
