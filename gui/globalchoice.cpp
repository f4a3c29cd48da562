// The global choice as the window holds it, and its settings file.
#include "gui/globalchoice.h"

#include "gui/charactersetsettings.h"
#include "gui/filequestions.h"
#include "gui/plainmessagebox.h"
#include "gui/settingsinforcepanel.h"
#include "model/stringsfile.h"

#include <QAction>
#include <QFileInfo>

GlobalChoice::GlobalChoice(const QString &filePath, SettingsInForcePanel *panel,
    QAction *clearClipboardAction, QWidget *window)
    : m_filePath(filePath)
    , m_panel(panel)
    , m_clearClipboardAction(clearClipboardAction)
    , m_window(window)
{
}

ReadingReport GlobalChoice::load()
{
    const SettingsFile::Values stored = SettingsFile::load(m_filePath);
    m_panel->setGlobalHashIndex(stored.hashIndex);
    // As the dialog would hold it, so that the count and a derivation agree with the dialog
    // before it is built.
    m_loadedSelection = stored.selection.withOneMode();
    if (m_dialog)
        m_dialog->setCharacterSetSelection(m_loadedSelection);
    m_clearClipboardAction->setChecked(stored.clearClipboardAfter30Seconds);
    m_fileState = StringsFile::stateOf(m_filePath);
    // What the file would hold if saved now: a value outside the hash list or several modes are
    // already read as the widgets keep them.
    m_saved = current();
    ReadingReport report = SettingsFile::readingReport(m_filePath);
    report.addLeftoverCopies(QFileInfo(m_filePath).fileName(), m_fileState.target());
    return report;
}

QString GlobalChoice::fileTarget() const
{
    return m_fileState.target();
}

CharacterSetSettings *GlobalChoice::characterSetDialog()
{
    if (!m_dialog) {
        // It shows the main window's icon, as a child window without one of its own.
        m_dialog = new CharacterSetSettings(m_window);
        m_dialog->setCharacterSetSelection(m_loadedSelection);
    }
    return m_dialog;
}

void GlobalChoice::runCharacterSetDialog()
{
    CharacterSetSettings *dialog = characterSetDialog();
    const CharacterSetSelection snapshot = dialog->characterSetSelection();
    if (dialog->exec() == QDialog::Rejected)
        dialog->setCharacterSetSelection(snapshot);
}

CharacterSetSelection GlobalChoice::characterSetSelection() const
{
    return m_dialog ? m_dialog->characterSetSelection() : m_loadedSelection;
}

SiteSettings GlobalChoice::settings() const
{
    SiteSettings settings;
    settings.hashIndex = m_panel->globalHashIndex();
    settings.selection = characterSetSelection();
    return settings;
}

SettingsFile::Values GlobalChoice::current() const
{
    SettingsFile::Values values;
    values.hashIndex = m_panel->globalHashIndex();
    values.selection = characterSetSelection();
    values.clearClipboardAfter30Seconds = m_clearClipboardAction->isChecked();
    return values;
}

bool GlobalChoice::unsaved() const
{
    const SettingsFile::Values now = current();
    return now.hashIndex != m_saved.hashIndex || now.selection != m_saved.selection;
}

bool GlobalChoice::save()
{
    const StringsFileState onDisk = StringsFile::stateOf(m_filePath);
    if (!FileQuestions::confirmOverwrite(m_window, FileQuestions::File::Settings,
            QFileInfo(m_filePath).fileName(), m_fileState.riskOfOverwriting(onDisk),
            onDisk.target(), m_fileState.target()))
        return false;
    const SettingsFile::Values values = current();
    const QString target = m_fileState.target();
    const bool saved = SettingsFile::save(m_filePath, values, target);
    // What is on disk now, also after a failed save, is what the next save compares with; the
    // file the save writes stays the one that was read.
    m_fileState = StringsFile::stateOf(target);
    m_fileState.setTarget(target);
    if (!saved) {
        PlainMessageBox::warning(m_window, QStringLiteral("Error"),
            QStringLiteral("The settings could not be saved to varnik.ini!"), QMessageBox::Ok);
        return false;
    }
    m_saved = values;
    PlainMessageBox::information(m_window, QStringLiteral("Settings Saved"),
        QStringLiteral("Character set and the current selected "
                       "Hashfunction have been saved to varnik.ini"),
        QMessageBox::Ok);
    return true;
}
