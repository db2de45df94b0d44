// File-type associations on the store: a class "Zindora.<ext>" with its description, icon
// and open command, and the extension's per-user choice pointed at it, the earlier choice
// kept beside it so that un-associating gives it back.
#include "files/modRegistro.h"

#include "shell/modMain_paths.h"
#include "toolkit/Runtime.h"

#include <QCoreApplication>

namespace {

const QString kProgIdPrefix = QStringLiteral("Zindora.");
const QString kOwnPrefix = QStringLiteral("zindora.");
const QString kFileExts =
        QStringLiteral("HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\FileExts\\.");
const QString kProgId = QStringLiteral("ProgID");
const QString kSavedProgId = QStringLiteral("ProgIDBeforeZindora");

QString normalizedExtension(const QString &sExtension) { return tk::Trim(sExtension).toLower(); }

bool isOurs(const QString &valor) { return tk::Trim(valor).toLower().startsWith(kOwnPrefix); }

QString extensionKey(const QString &ext) { return kFileExts + ext; }

} // namespace

QString OpenCommandLine()
{
    // The running program's own path: Linux names are case-sensitive and carry no ".exe".
    return QLatin1Char('"') + QCoreApplication::applicationFilePath() + QStringLiteral("\" \"%1\"");
}

void AsociaTipo(const QString &sExtension, const QString &sIcono, const QString &sDescripcion)
{
    const QString ext = normalizedExtension(sExtension);
    const QString progId = kProgIdPrefix + ext;
    const QString clase = QStringLiteral("HKEY_CLASSES_ROOT\\") + progId;
    const QString icono = (ext == QLatin1String("cur") || ext == QLatin1String("ico"))
                                  ? QStringLiteral("%1")
                                  : UneRuta(QCoreApplication::applicationDirPath(), sIcono);

    CreaClave(clase);
    EscribeValor(clase, QString(), sDescripcion);
    CreaClave(clase + QStringLiteral("\\DefaultIcon"));
    EscribeValor(clase + QStringLiteral("\\DefaultIcon"), QString(), icono);
    CreaClave(clase + QStringLiteral("\\shell"));
    CreaClave(clase + QStringLiteral("\\shell\\open"));
    CreaClave(clase + QStringLiteral("\\shell\\open\\command"));
    EscribeValor(clase + QStringLiteral("\\shell\\open\\command"), QString(), OpenCommandLine());

    // EsWindowsXP is always true here: the per-user choice.
    const QString clave = extensionKey(ext);
    CreaClave(clave);
    const QString anterior = LeeValor(clave, kProgId);
    EscribeValor(clave, kProgId, progId);
    if (!isOurs(anterior))
        EscribeValor(clave, kSavedProgId, anterior);
    AvisaCambioAsociaciones(ext);
}

void DesasociaTipo(const QString &sExtension)
{
    const QString ext = normalizedExtension(sExtension);
    const QString clave = extensionKey(ext);
    if (EstaAsociado(ext)) {
        const QString guardado = LeeValor(clave, kSavedProgId);
        if (!guardado.isEmpty())
            EscribeValor(clave, kProgId, guardado);
        else
            BorraValor(clave, kProgId);
        BorraValor(clave, kSavedProgId);
        AvisaCambioAsociaciones(ext);
        return;
    }
    // A saved value left over from earlier goes; nothing was pointed at us, no notice.
    BorraValor(clave, kSavedProgId);
}

bool EstaAsociado(const QString &sExtension)
{
    return isOurs(LeeValor(extensionKey(normalizedExtension(sExtension)), kProgId));
}
