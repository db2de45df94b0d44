#pragma once
// A real small file system for the tests of full disks: a tmpfs mounted on a folder of the
// test's own sandbox, unmounted when the object goes. Only root may mount; elsewhere the
// tests use the writer's fault seam instead.
#include <QByteArray>
#include <QFile>
#include <QString>

#include <cerrno>
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <vector>

namespace zt {

class SmallDisk {
public:
    SmallDisk(const QString &folder, qint64 bytes) : folder_(QFile::encodeName(folder))
    {
        if (::geteuid() != 0)
            return;
        const QByteArray options = "size=" + QByteArray::number(bytes) + ",mode=0777";
        mounted_ = ::mount("tmpfs", folder_.constData(), "tmpfs", MS_NOSUID | MS_NODEV, options.constData()) == 0;
    }
    ~SmallDisk()
    {
        if (mounted_)
            ::umount2(folder_.constData(), MNT_DETACH);
    }
    SmallDisk(const SmallDisk &) = delete;
    SmallDisk &operator=(const SmallDisk &) = delete;

    bool mounted() const { return mounted_; }

    qint64 freeBytes() const
    {
        struct statvfs s {};
        return ::statvfs(folder_.constData(), &s) == 0 ? qint64(s.f_bavail) * qint64(s.f_frsize) : -1;
    }

    // Fills the disk with a file of its own until no more than `left` bytes stay free
    // (rounded down to the disk's blocks).
    bool fillLeaving(qint64 left)
    {
        const int fd = ::open((folder_ + "/filler").constData(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
        if (fd < 0)
            return false;
        const std::vector<char> zeros(4096, '\0');
        bool ok = true;
        while (ok && freeBytes() > left) {
            const qint64 n = std::min<qint64>(qint64(zeros.size()), freeBytes() - left);
            ok = ::write(fd, zeros.data(), size_t(n)) == n;
        }
        ::close(fd);
        return freeBytes() <= left;
    }

private:
    QByteArray folder_;
    bool mounted_ = false;
};

} // namespace zt
