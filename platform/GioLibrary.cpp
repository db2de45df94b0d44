/*
 * Fills a table of GIO and GObject function pointers by looking up each symbol by name in one
 * shared library. Gio() builds the table from the file named in gFile and hands it out only if the
 * library reports success; UseGioLibrary changes that name for later calls.
 */
#include "platform/GioLibrary.h"

namespace plat {

GioFunctions::GioFunctions(const char *file) : library(file)
{
    SharedLibrary &l = library;
    // GObject comes with GIO: the library's own lookups reach it.
    l.resolve(object_unref, "g_object_unref");
    // The member's type comes from GIO's own declaration, but the compiler can't check the string
    // against it: a wrong name here would call one function through another's signature.
    l.resolve(file_new_for_path, "g_file_new_for_path");
    l.resolve(file_trash, "g_file_trash");
    l.resolve(app_info_get_default_for_type, "g_app_info_get_default_for_type");
    l.resolve(app_info_get_description, "g_app_info_get_description");
    l.resolve(app_info_get_executable, "g_app_info_get_executable");
    l.resolve(app_info_get_id, "g_app_info_get_id");
    l.resolve(app_info_get_name, "g_app_info_get_name");
    l.resolve(app_info_set_as_default_for_type, "g_app_info_set_as_default_for_type");
    l.resolve(app_info_add_supports_type, "g_app_info_add_supports_type");
    l.resolve(app_info_remove_supports_type, "g_app_info_remove_supports_type");
    l.resolve(desktop_app_info_new, "g_desktop_app_info_new");
    l.resolve(desktop_app_info_new_from_filename, "g_desktop_app_info_new_from_filename");
    l.resolve(desktop_app_info_get_generic_name, "g_desktop_app_info_get_generic_name");
    l.resolve(desktop_app_info_get_string, "g_desktop_app_info_get_string");
    l.resolve(settings_schema_source_get_default, "g_settings_schema_source_get_default");
    l.resolve(settings_schema_source_lookup, "g_settings_schema_source_lookup");
    l.resolve(settings_schema_has_key, "g_settings_schema_has_key");
    l.resolve(settings_schema_unref, "g_settings_schema_unref");
    l.resolve(settings_new_full, "g_settings_new_full");
    l.resolve(settings_get_string, "g_settings_get_string");
    l.resolve(settings_set_string, "g_settings_set_string");
    l.resolve(settings_reset, "g_settings_reset");
    l.resolve(settings_sync, "g_settings_sync");
}

namespace {

LibraryFile gFile(kGioLibrary);

} // namespace

const GioFunctions *Gio()
{
    const GioFunctions &gio = LoadedOnce<GioFunctions>(gFile.get());
    // The whole table is withheld after a failure, so callers test this one pointer and not each
    // function in it.
    return gio.library.ok() ? &gio : nullptr;
}

void UseGioLibrary(const char *file) { gFile.set(file); }

} // namespace plat
