// The program's one window: the public-string tree, the master password, the derivation and the
// copy commands.
#pragma once

#include "core/charactersetselection.h"
#include "core/filesnapshot.h"
#include "core/globalsettings.h"
#include "core/readingreport.h"
#include "model/nodesettings.h"

#include <QMainWindow>
#include <QUndoStack>

#include <memory>

namespace Ui {
class MainWindow;
}

class CharacterSetSettings;
class QAbstractProxyModel;
class Clipboard;
class FindField;
class FingerprintBadge;
class QMenu;
class StringDelegate;
class StringsDocument;
class TreeModel;
class TreeSelection;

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

    // The model of the public-string tree, whatever the view shows it through.
    TreeModel *model() const;
    // Once, after the window is shown: a warning that names what could not be read as the files
    // stand, if anything.
    void warnAboutUnreadFiles();
    // Shows the tree through a proxy (a filter) over the model; null shows the model itself.
    void showTreeThrough(QAbstractProxyModel *proxy);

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
    void editSiteSettings();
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
    void undo();
    void redo();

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
    void showFindField();
    void takeFoundString();
    void focusMasterPassword();
    void followCurrentNode();
    void execPopupMenu(const QPoint &globalPosition);
    // The current string's settings: its own or its group's; empty when the global ones apply.
    NodeSettings::InForce settingsInForce() const;
    // The hash box and the count label show the settings in force: a string's own, or the
    // global choice.
    void showSettingsInForce();
    // The user picked a function in the hash box, which then shows the global choice.
    void handleHashBoxChange(int index);
    void copyToClipboard(const QString &text);

    // Undo history and the unsaved-edits and changed-file questions.
    void createUndoActions();
    bool writeStrings();
    bool confirmOverwrite(const QString &fileName, FileSnapshot::Risk risk);
    bool confirmClose();
    bool writeSettings();

    // The generated form stays out of every file but the window's own.
    const std::unique_ptr<Ui::MainWindow> form;
    QMenu *stringsPopupMenu;
    QAction *siteSettingsAction;
    // Cut when the window goes, before the view that the settings in force are read through.
    QList<QMetaObject::Connection> modelConnections;
    // The strings file and its tree.
    StringsDocument *stringsDocument;
    TreeModel *treeModel;
    // The current node, through whatever proxy the view shows the tree.
    std::unique_ptr<TreeSelection> treeSelection;
    // Stores an in-place edit that is still open, before each command.
    StringDelegate *stringDelegate;
    FindField *findField;
    // Null until the dialog is first needed.
    CharacterSetSettings *characterSetSettings;
    FingerprintBadge *fingerprintBadge;
    // The form's tool tip of the hash box, for when it shows the global choice again.
    QString hashBoxToolTip;
    Clipboard *clipboard;
    QString dataDirectory;
    QUndoStack undoStack;
    // The hash function, character set and clipboard option of every string without its own.
    GlobalSettings globalSettings;
    // What was not read as the files stand, until the user is told.
    ReadingReport unreadReport;
};
