#pragma once
// Renaming a file within its folder: the names a file system cannot hold, the checks made
// before a rename with their messages, and the extension-change test shared with Copy To
// and Move To.
#include <QString>

// True when the name is not blank, is not "." or "..", and holds none of
// \ / : * ? " < > | (nor a NUL, which no file name can hold). The name is not trimmed: a
// Linux file name may begin or end with a blank.
bool EsNombreValido(const QString &sNombre);
// The message shown when EsNombreValido refuses a name.
QString InvalidNameMessage();
// The extensions of the two files differ; jpg and jpeg count as one.
bool DifiereExtension(const QString &sArchivo1, const QString &sArchivo2);
// Renames sViejo to sNuevo (full paths); true when the file now has the new name or nothing
// had to be done. Each refusal and failure is told to the user under the title "Rename".
// Another file is never replaced: a name taken by a different file (also one differing
// only in letter case) is "File already exists".
bool RenombraArchivo(const QString &sViejo, const QString &sNuevo);
