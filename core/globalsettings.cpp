// The global choice and the settings file that keeps it.
#include "core/globalsettings.h"

#include "core/hashcatalogue.h"

GlobalSettings::GlobalSettings(const QString &directory)
    : m_filePath(SettingsFile::pathIn(directory))
{
}

ReadingReport GlobalSettings::load()
{
    m_values = SettingsFile::load(m_filePath);
    m_stored = m_values;
    m_snapshot = FileSnapshot::of(m_filePath);
    return SettingsFile::readingReport(m_filePath);
}

SaveResult GlobalSettings::save()
{
    const SaveResult result = SettingsFile::save(m_filePath, m_values, &m_snapshot);
    if (result.saved)
        m_stored = m_values;
    else
        // What is on disk now, also after a failed save, is what the next save compares with.
        m_snapshot = FileSnapshot::of(m_filePath);
    return result;
}

FileSnapshot::Risk GlobalSettings::riskOfSaving() const
{
    return m_snapshot.riskOfOverwriting(FileSnapshot::of(m_filePath));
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
