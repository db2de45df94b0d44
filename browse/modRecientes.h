#pragma once
// The recent folders (Recientes in shell/Globals.h, newest first, an empty text a free
// entry) and the two procedures that change them outside the Open Folder dialog.
#include "shell/Globals.h"

#include <QString>

// Puts the folder, trimmed of blanks, at the head of the list: an entry naming the same
// folder moves to the front, else every entry moves down one and the oldest is lost.
// Folders compare exactly, as Linux paths do. Nothing while RecientesActivo is off or for
// an empty text.
void AnadeReciente(const QString &sCarpeta);
// The same on any list (RecientesActivo not read).
void PutRecentFirst(std::array<QString, kMaxRecientes> &lista, const QString &sCarpeta);
// Asks whether to clear the list (Yes/No, titled sTitulo) and empties it on Yes; true when
// it was emptied.
bool BorraRecientes(const QString &sTitulo);
