// Test helper: a small tmpfs of its own, to make a directory truly read-only or a disk truly full,
// which file permissions cannot do for root.
#pragma once

#include <QByteArray>
#include <QDir>
#include <QString>
#include <QTemporaryDir>

#ifdef Q_OS_LINUX
#include <sys/mount.h>
#include <unistd.h>
#endif

class ScratchMount
{
public:
    explicit ScratchMount(const QByteArray &size = "256k")
    {
#ifdef Q_OS_LINUX
        const QByteArray options = "size=" + size + ",mode=0755";
        mounted = geteuid() == 0 && directory.isValid()
            && ::mount("tmpfs", QFile::encodeName(directory.path()).constData(), "tmpfs", 0,
                   options.constData())
                == 0;
#else
        Q_UNUSED(size);
#endif
    }

    ~ScratchMount()
    {
#ifdef Q_OS_LINUX
        if (mounted)
            ::umount2(QFile::encodeName(directory.path()).constData(), MNT_DETACH);
#endif
    }

    ScratchMount(const ScratchMount &) = delete;
    ScratchMount &operator=(const ScratchMount &) = delete;

    // False where this process may not mount (not root, or not Linux).
    bool isMounted() const
    {
        return mounted;
    }
    QString path() const
    {
        return directory.path();
    }
    QString filePath(const QString &name) const
    {
        return directory.filePath(name);
    }

    bool makeReadOnly()
    {
#ifdef Q_OS_LINUX
        return mounted
            && ::mount("tmpfs", QFile::encodeName(directory.path()).constData(), nullptr,
                   MS_REMOUNT | MS_RDONLY, nullptr)
            == 0;
#else
        return false;
#endif
    }

private:
    QTemporaryDir directory;
    bool mounted = false;
};
