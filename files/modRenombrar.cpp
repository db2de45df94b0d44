/*
 * Checks file names and renames a file, telling the user of each refusal. RenombraArchivo goes
 * from tests that change nothing, through a question about the extension, to the rename itself,
 * whose error code picks the message. It does not call EsNombreValido, so a caller with a typed
 * name has to check that first and show InvalidNameMessage.
 */
#include "files/modRenombrar.h"

#include "files/modGuardar.h"
#include "platform/FileTransfer.h"
#include "shell/UnusableNames.h"
#include "shell/modMain.h"
#include "shell/modMain_paths.h"
#include "toolkit/MsgBox.h"
#include "toolkit/Runtime.h"

namespace {
// Shared by the test and its message, so the list the user sees matches what is refused.
const QString kForbiddenCharacters = QStringLiteral("\\/:*?\"<>|");

bool EsJpg(const QString &ext) { return ext == QLatin1String("jpg") || ext == QLatin1String("jpeg"); }

void Warn(const QString &texto)
{
    PunteroNormal();
    tk::MsgBox(texto, tk::vbExclamation | tk::vbOKOnly, QStringLiteral("Rename"));
}
} // namespace

bool EsNombreValido(const QString &sNombre)
{
    // Trimmed only for the blank test: "   " is refused, while " a" passes with its blank kept.
    if (tk::Trim(sNombre).isEmpty() || sNombre == QLatin1String(".") || sNombre == QLatin1String("..") ||
        sNombre.contains(QChar(0)))
        return false;
    for (QChar c : kForbiddenCharacters)
        if (sNombre.contains(c))
            return false;
    return true;
}

QString InvalidNameMessage()
{
    QString lista;
    for (QChar c : kForbiddenCharacters) {
        if (!lista.isEmpty())
            lista += QLatin1Char(' ');
        lista += c;
    }
    return QStringLiteral("The file name can't include any of the following characters: ") + lista;
}

bool DifiereExtension(const QString &sArchivo1, const QString &sArchivo2)
{
    const QString e1 = SacaExtension(sArchivo1), e2 = SacaExtension(sArchivo2);
    // Both must be of the jpg pair: jpg to jpeg is no difference, jpg to png is one.
    if (EsJpg(e1) && EsJpg(e2))
        return false;
    return e1 != e2;
}

bool RenombraArchivo(const QString &sViejo, const QString &sNuevo)
{
    // Equal paths succeed before the disk is looked at, even when the file is missing.
    if (sViejo == sNuevo)
        return true;
    if (RefuseUnusableName(sViejo, QStringLiteral("Rename")))
        return false;
    // Tested before the extension question, so nobody is asked to confirm renaming a file that is
    // not there.
    if (!ExisteArchivo(sViejo)) {
        Warn(QStringLiteral("Can't find file"));
        return false;
    }
    if (DifiereExtension(sViejo, sNuevo)) {
        PunteroNormal();
        if (tk::MsgBox(QStringLiteral("The file extension is different. Do you want to continue?"),
                       tk::vbExclamation | tk::vbYesNo, QStringLiteral("Rename")) != tk::vbYes)
            return false;
    }
    // The rename itself refuses a name that another file has, so that no file is replaced
    // between a test and the rename; a change of letter case alone passes when the disk
    // takes both spellings for this same file.
    const std::error_code e = plat::renameNoReplace(sViejo, sNuevo);
    // Has to come before the general failure test below, which would also catch this error and
    // show the less exact message.
    if (e == std::errc::file_exists) {
        Warn(QStringLiteral("File already exists"));
        return false;
    }
    // A rename that reports no error still counts as failed unless the new name is found on disk.
    if (e || !ExisteArchivo(sNuevo)) {
        Warn(QStringLiteral("Can't rename file") + SacaAvisoSoloLectura(sViejo, false));
        return false;
    }
    return true;
}
