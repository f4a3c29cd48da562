// What the program last read from or wrote to the strings file, to tell before a save whether
// overwriting the file would lose strings that are not in the tree shown.
#pragma once

#include <QByteArray>
#include <QString>

class StringsFileState
{
public:
    enum class Risk {
        // The file holds nothing that the tree shown does not know of, or there is no file.
        None,
        // Someone else wrote, replaced or damaged the file since the program read or saved it.
        ChangedOnDisk,
        // The file holds bytes that the program never read: reading failed or a NUL byte cut the
        // text short.
        UnreadStrings,
        // The name now leads to another file than the one read: a link that took the file's
        // place, a link that leads elsewhere, or a file that took a link's place.
        Redirected,
    };

    // No file.
    StringsFileState() = default;
    // A file that exists, with the SHA-256 digest of all its bytes as read or written; an empty
    // digest for a file whose strings were not all read: reading failed, or a NUL byte cut the
    // text short. A digest and not the time stamp, which a sync tool may keep when it replaces
    // the file.
    explicit StringsFileState(const QByteArray &digest);

    // The file the name led to, through any links, when it was read: the file a save writes.
    // Empty when no name was looked at.
    QString target() const;
    void setTarget(const QString &path);

    // What overwriting the file, found on disk as onDisk, would lose of what this state knew.
    Risk riskOfOverwriting(const StringsFileState &onDisk) const;

private:
    bool m_exists = false;
    QString m_target;
    QByteArray m_digest;
};
