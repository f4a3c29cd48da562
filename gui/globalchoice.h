// The global choice as the window shows it: the settings that make every password without own
// settings, shown in the hash box (through the panel), in the character-set dialog and in the
// clipboard option, and saved to the settings file on the user's command.
#pragma once

#include "core/charactersetselection.h"
#include "core/globalsettings.h"
#include "core/readingreport.h"
#include "core/sitesettings.h"

#include <QString>

class CharacterSetSettings;
class QAction;
class QWidget;

class GlobalChoice
{
public:
    // window parents the dialog and the messages.
    GlobalChoice(const QString &filePath, QAction *clearClipboardAction, QWidget *window);

    // Reads the settings file; says what could not be read as it stands, and names copies that
    // saves cut short left beside it.
    ReadingReport load();
    const GlobalSettings &settings() const { return m_settings; }
    // Puts a copy that a cut-short save left in the file's place and reads it; false, with the
    // reason, when the copy stays a copy.
    bool restore(const QString &copy, QString *reason);

    // The character-set dialog, built when it is first needed: its buttons' icons cost the
    // start-up more than all of the main window's form.
    CharacterSetSettings *characterSetDialog();
    // Runs the dialog on the global choice; OK makes its choice the global one.
    void runCharacterSetDialog();
    // The user picked a function in the hash box.
    void setHashIndex(int index);
    // The hash function and character set that make a password without own settings; the
    // function is outside the list while none is chosen.
    SiteSettings siteSettings() const;

    // Asks about a file changed on disk, writes it and tells the user; true when it was written.
    bool save();

private:
    GlobalSettings m_settings;
    QAction *m_clearClipboardAction;
    QWidget *m_window;
    // Null until the dialog is first needed.
    CharacterSetSettings *m_dialog = nullptr;
};
