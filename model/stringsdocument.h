// The strings file and the tree read from it: where the file lives, what could not be read, and
// what a save would lose of it.
#pragma once

#include "core/readingreport.h"
#include "core/saveresult.h"
#include "core/trackedfile.h"

#include <QObject>
#include <QString>
#include <QStringList>

class TreeModel;

class StringsDocument : public QObject
{
    Q_OBJECT

public:
    // Kept in the strings file at filePath.
    explicit StringsDocument(const QString &filePath, QObject *parent = nullptr);

    QString filePath() const { return m_file.path(); }

    // Reads the file, once, into a tree with one column per header.
    void load(const QStringList &headers);
    // The tree; null until loaded. It lives as long as the document.
    TreeModel *model() const { return m_model; }
    // What was not read as the file stands.
    const ReadingReport &readingReport() const { return m_report; }

    // The file read, through any links, which a save writes whatever the name leads to now.
    QString target() const { return m_file.target(); }
    // Where the file's name leads now.
    QString leadsTo() const { return m_file.leadsTo(); }
    // What a save would lose of the file on disk now.
    FileSnapshot::Risk riskOfSaving() const { return m_file.riskOfSaving(); }
    // Puts a copy that a cut-short save left in the file's place and shows the tree it holds, in
    // place of the one shown; false, with the reason, when the copy stays a copy.
    bool restore(const QString &copy, QString *reason);
    // Asks nothing: the caller asks first about riskOfSaving().
    SaveResult save();

private:
    TrackedFile m_file;
    TreeModel *m_model = nullptr;
    ReadingReport m_report;
};
