// What the program last read from or wrote to one of its files, to tell before a save whether
// overwriting the file would lose what is not shown.
#pragma once

#include <QByteArray>
#include <QCryptographicHash>
#include <QString>

class FileSnapshot
{
public:
    enum class Risk {
        // The file holds nothing that the program does not know of, or there is no file.
        None,
        // Someone else wrote, replaced or damaged the file since the program read or saved it.
        ChangedOnDisk,
        // The file holds bytes that the program never read: reading failed or a NUL byte cut the
        // text short.
        UnreadContent,
        // The name now leads to another file than the one read: a link that took the file's
        // place, a link that leads elsewhere, or a file that took a link's place.
        Redirected,
    };

    // The digest that tells whether a file is still the one read or written. A digest and not the
    // time stamp, which a sync tool may keep when it replaces the file. BLAKE2b is as sound as
    // SHA-256 and, in Qt's own code, hashes a file of 1,000,000 strings in under half the time:
    // the save and the start-up with such a file wait for it (stringsfile_bench).
    static constexpr QCryptographicHash::Algorithm digestAlgorithm
        = QCryptographicHash::Blake2b_256;

    // No file.
    FileSnapshot() = default;
    // A file that exists, with the digest of all its bytes as read or written; an empty digest
    // for a file whose contents were not all read.
    explicit FileSnapshot(const QByteArray &digest);

    // The file as it is on disk now, where the name leads through any links: no file, one that
    // cannot be read, or its digest.
    static FileSnapshot of(const QString &fileName);

    // The file the name led to, through any links, when it was read: the file a save writes.
    // Empty when no name was looked at.
    QString target() const;
    void setTarget(const QString &path);

    // What overwriting the file, found on disk as onDisk, would lose of what this snapshot knew.
    Risk riskOfOverwriting(const FileSnapshot &onDisk) const;

private:
    bool m_exists = false;
    QString m_target;
    QByteArray m_digest;
};
