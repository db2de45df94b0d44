#include "files/modRenombrar.h"

#include "shell/modMain.h"
#include "shell/modMain_paths.h"
#include "toolkit/MsgBox.h"
#include "toolkit/Runtime.h"

#include <QFile>

namespace {
const QString kCaracteresProhibidos = QStringLiteral("\\/:*?\"<>|");

bool EsJpg(const QString &ext) { return ext == QLatin1String("jpg") || ext == QLatin1String("jpeg"); }

void Avisa(const QString &texto)
{
    PunteroNormal();
    tk::MsgBox(texto, tk::vbExclamation | tk::vbOKOnly, QStringLiteral("Rename"));
}
} // namespace

bool EsNombreValido(const QString &sNombre)
{
    const QString s = tk::Trim(sNombre);
    if (s.isEmpty())
        return false;
    for (QChar c : kCaracteresProhibidos)
        if (s.contains(c))
            return false;
    return true;
}

QString MensajeNombreNoValido()
{
    QString lista;
    for (QChar c : kCaracteresProhibidos) {
        if (!lista.isEmpty())
            lista += QLatin1Char(' ');
        lista += c;
    }
    return QStringLiteral("The file name can't include any of the following characters: ") + lista;
}

bool DifiereExtension(const QString &sArchivo1, const QString &sArchivo2)
{
    const QString e1 = SacaExtension(sArchivo1), e2 = SacaExtension(sArchivo2);
    if (EsJpg(e1) && EsJpg(e2))
        return false;
    return e1 != e2;
}

bool RenombraArchivo(const QString &sViejo, const QString &sNuevo)
{
    if (tk::Trim(sViejo) == tk::Trim(sNuevo))
        return true;
    if (!ExisteArchivo(sViejo)) {
        Avisa(QStringLiteral("Can't find file"));
        return false;
    }
    if (DifiereExtension(sViejo, sNuevo)) {
        PunteroNormal();
        if (tk::MsgBox(QStringLiteral("The file extension is different. Do you want to continue?"),
                       tk::vbExclamation | tk::vbYesNo, QStringLiteral("Rename")) != tk::vbYes)
            return false;
    }
    if (tk::Trim(sViejo).toLower() != tk::Trim(sNuevo).toLower() && ExisteArchivo(sNuevo)) {
        Avisa(QStringLiteral("File already exists"));
        return false;
    }
    // QFile::rename never replaces an existing file, so a name that differs only in case
    // from another file on a case-sensitive disk fails here instead of overwriting it.
    if (!QFile::rename(sViejo, sNuevo) || !ExisteArchivo(sNuevo)) {
        Avisa(QStringLiteral("Can't rename file"));
        return false;
    }
    return true;
}
