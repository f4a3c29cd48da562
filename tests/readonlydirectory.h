// Test helper: a directory with some files in it that this process cannot write to, even as root.
#pragma once

#include "scratchmount.h"

#include <QFile>
#include <QMap>
#include <QTemporaryDir>
#include <memory>

// Writes the given files first and only then takes write access away: by remounting a scratch
// tmpfs read-only where it could be mounted, otherwise by clearing the write permissions of a
// temporary directory. Either step can fail, so isReady() has to be checked before path() and
// filePath() are relied on.
class ReadOnlyDirectory
{
public:
    explicit ReadOnlyDirectory(const QMap<QString, QByteArray> &files)
    {
        mount = std::make_unique<ScratchMount>();
        if (mount->isMounted()) {
            dirPath = mount->path();
            ready = writeFiles(files) && mount->makeReadOnly();
            return;
        }
        // Not root: permissions are enough.
        plain = std::make_unique<QTemporaryDir>();
        dirPath = plain->path();
        ready = writeFiles(files)
            && QFile::setPermissions(
                dirPath, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadUser | QFile::ExeUser);
    }

    ~ReadOnlyDirectory()
    {
        // The members are destroyed after this body, and the temporary directory can only remove
        // the files in it if its owner may write to it again.
        if (plain)
            QFile::setPermissions(dirPath, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    bool isReady() const { return ready; }
    QString path() const { return dirPath; }
    QString filePath(const QString &name) const { return dirPath + QLatin1Char('/') + name; }

private:
    bool writeFiles(const QMap<QString, QByteArray> &files) const
    {
        for (auto it = files.cbegin(); it != files.cend(); ++it) {
            QFile file(filePath(it.key()));
            // A file that takes fewer bytes than given counts as a failure too.
            if (!file.open(QIODevice::WriteOnly) || file.write(it.value()) != it.value().size())
                return false;
        }
        return true;
    }

    std::unique_ptr<ScratchMount> mount;
    std::unique_ptr<QTemporaryDir> plain;
    QString dirPath;
    bool ready = false;
};
