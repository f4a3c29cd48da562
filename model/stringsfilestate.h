// What the program last read from or wrote to the strings file, to tell before a save whether
// overwriting the file would lose strings that are not in the tree shown.
#pragma once

#include "core/sha256.h"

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
    };

    // The digest of a file's bytes, added in order as they are read. A digest and not the time
    // stamp, which a sync tool may keep when it replaces the file.
    using Digest = Sha256;

    // No file.
    StringsFileState() = default;
    // A file that exists, with the digest of all its bytes; an empty digest for a file whose
    // strings were not all read: reading failed, or a NUL byte cut the text short.
    explicit StringsFileState(const QByteArray &digest);

    // The file as it is on disk now.
    static StringsFileState of(const QString &fileName);

    // What overwriting the file, found on disk as onDisk, would lose of what this state knew.
    Risk riskOfOverwriting(const StringsFileState &onDisk) const;

private:
    bool m_exists = false;
    QByteArray m_digest;
};
