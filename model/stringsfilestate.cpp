// What the program last read from or wrote to the strings file.
#include "model/stringsfilestate.h"

StringsFileState::StringsFileState(const QByteArray &digest)
    : m_exists(true)
    , m_digest(digest)
{
}

QString StringsFileState::target() const
{
    return m_target;
}

void StringsFileState::setTarget(const QString &path)
{
    m_target = path;
}

StringsFileState::Risk StringsFileState::riskOfOverwriting(const StringsFileState &onDisk) const
{
    // Whatever is there now, the save writes the file that was read, and not where the name leads.
    if (!m_target.isEmpty() && !onDisk.m_target.isEmpty() && onDisk.m_target != m_target)
        return Risk::Redirected;
    // A file deleted since, or never there, holds nothing to lose.
    if (!onDisk.m_exists)
        return Risk::None;
    // Whatever a file that was not read whole holds beyond what was read, the tree lacks it.
    if (m_exists && m_digest.isEmpty())
        return Risk::UnreadStrings;
    // A file that cannot be read now cannot be shown to be the one that was read.
    if (!m_exists || onDisk.m_digest.isEmpty() || onDisk.m_digest != m_digest)
        return Risk::ChangedOnDisk;
    return Risk::None;
}
