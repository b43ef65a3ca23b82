#pragma once
// A folder on a file system with no room left, for the tests of writes that
// must fail cleanly on a full disk: a small tmpfs mounted on a fresh folder
// and filled to its last block by one file ("filler"). Mounting needs root;
// without it (or without tmpfs) `mounted()` is false and the test skips.
// The file system is unmounted when the object goes (lazily, so a file a
// failed test left open does not keep it).

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QStringList>
#include <QString>
#include <QTemporaryDir>

#include <cerrno>
#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

namespace testing_support {

class FullFileSystem {
public:
    static constexpr const char* kFillerName = "filler";

    FullFileSystem()
    {
        const QString point = base_.filePath(QStringLiteral("full"));
        if (!base_.isValid() || !QDir().mkpath(point)) return;
        const QByteArray where = QFile::encodeName(point);
        if (::mount("tmpfs", where.constData(), "tmpfs", 0, "size=64k") != 0) return;
        path_ = point;
        if (!fill()) unmount();
    }
    ~FullFileSystem() { unmount(); }
    FullFileSystem(const FullFileSystem&) = delete;
    FullFileSystem& operator=(const FullFileSystem&) = delete;

    // Mounted and full.
    bool mounted() const { return !path_.isEmpty(); }
    const QString& path() const { return path_; }
    QString filePath(const QString& name) const { return QDir(path_).filePath(name); }
    // What the folder holds besides the filler.
    QStringList leftBesideFiller() const
    {
        QStringList names = QDir(path_).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
        names.removeAll(QString::fromLatin1(kFillerName));
        return names;
    }

private:
    // Writes until the file system refuses a byte more; false on any other error.
    bool fill()
    {
        const int fd = ::open(QFile::encodeName(filePath(QString::fromLatin1(kFillerName))).constData(),
                              O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd < 0) return false;
        const QByteArray block(4096, 'x');
        int error = 0;
        while (error == 0 || error == EINTR) {
            error = 0;
            if (::write(fd, block.constData(), static_cast<size_t>(block.size())) < 0) error = errno;
        }
        ::close(fd);
        return error == ENOSPC;
    }

    void unmount()
    {
        if (!path_.isEmpty()) ::umount2(QFile::encodeName(path_).constData(), MNT_DETACH);
        path_.clear();
    }

    QTemporaryDir base_;
    QString path_;
};

} // namespace testing_support
