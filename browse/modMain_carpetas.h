#pragma once
// The two folder-path procedures of the file list, the Open Folder dialog, start-up and
// the status bar. "/" is the separator; a lone "/" is the root and is kept.
#include <QString>

// The path without trailing "/" characters; the root "/" (however many) stays "/".
QString QuitaBarraFinal(const QString &sRuta);
// The name shown for a folder: the text after the last "/" that is not the path's own
// last character, the whole path without one; a name in capitals only reads as a
// capitalised word (/media/DCIM -> Dcim, /home/Photos/ -> Photos/, / -> /).
QString SacaNombreCarpeta(const QString &sRuta);
