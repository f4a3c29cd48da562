// The global choice and the settings file that keeps it.
#include "core/globalsettings.h"

#include "core/hashcatalogue.h"

GlobalSettings::GlobalSettings(const QString &filePath)
    : m_file(filePath)
{
}

// The values just read become the stored ones too, so unsaved() is false right after loading. The
// snapshot records the file's state for the later check of what a save would overwrite.
ReadingReport GlobalSettings::load()
{
    m_values = SettingsFile::load(m_file.path());
    m_stored = m_values;
    m_file.setSnapshot(FileSnapshot::of(m_file.path()));
    ReadingReport report = SettingsFile::readingReport(m_file.path());
    report.addLeftoverCopies(SettingsFile::name, m_file.target());
    return report;
}

SaveResult GlobalSettings::save()
{
    const SaveResult result = m_file.save([this](const QString &path, FileSnapshot *snapshot) {
        return SettingsFile::save(path, m_values, snapshot);
    });
    // A failed save leaves m_stored alone, so unsaved() still compares with what was last read or
    // written.
    if (result.saved)
        m_stored = m_values;
    return result;
}

bool GlobalSettings::restore(const QString &copy, QString *reason)
{
    if (!m_file.restore(copy, reason))
        return false;
    // Reached only once the copy is in place; a failed restore leaves the current choice
    // untouched.
    m_values = SettingsFile::load(m_file.target());
    m_stored = m_values;
    return true;
}

// The clipboard option makes no password.
bool GlobalSettings::unsaved() const
{
    return m_values.hashIndex != m_stored.hashIndex || m_values.selection != m_stored.selection;
}

std::optional<int> GlobalSettings::hashIndex() const
{
    // An invalid number stays in m_values and is only hidden here, so callers get either no value
    // or an index the catalogue accepts.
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
