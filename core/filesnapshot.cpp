// What the program last read from or wrote to one of its files.
#include "core/filesnapshot.h"

#include "core/savetarget.h"

#include <QFile>
#include <QFileInfo>

FileSnapshot::FileSnapshot(const QByteArray &digest)
    : m_exists(true)
    , m_digest(digest)
{
}

FileSnapshot FileSnapshot::of(const QString &fileName)
{
    const QString target = SaveTarget::resolve(fileName);
    const auto withTarget = [&target](FileSnapshot snapshot) {
        snapshot.setTarget(target);
        return snapshot;
    };
    const QFileInfo info(target);
    if (!info.exists())
        return withTarget(FileSnapshot());
    // A FIFO would hold the program until some other program wrote to it.
    QFile file(target);
    if (!info.isFile() || !file.open(QIODevice::ReadOnly))
        return withTarget(FileSnapshot(QByteArray()));
    QCryptographicHash digest(digestAlgorithm);
    if (!digest.addData(&file))
        return withTarget(FileSnapshot(QByteArray()));
    return withTarget(FileSnapshot(digest.result()));
}

QString FileSnapshot::target() const
{
    return m_target;
}

void FileSnapshot::setTarget(const QString &path)
{
    m_target = path;
}

FileSnapshot::Risk FileSnapshot::riskOfOverwriting(const FileSnapshot &onDisk) const
{
    // Whatever is there now, the save writes the file that was read, and not where the name leads.
    if (!m_target.isEmpty() && !onDisk.m_target.isEmpty() && onDisk.m_target != m_target)
        return Risk::Redirected;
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
