// What the program could not read as a file stands, for the one warning at start.
#pragma once

#include <QList>
#include <QPair>
#include <QString>

class ReadingReport
{
public:
    enum class Finding {
        // A folder, a FIFO or a device: never opened.
        NotAFile,
        Unreadable,
        // A NUL byte ended the text; the lines after it were not read.
        CutAtNul,
        // A UTF-8 byte-order mark, read as three characters of the first string.
        ByteOrderMark,
        // Lines indented with tabs, which nest nothing: count says how many.
        TabIndentation,
        // Own settings of strings that cannot be read: detail names the strings.
        UnreadableOwnSettings,
        // A note after the own settings on a string's line: detail names the strings.
        NoteAfterOwnSettings,
        // Saved as UTF-8 by another program, and read so.
        ReadAsUtf8,
        // A complete copy that a save cut short left beside the file, with other bytes than the
        // file: detail names the copy, which the user may restore.
        LeftoverCopy,
        // Such a copy with the same bytes as the file: the save was written whole.
        FinishedCopy,
    };

    void add(
        const QString &fileName, Finding finding, int count = 0, const QString &detail = QString());
    void add(const ReadingReport &other);
    // The copies that saves cut short left beside target, the file the name fileName leads to.
    void addLeftoverCopies(const QString &fileName, const QString &target);
    bool isEmpty() const;
    // The copies that a start may restore in their files' place, as (copy, file name) pairs.
    QList<QPair<QString, QString>> restorableCopies() const;
    // One paragraph per finding, each with what the user can do about it.
    QString text() const;

private:
    struct Entry
    {
        QString fileName;
        Finding finding;
        int count;
        QString detail;
    };
    QList<Entry> m_entries;
};
