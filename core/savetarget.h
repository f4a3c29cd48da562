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
    // The name of the file that a save writes whole before it takes the place of fileName.
    static QString freshNameFor(const QString &fileName);
    // Puts fresh, a complete file written beside target, in target's place. The new file keeps
    // what the user set on the old one: mode, group, ACL and extended attributes; a file that is
    // new gets mode 0600. A file with more than one hard link is written in place, so that every
    // link shows the new bytes. On failure, errorString says why, and fresh is removed unless a
    // linked file was left half written: then it keeps the new bytes whole.
    static bool replace(
        const QString &fresh, const QString &target, QString *errorString = nullptr);
    // Writes the directory entry of a file that was just renamed into place to the disk, so that
    // a power cut cannot bring back the old file. Best effort: the new file is in place either way.
    static void syncDirectoryOf(const QString &fileName);
};
