// The settings file: the chosen hash function and the character-set choice, kept between runs.
#pragma once

#include "core/charactersetselection.h"
#include "core/readingreport.h"

#include <QString>

class SettingsFile
{
public:
    struct Values
    {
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
    // Writes all keys and flushes them; false when they did not reach the disk. It writes target,
    // the file found when the settings were read, whatever fileName leads to now; an empty target
    // writes where fileName leads.
    static bool save(
        const QString &fileName, const Values &values, const QString &target = QString());
};
