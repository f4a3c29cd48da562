// The questions and warnings about the two files as they stand on disk.
#include "gui/filequestions.h"

#include "core/readingreport.h"
#include "gui/plainmessagebox.h"

#include <QDir>
#include <QFileInfo>
#include <QPushButton>

// Builds the message boxes about the strings and settings files and turns each answer into a bool.
// Nothing here reads or writes a file's content: the callers pass in the risk, the report or the
// path, and act on the result themselves. True comes only from the button that agrees to save or
// restore, or from confirmOverwrite when there is no risk; closing a box any other way gives
// false.
bool FileQuestions::confirmOverwrite(QWidget *parent, File file, const QString &fileName,
    FileSnapshot::Risk risk, const QString &leadsTo, const QString &read)
{
    if (risk == FileSnapshot::Risk::None)
        return true;
    const bool strings = file == File::Strings;
    const QString shown = strings ? QStringLiteral("the strings shown here")
                                  : QStringLiteral("the settings chosen here");
    if (risk == FileSnapshot::Risk::Redirected) {
        // The arg call with several strings fills all places in one pass, so a path that itself
        // holds "%3" stays as it is. With a name that leads to B after A was read, %2 is B and %3
        // is A, the file Save writes.
        const QString text
            = QStringLiteral("%1 now leads to %2, not to %3, the file Varnik read. Save writes "
                             "%4 to %3 and leaves %2 as it is.")
                  .arg(fileName, QDir::toNativeSeparators(leadsTo), QDir::toNativeSeparators(read),
                      shown);
        // Cancel is the default button, so a hasty Enter overwrites nothing.
        return PlainMessageBox::warning(parent,
                   strings ? QStringLiteral("Strings File Leads Elsewhere")
                           : QStringLiteral("Settings File Leads Elsewhere"),
                   text, QMessageBox::Save | QMessageBox::Cancel, QMessageBox::Cancel)
            == QMessageBox::Save;
    }
    // A risk other than ChangedOnDisk takes the second text here, so a new Risk value would be
    // described as content that could not be read.
    const QString text = risk == FileSnapshot::Risk::ChangedOnDisk
        ? QStringLiteral("%1 was changed by another program since Varnik read it. "
                         "Overwrite it with %2?")
              .arg(fileName, shown)
        : QStringLiteral("%1 holds %2 that Varnik could not read. Overwrite it with %3?")
              .arg(fileName, strings ? QStringLiteral("strings") : QStringLiteral("settings"),
                  shown);
    const QString title = strings ? QStringLiteral("Strings Changed on Disk")
                                  : QStringLiteral("Settings Changed on Disk");
    return PlainMessageBox::warning(
               parent, title, text, QMessageBox::Save | QMessageBox::Cancel, QMessageBox::Cancel)
        == QMessageBox::Save;
}

bool FileQuestions::warnAboutUnread(QWidget *parent, const ReadingReport &report)
{
    if (report.isEmpty())
        return false;
    const QString text = QStringLiteral("Varnik did not read everything as the files stand. It "
                                        "shows what it read, and asks before a save overwrites "
                                        "what it did not.\n\n%1")
                             .arg(report.text());
    PlainMessageBox box(QMessageBox::Warning, QStringLiteral("Files Not Read as They Stand"), text,
        QMessageBox::NoButton, parent);
    // With no copy to restore there is no choice to make, so the answer is false however the box
    // is closed.
    if (report.restorableCopies().isEmpty()) {
        box.setStandardButtons(QMessageBox::Ok);
        box.exec();
        return false;
    }
    // Nothing removes a copy without the user's word; by default it takes the file's place.
    QPushButton *restore = box.addButton(QStringLiteral("Restore"), QMessageBox::AcceptRole);
    // The only button with a reject role, so Escape counts as this one and restores nothing.
    box.addButton(QStringLiteral("Keep Both"), QMessageBox::RejectRole);
    box.setDefaultButton(restore);
    box.exec();
    // The value exec returns is opaque for buttons added by text, so the clicked button itself is
    // compared.
    return box.clickedButton() == restore;
}

bool FileQuestions::offerDefaultSettings(QWidget *parent, const QString &settingsFilePath)
{
    const QFileInfo settings(settingsFilePath);
    PlainMessageBox box(QMessageBox::Information, QStringLiteral("No Settings File"),
        QStringLiteral("There is no %1 beside the strings file, so Varnik uses the default "
                       "settings, MD2 and all 94 printable characters: if your passwords were "
                       "made with other settings, put your %1 into %2 and start Varnik again, "
                       "or save these settings so that this question does not return.")
            .arg(settings.fileName(), QDir::toNativeSeparators(settings.absolutePath())),
        QMessageBox::NoButton, parent);
    QPushButton *save
        = box.addButton(QStringLiteral("&Save These Settings"), QMessageBox::AcceptRole);
    box.addButton(QMessageBox::Close);
    // Unlike Restore above, saving is not the default here: Enter closes the box and the answer is
    // false.
    box.setDefaultButton(QMessageBox::Close);
    box.exec();
    return box.clickedButton() == save;
}
