/*
 * Builds the text of desktop entries, installs them for the user, looks up entries and default
 * applications, and edits the user's mimeapps.list. Two routes lead to this data: GLib's key file
 * calls work on the files directly, while everything that needs GIO goes through the table from
 * Gio() and gives an empty or false result when that is null. An entry has to be in place before
 * its id is made a default or a supported type, because those calls first load the entry. An id
 * with a slash is refused wherever an id is joined to a folder.
 */
#include "platform/DesktopApps.h"

#include "platform/AtomicFile.h"
#include "platform/GioLibrary.h"
#include "platform/Paths.h"
#include "platform/RegularFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>

#include <memory>
#include <vector>

namespace plat {

namespace {

// GLib's strings and objects, released when the scope ends.
struct GFreeDeleter {
    void operator()(void *p) const { g_free(p); }
};
// An object exists only when GIO was loaded.
struct GObjectDeleter {
    void operator()(void *p) const
    {
        if (p)
            Gio()->object_unref(p);
    }
};
using GString_ = std::unique_ptr<char, GFreeDeleter>;
// Owns one reference. Strings borrowed from the object, such as its name or id, have to be copied
// before the scope ends.
template <class T> using GObj = std::unique_ptr<T, GObjectDeleter>;

// constData() of the result is good only while the QByteArray lives: as a temporary in a call's
// arguments it lasts until that call returns, but a pointer kept longer needs a named QByteArray.
QByteArray utf8(const QString &s) { return s.toUtf8(); }

// GObject's checked casts would call into GObject's type system; a desktop entry's object is
// both a GDesktopAppInfo and a GAppInfo, at the same address.
GAppInfo *asAppInfo(GDesktopAppInfo *a) { return reinterpret_cast<GAppInfo *>(a); }
// Nothing is checked here, so pass only an object that was created as a GDesktopAppInfo.
GDesktopAppInfo *asDesktopAppInfo(GAppInfo *a) { return reinterpret_cast<GDesktopAppInfo *>(a); }

// The application of an id: an installed entry, or our own file just written (GIO may not
// have noticed it yet).
GObj<GAppInfo> appInfo(const GioFunctions &gio, const QString &desktopId)
{
    // The id is joined to a folder below, so it must be a plain file name; "../x.desktop" gives
    // nothing.
    if (desktopId.isEmpty() || desktopId.contains(QLatin1Char('/')))
        return nullptr;
    if (GDesktopAppInfo *a = gio.desktop_app_info_new(utf8(desktopId).constData()))
        return GObj<GAppInfo>(asAppInfo(a));
    const QString file = UserApplicationsFolder() + QLatin1Char('/') + desktopId;
    if (QFileInfo::exists(file))
        if (GDesktopAppInfo *a = gio.desktop_app_info_new_from_filename(QFile::encodeName(file).constData()))
            return GObj<GAppInfo>(asAppInfo(a));
    return nullptr;
}

// One of GIO's changes of a type's applications (default, added, removed) for the app.
bool changeType(const QString &desktopId, const QString &mimeType,
                gboolean (*GioFunctions::*change)(GAppInfo *, const char *, GError **))
{
    const GioFunctions *gio = Gio();
    if (!gio)
        return false;
    GObj<GAppInfo> a = appInfo(*gio, desktopId);
    if (!a || mimeType.isEmpty())
        return false;
    // GLib expects the error pointer to be null before the call.
    GError *e = nullptr;
    // `change` names a member of the table, and the loaded table supplies the function behind it:
    // &GioFunctions::app_info_add_supports_type runs gio->app_info_add_supports_type.
    const gboolean ok = (gio->*change)(a.get(), utf8(mimeType).constData(), &e);
    if (e)
        g_error_free(e);
    return ok != FALSE;
}

void setStringList(GKeyFile *k, const char *group, const char *key, const QStringList &items)
{
    // `bytes` owns the text that `ptrs` points into, so it must live until the key file has made
    // its own copy. The items "a/b" and "c/d" end up in the file as a/b;c/d;
    std::vector<QByteArray> bytes;
    std::vector<const char *> ptrs;
    for (const QString &s : items)
        bytes.push_back(utf8(s));
    for (const QByteArray &b : bytes)
        ptrs.push_back(b.constData());
    g_key_file_set_string_list(k, group, key, ptrs.data(), ptrs.size());
}

void setList(GKeyFile *k, const char *key, const QStringList &items)
{
    // An empty list writes no key at all, rather than a key without a value.
    if (!items.isEmpty())
        setStringList(k, G_KEY_FILE_DESKTOP_GROUP, key, items);
}

} // namespace

QString UserApplicationsFolder()
{
    return UserDataDir() + QStringLiteral("/applications");
}

QString DesktopExecLine(const QString &executable)
{
    // For /opt/a$b/50%/x the result is "/opt/a\$b/50%%/x" %f, and the key file then doubles the
    // backslash when it stores the value.
    QString quoted;
    for (const QChar c : executable) {
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\'))
            quoted += QLatin1Char('\\');
        quoted += c;
        // A field code starts with %, so a % of the path is written twice.
        if (c == QLatin1Char('%'))
            quoted += c;
    }
    // %f stays outside the quotes, since the Desktop Entry rules leave a field code within quotes
    // undefined.
    return QLatin1Char('"') + quoted + QStringLiteral("\" %f");
}

QByteArray DesktopEntryText(const DesktopEntry &e)
{
    // InstallDesktopEntry compares this text byte for byte with the installed file, so a change in
    // the order or form of the keys makes it write existing entries again.
    GKeyFile *k = g_key_file_new();
    const char *g = G_KEY_FILE_DESKTOP_GROUP;
    g_key_file_set_string(k, g, G_KEY_FILE_DESKTOP_KEY_TYPE, G_KEY_FILE_DESKTOP_TYPE_APPLICATION);
    g_key_file_set_string(k, g, G_KEY_FILE_DESKTOP_KEY_NAME, utf8(e.name).constData());
    if (!e.genericName.isEmpty())
        g_key_file_set_string(k, g, G_KEY_FILE_DESKTOP_KEY_GENERIC_NAME, utf8(e.genericName).constData());
    if (!e.comment.isEmpty())
        g_key_file_set_string(k, g, G_KEY_FILE_DESKTOP_KEY_COMMENT, utf8(e.comment).constData());
    // set_string escapes backslashes and line ends for the file; the Exec rules come first.
    g_key_file_set_string(k, g, G_KEY_FILE_DESKTOP_KEY_EXEC, utf8(DesktopExecLine(e.executable)).constData());
    if (!e.icon.isEmpty())
        g_key_file_set_string(k, g, G_KEY_FILE_DESKTOP_KEY_ICON, utf8(e.icon).constData());
    g_key_file_set_boolean(k, g, G_KEY_FILE_DESKTOP_KEY_TERMINAL, FALSE);
    setList(k, G_KEY_FILE_DESKTOP_KEY_CATEGORIES, e.categories);
    setList(k, G_KEY_FILE_DESKTOP_KEY_MIME_TYPE, e.mimeTypes);
    gsize n = 0;
    // The text is a separate allocation, which is why the key file can be freed before it is read.
    GString_ data(g_key_file_to_data(k, &n, nullptr));
    g_key_file_free(k);
    return data ? QByteArray(data.get(), qsizetype(n)) : QByteArray();
}

bool InstallDesktopEntry(const DesktopEntry &entry)
{
    if (entry.id.isEmpty() || entry.id.contains(QLatin1Char('/')))
        return false;
    const QByteArray text = DesktopEntryText(entry);
    if (text.isEmpty())
        return false;
    const QString folder = UserApplicationsFolder();
    const QString path = folder + QLatin1Char('/') + entry.id;
    QFile old;
    // The sizes are compared first, so a file of another length is not read. A file that is absent
    // or cannot be opened goes on to the write.
    if (OpenRegularFile(old, path) && old.size() == text.size() && old.readAll() == text)
        return true;
    old.close();
    // mkpath also succeeds for a folder that already exists.
    if (!QDir().mkpath(folder))
        return false;
    return WriteFileAtomically(path, text);
}

std::optional<DesktopEntry> InstalledDesktopEntry(const QString &desktopId)
{
    const GioFunctions *gio = Gio();
    if (!gio || desktopId.isEmpty() || desktopId.contains(QLatin1Char('/')))
        return std::nullopt;
    // GLib owns this null-terminated list, which is in order of preference: the first folder with
    // a usable entry wins, and an unusable one there lets the search go on.
    for (const char *const *dir = g_get_system_data_dirs(); dir && *dir; ++dir) {
        const QByteArray file = QFile::encodeName(QFile::decodeName(*dir) + QStringLiteral("/applications/") + desktopId);
        if (!QFileInfo::exists(QFile::decodeName(file)))
            continue;
        // GIO refuses an entry whose TryExec program is missing.
        GObj<GAppInfo> a(asAppInfo(gio->desktop_app_info_new_from_filename(file.constData())));
        const char *exe = a ? gio->app_info_get_executable(a.get()) : nullptr;
        // Turns a bare name from the Exec line into an absolute path, "zindora" into
        // "/usr/bin/zindora" for instance, and gives null when no such program can be run.
        GString_ program(exe ? g_find_program_in_path(exe) : nullptr);
        if (!program)
            continue;
        // mimeTypes and categories stay empty; a caller that wants to install this entry fills
        // them in itself.
        DesktopEntry e;
        e.id = desktopId;
        e.name = QString::fromUtf8(gio->app_info_get_name(a.get()));
        const char *generic = gio->desktop_app_info_get_generic_name(asDesktopAppInfo(a.get()));
        e.genericName = generic ? QString::fromUtf8(generic) : QString();
        const char *comment = gio->app_info_get_description(a.get());
        e.comment = comment ? QString::fromUtf8(comment) : QString();
        e.executable = QFile::decodeName(program.get());
        // This string is the caller's to free, unlike the name and description above, which belong
        // to the object.
        GString_ icon(gio->desktop_app_info_get_string(asDesktopAppInfo(a.get()), G_KEY_FILE_DESKTOP_KEY_ICON));
        e.icon = icon ? QString::fromUtf8(icon.get()) : QString();
        return e;
    }
    return std::nullopt;
}

QString MimeTypeForExtension(const QString &extension)
{
    const QString ext = extension.trimmed().toLower();
    if (ext.isEmpty() || ext.contains(QLatin1Char('/')))
        return QString();
    // Only the name is matched, so no file x.pdf has to exist: " PDF" becomes "pdf" and gives
    // application/pdf.
    const QMimeType t = QMimeDatabase().mimeTypeForFile(QStringLiteral("x.") + ext, QMimeDatabase::MatchExtension);
    // The catch-all type is what an unknown extension gets; no program should claim it.
    if (!t.isValid() || t.isDefault())
        return QString();
    return t.name();
}

QString DefaultApplication(const QString &mimeType)
{
    const GioFunctions *gio = Gio();
    if (!gio)
        return QString();
    // FALSE means that URI support is not required, so an application that takes only file paths
    // counts too.
    GObj<GAppInfo> a(gio->app_info_get_default_for_type(utf8(mimeType).constData(), FALSE));
    if (!a)
        return QString();
    const char *id = gio->app_info_get_id(a.get());
    return id ? QString::fromUtf8(id) : QString();
}

QString UserMimeAppsList() { return UserConfigDir() + QStringLiteral("/mimeapps.list"); }

QString UserDefaultApplication(const QString &mimeType)
{
    const QByteArray file = QFile::encodeName(UserMimeAppsList());
    GKeyFile *k = g_key_file_new();
    QString result;
    if (g_key_file_load_from_file(k, file.constData(), G_KEY_FILE_NONE, nullptr)) {
        gsize n = 0;
        // A line can name several applications in order of preference, and the first is taken
        // without a check that it is installed.
        gchar **ids = g_key_file_get_string_list(k, "Default Applications", utf8(mimeType).constData(), &n, nullptr);
        if (ids && n > 0)
            result = QString::fromUtf8(ids[0]);
        g_strfreev(ids);
    }
    g_key_file_free(k);
    return result;
}

namespace {
constexpr const char *kDefaultGroup = "Default Applications";
constexpr const char *kAddedGroup = "Added Associations";

// The ids of the group's line for the type.
QStringList listOf(GKeyFile *k, const char *group, const QByteArray &type)
{
    QStringList out;
    gsize n = 0;
    gchar **ids = g_key_file_get_string_list(k, group, type.constData(), &n, nullptr);
    // A missing line gives a null array and so an empty list, the same as a line without ids.
    for (gsize i = 0; ids && i < n; ++i)
        out << QString::fromUtf8(ids[i]);
    g_strfreev(ids);
    return out;
}

// Writes the type's line of the group; an empty list removes the line.
void setListOf(GKeyFile *k, const char *group, const QByteArray &type, const QStringList &ids)
{
    // Removing a key that is not there merely reports an error, which is ignored.
    if (ids.isEmpty())
        g_key_file_remove_key(k, group, type.constData(), nullptr);
    else
        setStringList(k, group, type.constData(), ids);
}
} // namespace

bool GiveBackDefault(const QString &desktopId, const QString &mimeType, const QString &previous)
{
    if (desktopId.isEmpty() || mimeType.isEmpty())
        return false;
    const QByteArray file = QFile::encodeName(UserMimeAppsList());
    const QByteArray type = utf8(mimeType);
    GKeyFile *k = g_key_file_new();
    GError *e = nullptr;
    bool ok = true;
    // The file is written back whole, so the user's comments must be kept while loading.
    if (!g_key_file_load_from_file(k, file.constData(), GKeyFileFlags(G_KEY_FILE_KEEP_COMMENTS), &e)) {
        // Without a list there is no line of ours to take away.
        const bool missing = g_error_matches(e, G_FILE_ERROR, G_FILE_ERROR_NOENT);
        g_error_free(e);
        g_key_file_free(k);
        // With no file and no previous application there is nothing to write, which counts as
        // success.
        if (!missing || previous.isEmpty())
            return missing;
        QDir().mkpath(UserConfigDir());
        k = g_key_file_new();
    }
    const QStringList oldDefault = listOf(k, kDefaultGroup, type);
    const QStringList oldAdded = listOf(k, kAddedGroup, type);
    QStringList defaults = oldDefault;
    defaults.removeAll(desktopId);
    if (!previous.isEmpty() && previous != desktopId) {
        // Taken out before it is put in front, so it is not listed twice: from a;b;c, giving back
        // b with c as previous leaves c;a.
        defaults.removeAll(previous);
        defaults.prepend(previous);
    }
    QStringList added = oldAdded;
    // Cleaned apart from the defaults, as an id can be listed here without being the default.
    added.removeAll(desktopId);
    // When neither line changes the file is not written and the result stays true.
    if (defaults != oldDefault || added != oldAdded) {
        // One default is written as GIO writes it, a plain name.
        if (defaults.size() == 1)
            g_key_file_set_string(k, kDefaultGroup, type.constData(), utf8(defaults[0]).constData());
        else
            setListOf(k, kDefaultGroup, type, defaults);
        setListOf(k, kAddedGroup, type, added);
        gsize length = 0;
        char *text = g_key_file_to_data(k, &length, nullptr);
        ok = text && WriteFileAtomically(UserMimeAppsList(), QByteArray(text, qsizetype(length)));
        g_free(text);
    }
    g_key_file_free(k);
    return ok;
}

bool SetDefaultApplication(const QString &desktopId, const QString &mimeType)
{
    return changeType(desktopId, mimeType, &GioFunctions::app_info_set_as_default_for_type);
}

bool AddSupportedType(const QString &desktopId, const QString &mimeType)
{
    return changeType(desktopId, mimeType, &GioFunctions::app_info_add_supports_type);
}

bool RemoveSupportedType(const QString &desktopId, const QString &mimeType)
{
    // Needs an entry that can still be loaded, so call it before the desktop file is deleted;
    // GiveBackDefault works from the id alone.
    return changeType(desktopId, mimeType, &GioFunctions::app_info_remove_supports_type);
}

} // namespace plat
