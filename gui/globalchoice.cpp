// The global choice as the window shows it, and its settings file.
#include "gui/globalchoice.h"

#include "core/settingsfile.h"
#include "gui/charactersetsettings.h"
#include "gui/filequestions.h"
#include "gui/plainmessagebox.h"

#include <QAction>
#include <QMessageBox>

// Keeps one GlobalSettings object in step with the widgets that show it. The clipboard action
// writes each toggle straight into it, load() and restore() push the value read back into the
// action, and the character-set dialog is filled from it and read back after OK. Changes stay in
// that object until save() asks, writes and reports. The toggle connection ends with the action or
// the window, not with this object, so this object must last until one of them is gone.
GlobalChoice::GlobalChoice(const QString &filePath, QAction *clearClipboardAction, QWidget *window)
    : m_settings(filePath)
    , m_clearClipboardAction(clearClipboardAction)
    , m_window(window)
{
    QObject::connect(m_clearClipboardAction, &QAction::toggled, m_window,
        [this](bool clear) { m_settings.setClearClipboardAfter30Seconds(clear); });
}

ReadingReport GlobalChoice::load()
{
    ReadingReport report = m_settings.load();
    m_clearClipboardAction->setChecked(m_settings.clearClipboardAfter30Seconds());
    return report;
}

bool GlobalChoice::restore(const QString &copy, QString *reason)
{
    if (!m_settings.restore(copy, reason))
        return false;
    // Reached only after a successful restore; on failure the action keeps its state and the
    // caller finds the cause in reason.
    m_clearClipboardAction->setChecked(m_settings.clearClipboardAfter30Seconds());
    return true;
}

CharacterSetSettings *GlobalChoice::characterSetDialog()
{
    // Built once and then reused; the window owns it as its parent, so nothing here deletes it.
    if (!m_dialog) {
        // It shows the main window's icon, as a child window without one of its own.
        m_dialog = new CharacterSetSettings(m_window);
        m_dialog->setCharacterSetSelection(m_settings.selection());
    }
    return m_dialog;
}

void GlobalChoice::runCharacterSetDialog()
{
    CharacterSetSettings *dialog = characterSetDialog();
    // The kept dialog is filled again before each run, since characterSetDialog() fills it only
    // when building it, and the global selection may have changed since then.
    dialog->setCharacterSetSelection(m_settings.selection());
    if (dialog->choose())
        m_settings.setSelection(dialog->characterSetSelection());
}

void GlobalChoice::setHashIndex(int index)
{
    m_settings.setHashIndex(index);
}

SiteSettings GlobalChoice::siteSettings() const
{
    SiteSettings settings;
    // Without a chosen function the optional is empty and becomes -1, which is no position in a
    // list.
    settings.hashIndex = m_settings.hashIndex().value_or(-1);
    settings.selection = m_settings.selection();
    return settings;
}

bool GlobalChoice::save()
{
    // A refusal returns before anything is written, so false can mean either "declined" or
    // "failed"; only the failure shows a message of its own.
    if (!FileQuestions::confirmOverwrite(m_window, FileQuestions::File::Settings,
            SettingsFile::name, m_settings.riskOfSaving(), m_settings.leadsTo(),
            m_settings.target()))
        return false;
    const SaveResult result = m_settings.save();
    if (!result.saved) {
        PlainMessageBox::warning(m_window, QStringLiteral("Error"),
            QStringLiteral("The settings could not be saved to %1!\n%2")
                .arg(SettingsFile::name, result.reason),
            QMessageBox::Ok);
        return false;
    }
    PlainMessageBox::information(m_window, QStringLiteral("Settings Saved"),
        QStringLiteral("Character set and the current selected "
                       "Hashfunction have been saved to %1")
            .arg(SettingsFile::name),
        QMessageBox::Ok);
    return true;
}
