// The main window: builds the form, wires its commands and keeps each slot a thin layer over the
// logic.
#include "gui/mainwindow.h"

#include "core/characterset.h"
#include "core/clipboarddata.h"
#include "core/derivation.h"
#include "core/hashcatalogue.h"
#include "core/programversion.h"
#include "core/settingsfile.h"
#include "gui/charactersetsettings.h"
#include "gui/fingerprintbadge.h"
#include "model/stringsfile.h"
#include "model/treemodel.h"

#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QMessageBox>
#include <QTextCursor>
#include <QTextDocumentFragment>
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
    , characterSetSettings(nullptr)
    , dataDirectory(directory)
{
    form.setupUi(this);
    form.qcbHashAlgo->addItems(HashCatalogue::names());
    new FingerprintBadge(form.qlePassword);

    stringsPopupMenu = new QMenu;
    stringsPopupMenu->addAction(form.insertRowAction);
    stringsPopupMenu->addAction(form.insertChildAction);
    stringsPopupMenu->addSeparator();
    stringsPopupMenu->addAction(form.removeRowAction);

    setWindowTitle(QStringLiteral("Varnik %1 - strong unique passwords").arg(programVersion));

    // Where "Terminal" is missing, the hint makes the substitute a monospace face too.
    QFont displayFont = form.qteVarnikPassword->font();
    displayFont.setStyleHint(QFont::TypeWriter);
    form.qteVarnikPassword->setFont(displayFont);
    form.qteVarnikPassword->setWordWrapMode(QTextOption::WrapAnywhere);

    const QStringList headers {tr("Strings")};
    auto *treeModel = new TreeModel(headers, StringsFile::read(stringsFilePath()), this);
    form.qtwStrings->setModel(treeModel);
    for (int column = 0; column < treeModel->columnCount(QModelIndex()); ++column)
        form.qtwStrings->resizeColumnToContents(column);

    connect(form.saveStringsAction, &QAction::triggered, this, &MainWindow::saveStrings);
    connect(form.actionSaveSettings, &QAction::triggered, this, &MainWindow::saveSettings);
    connect(form.exitAction, &QAction::triggered, qApp, &QCoreApplication::quit);
    connect(form.qtwStrings->selectionModel(), &QItemSelectionModel::selectionChanged, this,
        &MainWindow::updateActions);
    connect(form.actionsMenu, &QMenu::aboutToShow, this, &MainWindow::updateActions);
    connect(form.insertRowAction, &QAction::triggered, this, &MainWindow::insertRow);
    connect(form.removeRowAction, &QAction::triggered, this, &MainWindow::removeRow);
    connect(form.insertChildAction, &QAction::triggered, this, &MainWindow::insertChild);
    connect(form.characterSetOptionsAction, &QAction::triggered, this,
        &MainWindow::handleCharacterSetOptions);
    connect(form.actionAbout, &QAction::triggered, this, &MainWindow::showAboutWindow);
    connect(form.actionHelp, &QAction::triggered, this, &MainWindow::showHelp);

    updateActions();

    characterSetSettings = new CharacterSetSettings(this);
    characterSetSettings->setWindowIcon(QIcon(QStringLiteral(":/icon.png")));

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
    if (hasCurrent)
        form.qtwStrings->closePersistentEditor(current);
}

void MainWindow::insertChild()
{
    const QModelIndex current = form.qtwStrings->selectionModel()->currentIndex();
    TreeModel *treeModel = model();

    if (treeModel->columnCount(current) == 0 && !treeModel->insertColumns(0, 1, current))
        return;
    if (!treeModel->insertRows(0, 1, current))
        return;

    for (int column = 0; column < treeModel->columnCount(current); ++column) {
        treeModel->setData(
            treeModel->index(0, column, current), QStringLiteral("[No data]"), Qt::EditRole);
        if (!treeModel->headerData(column, Qt::Horizontal, Qt::DisplayRole).isValid())
            treeModel->setHeaderData(
                column, Qt::Horizontal, QStringLiteral("[No header]"), Qt::EditRole);
    }

    form.qtwStrings->selectionModel()->setCurrentIndex(
        treeModel->index(0, 0, current), QItemSelectionModel::ClearAndSelect);
    updateActions();
}

void MainWindow::insertRow()
{
    const QModelIndex current = form.qtwStrings->selectionModel()->currentIndex();
    const QModelIndex parent = current.parent();
    const int row = current.row() + 1;
    TreeModel *treeModel = model();

    if (!treeModel->insertRows(row, 1, parent))
        return;

    updateActions();

    for (int column = 0; column < treeModel->columnCount(parent); ++column)
        treeModel->setData(
            treeModel->index(row, column, parent), QStringLiteral("[No data]"), Qt::EditRole);
}

void MainWindow::removeRow()
{
    const QModelIndex current = form.qtwStrings->selectionModel()->currentIndex();
    if (model()->removeRows(current.row(), 1, current.parent()))
        updateActions();
}

void MainWindow::saveStrings()
{
    if (model()->writeToFile(stringsFilePath())) {
        QMessageBox::information(this, QStringLiteral("Strings saved"),
            QStringLiteral("The strings have been saved to varnikstrings.txt"), QMessageBox::Ok);
    } else {
        QMessageBox::warning(this, QStringLiteral("Error"),
            QStringLiteral("The file varnikstrings.txt could not be opened!"), QMessageBox::Ok);
    }
}

void MainWindow::loadSettings()
{
    const SettingsFile::Values stored = SettingsFile::load(settingsFilePath());
    form.qcbHashAlgo->setCurrentIndex(stored.hashIndex);
    characterSetSettings->setCharacterSetSelection(stored.selection);
}

void MainWindow::saveSettings()
{
    SettingsFile::Values settings;
    settings.hashIndex = form.qcbHashAlgo->currentIndex();
    settings.selection = characterSetSettings->characterSetSelection();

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
    const CharacterSetSelection snapshot = characterSetSettings->characterSetSelection();
    if (characterSetSettings->exec() == QDialog::Rejected)
        characterSetSettings->setCharacterSetSelection(snapshot);
    updateCurrentCharacterSetLabel();
}

void MainWindow::handleHideStateChanged(int)
{
    form.qlePassword->setEchoMode(
        form.qcbHide->isChecked() ? QLineEdit::Password : QLineEdit::Normal);
}

void MainWindow::handleMakeVarnikButtonClick()
{
    form.qteVarnikPassword->clear();

    const QString publicString
        = form.qtwStrings->selectionModel()->currentIndex().data(Qt::DisplayRole).toString();
    const DerivationResult result = Derivation::derive(publicString, form.qlePassword->text(),
        form.qcbHashAlgo->currentIndex(), characterSetSettings->characterSetSelection());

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
    const int count = CharacterSet::characterCount(characterSetSettings->characterSetSelection());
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
    QApplication::clipboard()->setMimeData(ClipboardData::secretText(text), QClipboard::Clipboard);
    form.qteVarnikPassword->clear();
}

void MainWindow::handleCopyButtonClick()
{
    const QTextCursor cursor = form.qteVarnikPassword->textCursor();
    // The fragment gives the selection as plain text, line breaks included, as the editor's own
    // copy would.
    copyToClipboard(cursor.hasSelection() ? QTextDocumentFragment(cursor).toPlainText()
                                          : form.qteVarnikPassword->toPlainText());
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

void MainWindow::showPopupMenu()
{
    stringsPopupMenu->exec(QCursor::pos());
}
