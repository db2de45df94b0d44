#pragma once
// Reading a folder's files for the file list and for the Open Folder dialog's image check:
// regular files only (hidden ones too; folders, devices, pipes and broken links never),
// taken straight from the directory stream so that a large folder costs one pass.
#include <QString>
#include <QStringList>
#include <functional>

// The 22 extensions the list shows while SoloImagenes is on, in lower case and sorted: those
// the codec registry opens images by.
const QStringList &ImageExtensions();
// The extension (as SacaExtension returns it) is one of the 22.
bool IsImageExtension(const QString &sExtension);
// The file name's extension is one of them.
bool IsImageFileName(const QString &name);

// Calls visit with the real name of every listable file of the folder, in the directory's
// own order, until visit returns false. False when the folder could not be read.
bool VisitFolderFiles(const QString &sCarpeta, const std::function<bool(const QString &)> &visit);

// The real names of the files LlenaLista lists: all of them, or with soloImagenes only
// those with an image extension. Unsorted; empty when the folder cannot be read.
QStringList FolderFiles(const QString &sCarpeta, bool soloImagenes);

// True at the first file that FolderFiles would list.
bool FolderHasFiles(const QString &sCarpeta, bool soloImagenes);
