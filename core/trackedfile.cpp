// One of the program's files: its name and what the program last read from it or wrote to it.
#include "core/trackedfile.h"

#include "core/savetarget.h"

#include <utility>

TrackedFile::TrackedFile(const QString &path)
    : m_path(path)
{
}

QString TrackedFile::leadsTo() const
{
    return SaveTarget::resolve(m_path);
}

FileSnapshot::Risk TrackedFile::riskOfSaving() const
{
    return m_snapshot.riskOfOverwriting(FileSnapshot::of(m_path));
}

bool TrackedFile::restore(const QString &copy, QString *reason)
{
    if (!SaveTarget::restore(copy, target(), reason))
        return false;
    keep(FileSnapshot::of(target()));
    return true;
}

// The file a save writes stays the one that was read.
void TrackedFile::keep(FileSnapshot snapshot)
{
    snapshot.setTarget(target());
    m_snapshot = std::move(snapshot);
}

SaveResult TrackedFile::save(const Write &write)
{
    const QString readTarget = target();
    const SaveResult result = write(m_path, &m_snapshot);
    if (!result.saved) {
        m_snapshot = FileSnapshot::of(readTarget);
        m_snapshot.setTarget(readTarget);
    }
    return result;
}
