#pragma once
// Files the tests write as fixtures and read back, by plain QFile calls (never through the
// program's own writer, which is what some of them test).
#include <QByteArray>
#include <QFile>
#include <QString>

#include <gtest/gtest.h>

namespace zt {

// Writes `bytes` as the whole of `path`; returns the path.
inline QString putFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    EXPECT_EQ(f.write(bytes), bytes.size());
    return path;
}

} // namespace zt
