#pragma once
// GLib's headers use "signals" as a member name, which Qt defines as a keyword; include GIO
// through here so the two can live in one file.
#pragma push_macro("signals")
#undef signals
#include <gio/gdesktopappinfo.h>
#include <gio/gio.h>
#pragma pop_macro("signals")
