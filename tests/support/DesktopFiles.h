#pragma once
// Files of the sandbox's desktop for the association tests: whole files read and written,
// and other programs' desktop entries (GIO loads an entry only when its program exists).
#include "tests/support/Sandbox.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

namespace zt {

inline QByteArray ReadWholeFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Writes the bytes, making the folders above; false when it could not.
inline bool WriteWholeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// A program of the sandbox's own (a copy of /bin/true) under the given file name.
inline QString SandboxProgram(const QString &name)
{
    const QString path = currentSandbox().dir(QStringLiteral("bin")) + QLatin1Char('/') + name;
    QFile::remove(path);
    QFile::copy(QStringLiteral("/bin/true"), path);
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return path;
}

// Another program's desktop entry in the user's applications folder.
inline void OtherApplication(const QString &id)
{
    WriteWholeFile(currentSandbox().dataHome() + QStringLiteral("/applications/") + id,
                   "[Desktop Entry]\nType=Application\nName=" + id.toUtf8() + "\nExec=" +
                           SandboxProgram(id).toUtf8() + " %f\n");
}

} // namespace zt
