#pragma once
// GIO loaded when the desktop's services are first used (the trash, the file types'
// applications, the wallpaper's settings) instead of at start-up: with GObject, libmount,
// libblkid, libselinux and libffi, which it brings along, that is seven libraries the first
// picture does not need. GLib itself stays linked: Qt's event loop runs on it.
#include "platform/GioInclude.h"
#include "platform/SharedLibrary.h"

namespace plat {

// The GIO and GObject functions the platform layer calls.
struct GioFunctions {
    explicit GioFunctions(const char *file);

    SharedLibrary library;
    decltype(&::g_object_unref) object_unref = nullptr;
    decltype(&::g_file_new_for_path) file_new_for_path = nullptr;
    decltype(&::g_file_trash) file_trash = nullptr;
    decltype(&::g_app_info_get_default_for_type) app_info_get_default_for_type = nullptr;
    decltype(&::g_app_info_get_description) app_info_get_description = nullptr;
    decltype(&::g_app_info_get_executable) app_info_get_executable = nullptr;
    decltype(&::g_app_info_get_id) app_info_get_id = nullptr;
    decltype(&::g_app_info_get_name) app_info_get_name = nullptr;
    decltype(&::g_app_info_set_as_default_for_type) app_info_set_as_default_for_type = nullptr;
    decltype(&::g_app_info_add_supports_type) app_info_add_supports_type = nullptr;
    decltype(&::g_app_info_remove_supports_type) app_info_remove_supports_type = nullptr;
    decltype(&::g_desktop_app_info_new) desktop_app_info_new = nullptr;
    decltype(&::g_desktop_app_info_new_from_filename) desktop_app_info_new_from_filename = nullptr;
    decltype(&::g_desktop_app_info_get_generic_name) desktop_app_info_get_generic_name = nullptr;
    decltype(&::g_desktop_app_info_get_string) desktop_app_info_get_string = nullptr;
    decltype(&::g_settings_schema_source_get_default) settings_schema_source_get_default = nullptr;
    decltype(&::g_settings_schema_source_lookup) settings_schema_source_lookup = nullptr;
    decltype(&::g_settings_schema_has_key) settings_schema_has_key = nullptr;
    decltype(&::g_settings_schema_unref) settings_schema_unref = nullptr;
    decltype(&::g_settings_new_full) settings_new_full = nullptr;
    decltype(&::g_settings_get_string) settings_get_string = nullptr;
    decltype(&::g_settings_set_string) settings_set_string = nullptr;
    decltype(&::g_settings_reset) settings_reset = nullptr;
    decltype(&::g_settings_sync) settings_sync = nullptr;
};

// The library the desktop's services go through.
inline constexpr const char *kGioLibrary = "libgio-2.0.so.0";

// GIO's functions, loaded at the first call; null when the library can't be loaded (or lacks
// one of them), and every service then fails as it does when GIO refuses.
const GioFunctions *Gio();

// Loads GIO from another file for the calls after this one (tests name one that is not there).
void UseGioLibrary(const char *file);

} // namespace plat
