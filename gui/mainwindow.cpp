// The main window: builds the form, wires its commands and keeps each slot a thin layer over the
// logic.
#include "gui/mainwindow.h"

#include "core/characterset.h"
#include "core/derivation.h"
#include "core/hashcatalogue.h"
#include "core/programversion.h"
#include "core/settingsfile.h"
#include "core/sitepasswordstrength.h"
#include "gui/applicationfont.h"
#include "gui/clipboard.h"
#include "gui/derivationwarning.h"
#include "gui/filequestions.h"
#include "gui/findfield.h"
#include "gui/fingerprintbadge.h"
#include "gui/globalchoice.h"
#include "gui/helppages.h"
#include "gui/importsitesdialog.h"
#include "gui/menubarfocus.h"
#include "gui/plainmessagebox.h"
#include "gui/programicon.h"
#include "gui/quitquestion.h"
#include "gui/recoverysheetprinter.h"
#include "gui/settingsinforcepanel.h"
#include "gui/sitestrengthline.h"
#include "gui/treepane.h"
#include "gui/wheelguard.h"
#include "model/recoverysheet.h"
#include "model/stringsdocument.h"
#include "model/stringsfile.h"
#include "model/treemodel.h"
#include "ui_mainwindow.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QShortcut>
#include <QTextCursor>

namespace {
// Keys of the daily path. No widget of the window uses them: the line edits, the display and
// the tree take Ctrl+C, Ctrl+A and the like for themselves.
const QKeySequence masterPasswordKey(Qt::CTRL | Qt::Key_L);
const QKeySequence copyKey(Qt::CTRL | Qt::SHIFT | Qt::Key_C);
const QKeySequence copy8Key(Qt::CTRL | Qt::Key_8);
// The public string's own text, now that the copy key in the tree copies the password.
const QKeySequence copyStringTextKey(Qt::CTRL | Qt::ALT | Qt::Key_C);
} // namespace

template<typename Command> void MainWindow::runCommand(Command command)
{
    pane->runCommand(command);
}

template<typename Sender, typename Signal>
void MainWindow::connectCommand(Sender *sender, Signal signal, void (MainWindow::*command)())
{
    connect(sender, signal, this,
        [this, command] { runCommand([this, command] { (this->*command)(); }); });
}

MainWindow::MainWindow(QWidget *parent)
    : MainWindow(FileLocations::forProgramIn(QCoreApplication::applicationDirPath()), parent)
{
}

MainWindow::MainWindow(const QString &directory, QWidget *parent)
    : MainWindow(FileLocations::portable(directory), parent)
{
}

MainWindow::MainWindow(const FileLocations &locations, QWidget *parent)
    : QMainWindow(parent)
    , form(std::make_unique<Ui::MainWindow>())
    , stringsDocument(new StringsDocument(locations.stringsFilePath(), this))
    , treeModel(nullptr)
    , fingerprintBadge(nullptr)
    , clipboard(new Clipboard(Clipboard::defaultClearDelay, this))
    , locations(locations)
{
    // Set before the widgets exist, so that they are built in it.
    setFont(ApplicationFont::font());
    form->setupUi(this);
    setWindowIcon(ProgramIcon::icon());
    form->qcbHashAlgo->addItems(HashCatalogue::names());
    // The global hash function makes every password without own settings: a wheel turn on the
    // way to the tree must not change it.
    WheelGuard::install(form->qcbHashAlgo);
    fingerprintBadge = new FingerprintBadge(form->qlePassword);
    fingerprintBadge->followHashFunction(form->qcbHashAlgo);

    setWindowTitle(QStringLiteral("Varnik %1 - strong unique passwords").arg(programVersion));

    // Where "Terminal" is missing, the hint makes the substitute a monospace face too. Family and
    // hint are set together, so the face is looked up once.
    QFont displayFont;
    displayFont.setFamilies({QStringLiteral("Terminal")});
    displayFont.setStyleHint(QFont::TypeWriter);
    form->qteVarnikPassword->setFont(displayFont);
    form->qteVarnikPassword->setWordWrapMode(QTextOption::WrapAnywhere);
    strengthLine
        = std::make_unique<SiteStrengthLine>(form->qlSitePasswordStrength, form->qteVarnikPassword);

    stringsDocument->load({tr("Strings")});
    unreadReport = stringsDocument->readingReport();
    treeModel = stringsDocument->model();
    choice = std::make_unique<GlobalChoice>(
        locations.settingsFilePath(), form->clearClipboardAction, this);
    const TreePane::Actions treeActions {
        form->insertRowAction, form->insertChildAction, form->removeRowAction, form->actionsMenu};
    pane = std::make_unique<TreePane>(
        treeModel, form->qtwStrings, treeActions, [this] { return choice->siteSettings(); }, this);
    settingsPanel = std::make_unique<SettingsInForcePanel>(
        form->qcbHashAlgo, form->qlCurrentCharacterSet, pane->siteSettingsAction()->shortcut());
    connect(pane.get(), &TreePane::settingsInForceChanged, this, &MainWindow::showSettingsInForce);

    connectCommand(form->saveStringsAction, &QAction::triggered, &MainWindow::saveStrings);
    connectCommand(form->actionSaveSettings, &QAction::triggered, &MainWindow::saveSettings);
    connect(form->exitAction, &QAction::triggered, qApp, &QCoreApplication::quit);
    form->fileMenu->addSeparator();
    QAction *importAction = form->fileMenu->addAction(QStringLiteral("&Import Sites…"));
    importAction->setObjectName(QStringLiteral("importSitesAction"));
    connectCommand(importAction, &QAction::triggered, &MainWindow::importSites);
    QAction *sheetAction = form->fileMenu->addAction(QStringLiteral("&Recovery Sheet…"));
    sheetAction->setObjectName(QStringLiteral("recoverySheetAction"));
    connectCommand(sheetAction, &QAction::triggered, &MainWindow::showRecoverySheet);
    new MenuBarFocus(form->menubar, form->qtwStrings, this);
    connectCommand(form->characterSetOptionsAction, &QAction::triggered,
        &MainWindow::handleCharacterSetOptions);
    connect(
        form->clearClipboardAction, &QAction::toggled, clipboard, &Clipboard::setClearAfterDelay);
    connectCommand(form->actionAbout, &QAction::triggered, &MainWindow::showAboutWindow);
    connectCommand(form->actionHelp, &QAction::triggered, &MainWindow::showHelp);
    connectCommand(
        form->qpbMakeVarnik, &QPushButton::clicked, &MainWindow::handleMakeVarnikButtonClick);
    connectCommand(
        form->qlePassword, &QLineEdit::returnPressed, &MainWindow::finishAndMakePassword);
    connectCommand(form->qpbCopy, &QPushButton::clicked, &MainWindow::handleCopyButtonClick);
    connectCommand(form->qpbCopy8, &QPushButton::clicked, &MainWindow::handleCopy8ButtonClick);
    connectCommand(pane->findField(), &FindField::taken, &MainWindow::takeFoundString);
    addCommandKey(masterPasswordKey, &MainWindow::focusMasterPassword);
    addCommandKey(copyKey, &MainWindow::handleCopyButtonClick);
    addKeyToToolTip(form->qpbCopy, copyKey);
    addCommandKey(copy8Key, &MainWindow::handleCopy8ButtonClick);
    addKeyToToolTip(form->qpbCopy8, copy8Key);
    // The copy key in the tree is the key people press at every login: it copies the password
    // shown for the current string, never the string's text.
    for (const QKeySequence &key : QKeySequence::keyBindings(QKeySequence::Copy))
        addCommandKey(key, &MainWindow::copyPasswordOfCurrentString, form->qtwStrings);
    auto *copyStringTextAction = new QAction(QStringLiteral("Copy String Text"), this);
    copyStringTextAction->setObjectName(QStringLiteral("copyStringTextAction"));
    copyStringTextAction->setShortcut(copyStringTextKey);
    form->actionsMenu->addAction(copyStringTextAction);
    addAction(copyStringTextAction);
    connectCommand(copyStringTextAction, &QAction::triggered, &MainWindow::copyStringText);
    // Enter on a row makes the password from it; an editor open on the row keeps its Enter.
    addCommandKey(
        QKeySequence(Qt::Key_Return), &MainWindow::finishAndMakePassword, form->qtwStrings);
    addCommandKey(
        QKeySequence(Qt::Key_Enter), &MainWindow::finishAndMakePassword, form->qtwStrings);

    settingsFileMissing = QFileInfo::exists(locations.stringsFilePath())
        && !QFileInfo::exists(locations.settingsFilePath());
    unreadReport.add(choice->load());
    showSettingsInForce();
    connect(
        form->qcbHashAlgo, &QComboBox::currentIndexChanged, this, &MainWindow::handleHashBoxChange);
}

MainWindow::~MainWindow() = default;

TreeModel *MainWindow::model() const
{
    return treeModel;
}

TreePane *MainWindow::treePane() const
{
    return pane.get();
}

void MainWindow::warnAboutUnreadFiles()
{
    const ReadingReport report = std::exchange(unreadReport, ReadingReport());
    if (FileQuestions::warnAboutUnread(this, report))
        restoreCopies(report.restorableCopies());
}

void MainWindow::restoreCopies(const QList<QPair<QString, QString>> &copies)
{
    for (const auto &[copy, fileName] : copies) {
        const bool strings = fileName == StringsFile::name;
        QString reason;
        const bool restored
            = strings ? stringsDocument->restore(copy, &reason) : choice->restore(copy, &reason);
        if (!restored) {
            PlainMessageBox::warning(this, QStringLiteral("Error"),
                QStringLiteral("%1 could not be restored!\n%2")
                    .arg(QFileInfo(copy).fileName(), reason),
                QMessageBox::Ok);
        } else if (strings) {
            // The tree shown is the one restored: the steps before it undo nothing of it.
            pane->undoStack()->clear();
        } else {
            showSettingsInForce();
        }
    }
}

void MainWindow::askAboutMissingSettings()
{
    if (std::exchange(settingsFileMissing, false)
        && FileQuestions::offerDefaultSettings(this, choice->settings().filePath()))
        choice->save();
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

void MainWindow::openFindField()
{
    runCommand([this] { pane->showFindField(); });
}

// Enter in the find field took a string: the password is made from it once the master password
// is there.
void MainWindow::takeFoundString()
{
    if (form->qlePassword->text().isEmpty())
        focusMasterPassword();
    else
        finishAndMakePassword();
}

void MainWindow::focusMasterPassword()
{
    form->qlePassword->setFocus(Qt::ShortcutFocusReason);
}

void MainWindow::saveStrings()
{
    writeStrings();
}

CharacterSetSettings *MainWindow::characterSetDialog()
{
    return choice->characterSetDialog();
}

void MainWindow::showSettingsInForce()
{
    settingsPanel->show(pane->settingsInForce(), choice->settings());
}

void MainWindow::handleHashBoxChange(int index)
{
    if (settingsPanel->showsGlobalChoice())
        choice->setHashIndex(index);
}

void MainWindow::saveSettings()
{
    choice->save();
}

void MainWindow::importSites()
{
    ImportTree::Result imported = ImportSitesDialog::ask(this, treeModel->rootNode());
    if (!imported.root || imported.strings == 0)
        return;
    pane->appendNodes(std::move(imported.root), QStringLiteral("Import Sites"));
    ImportSitesDialog::tellWhatIsNext(this, imported.strings);
}

void MainWindow::showRecoverySheet()
{
    const SiteSettings global = choice->siteSettings();
    RecoverySheet::Contents contents;
    contents.root = &treeModel->rootNode();
    contents.hashIndex = global.hashIndex;
    contents.selection = global.selection;
    contents.date = QDate::currentDate();
    RecoverySheetPrinter::offer(RecoverySheet::html(contents), this);
}

void MainWindow::handleCharacterSetOptions()
{
    choice->runCharacterSetDialog();
    showSettingsInForce();
}

void MainWindow::handleHideStateChanged(int)
{
    form->qlePassword->setEchoMode(
        form->qcbHide->isChecked() ? QLineEdit::Password : QLineEdit::Normal);
}

// Pressed over the accessibility bus, the button is another program's as much as the user's: it
// makes the password and finishes nothing, as for the focus rules of the fingerprint.
void MainWindow::handleMakeVarnikButtonClick()
{
    if (form->qpbMakeVarnik->isClickedByUser())
        finishAndMakePassword();
    else
        makePassword();
}

// The user's own key or click makes the password, and ends its editing, also when the focus
// stays in the field.
void MainWindow::finishAndMakePassword()
{
    fingerprintBadge->showFingerprintOf(form->qlePassword->text());
    makePassword();
}

void MainWindow::makePassword()
{
    form->qteVarnikPassword->clear();

    const QString publicString = pane->current().data(Qt::DisplayRole).toString();
    // Own settings make the password the same global choice makes, cut to their length.
    const NodeSettings::InForce inForce = pane->settingsInForce();
    const SiteSettings settings = inForce.settings ? *inForce.settings : choice->siteSettings();
    DerivationResult result = Derivation::derive(
        publicString, form->qlePassword->text(), settings.hashIndex, settings.selection);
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
    strengthLine->show(SitePasswordStrength(settings));
    passwordSource = pane->current();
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
    copyToClipboard(
        display->textCursor().hasSelection() ? display->selectedPlainText() : display->plainText());
}

// Only the password made from the current string: one left from another string, or none, is
// not what the user asks for, and the string's text is not either.
void MainWindow::copyPasswordOfCurrentString()
{
    if (!form->qteVarnikPassword->document()->isEmpty() && passwordSource.isValid()
        && passwordSource == pane->current())
        handleCopyButtonClick();
}

void MainWindow::copyStringText()
{
    const QModelIndex current = pane->current();
    if (current.isValid())
        QGuiApplication::clipboard()->setText(current.data(Qt::DisplayRole).toString());
}

void MainWindow::handleCopy8ButtonClick()
{
    copyToClipboard(form->qteVarnikPassword->plainText().left(8));
}

void MainWindow::showHelp()
{
    HelpPages::show(this, locations.helpIndexPaths());
}

void MainWindow::showAboutWindow()
{
    PlainMessageBox::information(this, QStringLiteral("About"),
        QStringLiteral("This is Varnik %1 by Vexa\n\nYour strings: %2\nYour settings: %3")
            .arg(programVersion, QDir::toNativeSeparators(stringsDocument->filePath()),
                QDir::toNativeSeparators(choice->settings().filePath())),
        QMessageBox::Ok);
}

// Saves the tree after asking about a file that changed on disk; true when the file was written.
bool MainWindow::writeStrings()
{
    if (!FileQuestions::confirmOverwrite(this, FileQuestions::File::Strings, StringsFile::name,
            stringsDocument->riskOfSaving(), stringsDocument->leadsTo(), stringsDocument->target()))
        return false;
    const SaveResult result = stringsDocument->save();
    if (!result.saved) {
        PlainMessageBox::warning(this, QStringLiteral("Error"),
            QStringLiteral("The file %1 could not be opened!\n%2")
                .arg(StringsFile::name, result.reason),
            QMessageBox::Ok);
        return false;
    }
    pane->undoStack()->setClean();
    PlainMessageBox::information(this, QStringLiteral("Strings saved"),
        QStringLiteral("The strings have been saved to %1").arg(StringsFile::name),
        QMessageBox::Ok);
    return true;
}

// True when the window may close: nothing is unsaved, or the user saved or discarded it.
bool MainWindow::confirmClose()
{
    const bool stringsUnsaved = !pane->undoStack()->isClean();
    const bool settingsUnsaved = choice->settings().unsaved();
    if (!stringsUnsaved && !settingsUnsaved)
        return true;
    switch (QuitQuestion::ask(this, stringsUnsaved, settingsUnsaved)) {
    case QMessageBox::Save:
        // A failed save keeps the window open, and what was saved no longer asks.
        return (!stringsUnsaved || writeStrings()) && (!settingsUnsaved || choice->save());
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
