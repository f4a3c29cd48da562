// One of the program's files as its owner tracks it: the name, and what the program last read
// from it or wrote to it, so that a save can tell what overwriting the file would lose.
#pragma once

#include "core/filesnapshot.h"
#include "core/saveresult.h"

#include <QString>

#include <functional>

class TrackedFile
{
public:
    explicit TrackedFile(const QString &path);

    QString path() const { return m_path; }
    // The file as last read: its owner sets it once it has read the file.
    void setSnapshot(const FileSnapshot &snapshot) { m_snapshot = snapshot; }
    // The file read, through any links, which a save writes whatever the name leads to now.
    QString target() const { return m_snapshot.target(); }
    // Where the file's name leads now.
    QString leadsTo() const;
    // What a save would lose of the file on disk now.
    FileSnapshot::Risk riskOfSaving() const;

    // Puts a copy that a cut-short save left in the file's place; false, with the reason, when
    // the copy stays a copy. The owner then reads target() and may keep the snapshot of what it
    // read.
    bool restore(const QString &copy, QString *reason);
    // The snapshot of the file read at target() again.
    void keep(FileSnapshot snapshot);

    // Runs write, which saves the file at the path and updates the snapshot to the bytes written.
    // After a failed save, what is on disk now is what the next save compares with.
    using Write = std::function<SaveResult(const QString &path, FileSnapshot *snapshot)>;
    SaveResult save(const Write &write);

private:
    QString m_path;
    FileSnapshot m_snapshot;
};
