#pragma once
// What the file list shows of a folder: its files (FolderFiles' rule) as the list's items,
// in the list's order. The folder named on the command line is read and put in
// order on a worker while the program starts; the list's first fill takes that listing
// when it is of the same folder and the folder is unchanged since, and reads it otherwise.
#include "toolkit/ListView.h"

#include <QString>

// Starts reading the folder on a worker, for the next ListFolder of it. Nothing is done
// for a path that is no folder.
void ReadFolderAhead(const QString &sCarpeta);

// The folder's items, all files or with soloImagenes those with an image extension, in the
// list's order: each item's Text is the name shown (a name in capitals only is folded), its
// Tag the real name. None when the folder cannot be read. The listing read ahead is taken at most once, and only
// for the same folder while its identity and times are those it had when it was read.
tk::ListItemBlock ListFolder(const QString &sCarpeta, bool soloImagenes);

// Tests: waits for a read ahead in flight; whether the last ListFolder took the listing read
// ahead.
void WaitFolderReadAhead();
bool LastListingWasReadAhead();
