#pragma once
// Finding the open folder's files in the main window's list after it has been refilled.
#include "toolkit/ListView.h"

#include <QString>
#include <cstdint>

// An item keeps the file's real name in its Tag; its Text is the name as shown.
QString RealName(const tk::ListItem &item);
// The 1-based index of the first item whose real name is `name` (exact), 0 when none.
int32_t FindItemByName(const tk::ListView &list, const QString &name);
