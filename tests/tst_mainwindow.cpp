// The main window's shell: layout, actions, focus, start-up and exit, display, clipboard, help and
// About.
#include "choosecharacterset.h"
#include "core/derivation.h"
#include "gui/charactersetsettings.h"
#include "gui/mainwindow.h"
#include "gui/stringdelegate.h"
#include "modalwatcher.h"
#include "testfiles.h"
#include "windowfixture.h"

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCursor>
#include <QToolTip>
#include <QTreeView>
#include <QUrl>
#include <QWheelEvent>

namespace {
// Receives what the window hands to the desktop's URL opener, which then reports success.
class UrlRecorder : public QObject
{
    Q_OBJECT
public:
    // Kept in order of arrival. help() compares the whole list, so a page opened twice or in the
    // wrong order fails the comparison.
    QList<QUrl> urls;
public slots:
    // QDesktopServices finds this slot by its name, given as a string in help(). A rename here
    // still compiles, and the call then fails at run time.
    void open(const QUrl &url) { urls.append(url); }
};

// Sets the program search path for the life of the object.
class PathOf
{
public:
    // The member initialiser reads the old value before the body overwrites it, so the destructor
    // can put it back.
    explicit PathOf(const QStringList &folders)
        : saved(qgetenv("PATH"))
    {
        // A colon separates the folders, as on Unix. encodeName() turns the names into the bytes
        // the file system uses.
        qputenv("PATH", QFile::encodeName(folders.join(QLatin1Char(':'))));
    }
    // Runs also when a failed QVERIFY or QCOMPARE returns early from the test, so the changed path
    // does not reach the tests after it.
    ~PathOf() { qputenv("PATH", saved); }

private:
    // Raw bytes, so the old value goes back without a conversion to QString and its possible
    // losses.
    QByteArray saved;
};

// Typed into the window by copyKeyInTheTree() and passed to the derivation by derivedAlpha(). Both
// must use the same text, or the expected password no longer matches the one the window makes.
const QString masterPassword = QStringLiteral("correct horse");

// The password of "alpha" with the window's settings at start: MD2 on all characters.
QString derivedAlpha()
{
    // The 0 is the index of the hash box entry that windowAtStart() finds to be MD2, and a default
    // CharacterSetSelection stands for the character settings at start. If either default of the
    // window changes, this call must change with it.
    return Derivation::derive(QStringLiteral("alpha"), masterPassword, 0, CharacterSetSelection())
        .text;
}

} // namespace

// Tests the main window from outside: most tests build a MainWindow on a fresh temporary folder,
// reach its widgets and actions by object name, act on them, and compare the widgets, the
// clipboard, the message boxes or the files on disk. Qt Test runs the private slots in the order
// declared, and a slot ending in _data fills the table of rows for the slot of the same name
// without it, so such a pair must be renamed together. The tests share no window, but the
// clipboard, the environment and the URL handler belong to the whole process, so tests set or
// restore what they rely on.
class TestMainWindow : public QObject
{
    Q_OBJECT

private slots:
    void windowAtStart();
    void actions_data();
    void actions();
    void menus();
    void contextMenu();
    void focusChain();
    void wheelChangesHashOnlyWithFocus();
    void loadsStringsFromItsDirectory();
    void filesInTheDesktopFolders();
    void shownText_data();
    void shownText();
    void longLineIsLaidOutCut();
    void editorKeepsLongLineWhole();
    void noteShownAsWritten_data();
    void noteShownAsWritten();
    void exitWritesNothing();
    void hideTogglesEcho();
    void selectionCounter();
    void copyCommands_data();
    void copyCommands();
    void copyKeepsEveryDerivedCharacter_data();
    void copyKeepsEveryDerivedCharacter();
    void copyMarksSecret();
    void copyKeyInTheTree_data();
    void copyKeyInTheTree();
    void copyStringText();
    void displayIsMonospace();
    void help_data();
    void help();
    void xdgOpensHelp_data();
    void xdgOpensHelp();
    void about();
};

// The folder is empty, so there is neither a strings file nor a settings file to read, and the
// values checked here are the built-in defaults. The window is not shown.
void TestMainWindow::windowAtStart()
{
    QTemporaryDir dir;
    MainWindow window(dir.path(), nullptr);
    // VARNIK_VERSION is a string literal that the preprocessor puts between its neighbours, so the
    // title follows the version of the build.
    QCOMPARE(window.windowTitle(),
        QStringLiteral("Varnik " VARNIK_VERSION " - strong unique passwords"));
    // Equal minimum and maximum sizes fix the window at 330 by 427.
    QCOMPARE(window.minimumSize(), QSize(330, 427));
    QCOMPARE(window.maximumSize(), QSize(330, 427));
    QVERIFY(!window.windowIcon().isNull());
    QCOMPARE(window.windowIcon().availableSizes(), QList<QSize> {QSize(48, 48)});
    // The dialog, built later, carries the same icon.
    QCOMPARE(window.characterSetDialog()->windowIcon().cacheKey(), window.windowIcon().cacheKey());

    // findChild() looks widgets up by object name and returns null for an unknown one. Here and in
    // many tests below the result is used unchecked, so a renamed widget shows as a crash, not as
    // a failed comparison.
    auto *hide = window.findChild<QCheckBox *>(QStringLiteral("qcbHide"));
    QVERIFY(hide->isChecked());
    QCOMPARE(window.findChild<QLineEdit *>(QStringLiteral("qlePassword"))->echoMode(),
        QLineEdit::Password);
    QVERIFY(window.findChild<QPlainTextEdit *>(QStringLiteral("qteVarnikPassword"))
                ->toPlainText()
                .isEmpty());
    QCOMPARE(window.findChild<QLabel *>(QStringLiteral("qlCharacterSelected"))->text(),
        QStringLiteral("Characters Selected: 0"));

    // Index and order of the entries matter beyond the display: the settings file stores the
    // chosen hash function as an index, as filesInTheDesktopFolders() shows. A new entry in the
    // middle would give saved settings another meaning.
    auto *hashes = window.findChild<QComboBox *>(QStringLiteral("qcbHashAlgo"));
    QCOMPARE(hashes->count(), 14);
    QCOMPARE(hashes->itemText(0), QStringLiteral("MD2"));
    QCOMPARE(hashes->itemText(13), QStringLiteral("WHIRLPOOL"));
    QCOMPARE(hashes->currentIndex(), 0);
    // The opened list shows all 14 entries without scrolling.
    QVERIFY(hashes->maxVisibleItems() >= 14);

    auto *tree = window.findChild<QTreeView *>(QStringLiteral("qtwStrings"));
    // Editing starts with a click on an item already selected or with the edit key. Double clicks
    // and plain typing are not among the triggers.
    QCOMPARE(tree->editTriggers(),
        QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed);
    // With this policy the tree emits customContextMenuRequested instead of showing a menu itself.
    // contextMenu() relies on that signal.
    QCOMPARE(tree->contextMenuPolicy(), Qt::CustomContextMenu);
    QVERIFY(tree->isHeaderHidden());
    // Strings move by dragging within the tree, and nowhere else.
    QVERIFY(tree->dragEnabled());
    QCOMPARE(tree->dragDropMode(), QAbstractItemView::InternalMove);
    QCOMPARE(tree->model()->rowCount(), 0);
    // The rectangle is in the coordinates of the tree's parent and holds before the window is
    // shown.
    QCOMPARE(tree->geometry(), QRect(6, 30, 319, 205));
}

void TestMainWindow::actions_data()
{
    // The object name by which actions() finds the action, so it must match the name set in the
    // window and not the text of the menu.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QKeySequence>("shortcut");
    // An empty tool tip means that the row does not check it.
    QTest::addColumn<QString>("toolTip");

    QTest::newRow("exit") << "exitAction"
                          << "E&xit" << QKeySequence("Ctrl+Q") << QString();
    // A sequence of two strokes: Ctrl+I, then R. Remove Row below works the same way with Ctrl+R,
    // then R.
    QTest::newRow("insert row") << "insertRowAction"
                                << "Insert Row" << QKeySequence(QStringLiteral("Ctrl+I, R"))
                                << QString();
    QTest::newRow("remove row") << "removeRowAction"
                                << "Remove Row" << QKeySequence(QStringLiteral("Ctrl+R, R"))
                                << QString();
    QTest::newRow("insert child") << "insertChildAction"
                                  << "Insert Child" << QKeySequence("Ctrl+N") << QString();
    QTest::newRow("save strings") << "saveStringsAction"
                                  << "&Save Strings" << QKeySequence("Ctrl+S")
                                  << "Save the strings";
    QTest::newRow("character set") << "characterSetOptionsAction"
                                   << "Character Set Settings" << QKeySequence("Ctrl+O")
                                   << "Set up the character set for the varnik password";
    // An empty key sequence is a check too: the comparison fails if the action gets a shortcut.
    QTest::newRow("about") << "actionAbout"
                           << "&About" << QKeySequence() << QString();
    QTest::newRow("help") << "actionHelp"
                          << "&Help" << QKeySequence() << QString();
    QTest::newRow("clear clipboard")
        << "clearClipboardAction"
        << "Clear Clipboard After 30 Seconds" << QKeySequence()
        << "Empty the clipboard 30 seconds after a copy if it still holds the copied password";
    QTest::newRow("save settings")
        << "actionSaveSettings"
        << "Save Settings" << QKeySequence(QStringLiteral("Ctrl+Shift+S"))
        << "Save the character settings and the currently chosen Hashfunction";
    // The text ends in the single character U+2026, not in three dots. The comparison is exact, so
    // the window must use the same character.
    QTest::newRow("import sites") << "importSitesAction"
                                  << "&Import Sites…" << QKeySequence() << QString();
    QTest::newRow("recovery sheet") << "recoverySheetAction"
                                    << "&Recovery Sheet…" << QKeySequence() << QString();
}

void TestMainWindow::actions()
{
    QFETCH(QString, name);
    QFETCH(QString, text);
    QFETCH(QKeySequence, shortcut);
    QFETCH(QString, toolTip);

    QTemporaryDir dir;
    MainWindow window(dir.path(), nullptr);
    auto *action = window.findChild<QAction *>(name);
    // Returns here when no action has this name, before the pointer is used.
    QVERIFY(action);
    QCOMPARE(action->text(), text);
    QCOMPARE(action->shortcut(), shortcut);
    // An action without a tooltip of its own shows its text without the mnemonic.
    if (!toolTip.isEmpty())
        QCOMPARE(action->toolTip(), toolTip);
    // No action in the table carries an icon, so the menus show text alone.
    QVERIFY(action->icon().isNull());
}

void TestMainWindow::menus()
{
    QTemporaryDir dir;
    MainWindow window(dir.path(), nullptr);
    // The menu bar holds one action for each menu, whose text is the title with the ampersand that
    // marks its mnemonic.
    const QList<QAction *> bar = window.menuBar()->actions();
    QStringList titles;
    for (QAction *action : bar)
        titles << action->text();
    QCOMPARE(titles, (QStringList {"&File", "&Strings", "&Options", "&Help"}));

    // Turns a menu into a list of object names with "-" for a separator, so one comparison covers
    // content, order and grouping. An action without an object name would appear as an empty
    // string and fail the comparison.
    const auto entries = [&](const char *menuName) {
        QStringList names;
        for (QAction *action : window.findChild<QMenu *>(QLatin1String(menuName))->actions())
            names << (action->isSeparator() ? QStringLiteral("-") : action->objectName());
        return names;
    };
    QCOMPARE(entries("fileMenu"),
        (QStringList {"saveStringsAction", "actionSaveSettings", "exitAction", "-",
            "importSitesAction", "recoverySheetAction"}));
    // Finding and copying a string's text stand in this menu but not in the tree's context menu,
    // which contextMenu() checks.
    QCOMPARE(entries("actionsMenu"),
        (QStringList {"insertRowAction", "insertChildAction", "-", "removeRowAction", "-",
            "siteSettingsAction", "findAction", "-", "cutAction", "pasteAction",
            "pasteAsChildAction", "-", "moveUpAction", "moveDownAction", "copyStringTextAction"}));
    QCOMPARE(entries("menuOptions"),
        (QStringList {"characterSetOptionsAction", "clearClipboardAction"}));
    QCOMPARE(entries("menuHelp"), (QStringList {"actionHelp", "actionAbout"}));
    QCOMPARE(
        window.findChild<QMenu *>(QStringLiteral("menuHelp"))->layoutDirection(), Qt::RightToLeft);
}

void TestMainWindow::contextMenu()
{
    QTemporaryDir dir;
    MainWindow window(dir.path(), nullptr);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    QStringList entries;
    // Queued before the signal is emitted, because the emit below does not return until the menu
    // is closed. The callback runs in the event loop of the open menu, and the comparison after
    // the emit relies on the list being filled by then.
    QTimer::singleShot(0, [&] {
        // Without an open menu this is null, the list stays empty and the comparison below reports
        // it.
        auto *popup = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!popup)
            return;
        for (QAction *action : popup->actions())
            entries << (action->isSeparator() ? QStringLiteral("-") : action->objectName());
        // Ends the loop of the menu. Without it the emit below would wait for a user, and the test
        // would hang.
        popup->close();
    });
    auto *tree = window.findChild<QTreeView *>(QStringLiteral("qtwStrings"));
    // Emits the signal directly, in place of a right click. The tree has no strings here, so the
    // menu must list its entries even when there is no item under the point.
    emit tree->customContextMenuRequested(QPoint(10, 10));
    QCOMPARE(entries,
        (QStringList {"insertRowAction", "insertChildAction", "-", "removeRowAction", "-",
            "siteSettingsAction", "-", "cutAction", "pasteAction", "pasteAsChildAction", "-",
            "moveUpAction", "moveDownAction"}));
}

void TestMainWindow::focusChain()
{
    QTemporaryDir dir;
    MainWindow window(dir.path(), nullptr);
    window.show();
    // Focus needs an active window, not merely a visible one. Without it focusWidget() can be
    // null, and the next line uses it unchecked.
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("qlePassword"));

    QStringList chain;
    // Each step notes the widget with the focus and then presses Tab, so the first name is the
    // password field, which has the focus at start. The eighth Tab comes after the last note, and
    // where it leads is not checked.
    for (int step = 0; step < 8; ++step) {
        chain << QApplication::focusWidget()->objectName();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    QCOMPARE(chain,
        (QStringList {"qlePassword", "qtwStrings", "qcbHide", "qteVarnikPassword", "qpbMakeVarnik",
            "qcbHashAlgo", "qpbCopy", "qpbCopy8"}));
}

// A wheel turn over the hash box on the way to the tree leaves the global hash function alone
// and takes no focus; once the user has put the focus in the box, the wheel picks as it always
// did.
void TestMainWindow::wheelChangesHashOnlyWithFocus()
{
    QTemporaryDir dir;
    MainWindow window(dir.path(), nullptr);
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    auto *hashes = window.findChild<QComboBox *>(QStringLiteral("qcbHashAlgo"));
    // An index in the middle of the list, so that a step in either direction would show.
    hashes->setCurrentIndex(5);
    // One notch towards the user: an angle delta of -120, which in a combo box picks the next
    // entry. sendEvent() delivers it before it returns, so the index can be compared right away.
    const auto turnWheel = [&] {
        const QPointF centre = QRectF(hashes->rect()).center();
        QWheelEvent wheel(centre, hashes->mapToGlobal(centre), QPoint(), QPoint(0, -120),
            Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(hashes, &wheel);
    };

    // The first turn comes without focus and must change nothing, so the index stays 5.
    turnWheel();
    QCOMPARE(hashes->currentIndex(), 5);
    QVERIFY(!hashes->hasFocus());

    hashes->setFocus(Qt::TabFocusReason);
    // The focus may take a moment to arrive. Turning the wheel before that would test the case
    // without focus again.
    QVERIFY(QTest::qWaitFor([&] { return hashes->hasFocus(); }));
    turnWheel();
    // One notch moves the index from 5 to 6, so the wheel is blocked for lack of focus and not
    // altogether.
    QCOMPARE(hashes->currentIndex(), 6);
}

void TestMainWindow::loadsStringsFromItsDirectory()
{
    QTemporaryDir dir;
    // The length is given because a byte array made from the bare literal would end at the NUL.
    // The 27 bytes reach past it, into text that must not become a string.
    QVERIFY(writeAll(
        dir.filePath("varnikstrings.txt"), QByteArray("mail\r\n    work\nbank\n\0ignored\n", 27)));
    MainWindow window(dir.path(), nullptr);
    const QAbstractItemModel *model
        = window.findChild<QTreeView *>(QStringLiteral("qtwStrings"))->model();
    // The indented line becomes a child of the line above it, so three names make two rows at the
    // top: "mail" with "work" below it, and "bank". What follows the NUL adds no row.
    QCOMPARE(model->rowCount(), 2);
    // An exact comparison, so a carriage return left over from the "\r\n" line end would fail it.
    QCOMPARE(model->index(0, 0).data().toString(), QStringLiteral("mail"));
    QCOMPARE(model->index(0, 0, model->index(0, 0)).data().toString(), QStringLiteral("work"));
    QCOMPARE(model->index(1, 0).data().toString(), QStringLiteral("bank"));
}

// A window of a program installed into a prefix reads and writes each file in its desktop
// folder, and never beside the program; the About box names both.
void TestMainWindow::filesInTheDesktopFolders()
{
    QTemporaryDir root;
    const QDir rootDir(root.path());
    // Lays out an installed program: the executable's folder is prefix/bin and its help lies in
    // prefix/share/varnik/Help. The desktop's data and configuration folders are separate branches
    // under the same root.
    QVERIFY(rootDir.mkpath(QStringLiteral("prefix/bin")));
    QVERIFY(rootDir.mkpath(QStringLiteral("prefix/share/varnik/Help")));
    QVERIFY(writeAll(rootDir.filePath("prefix/share/varnik/Help/index.html"), "<html></html>"));
    QVERIFY(rootDir.mkpath(QStringLiteral("data/varnik")));
    QVERIFY(rootDir.mkpath(QStringLiteral("config/varnik")));
    const QString strings = rootDir.filePath(QStringLiteral("data/varnik/varnikstrings.txt"));
    const QString settings = rootDir.filePath(QStringLiteral("config/varnik/varnik.ini"));
    // Both files hold values that differ from the defaults, one string and hash function 9.
    // Finding them in the window proves that it read these files.
    QVERIFY(writeAll(strings, "bank\n"));
    QVERIFY(writeAll(settings, "[General]\nSelectedHashfunction=9\n"));
    // Set before the file locations are worked out, so the test uses its own folders and leaves
    // the user's real strings and settings alone.
    qputenv("XDG_DATA_HOME", QFile::encodeName(rootDir.filePath(QStringLiteral("data"))));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(rootDir.filePath(QStringLiteral("config"))));
    const QString program = rootDir.filePath(QStringLiteral("prefix/bin"));

    MainWindow window(FileLocations::forProgramIn(program), nullptr);
    // The variables are gone again before the first check that could leave the test early. The
    // saves below still reach the same files, so the window must keep the locations it was built
    // with.
    qunsetenv("XDG_DATA_HOME");
    qunsetenv("XDG_CONFIG_HOME");
    auto *tree = window.findChild<QTreeView *>(QStringLiteral("qtwStrings"));
    QCOMPARE(tree->model()->index(0, 0).data().toString(), QStringLiteral("bank"));
    auto *hash = window.findChild<QComboBox *>(QStringLiteral("qcbHashAlgo"));
    QCOMPARE(hash->currentIndex(), 9);

    // Different from the 9 loaded above, so that the check of the settings file cannot pass on its
    // old content.
    hash->setCurrentIndex(3);
    tree->setCurrentIndex(tree->model()->index(0, 0));
    // Must exist before the actions run, because a message box opened by one of them is modal. The
    // texts it records are checked below.
    ModalWatcher watcher;
    window.findChild<QAction *>(QStringLiteral("insertRowAction"))->trigger();
    window.findChild<QAction *>(QStringLiteral("saveStringsAction"))->trigger();
    window.findChild<QAction *>(QStringLiteral("actionSaveSettings"))->trigger();
    window.findChild<QAction *>(QStringLiteral("actionAbout"))->trigger();
    // One line was in the file and one row was inserted, so two line ends prove that the save
    // reached the desktop folder.
    QCOMPARE(readAll(strings).count('\n'), 2);
    QVERIFY(readAll(settings).contains("SelectedHashfunction=3"));
    // Listing the program's folder after both saves shows that nothing was written beside the
    // program.
    QCOMPARE(QDir(program).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
    QVERIFY(!watcher.boxes.isEmpty());
    // About was triggered last, so its box is the last one, whatever came before. The arg() call
    // with two strings fills both places in one pass, so a "%2" within the first path would stay
    // as it is.
    QCOMPARE(watcher.boxes.last().text,
        QStringLiteral("This is Varnik " VARNIK_VERSION " by Vexa\n\nYour strings: %1\nYour "
                       "settings: %2")
            .arg(QDir::toNativeSeparators(strings), QDir::toNativeSeparators(settings)));
}

void TestMainWindow::shownText_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("shown");

    // Taken from the delegate itself, so the rows move along when the limit changes.
    const qsizetype bound = StringDelegate::shownLength;
    const QString ellipsis(QChar(0x2026));
    QTest::newRow("short") << QVariant(QStringLiteral("mail")) << QStringLiteral("mail");
    // A text of exactly the limit is shown whole, without an ellipsis.
    QTest::newRow("at the bound") << QVariant(QString(bound, u'x')) << QString(bound, u'x');
    // The ellipsis comes on top of the limit: one character too many gives the full number of
    // characters plus the mark, not one fewer.
    QTest::newRow("one past the bound")
        << QVariant(QString(bound + 1, u'x')) << QString(bound, u'x') + ellipsis;
    QTest::newRow("megabytes") << QVariant(QString(3000000, u'x'))
                               << QString(bound, u'x') + ellipsis;
    // The emoji takes two UTF-16 units, here at positions bound - 1 and bound. A cut at the limit
    // would keep the first half alone, which is no valid character, so the cut falls one unit
    // earlier.
    QTest::newRow("surrogate pair across the bound") << QVariant(
        QString(bound - 1, u'x') + QString::fromUtf16(u"\U0001F600") + QStringLiteral("yy"))
                                                     << QString(bound - 1, u'x') + ellipsis;
    // Here the pair fills the last two places before the limit, bound - 2 and bound - 1, and is
    // kept whole.
    QTest::newRow("surrogate pair before the bound")
        << QVariant(
               QString(bound - 2, u'x') + QString::fromUtf16(u"\U0001F600") + QStringLiteral("yy"))
        << QString(bound - 2, u'x') + QString::fromUtf16(u"\U0001F600") + ellipsis;
    // A value that is not a string must still come out as its usual text.
    QTest::newRow("number") << QVariant(42) << QStringLiteral("42");
}

void TestMainWindow::shownText()
{
    QFETCH(QVariant, value);
    QFETCH(QString, shown);
    const StringDelegate delegate;
    // The delegate is called directly, without a view. The C locale keeps the number row
    // independent of the machine's settings.
    QCOMPARE(delegate.displayText(value, QLocale::c()), shown);
}

void TestMainWindow::longLineIsLaidOutCut()
{
    // A line of megabytes, such as a pasted blob or a damaged file, between two short ones.
    QTemporaryDir dir;
    const QByteArray line(2000000, 'x');
    // The short lines on both sides give the long one neighbours to be compared with: row 0 serves
    // as the measure for the height.
    QVERIFY(writeAll(dir.filePath("varnikstrings.txt"), "mail\n" + line + "\nbank\n"));
    MainWindow window(dir.path(), nullptr);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const auto *view = window.findChild<QTreeView *>(QStringLiteral("qtwStrings"));
    const QModelIndex longIndex = view->model()->index(1, 0);

    // The text itself stays whole, for the derivation and the save.
    QCOMPARE(longIndex.data().toString(), QString::fromLatin1(line));
    // The column is sized to what is shown, not to megabytes of text.
    const QString shown = QString(StringDelegate::shownLength, u'x') + QChar(0x2026);
    // Measured with the tree's own font, so the expected width holds for whatever font the test
    // machine has.
    const int shownWidth = view->fontMetrics().horizontalAdvance(shown);
    // The column must be wide enough for the cut text and its ellipsis, and the 100 pixels above
    // that leave room for indentation and margins. Two million characters would exceed this by
    // far.
    QVERIFY2(view->columnWidth(0) >= shownWidth && view->columnWidth(0) < shownWidth + 100,
        qPrintable(QStringLiteral("%1 for %2").arg(view->columnWidth(0)).arg(shownWidth)));
    // The long line stays one row high, the same as the short "mail".
    QCOMPARE(view->visualRect(longIndex).height(),
        view->visualRect(view->model()->index(0, 0)).height());
}

// Opening the editor on a text longer than a line edit takes by default, and closing it
// unchanged, must store the whole text again.
void TestMainWindow::editorKeepsLongLineWhole()
{
    QTemporaryDir dir;
    // 40003 characters, more than the 32767 a QLineEdit accepts by default. The different ending
    // makes a lost tail visible in the content as well as in the length.
    const QByteArray line = QByteArray(40000, 'x') + "end";
    QVERIFY(writeAll(dir.filePath("varnikstrings.txt"), "mail\n" + line + "\n"));
    MainWindow window(dir.path(), nullptr);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto *view = window.findChild<QTreeView *>(QStringLiteral("qtwStrings"));
    const QModelIndex longIndex = view->model()->index(1, 0);
    // The key press below opens the editor for the current item, so focus and current index must
    // be set first.
    view->setFocus();
    view->setCurrentIndex(longIndex);

    QTest::keyClick(view, Qt::Key_F2);
    // An item view places its editors inside the viewport, so the line edit is searched for there.
    auto *editor = view->viewport()->findChild<QLineEdit *>();
    QVERIFY(editor);
    // Checked before the editor closes, which separates a cut on loading the text from a loss on
    // storing it.
    QCOMPARE(editor->text().size(), line.size());
    // Return commits the editor's text to the model. With a cut text in the editor, this step
    // would overwrite the string with it.
    QTest::keyClick(editor, Qt::Key_Return);
    QCOMPARE(longIndex.data().toString(), QString::fromLatin1(line));
}

void TestMainWindow::noteShownAsWritten_data()
{
    QTest::addColumn<QByteArray>("note");
    // Only a part of the expected tool tip: the test searches for it within the whole, so markup
    // put around the note does not matter.
    QTest::addColumn<QString>("shown");
    QTest::newRow("plain") << QByteArray("work account") << QStringLiteral("work account");
    QTest::newRow("bold markup") << QByteArray("<b>bold</b>") << QStringLiteral("&lt;b&gt;bold");
    // The expected part stops before the quotation mark, so it does not fix how quotes are
    // written. The escaped bracket is what keeps the tip from loading the image.
    QTest::newRow("an image of a local file")
        << QByteArray("<img src=\"file:///etc/hostname\">") << QStringLiteral("&lt;img src=");
    // A note that already looks escaped is escaped once more: "&amp;" becomes "&amp;amp;", and the
    // user reads "&amp;" as in the file.
    QTest::newRow("ampersand") << QByteArray("a &amp; b") << QStringLiteral("a &amp;amp; b");
}

// A string's note from the file is its tool tip, shown as the text it is, never as markup.
void TestMainWindow::noteShownAsWritten()
{
    QFETCH(QByteArray, note);
    QFETCH(QString, shown);

    QTemporaryDir dir;
    // In the strings file a tab separates the string from its note.
    QVERIFY(writeAll(dir.filePath(QStringLiteral("varnikstrings.txt")), "site\t" + note + "\n"));
    MainWindow window(dir.path(), nullptr);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto *tree = window.findChild<QTreeView *>(QStringLiteral("qtwStrings"));
    // visualRect() gives viewport coordinates, which is also what the event needs as its local
    // position.
    const QPoint point = tree->visualRect(tree->model()->index(0, 0)).center();
    // Sending the help event directly replaces hovering with the mouse and its delay. It goes to
    // the viewport, where an item view handles tool tips.
    QHelpEvent event(QEvent::ToolTip, point, tree->viewport()->mapToGlobal(point));
    QApplication::sendEvent(tree->viewport(), &event);

    QVERIFY(QTest::qWaitFor([] { return QToolTip::isVisible(); }));
    QVERIFY2(QToolTip::text().contains(shown), qPrintable(QToolTip::text()));
    // Hidden again so that the next row does not find this tip still visible and check the wrong
    // text.
    QToolTip::hideText();
}

void TestMainWindow::exitWritesNothing()
{
    QTemporaryDir dir;
    // Not a value the exit should give, so the comparison with 0 cannot pass by default.
    int exitCode = -1;
    {
        // The inner block destroys the window before the folder is listed, so files written by its
        // destructor would be found too.
        MainWindow window(dir.path(), nullptr);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // The timer fires once exec() runs. Triggered before that, the action would find no
        // running event loop to leave, and exec() would then wait without end.
        QTimer::singleShot(
            0, window.findChild<QAction *>(QStringLiteral("exitAction")), &QAction::trigger);
        exitCode = QApplication::exec();
    }
    QCOMPARE(exitCode, 0);
    // Neither showing, leaving nor destroying the window may create a strings or settings file.
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
}

void TestMainWindow::hideTogglesEcho()
{
    QTemporaryDir dir;
    MainWindow window(dir.path(), nullptr);
    auto *hide = window.findChild<QCheckBox *>(QStringLiteral("qcbHide"));
    auto *password = window.findChild<QLineEdit *>(QStringLiteral("qlePassword"));
    password->setText(QStringLiteral("s3cret"));

    // The box is checked at start, so the first click reveals the password and the second hides it
    // again. The text must survive both changes.
    hide->click();
    QCOMPARE(password->echoMode(), QLineEdit::Normal);
    hide->click();
    QCOMPARE(password->echoMode(), QLineEdit::Password);
    QCOMPARE(password->text(), QStringLiteral("s3cret"));
}

void TestMainWindow::selectionCounter()
{
    QTemporaryDir dir;
    MainWindow window(dir.path(), nullptr);
    auto *display = window.findChild<QPlainTextEdit *>(QStringLiteral("qteVarnikPassword"));
    auto *counter = window.findChild<QLabel *>(QStringLiteral("qlCharacterSelected"));

    display->setPlainText(QStringLiteral("abcdefghij"));
    QTextCursor cursor = display->textCursor();
    // The first position sets the anchor, and the second, with KeepAnchor, spans the selection
    // from 2 to 7: "cdefg", five characters.
    cursor.setPosition(2);
    cursor.setPosition(7, QTextCursor::KeepAnchor);
    // textCursor() returns a copy, so the selection takes effect only once the cursor is set back.
    display->setTextCursor(cursor);
    QCOMPARE(counter->text(), QStringLiteral("Characters Selected: 5"));

    // Clearing the display drops the selection, and the counter must follow.
    display->clear();
    QCOMPARE(counter->text(), QStringLiteral("Characters Selected: 0"));
}

void TestMainWindow::copyCommands_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("text");
    // Cursor positions, which lie between characters. An equal start and end mean that nothing is
    // selected.
    QTest::addColumn<int>("selectionStart");
    QTest::addColumn<int>("selectionEnd");
    QTest::addColumn<QString>("expected");

    const QString password = QStringLiteral("Kq7#pL2!xZ9@mW4$");
    QTest::newRow("copy whole") << "qpbCopy" << password << 0 << 0 << password;
    // Positions 3 to 8 cover the characters with index 3 to 7: "#pL2!".
    QTest::newRow("copy selection") << "qpbCopy" << password << 3 << 8 << "#pL2!";
    // Copying an empty display still replaces the clipboard: the expected text is empty, not the
    // "previous content" that copyCommands() puts there.
    QTest::newRow("copy empty") << "qpbCopy" << QString() << 0 << 0 << QString();
    // Positions 1 to 4 take "b", the line break and "c". QTextCursor gives a break within a
    // selection as U+2029, so the copy must turn it back into a newline.
    QTest::newRow("copy typed lines") << "qpbCopy"
                                      << "ab\ncd" << 1 << 4 << "b\nc";
    // This button takes the characters from the start, although positions 10 to 14 are selected.
    QTest::newRow("first 8 ignores selection") << "qpbCopy8" << password << 10 << 14 << "Kq7#pL2!";
    QTest::newRow("first 8 of short text") << "qpbCopy8"
                                           << "abcdef" << 0 << 0 << "abcdef";
    QTest::newRow("first 8 of empty") << "qpbCopy8" << QString() << 0 << 0 << QString();
    // The text edit's plain text turns a no-break space into a space.
    const QString spaced = QStringLiteral("a\u00a0b\u00a0\u00a0ba\u00a0ab");
    QTest::newRow("copy whole, no-break spaces") << "qpbCopy" << spaced << 0 << 0 << spaced;
    // Positions 1 to 5 make mid(1, 4): a no-break space, "b" and two more no-break spaces.
    QTest::newRow("copy selection, no-break spaces")
        << "qpbCopy" << spaced << 1 << 5 << spaced.mid(1, 4);
    QTest::newRow("first 8, no-break spaces") << "qpbCopy8" << spaced << 0 << 0 << spaced.left(8);
}

void TestMainWindow::copyKeepsEveryDerivedCharacter_data()
{
    // The object name of the button to click, or "key" for Ctrl+C in the display.
    QTest::addColumn<QString>("how");
    QTest::addColumn<int>("selectionStart");
    QTest::addColumn<int>("selectionEnd");

    QTest::newRow("Copy") << "qpbCopy" << 0 << 0;
    QTest::newRow("Copy first 8 Chars") << "qpbCopy8" << 0 << 0;
    QTest::newRow("Copy, a selection") << "qpbCopy" << 2 << 11;
    QTest::newRow("the display's copy key, a selection") << "key" << 1 << 9;
}

// A custom set with a no-break space, as the help allows: the clipboard gets exactly the
// characters Varnik made, or the site gets a password that is not the one Varnik makes again.
void TestMainWindow::copyKeepsEveryDerivedCharacter()
{
    QFETCH(QString, how);
    QFETCH(int, selectionStart);
    QFETCH(int, selectionEnd);

    QTemporaryDir dir;
    QVERIFY(writeAll(dir.filePath(QStringLiteral("varnikstrings.txt")), "example.org\n"));
    MainWindow window(dir.path(), nullptr);
    // Just three characters, so a no-break space is likely in every stretch of the password. The
    // check further down makes sure of it.
    CharacterSetSelection custom;
    custom.mode = CharacterSetSelection::Mode::Custom;
    custom.customCharacterSet = QStringLiteral("ab\u00a0");
    chooseCharacterSet(window, custom);
    auto *tree = window.findChild<QTreeView *>(QStringLiteral("qtwStrings"));
    // The button derives from the current string, so the string and the master password must both
    // be set before the click.
    tree->setCurrentIndex(tree->model()->index(0, 0));
    window.findChild<QLineEdit *>(QStringLiteral("qlePassword"))->setText(QStringLiteral("m"));
    window.findChild<QPushButton *>(QStringLiteral("qpbMakeVarnik"))->click();
    // Computes the password apart from the window with the same four inputs: string, master
    // password, hash index and character set. The window's display is then held against it.
    const QString derived = Derivation::derive(QStringLiteral("example.org"), QStringLiteral("m"),
        window.findChild<QComboBox *>(QStringLiteral("qcbHashAlgo"))->currentIndex(), custom)
                                .text;
    auto *display = window.findChild<QPlainTextEdit *>(QStringLiteral("qteVarnikPassword"));
    // toRawText() keeps no-break spaces, while toPlainText() would turn them into spaces and fail
    // the comparison.
    QCOMPARE(display->document()->toRawText(), derived);

    // Without a selection the whole password is expected. Otherwise the first 8 characters, or the
    // selected part: 2 to 11 gives mid(2, 9).
    QString expected = derived;
    if (how == QLatin1String("qpbCopy8"))
        expected = derived.left(8);
    else if (selectionEnd > 0)
        expected = derived.mid(selectionStart, selectionEnd - selectionStart);
    // The case is only worth its name with a no-break space in what is copied.
    QVERIFY2(expected.contains(QChar::Nbsp), qPrintable(derived));
    QTextCursor cursor = display->textCursor();
    cursor.setPosition(selectionStart);
    cursor.setPosition(selectionEnd, QTextCursor::KeepAnchor);
    display->setTextCursor(cursor);

    if (how == QLatin1String("key")) {
        // A key press reaches the display only with the focus, which needs an active window. The
        // buttons below are clicked without showing the window.
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        display->setFocus();
        QTest::keyClick(display, Qt::Key_C, Qt::ControlModifier);
    } else {
        QTest::mouseClick(window.findChild<QPushButton *>(how), Qt::LeftButton);
    }
    QCOMPARE(QApplication::clipboard()->text(QClipboard::Clipboard), expected);
}

void TestMainWindow::copyCommands()
{
    QFETCH(QString, button);
    QFETCH(QString, text);
    QFETCH(int, selectionStart);
    QFETCH(int, selectionEnd);
    QFETCH(QString, expected);

    QTemporaryDir dir;
    MainWindow window(dir.path(), nullptr);
    // A known content makes a copy that did nothing distinguishable from one that copied an empty
    // text.
    QApplication::clipboard()->setText(QStringLiteral("previous content"));
    auto *display = window.findChild<QPlainTextEdit *>(QStringLiteral("qteVarnikPassword"));
    display->setPlainText(text);
    QTextCursor cursor = display->textCursor();
    cursor.setPosition(selectionStart);
    cursor.setPosition(selectionEnd, QTextCursor::KeepAnchor);
    display->setTextCursor(cursor);

    window.findChild<QPushButton *>(button)->click();

    QCOMPARE(QApplication::clipboard()->text(QClipboard::Clipboard), expected);
    // Copying also empties the display, even when just a part of the text was copied, and the
    // selection counter returns to 0 with it.
    QVERIFY(display->toPlainText().isEmpty());
    QCOMPARE(window.findChild<QLabel *>(QStringLiteral("qlCharacterSelected"))->text(),
        QStringLiteral("Characters Selected: 0"));
}

void TestMainWindow::copyMarksSecret()
{
    QTemporaryDir dir;
    MainWindow window(dir.path(), nullptr);
    for (const char *button : {"qpbCopy", "qpbCopy8"}) {
        // Filled anew in each round, because the copy of the round before has cleared the display.
        window.findChild<QPlainTextEdit *>(QStringLiteral("qteVarnikPassword"))
            ->setPlainText(QStringLiteral("secret-password"));
        window.findChild<QPushButton *>(QLatin1String(button))->click();
        const QMimeData *data = QApplication::clipboard()->mimeData(QClipboard::Clipboard);
        QVERIFY(data);
        // The format by which KDE's clipboard manager recognises passwords. Its value must be
        // exactly "secret", which the next line checks.
        QVERIFY2(data->hasFormat(QStringLiteral("x-kde-passwordManagerHint")), button);
        QCOMPARE(data->data(QStringLiteral("x-kde-passwordManagerHint")), QByteArray("secret"));
        // The hint goes along with the plain text and does not replace it, or pasting would give
        // nothing.
        QVERIFY(data->hasText());
    }
}

void TestMainWindow::copyKeyInTheTree_data()
{
    // The string whose password is made before the copy. Empty means that none is made.
    QTest::addColumn<QString>("madeFrom");
    QTest::addColumn<bool>("editorOpen");
    QTest::addColumn<QString>("expected");

    const QString previous = QStringLiteral("previous content");
    QTest::newRow("the password shown for the current string")
        << "alpha" << false << derivedAlpha();
    QTest::newRow("no password made: not the string's text") << QString() << false << previous;
    // The display holds a password here, but of "beta" while "alpha" is current. Copying it would
    // hand the user the wrong password, so the clipboard stays as it was.
    QTest::newRow("the password of another string") << "beta" << false << previous;
    // With the editor open the key belongs to the editor, which copies the selected text "alpha"
    // and not the password.
    QTest::newRow("an open editor copies its own selection") << "alpha" << true << "alpha";
}

// Ctrl+C with the focus in the tree copies the password made from the current string, as Copy
// does: marked as a secret, and the display cleared.
void TestMainWindow::copyKeyInTheTree()
{
    QFETCH(QString, madeFrom);
    QFETCH(bool, editorOpen);
    QFETCH(QString, expected);

    QTemporaryDir dir;
    QVERIFY(writeAll(StringsFile::pathIn(dir.path()), "alpha\nbeta\n"));
    WindowFixture fixture(dir.path());
    QVERIFY(fixture.showActive());
    auto *display = fixture.window.findChild<QPlainTextEdit *>(QStringLiteral("qteVarnikPassword"));
    fixture.window.findChild<QLineEdit *>(QStringLiteral("qlePassword"))->setText(masterPassword);
    if (!madeFrom.isEmpty()) {
        // "alpha" is row 0 and "beta" row 1, in the order of the file written above.
        fixture.setCurrent(fixture.at({madeFrom == QLatin1String("alpha") ? 0 : 1}));
        fixture.window.findChild<QPushButton *>(QStringLiteral("qpbMakeVarnik"))->click();
        QVERIFY(!display->document()->isEmpty());
    }
    // The current string is "alpha" in every row of the table. After a password was made from
    // "beta", this leaves the display and the current string at odds, which is the case to be
    // tested.
    fixture.setCurrent(fixture.at({0}));
    fixture.tree->setFocus();
    // Set after the password is made, so that a change found later comes from the key press.
    QApplication::clipboard()->setText(QStringLiteral("previous content"));
    if (editorOpen) {
        QVERIFY(fixture.startTyping(QStringLiteral("alpha")));
        // Selects all of the editor's text, so that there is something for it to copy.
        fixture.key(Qt::Key_A, Qt::ControlModifier);
    }
    // Taken before the key press: where the password is not copied, the display must still show
    // the same text.
    const QString shown = display->toPlainText();

    fixture.key(Qt::Key_C, Qt::ControlModifier);

    QCOMPARE(QApplication::clipboard()->text(QClipboard::Clipboard), expected);
    // True just in the row that expects the derived password. The checks below then ask for a
    // cleared display and the secret mark, and in the other rows for neither.
    const bool copied = expected == derivedAlpha();
    QCOMPARE(display->toPlainText(), copied ? QString() : shown);
    QCOMPARE(QApplication::clipboard()
                 ->mimeData(QClipboard::Clipboard)
                 ->hasFormat(QStringLiteral("x-kde-passwordManagerHint")),
        copied);
}

// The string's text has a key of its own, listed in the Strings menu; it is no secret.
void TestMainWindow::copyStringText()
{
    QTemporaryDir dir;
    QVERIFY(writeAll(StringsFile::pathIn(dir.path()), "alpha\nbeta\n"));
    WindowFixture fixture(dir.path());
    QVERIFY(fixture.showActive());
    QAction *action = fixture.action("copyStringTextAction");
    QVERIFY(action);
    // The action must be in the menu itself, since a shortcut that is listed nowhere would be hard
    // to find.
    QVERIFY(fixture.window.findChild<QMenu *>(QStringLiteral("actionsMenu"))
                ->actions()
                .contains(action));
    QCOMPARE(action->shortcut(), QKeySequence(QStringLiteral("Ctrl+Alt+C")));
    // The second string, so that a copy which took the first row regardless would fail.
    fixture.setCurrent(fixture.at({1}));

    fixture.key(Qt::Key_C, Qt::ControlModifier | Qt::AltModifier);

    QCOMPARE(QApplication::clipboard()->text(QClipboard::Clipboard), QStringLiteral("beta"));
    // The text of a string carries no password mark, unlike the copies checked in
    // copyMarksSecret().
    QVERIFY(!QApplication::clipboard()
                 ->mimeData(QClipboard::Clipboard)
                 ->hasFormat(QStringLiteral("x-kde-passwordManagerHint")));
}

void TestMainWindow::displayIsMonospace()
{
    QTemporaryDir dir;
    MainWindow window(dir.path(), nullptr);
    auto *display = window.findChild<QPlainTextEdit *>(QStringLiteral("qteVarnikPassword"));
    // family() returns the name that was asked for, not the face found for it. The widths measured
    // below test the real face.
    QCOMPARE(display->font().family(), QStringLiteral("Terminal"));
    // A password may have no space to break at, so the line may wrap at every character.
    QCOMPARE(display->wordWrapMode(), QTextOption::WrapAnywhere);
    QCOMPARE(display->lineWrapMode(), QPlainTextEdit::WidgetWidth);
    // What the user sees: every printable ASCII character takes the same width in the face the
    // display really resolves to. fontconfig leaves the spacing of some monospaced faces
    // undeclared, so QFontInfo::fixedPitch() is no guide.
    const QFontMetricsF metrics(display->font());
    const qreal width = metrics.horizontalAdvance(QLatin1Char(' '));
    // A width of 0 for all characters would make them equal without meaning anything, and
    // qFuzzyCompare() is not fit for comparing with zero.
    QVERIFY(width > 0);
    // From 0x21 to 0x7E. With the space measured above, these are the 95 printable ASCII
    // characters.
    for (char c = '!'; c <= '~'; ++c) {
        QVERIFY2(qFuzzyCompare(metrics.horizontalAdvance(QLatin1Char(c)), width),
            qPrintable(QStringLiteral("'%1' in %2")
                           .arg(QLatin1Char(c))
                           .arg(QFontInfo(display->font()).family())));
    }
}

// Where no browser takes local files, the handler call fails: a handler registered under a
// method that the recorder lacks stands for it.
void TestMainWindow::help_data()
{
    QTest::addColumn<bool>("besideExecutable");
    QTest::addColumn<bool>("twoLevelsUp");
    // Where a package puts it: bin/varnik beside share/varnik/Help.
    QTest::addColumn<bool>("underShare");
    QTest::addColumn<bool>("handlerWorks");
    QTest::addColumn<QStringList>("opened");
    // The file the warning names, when one shows.
    QTest::addColumn<QString>("named");

    // The paths are relative to the temporary root, and the program's folder is app/bin. From
    // there two levels up is the root itself, which gives Help/index.html.
    const QString beside = QStringLiteral("app/bin/Help/index.html");
    const QString above = QStringLiteral("Help/index.html");
    const QString share = QStringLiteral("app/share/varnik/Help/index.html");
    // With all three pages present the one beside the program is opened, and no other.
    QTest::newRow("beside") << true << true << true << true << QStringList {beside} << QString();
    // Without it, the page two levels up comes before the one under share.
    QTest::newRow("two levels up")
        << false << true << true << true << QStringList {above} << QString();
    QTest::newRow("under share") << false << false << true << true << QStringList {share}
                                 << QString();
    // When no page exists, the warning names the place beside the program.
    QTest::newRow("nowhere: the help is missing")
        << false << false << false << true << QStringList() << beside;
    // Two pages exist and neither can be opened. The warning names the first one tried.
    QTest::newRow("no handler, beside")
        << true << true << false << false << QStringList() << beside;
    QTest::newRow("no handler, two levels up")
        << false << true << false << false << QStringList() << above;
    QTest::newRow("no handler, under share")
        << false << false << true << false << QStringList() << share;
}

void TestMainWindow::help()
{
    QFETCH(bool, besideExecutable);
    QFETCH(bool, twoLevelsUp);
    QFETCH(bool, underShare);
    QFETCH(bool, handlerWorks);
    QFETCH(QStringList, opened);
    QFETCH(QString, named);

    QTemporaryDir root;
    const QDir rootDir(root.path());
    // All three folders exist in every row, so the presence of index.html decides, not that of its
    // folder.
    QVERIFY(rootDir.mkpath(QStringLiteral("app/bin/Help")));
    QVERIFY(rootDir.mkpath(QStringLiteral("Help")));
    QVERIFY(rootDir.mkpath(QStringLiteral("app/share/varnik/Help")));
    if (besideExecutable)
        QVERIFY(writeAll(rootDir.filePath("app/bin/Help/index.html"), "<html></html>"));
    if (twoLevelsUp)
        QVERIFY(writeAll(rootDir.filePath("Help/index.html"), "<html></html>"));
    if (underShare)
        QVERIFY(writeAll(rootDir.filePath("app/share/varnik/Help/index.html"), "<html></html>"));

    // Without xdg-open the toolkit's opener runs, which hands the file to the handler here.
    const PathOf path(QStringList {root.path()});
    UrlRecorder recorder;
    // The recorder has no method "refuse", so Qt fails to deliver the URL and the opening counts
    // as failed.
    QDesktopServices::setUrlHandler(
        QStringLiteral("file"), &recorder, handlerWorks ? "open" : "refuse");
    if (!handlerWorks) {
        // Each page present is tried in turn, and each try makes Qt warn about the missing method.
        // Pages at two places mean two expected messages. An announced message that does not
        // appear fails the test, so this also proves that every page was tried.
        const int attempts = int(besideExecutable) + int(twoLevelsUp) + int(underShare);
        for (int attempt = 0; attempt < attempts; ++attempt)
            QTest::ignoreMessage(
                QtWarningMsg, QRegularExpression(QStringLiteral("No such method")));
    }
    MainWindow window(rootDir.filePath(QStringLiteral("app/bin")), nullptr);
    ModalWatcher watcher;
    window.findChild<QAction *>(QStringLiteral("actionHelp"))->trigger();
    // Removed before the first check that could end the test early. The handler is global and
    // would otherwise refer to a destroyed recorder.
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));

    QStringList expected;
    for (const QString &relative : opened)
        expected << QUrl::fromLocalFile(rootDir.filePath(relative)).toString();
    QStringList actual;
    for (const QUrl &url : recorder.urls) {
        QVERIFY(url.isLocalFile());
        actual << url.toString();
    }
    QCOMPARE(actual, expected);
    if (named.isEmpty()) {
        QVERIFY(watcher.boxes.isEmpty());
    } else {
        // One box for the whole attempt, however many pages were tried.
        QCOMPARE(watcher.boxes.size(), 1);
        QCOMPARE(watcher.boxes[0].icon, QMessageBox::Warning);
        const QString file = QDir::toNativeSeparators(rootDir.filePath(named));
        // If at least one page exists, the fault lies in opening it, and the box says so. If none
        // exists, the help is reported as missing.
        if (besideExecutable || twoLevelsUp || underShare) {
            QCOMPARE(watcher.boxes[0].title, QStringLiteral("Help Not Opened"));
            QCOMPARE(watcher.boxes[0].text,
                QStringLiteral("The help could not be opened: no program on this desktop opens "
                               "web pages. Open %1 in a web browser.")
                    .arg(file));
        } else {
            QCOMPARE(watcher.boxes[0].title, QStringLiteral("Help Missing"));
            QCOMPARE(watcher.boxes[0].text,
                QStringLiteral("The help pages are not installed: %1 is missing.").arg(file));
        }
    }
}

void TestMainWindow::xdgOpensHelp_data()
{
    QTest::addColumn<int>("exitCode");
    // The number of pages handed to xdg-open. Two exist, so a success ends the search after 1, and
    // a failure leads on to the second.
    QTest::addColumn<int>("attempts");
    QTest::addColumn<QString>("reason");

    QTest::newRow("a browser took the page") << 0 << 1 << QString();
    // By the convention of xdg-open, 3 means that a needed program was not found and 4 that the
    // action failed. Each has its own wording in the warning.
    QTest::newRow("no program for web pages")
        << 3 << 2 << "no program on this desktop opens web pages";
    QTest::newRow("the program failed") << 4 << 2 << "the program for web pages could not open it";
}

// Where the desktop opens files with xdg-open, its exit code tells whether a program took the
// page: the toolkit's opener reports success once xdg-open has started. Here a stand-in for
// xdg-open records what it is given and exits as told.
void TestMainWindow::xdgOpensHelp()
{
#if !defined(Q_OS_UNIX) || defined(Q_OS_MACOS)
    QSKIP("xdg-open is the opener of free desktops only");
#else
    QFETCH(int, exitCode);
    QFETCH(int, attempts);
    QFETCH(QString, reason);

    QTemporaryDir root;
    const QDir rootDir(root.path());
    QVERIFY(rootDir.mkpath(QStringLiteral("app/bin/Help")));
    QVERIFY(rootDir.mkpath(QStringLiteral("Help")));
    QVERIFY(rootDir.mkpath(QStringLiteral("tools")));
    const QString beside = rootDir.filePath(QStringLiteral("app/bin/Help/index.html"));
    QVERIFY(writeAll(beside, "<html></html>"));
    QVERIFY(writeAll(rootDir.filePath("Help/index.html"), "<html></html>"));
    const QString calls = rootDir.filePath(QStringLiteral("calls"));
    const QString standIn = rootDir.filePath(QStringLiteral("tools/xdg-open"));
    // The script appends its first argument as a line to the file "calls" and ends with the exit
    // code of the row. Appending keeps the order of the calls and lets the test count them by line
    // ends.
    QVERIFY(writeAll(standIn,
        QStringLiteral("#!/bin/sh\nprintf '%s\\n' \"$1\" >>'%1'\nexit %2\n")
            .arg(calls)
            .arg(exitCode)
            .toUtf8()));
    // A file without the execute permission would be passed over in the search for xdg-open.
    QVERIFY(QFile::setPermissions(standIn, QFile::ReadOwner | QFile::ExeOwner));
    const PathOf path(QStringList {rootDir.filePath(QStringLiteral("tools")), "/bin", "/usr/bin"});

    MainWindow window(rootDir.filePath(QStringLiteral("app/bin")), nullptr);
    ModalWatcher watcher;
    window.findChild<QAction *>(QStringLiteral("actionHelp"))->trigger();
    // xdg-open runs as a process of its own, so its calls and the warning arrive some time after
    // the trigger. The wait ends when the expected calls are recorded and, for a failure, a box
    // has appeared.
    QVERIFY(QTest::qWaitFor([&] {
        return readAll(calls).count('\n') == attempts
            && (reason.isEmpty() || !watcher.boxes.isEmpty());
    }));
    // Gives a surplus call or box time to appear. Without this pause the exact counts below could
    // pass too early.
    QTest::qWait(100);

    // The first call must be for the page beside the program, also when a second one follows.
    QVERIFY(readAll(calls).startsWith(QFile::encodeName(beside) + '\n'));
    QCOMPARE(readAll(calls).count('\n'), attempts);
    if (reason.isEmpty()) {
        QVERIFY(watcher.boxes.isEmpty());
    } else {
        // Two failed pages still give one box, which names the first page.
        QCOMPARE(watcher.boxes.size(), 1);
        QCOMPARE(watcher.boxes[0].text,
            QStringLiteral("The help could not be opened: %1. Open %2 in a web browser.")
                .arg(reason, QDir::toNativeSeparators(beside)));
    }
#endif
}

void TestMainWindow::about()
{
    QTemporaryDir dir;
    MainWindow window(dir.path(), nullptr);
    ModalWatcher watcher;
    window.findChild<QAction *>(QStringLiteral("actionAbout"))->trigger();
    QCOMPARE(watcher.boxes.size(), 1);
    QCOMPARE(watcher.boxes[0].title, QStringLiteral("About"));
    // The files in use, which a portable window keeps in its own folder.
    QCOMPARE(watcher.boxes[0].text,
        QStringLiteral("This is Varnik " VARNIK_VERSION " by Vexa\n\nYour strings: %1\nYour "
                       "settings: %2")
            .arg(QDir::toNativeSeparators(dir.filePath(QStringLiteral("varnikstrings.txt"))),
                QDir::toNativeSeparators(dir.filePath(QStringLiteral("varnik.ini")))));
    // Information only: a single OK button, so the box asks for no decision.
    QCOMPARE(watcher.boxes[0].icon, QMessageBox::Information);
    QCOMPARE(watcher.boxes[0].buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
}

// Supplies a main() that creates the QApplication the widgets need and runs the test slots. The
// moc file is included after it because the classes with Q_OBJECT are defined in this source file
// and not in a header.
QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
