// Where a save that replaces a file really writes, and making that replacement survive a power cut.
#include "core/savetarget.h"

#include <QFile>
#include <QFileInfo>

#include <filesystem>
#include <system_error>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>
#endif

namespace {

// Renames over an existing file, which QFile::rename refuses to do.
bool renameOver(const QString &from, const QString &to, QString *errorString)
{
    std::error_code error;
    std::filesystem::rename(std::filesystem::path(from.toStdU16String()),
        std::filesystem::path(to.toStdU16String()), error);
    if (error && errorString)
        *errorString = QString::fromStdString(error.message());
    return !error;
}

#ifdef Q_OS_UNIX
QString systemError()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

// Every extended attribute of the old file, the ACL ("system.posix_acl_access") among them.
// Best effort: an attribute that this user may not read or set stays behind.
void copyAttributes(const QByteArray &from, int to)
{
    const ssize_t listSize = ::listxattr(from.constData(), nullptr, 0);
    if (listSize <= 0)
        return;
    QByteArray names(listSize, '\0');
    const ssize_t got = ::listxattr(from.constData(), names.data(), std::size_t(names.size()));
    if (got <= 0)
        return;
    for (const QByteArray &name : names.left(got).split('\0')) {
        if (name.isEmpty())
            continue;
        const ssize_t valueSize = ::getxattr(from.constData(), name.constData(), nullptr, 0);
        if (valueSize < 0)
            continue;
        QByteArray value(valueSize, '\0');
        const ssize_t read
            = ::getxattr(from.constData(), name.constData(), value.data(), std::size_t(valueSize));
        if (read >= 0)
            ::fsetxattr(to, name.constData(), value.constData(), std::size_t(read), 0);
    }
}

// Gives the fresh file what the user set on the old one, or mode 0600 when there is none. The
// attributes come first: setting the ACL sets the mode's group bits, and the mode then puts back
// exactly the old ones.
bool takeOverSettings(const QByteArray &fresh, const QByteArray &target, QString *errorString)
{
    const int descriptor = ::open(fresh.constData(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0) {
        if (errorString)
            *errorString = systemError();
        return false;
    }
    struct stat old = {};
    mode_t mode = S_IRUSR | S_IWUSR;
    if (::stat(target.constData(), &old) == 0 && S_ISREG(old.st_mode)) {
        copyAttributes(target, descriptor);
        // Only a group that the user belongs to can be set; another one stays the user's own.
        if (::fchown(descriptor, uid_t(-1), old.st_gid) != 0)
            errno = 0;
        mode = old.st_mode & 07777;
    }
    const bool done = ::fchmod(descriptor, mode) == 0;
    if (!done && errorString)
        *errorString = systemError();
    ::close(descriptor);
    return done;
}

// A rename would give the name a new file and leave the other links with the old one, so the new
// bytes are copied over the linked file's own. A crash while copying leaves that file with the
// start of the new bytes over the old ones; the fresh file beside it still holds all of them,
// and is removed only once the copy is on the disk.
bool writeInPlace(const QString &fresh, const QByteArray &target, QString *errorString)
{
    QFile source(fresh);
    if (!source.open(QIODevice::ReadOnly)) {
        if (errorString)
            *errorString = source.errorString();
        return false;
    }
    const int descriptor = ::open(target.constData(), O_WRONLY | O_CLOEXEC);
    bool done = descriptor >= 0;
    off_t total = 0;
    char block[64 * 1024];
    while (done) {
        const qint64 count = source.read(block, sizeof block);
        if (count <= 0) {
            done = count == 0;
            break;
        }
        for (qint64 written = 0; done && written < count;) {
            const ssize_t step = ::write(descriptor, block + written, std::size_t(count - written));
            done = step > 0;
            written += step;
        }
        total += off_t(count);
    }
    done = done && ::ftruncate(descriptor, total) == 0 && ::fsync(descriptor) == 0;
    if (!done && errorString)
        *errorString = systemError();
    if (descriptor >= 0)
        ::close(descriptor);
    if (done)
        QFile::remove(fresh);
    return done;
}
#endif

} // namespace

QString SaveTarget::resolve(const QString &fileName)
{
    // A link to a file that does not exist yet still names where the save goes; a loop of links
    // ends the search where it was.
    QFileInfo info(fileName);
    for (int depth = 0; depth < 40 && info.isSymLink(); ++depth)
        info.setFile(info.symLinkTarget());
    return info.isSymLink() ? fileName : info.filePath();
}

QString SaveTarget::freshNameFor(const QString &fileName)
{
    return fileName + QStringLiteral(".new");
}

bool SaveTarget::replace(const QString &fresh, const QString &target, QString *errorString)
{
#ifdef Q_OS_UNIX
    const QByteArray freshPath = QFile::encodeName(fresh);
    const QByteArray targetPath = QFile::encodeName(target);
    struct stat old = {};
    if (::stat(targetPath.constData(), &old) == 0 && S_ISREG(old.st_mode) && old.st_nlink > 1)
        return writeInPlace(fresh, targetPath, errorString);
    if (!takeOverSettings(freshPath, targetPath, errorString)) {
        QFile::remove(fresh);
        return false;
    }
#endif
    if (!renameOver(fresh, target, errorString)) {
        QFile::remove(fresh);
        return false;
    }
    syncDirectoryOf(target);
    return true;
}

void SaveTarget::syncDirectoryOf(const QString &fileName)
{
#ifdef Q_OS_UNIX
    const QByteArray directory = QFile::encodeName(QFileInfo(fileName).absolutePath());
    const int descriptor = ::open(directory.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0)
        return;
    ::fsync(descriptor);
    ::close(descriptor);
#else
    // Windows has no handle on a directory to flush; NTFS journals the rename itself.
    Q_UNUSED(fileName);
#endif
}
