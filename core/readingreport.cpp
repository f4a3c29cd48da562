// What the program could not read as a file stands, for the one warning at start.
#include "core/readingreport.h"

#include "core/savetarget.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>

// Entries stay in the order they are added, and text() prints them in that order. Nothing is
// merged: the same finding added twice for a file gives two paragraphs. The count matters to
// TabIndentation alone; the other findings leave it unread.
void ReadingReport::add(const QString &fileName, Finding finding, int count, const QString &detail)
{
    m_entries.append({fileName, finding, count, detail});
}

// The other report's entries go after the ones already here, so the order of the calls decides the
// order of the paragraphs.
void ReadingReport::add(const ReadingReport &other)
{
    m_entries.append(other.m_entries);
}

// Two names for one file: target is what is looked up and read on the disk, while fileName is what
// the entry keeps, and so what text() shows and restorableCopies() returns.
void ReadingReport::addLeftoverCopies(const QString &fileName, const QString &target)
{
    const QStringList copies = SaveTarget::leftoverCopies(target);
    // Without a copy there is nothing to compare, so the target is not even opened.
    if (copies.isEmpty())
        return;
    // Opened and read once, since each copy is compared with the same bytes.
    QFile file(target);
    const QByteArray bytes = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    for (const QString &copy : copies) {
        QFile leftover(copy);
        // A failed open also leaves bytes empty, so isOpen() is needed: without it, an empty copy
        // beside a missing target would pass as finished. If either file cannot be opened, the
        // copy counts as LeftoverCopy and stays on offer.
        const bool same
            = leftover.open(QIODevice::ReadOnly) && file.isOpen() && leftover.readAll() == bytes;
        // The detail is the copy's path as leftoverCopies() gives it, which restorableCopies()
        // passes on; text() cuts it down to the bare name.
        add(fileName, same ? Finding::FinishedCopy : Finding::LeftoverCopy, 0, copy);
    }
}

// A finished copy counts too, so a report that is not empty may still have nothing to restore.
bool ReadingReport::isEmpty() const
{
    return m_entries.isEmpty();
}

// Finished copies are left out, as restoring one would change no byte. A file with two differing
// copies, such as .new and .new-2, gives two pairs with the same file name, the lower number
// first.
QList<QPair<QString, QString>> ReadingReport::restorableCopies() const
{
    QList<QPair<QString, QString>> copies;
    for (const Entry &entry : m_entries) {
        if (entry.finding == Finding::LeftoverCopy)
            copies.append({entry.detail, entry.fileName});
    }
    return copies;
}

// An empty report gives an empty string. The switch has no default, so a finding without a case of
// its own would add no paragraph.
QString ReadingReport::text() const
{
    QStringList paragraphs;
    for (const Entry &entry : m_entries) {
        switch (entry.finding) {
        case Finding::NotAFile:
            paragraphs << QStringLiteral("%1 is not a regular file but a folder, a FIFO or a "
                                         "device, so Varnik did not open it. Put the file itself "
                                         "in its place.")
                              .arg(entry.fileName);
            break;
        case Finding::Unreadable:
            paragraphs << QStringLiteral("%1 could not be read. Give your user permission to read "
                                         "it and start Varnik again.")
                              .arg(entry.fileName);
            break;
        case Finding::CutAtNul:
            paragraphs << QStringLiteral("%1 holds a NUL byte, and the lines after it were not "
                                         "read. Remove the NUL byte in a text editor and start "
                                         "Varnik again.")
                              .arg(entry.fileName);
            break;
        case Finding::ByteOrderMark:
            paragraphs << QStringLiteral("%1 starts with a UTF-8 byte-order mark, which is part "
                                         "of the first string and of its password. Save the file "
                                         "without the mark if that password was made without it.")
                              .arg(entry.fileName);
            break;
        case Finding::TabIndentation:
            // A count of 1 reads "1 string", 3 reads "3 strings". Both arguments go into one arg()
            // call, which fills the places in a single pass, so a "%2" within a file name stays as
            // it is.
            paragraphs << QStringLiteral("%1 has %2 indented with tabs, which are shown at the top "
                                         "level. Indent them with four spaces per level to nest "
                                         "them.")
                              .arg(entry.fileName,
                                  entry.count == 1 ? QStringLiteral("1 string")
                                                   : QStringLiteral("%1 strings").arg(entry.count));
            break;
        case Finding::UnreadableOwnSettings:
            // The detail comes first here and the file name second. The single arg() call matters
            // more, as the detail holds the user's own strings: with chained calls, a string like
            // "a%2" would take in the file name.
            paragraphs << QStringLiteral("The own settings on the line of %1 in %2 cannot be read; "
                                         "those strings use the settings above them, and a save "
                                         "keeps the line as it is. Open Strings > Settings for "
                                         "This String… on each to set them anew.")
                              .arg(entry.detail, entry.fileName);
            break;
        case Finding::NoteAfterOwnSettings:
            paragraphs << QStringLiteral("The line of %1 in %2 has a note after its own settings. "
                                         "The own settings make the password as before; a save "
                                         "puts the note before them.")
                              .arg(entry.detail, entry.fileName);
            break;
        case Finding::ReadAsUtf8:
            paragraphs << QStringLiteral("%1 was saved as UTF-8, as text editors do, so Varnik "
                                         "read it as UTF-8: accented letters and the own "
                                         "settings are as you wrote them. Save Strings writes it "
                                         "as Latin-1 again, as Varnik always does.")
                              .arg(entry.fileName);
            break;
        case Finding::LeftoverCopy:
            paragraphs << QStringLiteral("A save was cut short: %1 holds all that it saved, and "
                                         "%2 may hold what was there before or only a part of the "
                                         "new bytes. Restore puts the copy in its place; "
                                         "otherwise Varnik shows %2 as it stands and keeps the "
                                         "copy.")
                              .arg(QFileInfo(entry.detail).fileName(), entry.fileName);
            break;
        case Finding::FinishedCopy:
            paragraphs << QStringLiteral("A save was cut short after it had written %2 whole: %2 "
                                         "shows what it saved, and %1 holds the same. Delete %1 "
                                         "when you like.")
                              .arg(QFileInfo(entry.detail).fileName(), entry.fileName);
            break;
        }
    }
    return paragraphs.join(QStringLiteral("\n\n"));
}
