// The questions and warnings about the two files as they stand on disk: one the program could not
// read whole at start, one changed by another program or holding what the program did not read
// before a save overwrites it.
#pragma once

#include "core/filesnapshot.h"

class QString;
class QWidget;
class ReadingReport;

class FileQuestions
{
public:
    enum class File { Strings, Settings };

    // True when the file may be overwritten: nothing is at risk, or the user chose Save. leadsTo
    // is where the file's name leads now, read the file that was read and that a save writes.
    static bool confirmOverwrite(QWidget *parent, File file, const QString &fileName,
        FileSnapshot::Risk risk, const QString &leadsTo, const QString &read);
    // Names what could not be read as the files stand; nothing when the report is empty. True
    // when the user chose to restore the copies that the report offers.
    static bool warnAboutUnread(QWidget *parent, const ReadingReport &report);
    // Tells that a strings file has no settings file beside it and the defaults are in use; true
    // when the user chose to save them.
    static bool offerDefaultSettings(QWidget *parent, const QString &settingsFilePath);
};
