// Words the quit question after what is unsaved, so that one box covers both files.
#include "gui/quitquestion.h"

#include "gui/plainmessagebox.h"

QMessageBox::StandardButton QuitQuestion::ask(
    QWidget *parent, bool stringsUnsaved, bool settingsUnsaved)
{
    QString title;
    QString text;
    if (stringsUnsaved && settingsUnsaved) {
        title = QStringLiteral("Unsaved Strings and Settings");
        text = QStringLiteral("The strings, and the hash function or the character set, have "
                              "changed since they were last saved. Save them to "
                              "varnikstrings.txt and varnik.ini before quitting?");
    } else if (settingsUnsaved) {
        title = QStringLiteral("Unsaved Settings");
        text = QStringLiteral("The hash function or the character set has changed since the "
                              "settings were last saved. Save them to varnik.ini before "
                              "quitting?");
    } else {
        title = QStringLiteral("Unsaved Strings");
        text = QStringLiteral("The strings have changed since they were last saved. "
                              "Save them to varnikstrings.txt before quitting?");
    }
    return PlainMessageBox::question(parent, title, text,
        QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, QMessageBox::Save);
}
