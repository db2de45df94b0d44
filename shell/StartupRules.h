#pragma once
// What start-up decides without a window: the command line's options and the path it
// names, and the clamping of the saved window rectangle.
#include "shell/Globals.h"

#include <QString>
#include <QStringList>

// The command line as Linux programs take it: each argument is one path, options come
// before "--", and of several paths (a file manager passes every file chosen) the first is
// opened.
struct CommandLine {
    enum class Action { Open, Help, Version, BadOption };
    Action action = Action::Open;
    QString path;   // the first path, as given; "" when none is named
    QString option; // the option not understood, for BadOption
};
// The arguments after the program's name. The first --help (or -h) or --version before
// "--" wins over anything else; an unknown option gives BadOption; "-" alone is a path.
CommandLine ParseCommandLine(const QStringList &arguments);
// The argument text start-up opens (LineaComandos): the first path of the arguments.
QString CommandLineText(const QStringList &arguments);
// What --help and --version print, each ending with a new line.
QString CommandLineHelp();
QString CommandLineVersion();

// The text cleaned: blanks around it removed, then one double quote at its start and one
// at its end (blanks removed again after each), then the trailing "/" separators; a lone
// "/" is the root and stays.
QString CleanCommandLine(const QString &text);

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
