// The global choice and the settings file that keeps it.
#include "core/globalsettings.h"

#include "core/hashcatalogue.h"
#include "core/savetarget.h"

GlobalSettings::GlobalSettings(const QString &filePath)
    : m_filePath(filePath)
{
}

ReadingReport GlobalSettings::load()
{
    m_values = SettingsFile::load(m_filePath);
    m_stored = m_values;
    m_snapshot = FileSnapshot::of(m_filePath);
    ReadingReport report = SettingsFile::readingReport(m_filePath);
    report.addLeftoverCopies(SettingsFile::name, m_snapshot.target());
    return report;
}

SaveResult GlobalSettings::save()
{
    const QString target = m_snapshot.target();
    const SaveResult result = SettingsFile::save(m_filePath, m_values, &m_snapshot);
    if (result.saved) {
        m_stored = m_values;
    } else {
        // What is on disk now, also after a failed save, is what the next save compares with;
        // the file a save writes stays the one that was read.
        m_snapshot = FileSnapshot::of(target);
        m_snapshot.setTarget(target);
    }
    return result;
}

QString GlobalSettings::leadsTo() const
{
    return SaveTarget::resolve(m_filePath);
}

FileSnapshot::Risk GlobalSettings::riskOfSaving() const
{
    return m_snapshot.riskOfOverwriting(FileSnapshot::of(m_filePath));
}

bool GlobalSettings::restore(const QString &copy, QString *reason)
{
    const QString target = m_snapshot.target();
    if (!SaveTarget::restore(copy, target, reason))
        return false;
    m_values = SettingsFile::load(target);
    m_stored = m_values;
    m_snapshot = FileSnapshot::of(target);
    m_snapshot.setTarget(target);
    return true;
}

// The clipboard option makes no password.
bool GlobalSettings::unsaved() const
{
    return m_values.hashIndex != m_stored.hashIndex || m_values.selection != m_stored.selection;
}

std::optional<int> GlobalSettings::hashIndex() const
{
    if (!HashCatalogue::isValid(m_values.hashIndex))
        return std::nullopt;
    return m_values.hashIndex;
}

void GlobalSettings::setHashIndex(int index)
{
    m_values.hashIndex = index;
}

void GlobalSettings::setSelection(const CharacterSetSelection &selection)
{
    m_values.selection = selection;
}

void GlobalSettings::setClearClipboardAfter30Seconds(bool clear)
{
    m_values.clearClipboardAfter30Seconds = clear;
}
