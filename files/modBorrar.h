#pragma once
// Sending a file to the desktop's trash, with the program's own confirmation.
#include <QString>

// Moves sArchivo to the trash. With bConfirmar the user is asked first (Yes the default).
// True when the trash took the file; false when the user answered No, or when the trash
// could not take it, which is told ("Can't delete file"). Nothing is deleted for good.
bool BorraArchivo(const QString &sArchivo, bool bConfirmar);
