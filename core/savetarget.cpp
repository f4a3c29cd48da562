// Writing a file whole and only then putting it in the place of the file that was read.
#include "core/savetarget.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>
#else
#include <QSaveFile>
#endif

#include <algorithm>

namespace {

// A copy beyond this many taken names is refused: the folder is full of them, or someone keeps
// taking the names.
constexpr int maximumCopies = 100;

QRegularExpression copyPattern(const QString &target)
{
    return QRegularExpression(QStringLiteral("^%1\\.new(?:-([0-9]+))?$")
                                  .arg(QRegularExpression::escape(QFileInfo(target).fileName())));
}

#ifdef Q_OS_UNIX
QString systemError(int error)
{
    return qt_error_string(error);
}

// Every extended attribute of the old file, the ACL ("system.posix_acl_access") among them.
// Best effort: an attribute that this user may not read or set stays behind. By name and not
// through a descriptor, since a file of mode 0200 cannot be opened to read them.
void copyAttributes(const QByteArray &from, int to)
{
    const ssize_t listSize = ::llistxattr(from.constData(), nullptr, 0);
    if (listSize <= 0)
        return;
    QByteArray names(listSize, '\0');
    const ssize_t got = ::llistxattr(from.constData(), names.data(), std::size_t(names.size()));
    if (got <= 0)
        return;
    for (const QByteArray &name : names.left(got).split('\0')) {
        if (name.isEmpty())
            continue;
        const ssize_t valueSize = ::lgetxattr(from.constData(), name.constData(), nullptr, 0);
        if (valueSize < 0)
            continue;
        QByteArray value(valueSize, '\0');
        const ssize_t read
            = ::lgetxattr(from.constData(), name.constData(), value.data(), std::size_t(valueSize));
        if (read >= 0)
            ::fsetxattr(to, name.constData(), value.constData(), std::size_t(read), 0);
    }
}

bool sameFile(const struct stat &one, const struct stat &other)
{
    return one.st_dev == other.st_dev && one.st_ino == other.st_ino;
}
#endif

} // namespace

SaveTarget::SaveTarget(const QString &target)
    : m_target(target)
{
}

SaveTarget::~SaveTarget()
{
#ifdef Q_OS_UNIX
    if (!m_committed) {
        if (!m_partName.isEmpty())
            ::unlinkat(m_directory, m_partName.constData(), 0);
        // A copy of a save that left the target untouched holds nothing that is lost without it.
        if (!m_copyName.isEmpty() && !m_targetTouched)
            removeOwnCopy();
    }
    m_file.reset();
    if (m_descriptor >= 0)
        ::close(m_descriptor);
    if (m_directory >= 0)
        ::close(m_directory);
#endif
}

bool SaveTarget::fail(const QString &reason)
{
    m_error = reason;
    return false;
}

QString SaveTarget::errorString() const
{
    return m_error;
}

QIODevice *SaveTarget::device() const
{
    return m_file.get();
}

#ifdef Q_OS_UNIX

bool SaveTarget::failWithSystemError()
{
    return fail(systemError(errno));
}

bool SaveTarget::open()
{
    const QFileInfo info(m_target);
    m_directory = ::open(
        QFile::encodeName(info.absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (m_directory < 0)
        return failWithSystemError();
    m_baseName = QFile::encodeName(info.fileName());
#ifdef O_TMPFILE
    // A file without a name: no one can take its name, and a crash leaves nothing behind.
    m_descriptor = ::openat(m_directory, ".", O_TMPFILE | O_RDWR | O_CLOEXEC, S_IRUSR | S_IWUSR);
#endif
    for (int attempt = 0; m_descriptor < 0 && attempt < maximumCopies; ++attempt) {
        // O_EXCL and O_NOFOLLOW: a name that someone took first, a link among them, is skipped.
        const QByteArray name = m_baseName + '.'
            + QByteArray::number(QRandomGenerator::global()->generate(), 36) + ".part";
        m_descriptor = ::openat(m_directory, name.constData(),
            O_CREAT | O_EXCL | O_NOFOLLOW | O_RDWR | O_CLOEXEC, S_IRUSR | S_IWUSR);
        if (m_descriptor >= 0)
            m_partName = name;
        else if (errno != EEXIST)
            return failWithSystemError();
    }
    if (m_descriptor < 0)
        return fail(systemError(EEXIST));
    // The umask narrows the mode at most; no one else reads the strings while they are written.
    if (::fchmod(m_descriptor, S_IRUSR | S_IWUSR) != 0)
        return failWithSystemError();
    auto file = std::make_unique<QFile>();
    if (!file->open(m_descriptor, QIODevice::WriteOnly | QIODevice::Unbuffered,
            QFileDevice::DontCloseHandle))
        return fail(file->errorString());
    m_file = std::move(file);
    return true;
}

// Gives the new file what the user set on the old one, or mode 0600 when there is none: through
// the open file, never by a name that someone could swap for a link meanwhile. The attributes
// come first: setting the ACL sets the mode's group bits, and the mode then puts back exactly
// the old ones.
bool SaveTarget::takeOverSettings()
{
    struct stat old = {};
    mode_t mode = S_IRUSR | S_IWUSR;
    if (::fstatat(m_directory, m_baseName.constData(), &old, AT_SYMLINK_NOFOLLOW) == 0
        && S_ISREG(old.st_mode)) {
        copyAttributes(QFile::encodeName(m_target), m_descriptor);
        // Only a group that the user belongs to can be set; another one stays the user's own.
        if (::fchown(m_descriptor, uid_t(-1), old.st_gid) != 0)
            errno = 0;
        mode = old.st_mode & 07777;
    }
    return ::fchmod(m_descriptor, mode) == 0 || failWithSystemError();
}

// The complete bytes get a name beside the target that no one else holds: linkat, like O_EXCL,
// fails on a name that is taken, also by a link.
bool SaveTarget::nameCopy()
{
    const QByteArray unnamed = "/proc/self/fd/" + QByteArray::number(m_descriptor);
    for (int number = 1; number <= maximumCopies; ++number) {
        const QByteArray name = QFile::encodeName(QFileInfo(copyName(m_target, number)).fileName());
        int linked = -1;
        if (!m_partName.isEmpty()) {
            linked
                = ::linkat(m_directory, m_partName.constData(), m_directory, name.constData(), 0);
        } else {
            linked = ::linkat(
                AT_FDCWD, unnamed.constData(), m_directory, name.constData(), AT_SYMLINK_FOLLOW);
#ifdef AT_EMPTY_PATH
            // Without /proc the descriptor itself is linked, which some systems allow root alone.
            if (linked != 0 && errno == ENOENT)
                linked = ::linkat(m_descriptor, "", m_directory, name.constData(), AT_EMPTY_PATH);
#endif
        }
        if (linked == 0) {
            m_copyName = name;
            if (!m_partName.isEmpty() && ::unlinkat(m_directory, m_partName.constData(), 0) == 0)
                m_partName.clear();
            return true;
        }
        if (errno != EEXIST)
            return failWithSystemError();
    }
    return fail(systemError(EEXIST));
}

void SaveTarget::removeOwnCopy()
{
    struct stat own = {};
    struct stat named = {};
    if (::fstat(m_descriptor, &own) == 0
        && ::fstatat(m_directory, m_copyName.constData(), &named, AT_SYMLINK_NOFOLLOW) == 0
        && sameFile(own, named))
        ::unlinkat(m_directory, m_copyName.constData(), 0);
}

// A rename would give the name a new file and leave the other links with the old one, so the new
// bytes go over the linked file's own. The room for them is taken first, so that a full disk
// fails before a byte changes; a crash after that leaves the complete copy beside it.
bool SaveTarget::writeInPlace()
{
    struct stat copy = {};
    if (::fstat(m_descriptor, &copy) != 0)
        return failWithSystemError();
    struct stat found = {};
    if (::fstatat(m_directory, m_baseName.constData(), &found, AT_SYMLINK_NOFOLLOW) != 0)
        return failWithSystemError();
    const int target
        = ::openat(m_directory, m_baseName.constData(), O_RDWR | O_NOFOLLOW | O_CLOEXEC);
    if (target < 0)
        return failWithSystemError();
    struct stat opened = {};
    bool done = ::fstat(target, &opened) == 0 && S_ISREG(opened.st_mode) && sameFile(found, opened);
    if (!done) {
        ::close(target);
        return fail(QStringLiteral("%1 was replaced while it was saved")
                        .arg(QFileInfo(m_target).fileName()));
    }
    const off_t size = copy.st_size;
    int error = size > 0 ? ::posix_fallocate(target, 0, size) : 0;
    if (error != 0) {
        ::close(target);
        return fail(systemError(error));
    }
    m_targetTouched = true;
    char block[64 * 1024];
    for (off_t offset = 0; done && offset < size;) {
        const ssize_t count = ::pread(m_descriptor, block, sizeof block, offset);
        done = count > 0;
        for (ssize_t written = 0; done && written < count;) {
            const ssize_t step
                = ::pwrite(target, block + written, std::size_t(count - written), offset + written);
            done = step > 0;
            written += step;
        }
        offset += count;
    }
    done = done && ::ftruncate(target, size) == 0 && ::fsync(target) == 0;
    error = errno;
    ::close(target);
    if (!done)
        return fail(QStringLiteral("%1. The new bytes are whole in %2.")
                        .arg(systemError(error), QFile::decodeName(m_copyName)));
    return true;
}

bool SaveTarget::commit()
{
    if (!m_file)
        return fail(m_error);
    if (m_file->error() != QFileDevice::NoError || !m_file->flush())
        return fail(m_file->errorString());
    struct stat old = {};
    const bool exists
        = ::fstatat(m_directory, m_baseName.constData(), &old, AT_SYMLINK_NOFOLLOW) == 0;
    // A link that took the name of the file that was read is replaced; a folder or a device is
    // not.
    if (exists && !S_ISREG(old.st_mode) && !S_ISLNK(old.st_mode))
        return fail(systemError(S_ISDIR(old.st_mode) ? EISDIR : EEXIST));
    const bool inPlace = exists && S_ISREG(old.st_mode) && old.st_nlink > 1;
    if (!takeOverSettings() || ::fsync(m_descriptor) != 0 || !nameCopy())
        return m_error.isEmpty() ? failWithSystemError() : false;
    if (inPlace) {
        // The copy's name is on the disk before the target changes.
        ::fsync(m_directory);
        if (!writeInPlace())
            return false;
        removeOwnCopy();
    } else if (::renameat(m_directory, m_copyName.constData(), m_directory, m_baseName.constData())
        != 0) {
        return failWithSystemError();
    }
    m_committed = true;
    // The directory entries reach the disk, so that a power cut cannot bring back the old file.
    ::fsync(m_directory);
    return true;
}

#else

bool SaveTarget::open()
{
    auto file = std::make_unique<QSaveFile>(m_target);
    if (!file->open(QIODevice::WriteOnly))
        return fail(file->errorString());
    m_file = std::move(file);
    return true;
}

bool SaveTarget::commit()
{
    auto *file = static_cast<QSaveFile *>(m_file.get());
    if (!file || !file->commit())
        return fail(file ? file->errorString() : m_error);
    m_committed = true;
    return true;
}

#endif

QString SaveTarget::resolve(const QString &fileName)
{
    // A link to a file that does not exist yet still names where the save goes; a loop of links
    // ends the search where it was.
    QFileInfo info(fileName);
    for (int depth = 0; depth < 40 && info.isSymLink(); ++depth)
        info.setFile(info.symLinkTarget());
    return QDir::cleanPath((info.isSymLink() ? QFileInfo(fileName) : info).absoluteFilePath());
}

QString SaveTarget::copyName(const QString &target, int number)
{
    return number <= 1 ? target + QStringLiteral(".new")
                       : target + QStringLiteral(".new-%1").arg(number);
}

QStringList SaveTarget::leftoverCopies(const QString &target)
{
    const QFileInfo info(target);
    const QRegularExpression pattern = copyPattern(target);
    QList<QPair<int, QString>> found;
    // Matched by the pattern alone: the file's name may hold characters that a wildcard reads.
    const QStringList names = info.dir().entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &name : names) {
        const QRegularExpressionMatch match = pattern.match(name);
        if (!match.hasMatch())
            continue;
        const QString path = info.dir().filePath(name);
#ifdef Q_OS_UNIX
        // A link, or a file of another user of a shared folder, is no copy of this user's save.
        struct stat status = {};
        if (::lstat(QFile::encodeName(path).constData(), &status) != 0 || !S_ISREG(status.st_mode)
            || status.st_uid != ::geteuid())
            continue;
#endif
        found.append({match.captured(1).isEmpty() ? 1 : match.captured(1).toInt(), path});
    }
    std::sort(found.begin(), found.end());
    QStringList copies;
    for (const auto &copy : std::as_const(found))
        copies << copy.second;
    return copies;
}

bool SaveTarget::restore(const QString &copy, const QString &target, QString *errorString)
{
    QFile source(copy);
    SaveTarget save(target);
    QString error;
    if (!source.open(QIODevice::ReadOnly)) {
        error = source.errorString();
    } else if (!save.open()) {
        error = save.errorString();
    } else {
        const QByteArray bytes = source.readAll();
        if (save.device()->write(bytes) != bytes.size())
            error = save.device()->errorString();
        else if (!save.commit())
            error = save.errorString();
    }
    if (error.isEmpty() && !source.remove())
        error = source.errorString();
    if (errorString)
        *errorString = error;
    return error.isEmpty();
}
