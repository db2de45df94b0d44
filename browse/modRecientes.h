#pragma once
// The recent folders (Recientes in shell/Globals.h, newest first).
#include <QString>

// Puts the folder at the head of the recent folders (nothing while RecientesActivo is off).
void AnadeReciente(const QString &sCarpeta);
