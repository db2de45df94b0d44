#pragma once
// Photograph-like 24-megapixel JPEGs for the benchmarks that load folders of photos, written
// once by a forked child so that the memory the writing takes is not counted in the
// benchmark's own process. Call before any thread of Qt's exists.
#include "bench/PhotoLike.h"
#include "imaging/codecs/Codecs.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QStringList>
#include <QTemporaryDir>

#include <algorithm>
#include <thread>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

namespace bench {

constexpr int kPhotoWidth = 6000, kPhotoHeight = 4000;

// $ZINDORA_BENCH_DIR keeps the files for looking at them; a temporary folder otherwise.
inline QString PhotoFolder()
{
    static QTemporaryDir temporal;
    static const QString d = qEnvironmentVariableIsSet("ZINDORA_BENCH_DIR") ? qEnvironmentVariable("ZINDORA_BENCH_DIR")
                                                                            : temporal.path();
    return d;
}

// IMG_01.jpg ... in PhotoFolder(), written (in parallel, by a child process) when missing.
inline QStringList WritePhotos(int count)
{
    QStringList l;
    for (int i = 0; i < count; ++i)
        l << QDir(PhotoFolder()).filePath(QStringLiteral("IMG_%1.jpg").arg(i + 1, 2, 10, QLatin1Char('0')));
    bool faltan = false;
    for (const QString &r : l)
        faltan = faltan || !QFile::exists(r);
    if (!faltan)
        return l;
    const pid_t pid = fork();
    if (pid == 0) {
        std::vector<std::thread> hilos;
        for (int i = 0; i < count; ++i)
            hilos.emplace_back([&l, i] {
                img::SaveImageFile(PhotoLike(kPhotoWidth, kPhotoHeight, unsigned(i)), l[i], img::SaveFormat::Jpg,
                                   img::SaveOptions{});
            });
        for (std::thread &h : hilos)
            h.join();
        _exit(0);
    }
    int status = 0;
    if (pid > 0)
        waitpid(pid, &status, 0);
    return l;
}

} // namespace bench
