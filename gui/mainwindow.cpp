// The main window: builds the form, wires its commands and keeps each slot a thin layer over the
// logic.
#include "gui/mainwindow.h"

#include "core/characterset.h"
#include "core/derivation.h"
#include "core/hashcatalogue.h"
#include "core/programversion.h"
#include "core/settingsfile.h"
#include "core/sitesettings.h"
#include "gui/applicationfont.h"
#include "gui/charactersetsettings.h"
#include "gui/clipboard.h"
#include "gui/derivationwarning.h"
#include "gui/findfield.h"
#include "gui/fingerprintbadge.h"
#include "gui/helppages.h"
#include "gui/insertchildcommand.h"
#include "gui/insertrowcommand.h"
#include "gui/menubarfocus.h"
#include "gui/programicon.h"
#include "gui/quitquestion.h"
#include "gui/removerowcommand.h"
#include "gui/setsitesettingscommand.h"
#include "gui/sitesettingsdialog.h"
#include "gui/stringdelegate.h"
#include "gui/treeselection.h"
#include "model/stringsdocument.h"
#include "model/stringsfile.h"
#include "model/treemodel.h"
#include "ui_mainwindow.h"

#include <QAbstractProxyModel>
#include <QApplication>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QCursor>
#include <QMenu>
#include <QMessageBox>
#include <QShortcut>
#include <QStatusBar>
#include <QTextCursor>

#include <utility>

namespace {
// Keys of the daily path. No widget of the window uses them: the line edits, the display and
// the tree take Ctrl+C, Ctrl+A and the like for themselves.
const QKeySequence findKey(Qt::CTRL | Qt::Key_F);
const QKeySequence masterPasswordKey(Qt::CTRL | Qt::Key_L);
const QKeySequence copyKey(Qt::CTRL | Qt::SHIFT | Qt::Key_C);
const QKeySequence copy8Key(Qt::CTRL | Qt::Key_8);
// Beside Ctrl+O, the global character set; no line edit or tree view uses it.
const QKeySequence siteSettingsKey(Qt::CTRL | Qt::SHIFT | Qt::Key_O);
} // namespace

template<typename Command> void MainWindow::runCommand(Command command)
{
    // Text still open in the tree's editor counts as typed: every command sees it in the tree, in
    // the derived password and in the saved file, as if the user had left the editor first.
    stringDelegate->commitOpenEditor();
    command();
    updateActions();
}

template<typename Sender, typename Signal>
void MainWindow::connectCommand(Sender *sender, Signal signal, void (MainWindow::*command)())
{
    connect(sender, signal, this,
        [this, command] { runCommand([this, command] { (this->*command)(); }); });
}

MainWindow::MainWindow(QWidget *parent)
    : MainWindow(QCoreApplication::applicationDirPath(), parent)
{
}

MainWindow::MainWindow(const QString &directory, QWidget *parent)
    : QMainWindow(parent)
    , form(std::make_unique<Ui::MainWindow>())
    , stringsPopupMenu(nullptr)
    , stringsDocument(new StringsDocument(directory, this))
    , treeModel(nullptr)
    , stringDelegate(nullptr)
    , findField(nullptr)
    , characterSetSettings(nullptr)
    , fingerprintBadge(nullptr)
    , clipboard(new Clipboard(Clipboard::defaultClearDelay, this))
    , dataDirectory(directory)
    , globalSettings(directory)
{
    // Set before the widgets exist, so that they are built in it.
    setFont(ApplicationFont::font());
    form->setupUi(this);
    setWindowIcon(ProgramIcon::icon());
    form->qcbHashAlgo->addItems(HashCatalogue::names());
    fingerprintBadge = new FingerprintBadge(form->qlePassword);
    fingerprintBadge->followHashFunction(form->qcbHashAlgo);

    stringsPopupMenu = new QMenu;
    stringsPopupMenu->addAction(form->insertRowAction);
    stringsPopupMenu->addAction(form->insertChildAction);
    stringsPopupMenu->addSeparator();
    stringsPopupMenu->addAction(form->removeRowAction);
    siteSettingsAction = new QAction(QStringLiteral("Settings for This String…"), this);
    siteSettingsAction->setObjectName(QStringLiteral("siteSettingsAction"));
    siteSettingsAction->setShortcut(siteSettingsKey);
    form->actionsMenu->addSeparator();
    form->actionsMenu->addAction(siteSettingsAction);
    stringsPopupMenu->addSeparator();
    stringsPopupMenu->addAction(siteSettingsAction);

    setWindowTitle(QStringLiteral("Varnik %1 - strong unique passwords").arg(programVersion));

    // Where "Terminal" is missing, the hint makes the substitute a monospace face too. Family and
    // hint are set together, so the face is looked up once.
    QFont displayFont;
    displayFont.setFamilies({QStringLiteral("Terminal")});
    displayFont.setStyleHint(QFont::TypeWriter);
    form->qteVarnikPassword->setFont(displayFont);
    form->qteVarnikPassword->setWordWrapMode(QTextOption::WrapAnywhere);

    stringsDocument->load({tr("Strings")});
    unreadReport = stringsDocument->readingReport();
    treeModel = stringsDocument->model();
    treeSelection = std::make_unique<TreeSelection>(treeModel, form->qtwStrings);
    form->qtwStrings->setModel(treeModel);
    stringDelegate = new StringDelegate(&undoStack, treeSelection.get(), form->qtwStrings);
    form->qtwStrings->setItemDelegate(stringDelegate);
    findField = new FindField(treeSelection.get(), form->qtwStrings);
    connect(findField, &FindField::proxyChanged, this, &MainWindow::showTreeThrough);
    for (int column = 0; column < treeModel->columnCount(QModelIndex()); ++column)
        form->qtwStrings->resizeColumnToContents(column);

    connectCommand(form->saveStringsAction, &QAction::triggered, &MainWindow::saveStrings);
    connectCommand(form->actionSaveSettings, &QAction::triggered, &MainWindow::saveSettings);
    connect(form->exitAction, &QAction::triggered, qApp, &QCoreApplication::quit);
    followCurrentNode();
    connectCommand(form->actionsMenu, &QMenu::aboutToShow, &MainWindow::updateActions);
    form->qtwStrings->installEventFilter(this);
    new MenuBarFocus(form->menubar, form->qtwStrings, this);
    // Desktops other than Windows turn only the menu key into a menu request.
    auto *menuKey = new QShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F10), form->qtwStrings);
    menuKey->setContext(Qt::WidgetWithChildrenShortcut);
    connectCommand(menuKey, &QShortcut::activated, &MainWindow::showPopupMenuAtCurrentRow);
    connectCommand(
        form->qtwStrings, &QWidget::customContextMenuRequested, &MainWindow::showPopupMenu);
    connectCommand(form->insertRowAction, &QAction::triggered, &MainWindow::insertRow);
    connectCommand(form->removeRowAction, &QAction::triggered, &MainWindow::removeRow);
    connectCommand(form->insertChildAction, &QAction::triggered, &MainWindow::insertChild);
    connectCommand(siteSettingsAction, &QAction::triggered, &MainWindow::editSiteSettings);
    // Undo, redo and the current node's moves all change the settings in force.
    modelConnections = {
        connect(
            treeModel, &QAbstractItemModel::dataChanged, this, &MainWindow::showSettingsInForce),
        connect(
            treeModel, &QAbstractItemModel::rowsRemoved, this, &MainWindow::showSettingsInForce),
    };
    connectCommand(form->characterSetOptionsAction, &QAction::triggered,
        &MainWindow::handleCharacterSetOptions);
    connect(
        form->clearClipboardAction, &QAction::toggled, clipboard, &Clipboard::setClearAfterDelay);
    connect(form->clearClipboardAction, &QAction::toggled, this,
        [this](bool clear) { globalSettings.setClearClipboardAfter30Seconds(clear); });
    connectCommand(form->actionAbout, &QAction::triggered, &MainWindow::showAboutWindow);
    connectCommand(form->actionHelp, &QAction::triggered, &MainWindow::showHelp);
    connectCommand(
        form->qpbMakeVarnik, &QPushButton::clicked, &MainWindow::handleMakeVarnikButtonClick);
    connectCommand(
        form->qlePassword, &QLineEdit::returnPressed, &MainWindow::handleMakeVarnikButtonClick);
    connectCommand(form->qpbCopy, &QPushButton::clicked, &MainWindow::handleCopyButtonClick);
    connectCommand(form->qpbCopy8, &QPushButton::clicked, &MainWindow::handleCopy8ButtonClick);
    connectCommand(findField, &FindField::taken, &MainWindow::takeFoundString);
    addCommandKey(findKey, &MainWindow::showFindField);
    addCommandKey(masterPasswordKey, &MainWindow::focusMasterPassword);
    addCommandKey(copyKey, &MainWindow::handleCopyButtonClick);
    addKeyToToolTip(form->qpbCopy, copyKey);
    addCommandKey(copy8Key, &MainWindow::handleCopy8ButtonClick);
    addKeyToToolTip(form->qpbCopy8, copy8Key);
    // Enter on a row makes the password from it; an editor open on the row keeps its Enter.
    addCommandKey(
        QKeySequence(Qt::Key_Return), &MainWindow::handleMakeVarnikButtonClick, form->qtwStrings);
    addCommandKey(
        QKeySequence(Qt::Key_Enter), &MainWindow::handleMakeVarnikButtonClick, form->qtwStrings);

    createUndoActions();
    updateActions();

    unreadReport.add(globalSettings.load());
    hashBoxToolTip = form->qcbHashAlgo->toolTip();
    form->clearClipboardAction->setChecked(globalSettings.clearClipboardAfter30Seconds());
    showSettingsInForce();
    connect(
        form->qcbHashAlgo, &QComboBox::currentIndexChanged, this, &MainWindow::handleHashBoxChange);
}

MainWindow::~MainWindow()
{
    // The context menu has no parent widget, so nothing else would free it.
    delete stringsPopupMenu;
    // An editor still open stores its text while the widgets go, when the view is half gone.
    for (const QMetaObject::Connection &connection : std::as_const(modelConnections))
        disconnect(connection);
}

TreeModel *MainWindow::model() const
{
    return treeModel;
}

void MainWindow::warnAboutUnreadFiles()
{
    if (unreadReport.isEmpty())
        return;
    const QString text = QStringLiteral("Varnik did not read everything as the files stand. It "
                                        "shows what it read, and asks before a save overwrites "
                                        "what it did not.\n\n%1")
                             .arg(unreadReport.text());
    unreadReport = ReadingReport();
    QMessageBox::warning(
        this, QStringLiteral("Files Not Read as They Stand"), text, QMessageBox::Ok);
}

void MainWindow::showTreeThrough(QAbstractProxyModel *proxy)
{
    if (proxy)
        form->qtwStrings->setModel(proxy);
    else
        form->qtwStrings->setModel(treeModel);
    followCurrentNode();
    updateActions();
}

void MainWindow::addCommandKey(
    const QKeySequence &key, void (MainWindow::*command)(), QWidget *widget)
{
    auto *shortcut = new QShortcut(key, widget ? widget : this);
    if (widget)
        shortcut->setContext(Qt::WidgetShortcut);
    connectCommand(shortcut, &QShortcut::activated, command);
}

void MainWindow::addKeyToToolTip(QWidget *widget, const QKeySequence &key)
{
    widget->setToolTip(
        QStringLiteral("%1 (%2)").arg(widget->toolTip(), key.toString(QKeySequence::NativeText)));
}

void MainWindow::showFindField()
{
    findField->openFind(findField->isOpen() ? findField->text() : QString());
    findField->selectAll();
}

// Enter in the find field took a string: the password is made from it once the master password
// is there.
void MainWindow::takeFoundString()
{
    if (form->qlePassword->text().isEmpty())
        focusMasterPassword();
    else
        handleMakeVarnikButtonClick();
}

void MainWindow::focusMasterPassword()
{
    form->qlePassword->setFocus(Qt::ShortcutFocusReason);
}

void MainWindow::followCurrentNode()
{
    // A node can become current without being selected, as the first one does on Tab. Setting a
    // model gives the view a new selection model.
    connect(form->qtwStrings->selectionModel(), &QItemSelectionModel::currentChanged, this,
        &MainWindow::updateActions);
    connect(form->qtwStrings->selectionModel(), &QItemSelectionModel::currentChanged, this,
        &MainWindow::showSettingsInForce);
}

void MainWindow::updateActions()
{
    const bool hasCurrent = treeSelection->current().isValid();
    form->insertRowAction->setEnabled(hasCurrent);
    form->removeRowAction->setEnabled(hasCurrent);
    siteSettingsAction->setEnabled(hasCurrent);
}

// The tree commands show the whole tree first, so that the user sees what they change, and leave
// the focus in the tree, where the user looks after them.
void MainWindow::insertChild()
{
    findField->closeFind();
    const int steps = undoStack.index();
    undoStack.push(new InsertChildCommand(treeSelection.get(), treeSelection->current()));
    QTreeView *tree = form->qtwStrings;
    tree->setFocus(Qt::OtherFocusReason);
    // What the user types next names the new child.
    if (undoStack.index() != steps) {
        const QModelIndex child = tree->currentIndex();
        // Explicitly: while the view animates another expansion, scrolling expands nothing.
        tree->expand(child.parent());
        tree->scrollTo(child);
        tree->edit(child);
    }
}

void MainWindow::insertRow()
{
    findField->closeFind();
    undoStack.push(new InsertRowCommand(treeSelection.get(), treeSelection->current()));
    form->qtwStrings->setFocus(Qt::OtherFocusReason);
}

void MainWindow::removeRow()
{
    findField->closeFind();
    form->qtwStrings->setFocus(Qt::OtherFocusReason);
    // Without a current node there is nothing to remove, and a refused command would still cut
    // off the steps that could be redone.
    const QModelIndex current = treeSelection->current();
    if (!current.isValid())
        return;
    undoStack.push(new RemoveRowCommand(treeSelection.get(), current));
}

void MainWindow::editSiteSettings()
{
    const QModelIndex current = treeSelection->current();
    if (!current.isValid())
        return;
    const TreeNode *node = treeModel->nodeForIndex(current);
    const std::optional<SiteSettings> &own = node->settings().own;
    const NodeSettings::InForce above = NodeSettings::inForce(node->parentNode());
    const QString aboveName = above.source
        ? QStringLiteral("the settings of \"%1\"").arg(above.source->value(0).toString())
        : QStringLiteral("the global settings");
    SiteSettings start;
    if (own) {
        start = *own;
    } else if (above.settings) {
        start = *above.settings;
    } else {
        start.hashIndex = globalSettings.hashIndex().value_or(-1);
        start.selection = globalSettings.selection();
    }
    SiteSettingsDialog dialog(aboveName, start, own.has_value(), this);
    const int accepted = dialog.exec();
    form->qtwStrings->setFocus(Qt::OtherFocusReason);
    // Unchanged settings make no step to undo, and keep a field that could not be read.
    const std::optional<SiteSettings> chosen = dialog.chosen();
    if (accepted != QDialog::Accepted || chosen == own)
        return;
    undoStack.push(new SetSiteSettingsCommand(
        treeSelection.get(), current, node->settings(), NodeSettings {chosen, QString()}));
}

void MainWindow::saveStrings()
{
    writeStrings();
}

CharacterSetSettings *MainWindow::characterSetDialog()
{
    if (!characterSetSettings) {
        // It shows the main window's icon, as a child window without one of its own.
        characterSetSettings = new CharacterSetSettings(this);
        characterSetSettings->setCharacterSetSelection(globalSettings.selection());
    }
    return characterSetSettings;
}

NodeSettings::InForce MainWindow::settingsInForce() const
{
    const QModelIndex current = treeSelection->current();
    return current.isValid() ? NodeSettings::inForce(treeModel->nodeForIndex(current))
                             : NodeSettings::InForce();
}

void MainWindow::showSettingsInForce()
{
    QComboBox *box = form->qcbHashAlgo;
    const NodeSettings::InForce inForce = settingsInForce();
    // Disabled first: while the box shows a string's own function, a change is no global choice.
    // The fingerprint's strength words follow the box.
    if (inForce.settings) {
        box->setEnabled(false);
        box->setCurrentIndex(inForce.settings->hashIndex);
        box->setToolTip(
            QStringLiteral("The settings of \"%1\" make this password: %2. "
                           "Strings > Settings for This String… (%3) changes them.")
                .arg(inForce.source->value(0).toString(), inForce.settings->description(),
                    siteSettingsKey.toString(QKeySequence::NativeText)));
    } else {
        // No current entry when the file names a function outside the list.
        box->setCurrentIndex(globalSettings.hashIndex().value_or(-1));
        box->setEnabled(true);
        box->setToolTip(hashBoxToolTip);
    }
    const int count = CharacterSet::characterCount(
        inForce.settings ? inForce.settings->selection : globalSettings.selection());
    form->qlCurrentCharacterSet->setText(
        QStringLiteral("Current Character Set: %1 characters in use").arg(count));
    form->qlCurrentCharacterSet->setToolTip(inForce.settings
            ? QStringLiteral("The character set of \"%1\"").arg(inForce.source->value(0).toString())
            : QString());
}

void MainWindow::handleHashBoxChange(int index)
{
    if (form->qcbHashAlgo->isEnabled())
        globalSettings.setHashIndex(index);
}

void MainWindow::saveSettings()
{
    writeSettings();
}

// True when the file was written.
bool MainWindow::writeSettings()
{
    if (!confirmOverwrite(SettingsFile::name, globalSettings.riskOfSaving()))
        return false;
    const SaveResult result = globalSettings.save();
    if (!result.saved) {
        QMessageBox::warning(this, QStringLiteral("Error"),
            QStringLiteral("The settings could not be saved to %1!\n%2")
                .arg(SettingsFile::name, result.reason),
            QMessageBox::Ok);
        return false;
    }
    QMessageBox::information(this, QStringLiteral("Settings Saved"),
        QStringLiteral("Character set and the current selected "
                       "Hashfunction have been saved to %1")
            .arg(SettingsFile::name),
        QMessageBox::Ok);
    return true;
}

void MainWindow::handleCharacterSetOptions()
{
    CharacterSetSettings *dialog = characterSetDialog();
    dialog->setCharacterSetSelection(globalSettings.selection());
    if (dialog->choose())
        globalSettings.setSelection(dialog->characterSetSelection());
    showSettingsInForce();
}

void MainWindow::handleHideStateChanged(int)
{
    form->qlePassword->setEchoMode(
        form->qcbHide->isChecked() ? QLineEdit::Password : QLineEdit::Normal);
}

void MainWindow::handleMakeVarnikButtonClick()
{
    // Making the password ends its editing, also when the focus stays in the field.
    fingerprintBadge->showFingerprintOf(form->qlePassword->text());
    form->qteVarnikPassword->clear();

    const QString publicString = treeSelection->current().data(Qt::DisplayRole).toString();
    // Own settings make the password the same global choice makes, cut to their length.
    const NodeSettings::InForce inForce = settingsInForce();
    DerivationResult result = Derivation::derive(publicString, form->qlePassword->text(),
        inForce.settings ? inForce.settings->hashIndex : globalSettings.hashIndex().value_or(-1),
        inForce.settings ? inForce.settings->selection : globalSettings.selection());
    if (inForce.settings && inForce.settings->length > 0)
        result.text.truncate(inForce.settings->length);

    if (result.status != DerivationResult::Ok) {
        DerivationWarning::show(this, result.status);
        return;
    }
    if (result.hexadecimal)
        form->qteVarnikPassword->insertPlainText(result.text);
    else
        form->qteVarnikPassword->appendPlainText(result.text);
    // The string the password was made from is in sight, however the tree was scrolled.
    form->qtwStrings->scrollTo(form->qtwStrings->currentIndex());
}

void MainWindow::updateNumberSelectedCharsLabel()
{
    const int selected = form->qteVarnikPassword->textCursor().selectedText().length();
    form->qlCharacterSelected->setText(QStringLiteral("Characters Selected: %1").arg(selected));
}

void MainWindow::copyToClipboard(const QString &text)
{
    clipboard->copySecret(text);
    form->qteVarnikPassword->clear();
}

void MainWindow::handleCopyButtonClick()
{
    const PasswordDisplay *display = form->qteVarnikPassword;
    copyToClipboard(display->textCursor().hasSelection() ? display->selectedPlainText()
                                                         : display->toPlainText());
}

void MainWindow::handleCopy8ButtonClick()
{
    copyToClipboard(form->qteVarnikPassword->toPlainText().left(8));
}

void MainWindow::showHelp()
{
    HelpPages::show(this, dataDirectory);
}

void MainWindow::showAboutWindow()
{
    QMessageBox::information(this, QStringLiteral("About"),
        QStringLiteral("This is Varnik %1 by Vexa").arg(programVersion), QMessageBox::Ok);
}

// A right click: the menu opens at the pointer.
void MainWindow::showPopupMenu()
{
    execPopupMenu(QCursor::pos());
}

// The keyboard's request: the menu opens at the node that its commands act on.
void MainWindow::showPopupMenuAtCurrentRow()
{
    QTreeView *tree = form->qtwStrings;
    const QModelIndex current = tree->currentIndex();
    // Expands the node's parents and scrolls, so that its row is in sight.
    if (current.isValid())
        tree->scrollTo(current);
    const QRect row = tree->visualRect(current);
    // Just below the row's text, so that the menu leaves the row readable.
    execPopupMenu(row.isValid() ? tree->viewport()->mapToGlobal(row.bottomLeft())
                                : tree->mapToGlobal(QPoint(0, 0)));
}

void MainWindow::execPopupMenu(const QPoint &globalPosition)
{
    // The menu's entries are enabled for the node the commands will act on.
    updateActions();
    stringsPopupMenu->exec(globalPosition);
}

bool MainWindow::eventFilter(QObject *watched, QEvent *event)
{
    // The menu key's request goes to the tree, which has the focus; a right click's goes to its
    // viewport and reaches showPopupMenu through the tree's signal.
    if (watched == form->qtwStrings && event->type() == QEvent::ContextMenu
        && static_cast<QContextMenuEvent *>(event)->reason() == QContextMenuEvent::Keyboard) {
        runCommand([this] { showPopupMenuAtCurrentRow(); });
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

// The open editor's text becomes the last step, and so the one undone.
void MainWindow::undo()
{
    findField->closeFind();
    undoStack.undo();
    form->qtwStrings->setFocus(Qt::OtherFocusReason);
}

void MainWindow::redo()
{
    findField->closeFind();
    undoStack.redo();
    form->qtwStrings->setFocus(Qt::OtherFocusReason);
}

void MainWindow::createUndoActions()
{
    // Window actions for their shortcuts alone: the menus keep their entries. They call the
    // window's commands rather than the stack, so that an open editor's text is stored before the
    // step.
    auto *undoAction = new QAction(QStringLiteral("Undo"), this);
    undoAction->setObjectName(QStringLiteral("undoAction"));
    undoAction->setShortcuts(QKeySequence::Undo);
    undoAction->setEnabled(undoStack.canUndo());
    connect(&undoStack, &QUndoStack::canUndoChanged, undoAction, &QAction::setEnabled);
    connectCommand(undoAction, &QAction::triggered, &MainWindow::undo);

    auto *redoAction = new QAction(QStringLiteral("Redo"), this);
    redoAction->setObjectName(QStringLiteral("redoAction"));
    redoAction->setShortcuts(QKeySequence::Redo);
    redoAction->setEnabled(undoStack.canRedo());
    connect(&undoStack, &QUndoStack::canRedoChanged, redoAction, &QAction::setEnabled);
    connectCommand(redoAction, &QAction::triggered, &MainWindow::redo);

    addActions({undoAction, redoAction});
}

// Saves the tree after asking about a file that changed on disk; true when the file was written.
bool MainWindow::writeStrings()
{
    if (!confirmOverwrite(StringsFile::name, stringsDocument->riskOfSaving()))
        return false;
    const SaveResult result = stringsDocument->save();
    if (!result.saved) {
        QMessageBox::warning(this, QStringLiteral("Error"),
            QStringLiteral("The file %1 could not be opened!\n%2")
                .arg(StringsFile::name, result.reason),
            QMessageBox::Ok);
        return false;
    }
    undoStack.setClean();
    QMessageBox::information(this, QStringLiteral("Strings saved"),
        QStringLiteral("The strings have been saved to %1").arg(StringsFile::name),
        QMessageBox::Ok);
    return true;
}

bool MainWindow::confirmOverwrite(const QString &fileName, FileSnapshot::Risk risk)
{
    if (risk == FileSnapshot::Risk::None)
        return true;
    const bool strings = fileName == StringsFile::name;
    const QString shown = strings ? QStringLiteral("the strings shown here")
                                  : QStringLiteral("the settings chosen here");
    const QString text = risk == FileSnapshot::Risk::ChangedOnDisk
        ? QStringLiteral("%1 was changed by another program since Varnik read it. "
                         "Overwrite it with %2?")
              .arg(fileName, shown)
        : QStringLiteral("%1 holds %2 that Varnik could not read. Overwrite it with %3?")
              .arg(fileName, strings ? QStringLiteral("strings") : QStringLiteral("settings"),
                  shown);
    const QString title = strings ? QStringLiteral("Strings Changed on Disk")
                                  : QStringLiteral("Settings Changed on Disk");
    return QMessageBox::warning(
               this, title, text, QMessageBox::Save | QMessageBox::Cancel, QMessageBox::Cancel)
        == QMessageBox::Save;
}

// True when the window may close: nothing is unsaved, or the user saved or discarded it.
bool MainWindow::confirmClose()
{
    const bool stringsUnsaved = !undoStack.isClean();
    const bool settingsUnsaved = globalSettings.unsaved();
    if (!stringsUnsaved && !settingsUnsaved)
        return true;
    switch (QuitQuestion::ask(this, stringsUnsaved, settingsUnsaved)) {
    case QMessageBox::Save:
        // A failed save keeps the window open, and what was saved no longer asks.
        return (!stringsUnsaved || writeStrings()) && (!settingsUnsaved || writeSettings());
    case QMessageBox::Discard:
        return true;
    default:
        return false;
    }
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    bool mayClose = false;
    runCommand([&] { mayClose = confirmClose(); });
    event->setAccepted(mayClose);
}
