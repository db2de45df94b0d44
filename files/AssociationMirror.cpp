// The desktop follows the store. The program's desktop entry is installed in the user's
// applications folder; the MIME type of an extension the store associates gets the program
// as its default, and the user's own default before it is remembered (once: a second
// association keeps the first one) so that un-associating gives it back. Types the
// program never took are left alone. The folder verb puts the program among the "Open
// With" choices of folders without making it their default.
#include "files/FileTypeRows.h"
#include "files/modRegistro.h"
#include "platform/AtomicFile.h"
#include "platform/DesktopApps.h"
#include "platform/Paths.h"
#include "platform/RegistryStore.h"
#include "platform/RegularFile.h"
#include "shell/Artwork.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIcon>
#include <QImage>
#include <QPixmap>

namespace {

const QString kDesktopId = QStringLiteral("zindora.desktop");
const QString kFolders = QStringLiteral("inode/directory");
// Where the defaults the program replaced are kept: one value per MIME type.
const QString kMemoryRoot = QStringLiteral("HKEY_CURRENT_USER");
const QString kMemoryKey = QStringLiteral("Software\\Zindora\\DefaultBeforeZindora");
constexpr int kIconSide = 256;

// The program's icon as a picture file of its own, for the desktop entry.
QString desktopIcon()
{
    const QString ruta = plat::dataFolder() + QStringLiteral("/zindora.png");
    QByteArray png;
    QBuffer buf(&png);
    buf.open(QIODevice::WriteOnly);
    art::ProgramIcon().pixmap(kIconSide, kIconSide).toImage().save(&buf, "PNG");
    QFile viejo;
    if (plat::OpenRegularFile(viejo, ruta) && viejo.readAll() == png)
        return ruta;
    viejo.close();
    QDir().mkpath(plat::dataFolder());
    if (png.isEmpty() || !plat::WriteFileAtomically(ruta, png))
        return QStringLiteral("image-x-generic");
    return ruta;
}

// The MIME types of the dialog's extensions that have one, each once, in row order.
QStringList mimeTypesOf(const QStringList &extensiones)
{
    QStringList tipos;
    for (const QString &e : extensiones) {
        const QString t = plat::MimeTypeForExtension(e);
        if (!t.isEmpty() && !tipos.contains(t))
            tipos << t;
    }
    return tipos;
}

// The user's entry hides the installed one of the same id, so it looks and starts like it:
// its name, its program and its theme icon. Without one, the running program and an icon
// file of its own.
void nameProgramAndIcon(plat::DesktopEntry &e)
{
    if (const std::optional<plat::DesktopEntry> installed = plat::InstalledDesktopEntry(kDesktopId)) {
        e.name = installed->name;
        e.genericName = installed->genericName;
        e.comment = installed->comment;
        e.executable = installed->executable;
        e.icon = installed->icon.isEmpty() ? desktopIcon() : installed->icon;
        return;
    }
    e.name = QStringLiteral("Zindora");
    e.genericName = QStringLiteral("Image Viewer");
    e.comment = QStringLiteral("View and edit images");
    e.executable = QFileInfo(QCoreApplication::applicationFilePath()).canonicalFilePath();
    e.icon = desktopIcon();
}

bool installEntry()
{
    plat::DesktopEntry e;
    e.id = kDesktopId;
    nameProgramAndIcon(e);
    e.mimeTypes = mimeTypesOf(FileTypeExtensions());
    e.categories = QStringList{QStringLiteral("Graphics"), QStringLiteral("Viewer")};
    return plat::InstallDesktopEntry(e);
}

// The desktop follows the store for one extension's type. Associating makes the program
// the type's default and remembers the user's own choice before it (none when the user had
// not chosen, whatever the system's default was); un-associating, once no extension of the
// type is ours any more, gives that choice back, or takes only our line away.
void followAssociation(const QString &extension)
{
    const QString tipo = plat::MimeTypeForExtension(extension);
    if (tipo.isEmpty() || !installEntry())
        return;
    plat::RegistryStore store;
    store.createKey(kMemoryRoot, kMemoryKey);

    if (EstaAsociado(extension)) {
        if (plat::UserDefaultApplication(tipo) == kDesktopId)
            return;
        if (!store.value(kMemoryRoot, kMemoryKey, tipo)) {
            QString antes = plat::UserDefaultApplication(tipo);
            if (antes == kDesktopId)
                antes.clear();
            if (!store.setValue(kMemoryRoot, kMemoryKey, tipo, antes))
                return; // without the memory the old default could not be given back
        }
        plat::SetDefaultApplication(kDesktopId, tipo);
        return;
    }

    for (const QString &e : FileTypeExtensions())
        if (EstaAsociado(e) && plat::MimeTypeForExtension(e) == tipo)
            return; // the type stays ours while one of its extensions is
    const std::optional<QString> antes = store.value(kMemoryRoot, kMemoryKey, tipo);
    if (!antes)
        return;
    // A default the user has changed since is theirs: only our own is given back.
    if (plat::UserDefaultApplication(tipo) == kDesktopId)
        plat::GiveBackDefault(kDesktopId, tipo, *antes);
    store.deleteValue(kMemoryRoot, kMemoryKey, tipo);
}

bool keepsAssociation(const QString &extension)
{
    const QString tipo = plat::MimeTypeForExtension(extension);
    return tipo.isEmpty() || plat::DefaultApplication(tipo) == kDesktopId;
}

void followFolderVerb(bool presente)
{
    if (!installEntry())
        return;
    if (!presente) {
        plat::RemoveSupportedType(kDesktopId, kFolders);
        return;
    }
    const QString antes = plat::DefaultApplication(kFolders);
    plat::AddSupportedType(kDesktopId, kFolders);
    // A choice added to a type without a default of its own can become the one used:
    // the program that opened folders before is kept as their default.
    if (!antes.isEmpty() && antes != kDesktopId && plat::DefaultApplication(kFolders) == kDesktopId)
        plat::SetDefaultApplication(antes, kFolders);
}

} // namespace

DesktopFollower DesktopMirror() { return DesktopFollower{followAssociation, followFolderVerb, keepsAssociation}; }
