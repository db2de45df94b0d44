#pragma once
// What start-up decides without a window: the command-line text, the path it names, and
// the clamping of the saved window rectangle.
#include "shell/Globals.h"

#include <QString>
#include <QStringList>

// The argument text of the command line: the arguments after the program's name, joined
// with blanks (a path with blanks that the shell split comes back whole).
QString CommandLineText(const QStringList &arguments);

// The text cleaned: blanks around it removed, then one double quote at its start and one
// at its end (blanks removed again after each), then the trailing "/" separators; a lone
// "/" is the root and stays.
QString LimpiaLineaComandos(const QString &text);

// A relative path made absolute against the working folder, so that what is opened and
// stored stays valid whatever folder a later run starts in. Empty stays empty.
QString AbsolutePath(const QString &path);

// Only a regular file (or a link to one) is opened as an image file: reading a FIFO or a
// device would wait forever or never end.
bool IsRegularFile(const QString &path);

// The saved rectangle clamped to a screen of w by h twips (AjustaPosicion), with at least
// half of the window left on the screen.
void ClampWindowRect(TipoPosicionVentana &r, float w, float h);

// What the command line names, cleaned and made absolute: what start-up opens.
QString CommandLinePath(const QString &lineaComandos);
