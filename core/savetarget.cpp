// Where a save that replaces a file really writes, and making that replacement survive a power cut.
#include "core/savetarget.h"

#include <QFile>
#include <QFileInfo>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <unistd.h>
#endif

QString SaveTarget::resolve(const QString &fileName)
{
    // A link to a file that does not exist yet still names where the save goes; a loop of links
    // ends the search where it was.
    QFileInfo info(fileName);
    for (int depth = 0; depth < 40 && info.isSymLink(); ++depth)
        info.setFile(info.symLinkTarget());
    return info.isSymLink() ? fileName : info.filePath();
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
