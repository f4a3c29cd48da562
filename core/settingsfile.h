// The settings file: the chosen hash function and the character-set choice, kept between runs.
#pragma once

#include "core/charactersetselection.h"
#include "core/filesnapshot.h"
#include "core/readingreport.h"
#include "core/saveresult.h"

#include <QLatin1String>
#include <QString>

class SettingsFile
{
public:
    static constexpr QLatin1String name {"varnik.ini"};
    // The file in the given directory.
    static QString pathIn(const QString &directory);

    struct Values
    {
        // As the file holds it: a number outside the hash list stays as it is.
        int hashIndex = 0;
        CharacterSetSelection selection;
        // Kept apart from the fourteen keys above: files written before it lack it.
        bool clearClipboardAfter30Seconds = false;
    };

    // Missing or malformed keys take their defaults; never creates the file.
    static Values load(const QString &fileName);
    // What load could not read as the file stands: a file that is there but not a regular file,
    // or not readable.
    static ReadingReport readingReport(const QString &fileName);
    // Writes all keys and flushes them. It writes the file that *snapshot was read from, whatever
    // fileName leads to now; without one, where fileName leads. On success, *snapshot becomes
    // that of the new file.
    static SaveResult save(
        const QString &fileName, const Values &values, FileSnapshot *snapshot = nullptr);
};
