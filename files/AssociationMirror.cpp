// The desktop follows the store. The program's desktop entry is installed in the user's
// applications folder; every MIME type one of whose extensions the store associates gets
// the program as its default, and the default it had before is remembered (once: a second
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
    art::IconoPrograma().pixmap(kIconSide, kIconSide).toImage().save(&buf, "PNG");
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

bool installEntry()
{
    plat::DesktopEntry e;
    e.id = kDesktopId;
    e.name = QStringLiteral("Zindora");
    e.genericName = QStringLiteral("Image Viewer");
    e.comment = QStringLiteral("View and edit images");
    e.executable = QCoreApplication::applicationFilePath();
    e.icon = desktopIcon();
    e.mimeTypes = mimeTypesOf(FileTypeExtensions());
    e.categories = QStringList{QStringLiteral("Graphics"), QStringLiteral("Viewer")};
    return plat::InstallDesktopEntry(e);
}

void followAssociations()
{
    if (!installEntry())
        return;
    QStringList asociadas;
    for (const QString &e : FileTypeExtensions())
        if (EstaAsociado(e))
            asociadas << e;
    const QStringList queridos = mimeTypesOf(asociadas);
    plat::RegistryStore store;
    store.createKey(kMemoryRoot, kMemoryKey);

    for (const QString &t : queridos) {
        if (plat::UserDefaultApplication(t) == kDesktopId)
            continue;
        if (!store.value(kMemoryRoot, kMemoryKey, t)) {
            QString antes = plat::DefaultApplication(t);
            if (antes == kDesktopId)
                antes.clear();
            if (!store.setValue(kMemoryRoot, kMemoryKey, t, antes))
                continue; // without the memory the old default could not be given back
        }
        plat::SetDefaultApplication(kDesktopId, t);
    }

    for (const QString &t : mimeTypesOf(FileTypeExtensions())) {
        if (queridos.contains(t))
            continue;
        const std::optional<QString> antes = store.value(kMemoryRoot, kMemoryKey, t);
        if (!antes)
            continue;
        // A default the user has changed since is theirs: only our own is given back.
        if (plat::UserDefaultApplication(t) == kDesktopId) {
            if (antes->isEmpty() || !plat::SetDefaultApplication(*antes, t))
                plat::ResetTypeAssociations(t);
        }
        store.deleteValue(kMemoryRoot, kMemoryKey, t);
    }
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

DesktopFollower DesktopMirror() { return DesktopFollower{followAssociations, followFolderVerb}; }
