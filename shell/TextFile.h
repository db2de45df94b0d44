#pragma once
// The program's own text files (the settings file, slide show files): UTF-8 with CR LF line
// ends when written (through plat::WriteFileAtomically), CR LF, LF or CR when read.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

// Lines split at CR LF, LF or CR. A line end at the very end opens no further line.
std::vector<QString> SplitTextLines(const QString &text);

// UTF-8, or Latin-1 for a line that is not valid UTF-8 (a line written by hand in a legacy
// code page keeps its accented paths); a leading byte-order mark is dropped.
QString DecodeTextFile(const QByteArray &bytes);

// Every line in UTF-8 followed by CR LF.
QByteArray JoinCrLfLines(const QStringList &lines);

// Up to maxBytes of a regular file (never a FIFO or a device, which could wait forever);
// empty when it cannot be opened.
std::optional<QByteArray> ReadSmallTextFile(const QString &path, qint64 maxBytes);
