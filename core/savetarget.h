// Where a save that replaces a file really writes, and making that replacement survive a power cut.
#pragma once

#include <QString>

class SaveTarget
{
public:
    SaveTarget() = delete;

    // The file at the end of a chain of symbolic links, so that a save replaces the linked file
    // and keeps the link; the name itself when it is no link.
    static QString resolve(const QString &fileName);
    // Writes the directory entry of a file that was just renamed into place to the disk, so that
    // a power cut cannot bring back the old file. Best effort: the new file is in place either way.
    static void syncDirectoryOf(const QString &fileName);
};
