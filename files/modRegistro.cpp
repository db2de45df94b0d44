/*
 * Runs registry operations, each named by one path string, against plat::RegistryStore, and passes
 * change notices to a replaceable set of callbacks. Each store operation first goes through
 * openKey, which splits the path and turns the root's handle back into the name the store takes; a
 * path without a known root ends the call quietly, with an empty or false result where there is
 * one. Writing tells nobody: a caller that changes an association or the folder verb sends the
 * notice itself, after its writes.
 */
#include "files/modRegistro.h"

#include "platform/RegistryStore.h"

namespace {

struct RootKey {
    const char *nombre;
    int32_t handle;
};
const RootKey kRoots[] = {
    {"HKEY_CLASSES_ROOT", kHkeyClassesRoot},     {"HKEY_CURRENT_USER", kHkeyCurrentUser},
    {"HKEY_LOCAL_MACHINE", kHkeyLocalMachine},   {"HKEY_USERS", kHkeyUsers},
    {"HKEY_PERFORMANCE_DATA", kHkeyPerformanceData}, {"HKEY_CURRENT_CONFIG", kHkeyCurrentConfig},
    {"HKEY_DYN_DATA", kHkeyDynData},
};

// The bytes LeeValor offers for a value's text, its terminator included.
constexpr int kReadBuffer = 255;

// The reverse of SacaClaveRaiz. No root has handle 0, so a path that named none gives a null
// string here, which openKey takes as failure.
QString rootName(int32_t h)
{
    for (const RootKey &r : kRoots)
        if (r.handle == h)
            return QString::fromLatin1(r.nombre);
    return QString();
}

// The store and the key of a path; false when the path names no root.
bool openKey(const QString &sClave, QString &raiz, QString &subclave)
{
    subclave = sClave;
    int32_t h = 0;
    SeparaClave(subclave, h);
    raiz = rootName(h);
    return !raiz.isEmpty();
}

DesktopFollower &currentFollower()
{
    // Built on first use, so the mirror is in place even when SetDesktopFollower was never called.
    static DesktopFollower f = DesktopMirror();
    return f;
}

} // namespace

void SeparaClave(QString &sClave, int32_t &hRaiz)
{
    hRaiz = 0;
    if (!sClave.startsWith(QLatin1String("HKEY_")) || sClave.endsWith(QLatin1Char('\\')))
        return;
    const qsizetype p = sClave.indexOf(QLatin1Char('\\'));
    if (p < 0) {
        hRaiz = SacaClaveRaiz(sClave);
        sClave.clear();
        return;
    }
    // The root is read before sClave is overwritten. "HKEY_USERS\A\B" gives the handle of
    // HKEY_USERS and leaves "A\B"; an unknown root such as "HKEY_X\A" gives 0 but is still cut to
    // "A".
    hRaiz = SacaClaveRaiz(sClave.left(p));
    sClave = sClave.mid(p + 1);
}

int32_t SacaClaveRaiz(const QString &sRaiz)
{
    for (const RootKey &r : kRoots)
        if (sRaiz == QLatin1String(r.nombre))
            return r.handle;
    return 0;
}

void CreaClave(const QString &sClave)
{
    QString raiz, sub;
    if (openKey(sClave, raiz, sub))
        plat::RegistryStore().createKey(raiz, sub);
}

void BorraClave(const QString &sClave, const QString &sSubclave)
{
    QString raiz, sub;
    // An empty subkey name is refused, since the joined path would then name the parent key
    // instead of a child.
    if (!openKey(sClave, raiz, sub) || sSubclave.isEmpty())
        return;
    plat::RegistryStore store;
    if (store.keyExists(raiz, sub))
        store.deleteKey(raiz, sub.isEmpty() ? sSubclave : sub + QLatin1Char('\\') + sSubclave);
}

void BorraValor(const QString &sClave, const QString &sValor)
{
    QString raiz, sub;
    if (openKey(sClave, raiz, sub))
        plat::RegistryStore().deleteValue(raiz, sub, sValor);
}

void EscribeValor(const QString &sClave, const QString &sValor, const QString &sDato)
{
    QString raiz, sub;
    if (openKey(sClave, raiz, sub))
        plat::RegistryStore().setValue(raiz, sub, sValor, sDato);
}

QString LeeValor(const QString &sClave, const QString &sValor)
{
    QString raiz, sub;
    if (!openKey(sClave, raiz, sub))
        return QString();
    const std::optional<QString> v = plat::RegistryStore().value(raiz, sub, sValor);
    // Counted in UTF-8 bytes, not characters: 127 letters of two bytes each make 254 and pass, 128
    // make 256 and read as empty.
    if (!v || v->toUtf8().size() + 1 > kReadBuffer)
        return QString();
    return *v;
}

bool ExisteClave(const QString &sClave)
{
    QString raiz, sub;
    return openKey(sClave, raiz, sub) && plat::RegistryStore().keyExists(raiz, sub);
}

bool EsWindowsXP()
{
    // The store keeps the per-user choice of each extension, as later Windows did; the
    // older way of rewriting the extension's own class is never needed.
    return true;
}

void AvisaCambioAsociaciones(const QString &sExtension)
{
    if (currentFollower().associationsChanged)
        currentFollower().associationsChanged(sExtension);
}

bool DesktopKeepsAssociation(const QString &sExtension)
{
    // Without a callback the answer is true, which leaves the decision to the store.
    return !currentFollower().keepsAssociation || currentFollower().keepsAssociation(sExtension);
}

void SetDesktopFollower(DesktopFollower follower)
{
    // Only a follower with all three callbacks empty brings the mirror back; one that is partly
    // filled is kept, and its empty callbacks are skipped when a notice is sent.
    if (!follower.associationsChanged && !follower.folderVerbChanged && !follower.keepsAssociation)
        follower = DesktopMirror();
    currentFollower() = std::move(follower);
}

void AnnounceFolderVerbChange(bool presente)
{
    if (currentFollower().folderVerbChanged)
        currentFollower().folderVerbChanged(presente);
}
