// Words the quit question after what is unsaved, so that one box covers both files.
#include "gui/quitquestion.h"

#include "core/settingsfile.h"
#include "gui/plainmessagebox.h"
#include "model/stringsfile.h"

// Only asks: the answer goes back to the caller, and nothing is saved or dropped here. With both
// flags false the last branch would still speak of the strings, so one of them has to be set.
QMessageBox::StandardButton QuitQuestion::ask(
    QWidget *parent, bool stringsUnsaved, bool settingsUnsaved)
{
    QString title;
    QString text;
    // Tested first, because either single case would name only one of the two files.
    if (stringsUnsaved && settingsUnsaved) {
        title = QStringLiteral("Unsaved Strings and Settings");
        // One arg() call with both names fills %1 and %2 in a single pass.
        text = QStringLiteral("The strings, and the hash function or the character set, have "
                              "changed since they were last saved. Save them to "
                              "%1 and %2 before quitting?")
                   .arg(StringsFile::name, SettingsFile::name);
    } else if (settingsUnsaved) {
        title = QStringLiteral("Unsaved Settings");
        text = QStringLiteral("The hash function or the character set has changed since the "
                              "settings were last saved. Save them to %1 before quitting?")
                   .arg(SettingsFile::name);
    } else {
        title = QStringLiteral("Unsaved Strings");
        text = QStringLiteral("The strings have changed since they were last saved. "
                              "Save them to %1 before quitting?")
                   .arg(StringsFile::name);
    }
    // Return saves, as Save is the default; Escape or closing the box gives Cancel.
    return PlainMessageBox::question(parent, title, text,
        QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, QMessageBox::Save);
}
