// Every format the codecs write, saved over an older file on a disk that fills: at the
// first byte, part way, at the last flush and at the fsync. The older file keeps every
// byte and no temporary file stays beside it.
#include "imaging/codecs/Codecs.h"
#include "platform/AtomicFile.h"
#include "tests/imaging/EngineImages.h"
#include "tests/support/Sandbox.h"
#include "tests/support/TestFiles.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <cerrno>

namespace {

QByteArray bytesOf(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST(SaveFailureTest, EveryFormatLeavesTheOlderFileAsItWas)
{
    const char *const extensions[] = {"bmp", "dcx", "dib", "jpg", "pbm", "pcx", "pgm", "png", "ppm", "tga", "tif", "wpg"};
    const plat::WriteFaults faults[] = {{0, false, false, ENOSPC}, {300, false, false, ENOSPC},
                                        {-1, true, false, ENOSPC}, {-1, false, true, EIO}};
    const QString dir = zt::currentSandbox().dir(QStringLiteral("save"));
    const QImage picture = test::Grainy(120, 90);
    for (const char *ext : extensions) {
        const QString path = dir + QStringLiteral("/old.") + QLatin1String(ext);
        const QByteArray old = "the bytes of an older picture";
        zt::putFile(path, old);
        const auto format = img::SaveFormatForExtension(QLatin1String(ext));
        ASSERT_TRUE(format) << ext;
        for (const plat::WriteFaults &f : faults) {
            SCOPED_TRACE(std::string(ext) + " at " + std::to_string(f.failAtByte) + (f.failAtFlush ? " flush" : "") +
                         (f.failAtSync ? " sync" : ""));
            plat::setWriteFaults(f);
            EXPECT_FALSE(img::SaveImageFile(picture, path, *format, img::SaveOptions()));
            plat::setWriteFaults({});
            EXPECT_EQ(bytesOf(path), old);
            EXPECT_EQ(QDir(dir).entryList(QDir::Files | QDir::Hidden), QStringList{"old." + QLatin1String(ext)});
        }
        EXPECT_TRUE(img::SaveImageFile(picture, path, *format, img::SaveOptions())) << ext;
        EXPECT_NE(bytesOf(path), old);
        QFile::remove(path);
    }
}

} // namespace
