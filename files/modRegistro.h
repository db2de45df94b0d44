#pragma once
// The registry procedures on our key store (platform/RegistryStore.h): keys named by one
// path string, "HKEY_CLASSES_ROOT\Folder\shell", none of them reporting an error; the
// file-type associations and the folder verb built on them. What the store holds is
// mirrored onto the desktop's own files when it is announced (DesktopFollower).
#include <QString>
#include <cstdint>
#include <functional>

// The predefined root keys, by the handles the root names stand for.
constexpr int32_t kHkeyClassesRoot = int32_t(0x80000000u);
constexpr int32_t kHkeyCurrentUser = int32_t(0x80000001u);
constexpr int32_t kHkeyLocalMachine = int32_t(0x80000002u);
constexpr int32_t kHkeyUsers = int32_t(0x80000003u);
constexpr int32_t kHkeyPerformanceData = int32_t(0x80000004u);
constexpr int32_t kHkeyCurrentConfig = int32_t(0x80000005u);
constexpr int32_t kHkeyDynData = int32_t(0x80000006u);

// ---- Registry procedures (files/modRegistro.cpp)

// Splits sClave into its root's handle (0 when it names none) and the subkey path, which
// replaces sClave; a path that does not start with "HKEY_" or ends with "\" stays whole.
void SeparaClave(QString &sClave, int32_t &hRaiz);
// The handle of one of the seven root names (case-sensitive), 0 for any other text.
int32_t SacaClaveRaiz(const QString &sRaiz);
void CreaClave(const QString &sClave);
// Deletes the direct subkey sSubclave of the key; refused while it has subkeys of its own.
void BorraClave(const QString &sClave, const QString &sSubclave);
void BorraValor(const QString &sClave, const QString &sValor);
// Sets a string value of an existing key; the key is not created.
void EscribeValor(const QString &sClave, const QString &sValor, const QString &sDato);
// The value's text; "" when the key or value is missing or the text needs more than the
// 255-byte buffer (254 bytes of UTF-8 and the terminator).
QString LeeValor(const QString &sClave, const QString &sValor);
bool ExisteClave(const QString &sClave);
// Chooses the per-user file-extension choice for associations: always so here.
bool EsWindowsXP();
// Tells the desktop that the association of the extension changed: the desktop follows
// the store, one extension at a time.
void AvisaCambioAsociaciones(const QString &sExtension);
// Whether the desktop still opens files of the extension with the program, as its own
// default (asked of the follower; true where the desktop has no say). A type the user gave
// to another program since counts as not associated, whatever the store holds.
bool DesktopKeepsAssociation(const QString &sExtension);

// ---- File-type associations (files/modRegistro_tipos.cpp)

void AsociaTipo(const QString &sExtension, const QString &sIcono, const QString &sDescripcion);
void DesasociaTipo(const QString &sExtension);
bool EstaAsociado(const QString &sExtension);
// The open command written for associated types and the folder verb: the running
// program's path and the file, each in double quotes.
QString OpenCommandLine();

// ---- The folder verb (files/modRegistro_verbo.cpp)

bool ExisteVerboCarpeta();
void RegistraVerboCarpeta();
void QuitaVerboCarpeta();
// Tells the desktop follower that the verb was registered or removed.
void AnnounceFolderVerbChange(bool present);

// ---- What the desktop is told when the store changes

struct DesktopFollower {
    // The association of the extension in the store changed.
    std::function<void(const QString &extension)> associationsChanged;
    // The folder verb was registered (true) or removed (false).
    std::function<void(bool present)> folderVerbChanged;
    // Whether the desktop's default for the extension's type is still the program; an
    // empty function leaves the store alone to say.
    std::function<bool(const QString &extension)> keepsAssociation;
};
// The one that mirrors the store onto the freedesktop files (files/AssociationMirror.cpp).
DesktopFollower DesktopMirror();
// Replaces who is told (tests record the notices); an empty follower restores the mirror.
void SetDesktopFollower(DesktopFollower follower);
