// The folder verb: "Open with Zindora" in the folder context menu, kept in the store under
// HKEY_CLASSES_ROOT\Folder\shell with the same command line as associated file types.
#include "files/modRegistro.h"

namespace {
const QString kShell = QStringLiteral("HKEY_CLASSES_ROOT\\Folder\\shell");
const QString kVerbo = QStringLiteral("openwithzindora");
QString claveVerbo() { return kShell + QLatin1Char('\\') + kVerbo; }
} // namespace

bool ExisteVerboCarpeta() { return ExisteClave(claveVerbo()); }

void RegistraVerboCarpeta()
{
    const QString comando = LineaComandoAbrir();
    CreaClave(kShell);
    CreaClave(claveVerbo());
    EscribeValor(claveVerbo(), QString(), QStringLiteral("&Open with Zindora"));
    CreaClave(claveVerbo() + QStringLiteral("\\command"));
    EscribeValor(claveVerbo() + QStringLiteral("\\command"), QString(), comando);
    AnnounceFolderVerbChange(true);
}

void QuitaVerboCarpeta()
{
    if (!ExisteVerboCarpeta())
        return;
    // The command key first: a key that still has a subkey is not deleted.
    BorraClave(claveVerbo(), QStringLiteral("command"));
    BorraClave(kShell, kVerbo);
    AnnounceFolderVerbChange(false);
}
