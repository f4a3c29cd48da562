// The program's one window: the public-string tree, the master password, the derivation and the
// copy commands.
#pragma once

#include "core/readingreport.h"
#include "model/filelocations.h"

#include <QMainWindow>
#include <QPersistentModelIndex>

#include <memory>

namespace Ui {
class MainWindow;
}

class CharacterSetSettings;
class Clipboard;
class FingerprintBadge;
class GlobalChoice;
class SettingsInForcePanel;
class SiteStrengthLine;
class StringsDocument;
class TreeModel;
class TreePane;

class MainWindow : public QMainWindow
{
    Q_OBJECT

public:
    // Keeps its strings file and settings file where the rule for the executable's directory
    // puts them.
    explicit MainWindow(QWidget *parent = nullptr);
    // Keeps them, and looks for the help, in the given directory instead.
    MainWindow(const QString &directory, QWidget *parent);
    MainWindow(const FileLocations &locations, QWidget *parent);
    ~MainWindow() override;

    // The character-set dialog, built when it is first needed: its buttons' icons cost the
    // start-up more than all of the main window's form.
    CharacterSetSettings *characterSetDialog();

    // The model of the public-string tree, whatever the view shows it through.
    TreeModel *model() const;
    // The tree with its find, undo history and commands.
    TreePane *treePane() const;
    // Once, after the window is shown: a warning that names what could not be read as the files
    // stand, if anything.
    void warnAboutUnreadFiles();
    // Once, after that: a strings file without a settings file beside it, such as one restored
    // alone, is told which settings are in use, with the offer to save them.
    void askAboutMissingSettings();
    // Ctrl+F's command, for a later start of the program that hands over to this window.
    void openFindField();

protected:
    // Asks before unsaved edits of the tree are dropped; Exit comes here too.
    void closeEvent(QCloseEvent *event) override;

private slots:
    void saveStrings();
    void saveSettings();
    void importSites();
    void showRecoverySheet();
    void handleCharacterSetOptions();
    void handleHideStateChanged(int state);
    void handleMakeVarnikButtonClick();
    void updateNumberSelectedCharsLabel();
    void handleCopy8ButtonClick();
    void handleCopyButtonClick();
    void showHelp();
    void showAboutWindow();

private:
    // Every command of the window runs through runCommand, which first stores an edit still open
    // in the tree; connectCommand connects a signal to a command that way.
    template<typename Command> void runCommand(Command command);
    template<typename Sender, typename Signal>
    void connectCommand(Sender *sender, Signal signal, void (MainWindow::*command)());
    // A key of the window, or of one widget while it has the focus, that runs a command.
    void addCommandKey(
        const QKeySequence &key, void (MainWindow::*command)(), QWidget *widget = nullptr);
    void addKeyToToolTip(QWidget *widget, const QKeySequence &key);
    void takeFoundString();
    void finishAndMakePassword();
    void makePassword();
    void focusMasterPassword();
    void showSettingsInForce();
    // A pick in the hash box while it shows the global choice.
    void handleHashBoxChange(int index);
    void copyToClipboard(const QString &text);
    void copyPasswordOfCurrentString();
    void copyStringText();

    // The unsaved-edits question and the saves it may run.
    bool writeStrings();
    // Puts copies that saves cut short left in their files' place, and shows the files anew.
    void restoreCopies(const QList<QPair<QString, QString>> &copies);
    bool confirmClose();

    // The generated form stays out of every file but the window's own.
    const std::unique_ptr<Ui::MainWindow> form;
    // The strings file and its tree.
    StringsDocument *stringsDocument;
    TreeModel *treeModel;
    std::unique_ptr<SettingsInForcePanel> settingsPanel;
    // Goes before the panel that shows what it reports.
    std::unique_ptr<TreePane> pane;
    std::unique_ptr<GlobalChoice> choice;
    FingerprintBadge *fingerprintBadge;
    std::unique_ptr<SiteStrengthLine> strengthLine;
    Clipboard *clipboard;
    // The string the password in the display was made from.
    QPersistentModelIndex passwordSource;
    const FileLocations locations;
    // What was not read as the files stand, until the user is told.
    ReadingReport unreadReport;
    // A strings file was there without a settings file, until the user is told.
    bool settingsFileMissing = false;
};
