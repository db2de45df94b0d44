#pragma once
// How every outside file is opened for reading.
#include <QFile>
#include <QString>

namespace plat {

// Opens path for reading only when it names a regular file (following links). A FIFO or a
// device under a file's name would otherwise block the program for good on its first read.
bool OpenRegularFile(QFile &file, const QString &path);

} // namespace plat
