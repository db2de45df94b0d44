#pragma once
// The settings file Ini.in: defaults, reading (the current layout and the three older
// ones) and writing. The settings themselves are globals in shell/Globals.h.
#include <QByteArray>
#include <QString>
#include <cstdint>

// The main window's placement as the file records it: the normal (neither maximised nor
// minimised) outer rectangle in pixels, and whether the window is maximised.
struct IniWindowPlacement {
    int32_t left = 0;
    int32_t top = 0;
    int32_t width = 0;
    int32_t height = 0;
    bool maximised = false;
};

// Full path of Ini.in in the configuration folder.
QString IniFilePath();

// Every setting to its default, then ActualizaMenus.
void PonOpcionesPorDefecto();
// Overwrites the defaults from Ini.in when it can be read; ActualizaMenus after a file
// with one of the three newer headers.
void LeeIni();
// Rewrites Ini.in from the settings and the main window's placement. The file is
// replaced whole or not at all.
void GuardaIni();

// The parts of the three above that need no window, for the tests.
void SetIniDefaults(float screenWidthTwips, float screenHeightTwips);
enum class IniLayout { None, Oldest, Current };
// Applies the file's bytes to the settings; tells which layout the header chose (None:
// nothing was applied).
IniLayout ApplyIniText(const QByteArray &bytes);
// The 55 lines, each ended by CR LF, UTF-8.
QByteArray BuildIniText(const IniWindowPlacement &window);
// Writes BuildIniText to path through a temporary file renamed into place; creates the
// folder when missing. False when the file could not be written (the old one then stays).
bool WriteIniFile(const QString &path, const IniWindowPlacement &window);

// A Single as the file writes it: "." separator, no leading zero between -1 and 1, at most
// 7 significant digits, no trailing zeros (0.7 -> ".7", 2.54 -> "2.54", 2 -> "2").
QString SingleToText(float value);
