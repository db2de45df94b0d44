#pragma once
// A file whose name is not valid UTF-8 on disk cannot be used (platform/DiskNames.h): the
// commands say so plainly, rather than failing as if the file were missing.
#include <QString>

// True, after the message titled `title`, when the name of `path` cannot be used.
bool RefuseUnusableName(const QString &path, const QString &title);
