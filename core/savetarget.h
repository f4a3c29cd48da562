// Writing a file whole and only then putting it in the place of the file that was read, so that a
// save cut short at any point loses nothing.
#pragma once

#include <QString>
#include <QStringList>

#include <memory>

class QFileDevice;
class QIODevice;

class SaveTarget
{
public:
    // The file to replace, as found when it was read: it is written as named, never through a
    // link that has taken its name since.
    explicit SaveTarget(const QString &target);
    // Drops what was written unless commit put it in place.
    ~SaveTarget();
    SaveTarget(const SaveTarget &) = delete;
    SaveTarget &operator=(const SaveTarget &) = delete;

    // Creates the new file beside the target, the user's alone and under no name that anyone else
    // could have taken; device() then takes the bytes.
    bool open();
    QIODevice *device() const;
    // Puts what was written in the target's place. The new file keeps what the user set on the
    // old one: mode, group, ACL and extended attributes; a file that is new gets mode 0600.
    // Once the bytes are complete and on the disk they are a copy beside the target, named
    // copyName; a file with one link is then renamed over, and a file with more than one hard
    // link is written over in place, so that every link shows the new bytes. A failure before
    // that leaves the target as it was, a full disk included; a failure in place keeps the copy.
    bool commit();
    QString errorString() const;

    // The file at the end of a chain of symbolic links, so that a save replaces the linked file
    // and keeps the link; the name itself when it is no link, or for a loop of links.
    static QString resolve(const QString &fileName);
    // The names a complete copy of target's new bytes may take: "NAME.new", then "NAME.new-2" and
    // on while one is taken.
    static QString copyName(const QString &target, int number = 1);
    // Copies that saves cut short left beside target: regular files of this user under the names
    // above, in their order.
    static QStringList leftoverCopies(const QString &target);
    // Saves the copy's bytes to target and, once they are there, removes the copy.
    static bool restore(const QString &copy, const QString &target, QString *errorString);

private:
    bool fail(const QString &reason);
#ifdef Q_OS_UNIX
    bool failWithSystemError();
    bool takeOverSettings();
    bool nameCopy();
    bool writeInPlace();
    void removeOwnCopy();
#endif

    QString m_target;
    QString m_error;
    std::unique_ptr<QFileDevice> m_file;
    bool m_committed = false;
#ifdef Q_OS_UNIX
    QByteArray m_baseName;
    int m_directory = -1;
    int m_descriptor = -1;
    // Where O_TMPFILE is missing the bytes go into a file of a random name first.
    QByteArray m_partName;
    QByteArray m_copyName;
    // Set once the target's own bytes were touched: the copy then stays for the user.
    bool m_targetTouched = false;
#endif
};
