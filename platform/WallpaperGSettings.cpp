// The GNOME family keeps the wallpaper in GSettings: GNOME (also Unity and Budgie) and
// Cinnamon as file URIs, GNOME 42 and later with a second one for the dark style, MATE as a
// path. Each also has a picture option, "none" showing no picture.
#include "platform/Wallpaper.h"

#include "platform/GioLibrary.h"

#include <QFile>

namespace plat {

namespace {

struct Family {
    DesktopKind kind;
    const char *schema;
    const char *pictureKeys[2]; // the keys that name the picture; unused slots nullptr
    bool asUri;                 // file URI, or plain path
};

const Family kFamilies[] = {
    {DesktopKind::Gnome, "org.gnome.desktop.background", {"picture-uri", "picture-uri-dark"}, true},
    {DesktopKind::Cinnamon, "org.cinnamon.desktop.background", {"picture-uri", nullptr}, true},
    {DesktopKind::Mate, "org.mate.background", {"picture-filename", nullptr}, false},
};
const char kOptions[] = "picture-options";

const Family *familyOf(DesktopKind kind)
{
    for (const Family &f : kFamilies)
        if (f.kind == kind)
            return &f;
    return nullptr;
}

bool holds(const GioFunctions &gio, GSettings *s, const char *key, const char *value)
{
    gchar *now = gio.settings_get_string(s, key);
    const bool same = now && qstrcmp(now, value) == 0;
    g_free(now);
    return same;
}

bool committed(const GioFunctions &gio, GSettings *s, GSettingsSchema *schema, const Family *f,
               const QByteArray &value)
{
    for (const char *key : f->pictureKeys)
        if (key && gio.settings_schema_has_key(schema, key) && !holds(gio, s, key, value.constData()))
            return false;
    return true;
}

} // namespace

bool SetGSettingsWallpaper(DesktopKind kind, const QString &path)
{
    const GioFunctions *loaded = Gio();
    const Family *f = familyOf(kind);
    if (!loaded || !f)
        return false;
    const GioFunctions &gio = *loaded;
    GSettingsSchemaSource *source = gio.settings_schema_source_get_default();
    if (!source)
        return false;
    // Asking GSettings for a schema it does not have would end the program.
    GSettingsSchema *schema = gio.settings_schema_source_lookup(source, f->schema, TRUE);
    if (!schema)
        return false;
    GSettings *s = gio.settings_new_full(schema, nullptr, nullptr);
    const bool hasOptions = gio.settings_schema_has_key(schema, kOptions);
    bool ok = true;
    int pictureKeys = 0;
    QByteArray value;
    if (path.isEmpty()) {
        ok = hasOptions && gio.settings_set_string(s, kOptions, "none");
    } else {
        value = QFile::encodeName(path);
        if (f->asUri) {
            gchar *uri = g_filename_to_uri(value.constData(), nullptr, nullptr);
            value = uri ? QByteArray(uri) : QByteArray();
            g_free(uri);
        }
        ok = !value.isEmpty();
        for (const char *key : f->pictureKeys) {
            if (!ok || !key || !gio.settings_schema_has_key(schema, key))
                continue;
            ++pictureKeys;
            ok = gio.settings_set_string(s, key, value.constData()) && ok;
        }
        ok = ok && pictureKeys > 0;
        // A picture under the option "none" would not show: back to the desktop's default.
        if (ok && hasOptions) {
            if (holds(gio, s, kOptions, "none")) {
                gio.settings_reset(s, kOptions);
                if (holds(gio, s, kOptions, "none"))
                    ok = gio.settings_set_string(s, kOptions, "zoom");
            }
        }
    }
    gio.settings_sync();
    // A backend that cannot store (dconf out of reach) takes every set and drops it later,
    // saying so only on stderr: once synced, what it holds is read back.
    if (ok && !path.isEmpty())
        ok = committed(gio, s, schema, f, value);
    else if (ok)
        ok = holds(gio, s, kOptions, "none");
    gio.object_unref(s);
    gio.settings_schema_unref(schema);
    return ok;
}

} // namespace plat
