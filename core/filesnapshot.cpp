// What the program last read from or wrote to one of its files.
#include "core/filesnapshot.h"

#include <QFile>
#include <QFileInfo>

FileSnapshot::FileSnapshot(const QByteArray &digest)
    : m_exists(true)
    , m_digest(digest)
{
}

FileSnapshot FileSnapshot::of(const QString &fileName)
{
    const QFileInfo info(fileName);
    if (!info.exists())
        return FileSnapshot();
    // A FIFO would hold the program until some other program wrote to it.
    QFile file(fileName);
    if (!info.isFile() || !file.open(QIODevice::ReadOnly))
        return FileSnapshot(QByteArray());
    QCryptographicHash digest(digestAlgorithm);
    if (!digest.addData(&file))
        return FileSnapshot(QByteArray());
    return FileSnapshot(digest.result());
}

FileSnapshot::Risk FileSnapshot::riskOfOverwriting(const FileSnapshot &onDisk) const
{
    // A file deleted since, or never there, holds nothing to lose.
    if (!onDisk.m_exists)
        return Risk::None;
    // Whatever a file that was not read whole holds beyond what was read, the program lacks it.
    if (m_exists && m_digest.isEmpty())
        return Risk::UnreadContent;
    // A file that cannot be read now cannot be shown to be the one that was read.
    if (!m_exists || onDisk.m_digest.isEmpty() || onDisk.m_digest != m_digest)
        return Risk::ChangedOnDisk;
    return Risk::None;
}
