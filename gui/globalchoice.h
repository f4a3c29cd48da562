// The global choice as the window holds it: the hash function (in the hash box, through the
// panel), the character set (in the dialog once it is built, read from the settings file until
// then) and the clipboard option, with the settings file they are read from and saved to.
#pragma once

#include "core/charactersetselection.h"
#include "core/readingreport.h"
#include "core/settingsfile.h"
#include "core/sitesettings.h"
#include "model/stringsfilestate.h"

#include <QString>

class CharacterSetSettings;
class QAction;
class QWidget;
class SettingsInForcePanel;

class GlobalChoice
{
public:
    // window parents the dialog and the messages.
    GlobalChoice(const QString &filePath, SettingsInForcePanel *panel,
        QAction *clearClipboardAction, QWidget *window);

    // Reads the settings file into the widgets; says what could not be read as it stands, and
    // names copies that saves cut short left beside it.
    ReadingReport load();
    // The file the settings were read from, which a save writes.
    QString fileTarget() const;

    // The character-set dialog, built when it is first needed: its buttons' icons cost the
    // start-up more than all of the main window's form.
    CharacterSetSettings *characterSetDialog();
    // Runs the dialog; Cancel leaves the choice as it was.
    void runCharacterSetDialog();
    CharacterSetSelection characterSetSelection() const;
    // The hash function and character set that make a password without own settings.
    SiteSettings settings() const;

    // Only a choice that changes the derived passwords counts.
    bool unsaved() const;
    // Asks about a file changed on disk, writes it and tells the user; true when it was written.
    bool save();

private:
    SettingsFile::Values current() const;

    QString m_filePath;
    SettingsInForcePanel *m_panel;
    QAction *m_clearClipboardAction;
    QWidget *m_window;
    // Null until the dialog is first needed; until then the choice read from the settings file
    // stands for it.
    CharacterSetSettings *m_dialog = nullptr;
    CharacterSetSelection m_loadedSelection;
    // The settings as last read or saved, as the window held them then.
    SettingsFile::Values m_saved;
    // The settings file as last read or saved.
    StringsFileState m_fileState;
};
