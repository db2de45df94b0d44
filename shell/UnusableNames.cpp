/*
 * Detects an unusable name by its unpaired UTF-16 surrogates, calls PunteroNormal before showing
 * the message, and returns true so that the caller can stop there.
 */
#include "shell/UnusableNames.h"

#include "shell/modMain.h"
#include "shell/modMain_paths.h"
#include "toolkit/MsgBox.h"

bool RefuseUnusableName(const QString &path, const QString &title)
{
    if (path.isValidUtf16())
        return false;
    PunteroNormal();
    tk::MsgBox(QStringLiteral("The name of '") + SacaNombre(path) +
                       QStringLiteral("' is not valid UTF-8, so the file can't be used. Rename it with another program."),
               tk::vbOKOnly + tk::vbExclamation, title);
    return true;
}
