// The global choice that makes every password without settings of its own: the hash function, the
// character set and the clipboard option, with the file that keeps them between runs.
#pragma once

#include "core/charactersetselection.h"
#include "core/readingreport.h"
#include "core/saveresult.h"
#include "core/settingsfile.h"
#include "core/trackedfile.h"

#include <QString>

#include <optional>

class GlobalSettings
{
public:
    // Kept in the settings file at filePath.
    explicit GlobalSettings(const QString &filePath);

    QString filePath() const { return m_file.path(); }

    // Reads the file; the report says what could not be read as the file stands.
    ReadingReport load();
    // Asks nothing: the caller asks first about riskOfSaving().
    SaveResult save();
    // The file read, through any links, which a save writes whatever the name leads to now.
    QString target() const { return m_file.target(); }
    // Where the file's name leads now.
    QString leadsTo() const { return m_file.leadsTo(); }
    // What a save would lose of the file on disk now.
    FileSnapshot::Risk riskOfSaving() const { return m_file.riskOfSaving(); }
    // Puts a copy that a cut-short save left in the file's place and reads it; false, with the
    // reason, when the copy stays a copy.
    bool restore(const QString &copy, QString *reason);
    // A choice that makes other passwords than the file last read or written would.
    bool unsaved() const;

    // Empty when the file names a function outside the list, until the user picks one.
    std::optional<int> hashIndex() const;
    // An index outside the list leaves no function chosen.
    void setHashIndex(int index);
    const CharacterSetSelection &selection() const { return m_values.selection; }
    void setSelection(const CharacterSetSelection &selection);
    bool clearClipboardAfter30Seconds() const { return m_values.clearClipboardAfter30Seconds; }
    void setClearClipboardAfter30Seconds(bool clear);

private:
    TrackedFile m_file;
    // A number outside the list is kept as read, so a save leaves a later version's choice.
    SettingsFile::Values m_values;
    SettingsFile::Values m_stored;
};
