// The program's one window: the public-string tree, the master password, the derivation and the
// copy commands.
#pragma once

#include "core/charactersetselection.h"
#include "core/settingsfile.h"
#include "model/stringsfilestate.h"
#include "ui_mainwindow.h"

#include <QMainWindow>
#include <QUndoStack>

class CharacterSetSettings;
class Clipboard;
class FingerprintBadge;
class QMenu;
class StringDelegate;
class TreeModel;

class MainWindow : public QMainWindow
{
    Q_OBJECT

public:
    // Keeps its strings file and settings file in the executable's directory.
    explicit MainWindow(QWidget *parent = nullptr);
    // Keeps them in the given directory instead.
    MainWindow(const QString &directory, QWidget *parent);
    ~MainWindow() override;

    // The character-set dialog, built when it is first needed: its buttons' icons cost the
    // start-up more than all of the main window's form.
    CharacterSetSettings *characterSetDialog();

protected:
    // Asks before unsaved edits of the tree are dropped; Exit comes here too.
    void closeEvent(QCloseEvent *event) override;
    // Takes the keyboard's requests for the tree's context menu.
    bool eventFilter(QObject *watched, QEvent *event) override;

public slots:
    void updateActions();

private slots:
    void insertChild();
    void insertRow();
    void removeRow();
    void saveStrings();
    void saveSettings();
    void handleCharacterSetOptions();
    void handleHideStateChanged(int state);
    void handleMakeVarnikButtonClick();
    void updateNumberSelectedCharsLabel();
    void handleCopy8ButtonClick();
    void handleCopyButtonClick();
    void showHelp();
    void showAboutWindow();
    void showPopupMenu();
    void showPopupMenuAtCurrentRow();
    void prepareStringsMenu();
    void undo();
    void redo();

private:
    void execPopupMenu(const QPoint &globalPosition);
    void loadSettings();
    CharacterSetSelection characterSetSelection() const;
    void updateCurrentCharacterSetLabel();
    TreeModel *model() const;
    QString stringsFilePath() const;
    QString settingsFilePath() const;
    void copyToClipboard(const QString &text);

    // Undo history and the unsaved-edits and changed-file questions.
    void createUndoActions();
    bool writeStrings();
    bool confirmOverwrite(StringsFileState::Risk risk);
    bool confirmClose();
    SettingsFile::Values currentSettings() const;
    bool settingsUnsaved() const;
    bool writeSettings();

    Ui::MainWindow form;
    QMenu *stringsPopupMenu;
    // Every command that acts on the tree, its file or its current text first has the delegate
    // store an in-place edit that is still open.
    StringDelegate *stringDelegate;
    // Null until the dialog is first needed; until then the choice read from the settings file
    // stands for it.
    CharacterSetSettings *characterSetSettings;
    CharacterSetSelection loadedSelection;
    FingerprintBadge *fingerprintBadge;
    Clipboard *clipboard;
    QString dataDirectory;
    QUndoStack undoStack;
    // The strings file as last read or saved.
    StringsFileState stringsFileState;
    // The settings as last read or saved, as the window held them then.
    SettingsFile::Values savedSettings;
};
