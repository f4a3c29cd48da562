// The main window: builds the form, wires its commands and keeps each slot a thin layer over the
// logic.
#include "gui/mainwindow.h"

#include "core/characterset.h"
#include "core/clipboarddata.h"
#include "core/derivation.h"
#include "core/hashcatalogue.h"
#include "core/programversion.h"
#include "core/settingsfile.h"
#include "gui/applicationfont.h"
#include "gui/charactersetsettings.h"
#include "gui/fingerprintbadge.h"
#include "gui/insertchildcommand.h"
#include "gui/insertrowcommand.h"
#include "gui/programicon.h"
#include "gui/removerowcommand.h"
#include "gui/stringdelegate.h"
#include "model/stringsfile.h"
#include "model/treemodel.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QCursor>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QMessageBox>
#include <QShortcut>
#include <QTextCursor>
#include <QUrl>

namespace {
const char stringsFileName[] = "varnikstrings.txt";
const char settingsFileName[] = "varnik.ini";
} // namespace

MainWindow::MainWindow(QWidget *parent)
    : MainWindow(QCoreApplication::applicationDirPath(), parent)
{
}

MainWindow::MainWindow(const QString &directory, QWidget *parent)
    : QMainWindow(parent)
    , stringsPopupMenu(nullptr)
    , stringDelegate(nullptr)
    , characterSetSettings(nullptr)
    , fingerprintBadge(nullptr)
    , dataDirectory(directory)
{
    // Set before the widgets exist, so that they are built in it.
    setFont(ApplicationFont::font());
    form.setupUi(this);
    setWindowIcon(ProgramIcon::icon());
    form.qcbHashAlgo->addItems(HashCatalogue::names());
    fingerprintBadge = new FingerprintBadge(form.qlePassword);
    fingerprintBadge->followHashFunction(form.qcbHashAlgo);

    stringsPopupMenu = new QMenu;
    stringsPopupMenu->addAction(form.insertRowAction);
    stringsPopupMenu->addAction(form.insertChildAction);
    stringsPopupMenu->addSeparator();
    stringsPopupMenu->addAction(form.removeRowAction);

    setWindowTitle(QStringLiteral("Varnik %1 - strong unique passwords").arg(programVersion));

    // Where "Terminal" is missing, the hint makes the substitute a monospace face too. Family and
    // hint are set together, so the face is looked up once.
    QFont displayFont;
    displayFont.setFamilies({QStringLiteral("Terminal")});
    displayFont.setStyleHint(QFont::TypeWriter);
    form.qteVarnikPassword->setFont(displayFont);
    form.qteVarnikPassword->setWordWrapMode(QTextOption::WrapAnywhere);

    const QStringList headers {tr("Strings")};
    StringsFile::Reading strings = StringsFile::read(stringsFilePath(), int(headers.size()));
    stringsFileState = strings.state;
    auto *treeModel = new TreeModel(headers, std::move(strings.root), this);
    form.qtwStrings->setModel(treeModel);
    stringDelegate = new StringDelegate(&undoStack, form.qtwStrings);
    form.qtwStrings->setItemDelegate(stringDelegate);
    for (int column = 0; column < treeModel->columnCount(QModelIndex()); ++column)
        form.qtwStrings->resizeColumnToContents(column);

    connect(form.saveStringsAction, &QAction::triggered, this, &MainWindow::saveStrings);
    connect(form.actionSaveSettings, &QAction::triggered, this, &MainWindow::saveSettings);
    connect(form.exitAction, &QAction::triggered, qApp, &QCoreApplication::quit);
    // A node can become current without being selected, as the first one does on Tab.
    connect(form.qtwStrings->selectionModel(), &QItemSelectionModel::currentChanged, this,
        &MainWindow::updateActions);
    connect(form.actionsMenu, &QMenu::aboutToShow, this, &MainWindow::prepareStringsMenu);
    form.qtwStrings->installEventFilter(this);
    // Desktops other than Windows turn only the menu key into a menu request.
    new QShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F10), form.qtwStrings, this,
        &MainWindow::showPopupMenuAtCurrentRow, Qt::WidgetWithChildrenShortcut);
    connect(form.insertRowAction, &QAction::triggered, this, &MainWindow::insertRow);
    connect(form.removeRowAction, &QAction::triggered, this, &MainWindow::removeRow);
    connect(form.insertChildAction, &QAction::triggered, this, &MainWindow::insertChild);
    connect(form.characterSetOptionsAction, &QAction::triggered, this,
        &MainWindow::handleCharacterSetOptions);
    connect(form.actionAbout, &QAction::triggered, this, &MainWindow::showAboutWindow);
    connect(form.actionHelp, &QAction::triggered, this, &MainWindow::showHelp);
    connect(form.qlePassword, &QLineEdit::returnPressed, this,
        &MainWindow::handleMakeVarnikButtonClick);

    createUndoActions();
    updateActions();

    loadSettings();
    updateCurrentCharacterSetLabel();
}

MainWindow::~MainWindow()
{
    // The context menu has no parent widget, so nothing else would free it.
    delete stringsPopupMenu;
}

TreeModel *MainWindow::model() const
{
    return static_cast<TreeModel *>(form.qtwStrings->model());
}

QString MainWindow::stringsFilePath() const
{
    return dataDirectory + QLatin1Char('/') + QLatin1String(stringsFileName);
}

QString MainWindow::settingsFilePath() const
{
    return dataDirectory + QLatin1Char('/') + QLatin1String(settingsFileName);
}

void MainWindow::updateActions()
{
    const QModelIndex current = form.qtwStrings->selectionModel()->currentIndex();
    const bool hasCurrent = current.isValid();
    form.insertRowAction->setEnabled(hasCurrent);
    form.removeRowAction->setEnabled(hasCurrent);
}

void MainWindow::prepareStringsMenu()
{
    stringDelegate->commitOpenEditor();
    updateActions();
}

void MainWindow::insertChild()
{
    stringDelegate->commitOpenEditor();
    undoStack.push(
        new InsertChildCommand(form.qtwStrings, form.qtwStrings->selectionModel()->currentIndex()));
    updateActions();
}

void MainWindow::insertRow()
{
    stringDelegate->commitOpenEditor();
    undoStack.push(
        new InsertRowCommand(form.qtwStrings, form.qtwStrings->selectionModel()->currentIndex()));
    updateActions();
}

void MainWindow::removeRow()
{
    stringDelegate->commitOpenEditor();
    // Without a current node there is nothing to remove, and a refused command would still cut
    // off the steps that could be redone.
    const QModelIndex current = form.qtwStrings->selectionModel()->currentIndex();
    if (!current.isValid())
        return;
    undoStack.push(new RemoveRowCommand(form.qtwStrings, current));
    updateActions();
}

void MainWindow::saveStrings()
{
    stringDelegate->commitOpenEditor();
    writeStrings();
}

CharacterSetSettings *MainWindow::characterSetDialog()
{
    if (!characterSetSettings) {
        // It shows the main window's icon, as a child window without one of its own.
        characterSetSettings = new CharacterSetSettings(this);
        characterSetSettings->setCharacterSetSelection(loadedSelection);
    }
    return characterSetSettings;
}

CharacterSetSelection MainWindow::characterSetSelection() const
{
    return characterSetSettings ? characterSetSettings->characterSetSelection() : loadedSelection;
}

void MainWindow::loadSettings()
{
    const SettingsFile::Values stored = SettingsFile::load(settingsFilePath());
    form.qcbHashAlgo->setCurrentIndex(stored.hashIndex);
    // As the dialog would hold it, so that the count and a derivation agree with the dialog
    // before it is built.
    loadedSelection = stored.selection.withOneMode();
}

void MainWindow::saveSettings()
{
    SettingsFile::Values settings;
    settings.hashIndex = form.qcbHashAlgo->currentIndex();
    settings.selection = characterSetSelection();

    if (SettingsFile::save(settingsFilePath(), settings)) {
        QMessageBox::information(this, QStringLiteral("Settings Saved"),
            QStringLiteral("Character set and the current selected "
                           "Hashfunction have been saved to varnik.ini"),
            QMessageBox::Ok);
    } else {
        QMessageBox::warning(this, QStringLiteral("Error"),
            QStringLiteral("The settings could not be saved to varnik.ini!"), QMessageBox::Ok);
    }
}

void MainWindow::handleCharacterSetOptions()
{
    CharacterSetSettings *dialog = characterSetDialog();
    const CharacterSetSelection snapshot = dialog->characterSetSelection();
    if (dialog->exec() == QDialog::Rejected)
        dialog->setCharacterSetSelection(snapshot);
    updateCurrentCharacterSetLabel();
}

void MainWindow::handleHideStateChanged(int)
{
    form.qlePassword->setEchoMode(
        form.qcbHide->isChecked() ? QLineEdit::Password : QLineEdit::Normal);
}

void MainWindow::handleMakeVarnikButtonClick()
{
    stringDelegate->commitOpenEditor();
    // Making the password ends its editing, also when the focus stays in the field.
    fingerprintBadge->showFingerprintOf(form.qlePassword->text());
    form.qteVarnikPassword->clear();

    const QString publicString
        = form.qtwStrings->selectionModel()->currentIndex().data(Qt::DisplayRole).toString();
    const DerivationResult result = Derivation::derive(publicString, form.qlePassword->text(),
        form.qcbHashAlgo->currentIndex(), characterSetSelection());

    if (result.status != DerivationResult::Ok) {
        QMessageBox::warning(this, Derivation::warningTitle(result.status),
            Derivation::warningText(result.status), QMessageBox::Ok);
        return;
    }
    if (result.hexadecimal)
        form.qteVarnikPassword->insertPlainText(result.text);
    else
        form.qteVarnikPassword->appendPlainText(result.text);
}

void MainWindow::updateCurrentCharacterSetLabel()
{
    const int count = CharacterSet::characterCount(characterSetSelection());
    form.qlCurrentCharacterSet->setText(
        QStringLiteral("Current Character Set: %1 characters in use").arg(count));
}

void MainWindow::updateNumberSelectedCharsLabel()
{
    const int selected = form.qteVarnikPassword->textCursor().selectedText().length();
    form.qlCharacterSelected->setText(QStringLiteral("Characters Selected: %1").arg(selected));
}

void MainWindow::copyToClipboard(const QString &text)
{
    stringDelegate->commitOpenEditor();
    QApplication::clipboard()->setMimeData(ClipboardData::secretText(text), QClipboard::Clipboard);
    form.qteVarnikPassword->clear();
}

void MainWindow::handleCopyButtonClick()
{
    const PasswordDisplay *display = form.qteVarnikPassword;
    copyToClipboard(display->textCursor().hasSelection() ? display->selectedPlainText()
                                                         : display->toPlainText());
}

void MainWindow::handleCopy8ButtonClick()
{
    copyToClipboard(form.qteVarnikPassword->toPlainText().left(8));
}

bool MainWindow::openHelpPage(const QString &path)
{
    return QFileInfo::exists(path) && QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

void MainWindow::showHelp()
{
    if (!openHelpPage(dataDirectory + QStringLiteral("/Help/index.html")))
        openHelpPage(QDir::cleanPath(dataDirectory + QStringLiteral("/../../Help/index.html")));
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
    QTreeView *tree = form.qtwStrings;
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
    stringDelegate->commitOpenEditor();
    updateActions();
    stringsPopupMenu->exec(globalPosition);
}

bool MainWindow::eventFilter(QObject *watched, QEvent *event)
{
    // The menu key's request goes to the tree, which has the focus; a right click's goes to its
    // viewport and reaches showPopupMenu through the tree's signal.
    if (watched == form.qtwStrings && event->type() == QEvent::ContextMenu
        && static_cast<QContextMenuEvent *>(event)->reason() == QContextMenuEvent::Keyboard) {
        showPopupMenuAtCurrentRow();
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

void MainWindow::undo()
{
    // The open editor's text becomes the last step, and so the one undone.
    stringDelegate->commitOpenEditor();
    undoStack.undo();
    updateActions();
}

void MainWindow::redo()
{
    stringDelegate->commitOpenEditor();
    undoStack.redo();
    updateActions();
}

void MainWindow::createUndoActions()
{
    // Window actions for their shortcuts alone: the menus keep their entries. They call the
    // window rather than the stack, so that an open editor's text is stored before the step.
    auto *undoAction = new QAction(QStringLiteral("Undo"), this);
    undoAction->setObjectName(QStringLiteral("undoAction"));
    undoAction->setShortcuts(QKeySequence::Undo);
    undoAction->setEnabled(undoStack.canUndo());
    connect(&undoStack, &QUndoStack::canUndoChanged, undoAction, &QAction::setEnabled);
    connect(undoAction, &QAction::triggered, this, &MainWindow::undo);

    auto *redoAction = new QAction(QStringLiteral("Redo"), this);
    redoAction->setObjectName(QStringLiteral("redoAction"));
    redoAction->setShortcuts(QKeySequence::Redo);
    redoAction->setEnabled(undoStack.canRedo());
    connect(&undoStack, &QUndoStack::canRedoChanged, redoAction, &QAction::setEnabled);
    connect(redoAction, &QAction::triggered, this, &MainWindow::redo);

    addActions({undoAction, redoAction});
}

// Saves the tree after asking about a file that changed on disk; true when the file was written.
bool MainWindow::writeStrings()
{
    const QString path = stringsFilePath();
    if (!confirmOverwrite(stringsFileState.riskOfOverwriting(StringsFile::stateOf(path))))
        return false;
    // The state becomes that of the bytes written, so the next save knows the file as its own.
    QString reason;
    if (!StringsFile::save(path, model()->rootNode(), &stringsFileState, &reason)) {
        QMessageBox::warning(this, QStringLiteral("Error"),
            QStringLiteral("The file varnikstrings.txt could not be opened!\n%1").arg(reason),
            QMessageBox::Ok);
        return false;
    }
    undoStack.setClean();
    QMessageBox::information(this, QStringLiteral("Strings saved"),
        QStringLiteral("The strings have been saved to varnikstrings.txt"), QMessageBox::Ok);
    return true;
}

bool MainWindow::confirmOverwrite(StringsFileState::Risk risk)
{
    if (risk == StringsFileState::Risk::None)
        return true;
    const QString text = risk == StringsFileState::Risk::ChangedOnDisk
        ? QStringLiteral("varnikstrings.txt was changed by another program since Varnik read it. "
                         "Overwrite it with the strings shown here?")
        : QStringLiteral("varnikstrings.txt holds strings that Varnik could not read. "
                         "Overwrite it with the strings shown here?");
    return QMessageBox::warning(this, QStringLiteral("Strings Changed on Disk"), text,
               QMessageBox::Save | QMessageBox::Cancel, QMessageBox::Cancel)
        == QMessageBox::Save;
}

// True when the window may close: nothing is unsaved, or the user saved or discarded it.
bool MainWindow::confirmClose()
{
    // A text still open in the tree's editor counts as typed.
    stringDelegate->commitOpenEditor();
    if (undoStack.isClean())
        return true;
    switch (QMessageBox::question(this, QStringLiteral("Unsaved Strings"),
        QStringLiteral("The strings have changed since they were last saved. "
                       "Save them to varnikstrings.txt before quitting?"),
        QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, QMessageBox::Save)) {
    case QMessageBox::Save:
        return writeStrings();
    case QMessageBox::Discard:
        return true;
    default:
        return false;
    }
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    if (confirmClose())
        event->accept();
    else
        event->ignore();
}
