#pragma once
// The freedesktop side of file associations: the program's desktop entry and the default
// applications of MIME types, read and written through GIO (the desktops' own library), so
// mimeapps.list is changed the way the desktops change it and always replaced whole.
// Applications are named by their desktop file ids ("zindora.desktop"); "" stands for none.
#include <QString>
#include <QStringList>

#include <optional>

namespace plat {

// The folder of the user's own desktop entries: $XDG_DATA_HOME/applications.
QString UserApplicationsFolder();

struct DesktopEntry {
    QString id;          // file name, "zindora.desktop"
    QString name;
    QString genericName;
    QString comment;
    QString executable;  // absolute path of the program
    QString icon;        // absolute path of a picture, or a theme icon name
    QStringList mimeTypes;
    QStringList categories;
};

// The Exec value that starts `executable` with one file: the path quoted as the Desktop
// Entry rules ask (", `, $ and \ escaped, % doubled), then " %f".
QString DesktopExecLine(const QString &executable);
// The entry's text as written to its file.
QByteArray DesktopEntryText(const DesktopEntry &entry);
// Writes the entry into UserApplicationsFolder() (temporary name, then renamed) unless the
// file already holds the same text; false when it could not be written.
bool InstallDesktopEntry(const DesktopEntry &entry);

// The entry of this id installed in the system's data folders ($XDG_DATA_DIRS) whose
// program exists, with that program's absolute path as its executable; nothing when none is.
std::optional<DesktopEntry> InstalledDesktopEntry(const QString &desktopId);

// The MIME type files with this extension have (without the dot, any case); "" when the
// extension names no type of its own.
QString MimeTypeForExtension(const QString &extension);

// The application that opens files of the type now, whatever level of the configuration
// chose it; "" when none does.
QString DefaultApplication(const QString &mimeType);
// The user's own list of default applications: UserConfigDir()/mimeapps.list.
QString UserMimeAppsList();
// The application named for the type in the user's own mimeapps.list; "" when none is.
QString UserDefaultApplication(const QString &mimeType);
// Gives the type back from the application in the user's mimeapps.list: its name leaves
// the type's default and added lines (a line left empty goes), `previous` (unless "") is
// the default again, and every other line stays as it was. Only the user's own choices
// are written: the system's defaults apply again by themselves. True when the list was
// not ours to change or was written.
bool GiveBackDefault(const QString &desktopId, const QString &mimeType, const QString &previous);
// Makes the application the type's default (the user's mimeapps.list). An id without an
// installed entry is looked for in UserApplicationsFolder().
bool SetDefaultApplication(const QString &desktopId, const QString &mimeType);
// Adds the application to the type's "Open With" choices, or takes it away again.
bool AddSupportedType(const QString &desktopId, const QString &mimeType);
bool RemoveSupportedType(const QString &desktopId, const QString &mimeType);

} // namespace plat
