/*
 * Checks the name, asks if told to, and then moves the file to the trash. Each step that fails or
 * is declined returns false at once, so an unusable name is refused before the user is asked
 * anything.
 */
#include "files/modBorrar.h"

#include "platform/Trash.h"
#include "shell/modMain.h"
#include "shell/UnusableNames.h"
#include "shell/modMain_paths.h"
#include "toolkit/MsgBox.h"

bool BorraArchivo(const QString &sArchivo, bool bConfirmar)
{
    const QString titulo = QStringLiteral("Delete");
    if (RefuseUnusableName(sArchivo, titulo))
        return false;
    if (bConfirmar) {
        // Restores the normal pointer in case the caller had set the busy one.
        PunteroNormal();
        if (tk::MsgBox(QStringLiteral("Are you sure you want to move '") + SacaNombre(sArchivo) +
                               QStringLiteral("' to the trash?"),
                       tk::vbYesNo + tk::vbExclamation + tk::vbDefaultButton1, titulo) != tk::vbYes)
            return false;
    }
    if (!plat::moveToTrash(sArchivo)) {
        PunteroNormal();
        tk::MsgBox(QStringLiteral("Can't delete file"), tk::vbOKOnly + tk::vbExclamation, titulo);
        return false;
    }
    return true;
}
