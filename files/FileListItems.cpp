/*
 * Ties list rows to files by a linear search over the 1-based collection, comparing each Tag, or
 * Text where Tag is empty.
 */
#include "files/FileListItems.h"

QString RealName(const tk::ListItem &item) { return item.Tag().isEmpty() ? item.Text() : item.Tag(); }

int32_t FindItemByName(const tk::ListView &list, const QString &name)
{
    const tk::ListItemCollection &items = list.ListItems();
    for (int32_t i = 1; i <= items.Count(); ++i)
        if (RealName(items(i)) == name)
            return i;
    return 0;
}
