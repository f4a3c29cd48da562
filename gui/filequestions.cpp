// The questions and warnings about the two files as they stand on disk.
#include "gui/filequestions.h"

#include "core/readingreport.h"

#include <QMessageBox>

bool FileQuestions::confirmOverwrite(
    QWidget *parent, File file, const QString &fileName, FileSnapshot::Risk risk)
{
    if (risk == FileSnapshot::Risk::None)
        return true;
    const bool strings = file == File::Strings;
    const QString shown = strings ? QStringLiteral("the strings shown here")
                                  : QStringLiteral("the settings chosen here");
    const QString text = risk == FileSnapshot::Risk::ChangedOnDisk
        ? QStringLiteral("%1 was changed by another program since Varnik read it. "
                         "Overwrite it with %2?")
              .arg(fileName, shown)
        : QStringLiteral("%1 holds %2 that Varnik could not read. Overwrite it with %3?")
              .arg(fileName, strings ? QStringLiteral("strings") : QStringLiteral("settings"),
                  shown);
    const QString title = strings ? QStringLiteral("Strings Changed on Disk")
                                  : QStringLiteral("Settings Changed on Disk");
    return QMessageBox::warning(
               parent, title, text, QMessageBox::Save | QMessageBox::Cancel, QMessageBox::Cancel)
        == QMessageBox::Save;
}

void FileQuestions::warnAboutUnread(QWidget *parent, const ReadingReport &report)
{
    if (report.isEmpty())
        return;
    const QString text = QStringLiteral("Varnik did not read everything as the files stand. It "
                                        "shows what it read, and asks before a save overwrites "
                                        "what it did not.\n\n%1")
                             .arg(report.text());
    QMessageBox::warning(
        parent, QStringLiteral("Files Not Read as They Stand"), text, QMessageBox::Ok);
}
