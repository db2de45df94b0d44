#pragma once
// Folders and tiny pictures written by the browse tests into the test's sandbox.
#include "tests/support/Sandbox.h"

#include <QColor>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QString>
#include <gtest/gtest.h>

namespace zt {

// A new folder below the sandbox.
inline QString SandboxFolder(const QString &name)
{
    const QString d = currentSandbox().dir(name);
    QDir().mkpath(d);
    return d;
}

// A w x h picture of one colour, written in the given Qt format ("PNG", "BMP", "JPG").
inline QString WritePicture(const QString &folder, const QString &name, int w = 8, int h = 6,
                            const char *format = "PNG", QColor colour = QColor(200, 60, 50))
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(colour);
    const QString path = folder + QLatin1Char('/') + name;
    EXPECT_TRUE(img.save(path, format)) << path.toStdString();
    return path;
}

// The file's modification time moved back, as for a file written long before it is shown
// (a file changed moments before it is read is never taken from what was decoded ahead).
inline void AgeFile(const QString &path, int seconds = 60)
{
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadWrite)) << path.toStdString();
    EXPECT_TRUE(f.setFileTime(QDateTime::currentDateTime().addSecs(-seconds), QFileDevice::FileModificationTime));
}

inline QString WriteText(const QString &folder, const QString &name, const QByteArray &bytes = "text")
{
    const QString path = folder + QLatin1Char('/') + name;
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write(bytes);
    return path;
}

} // namespace zt
