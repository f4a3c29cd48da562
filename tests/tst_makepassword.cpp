// The make command of the main window: what the display holds afterwards and which warning appears.
#include "capturedoutput.h"
#include "choosecharacterset.h"
#include "gui/charactersetsettings.h"
#include "gui/mainwindow.h"
#include "modalwatcher.h"
#include "selections.h"
#include "testfiles.h"

#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

namespace {
const QString publicString = QStringLiteral("example.com");
// The expected texts below belong to this master password together with "example.com" and row 9 of
// the hash box; changing one of the three changes them all.
const QString masterPassword = QStringLiteral("correct horse battery staple");

// A window whose tree holds "example.com" with a child "mail", and the given settings file.
struct Fixture
{
    // The files have to be on disk before the window is constructed, because the window gets the
    // directory in its constructor. Empty settings write no varnik.ini, so the window then starts
    // on its defaults.
    explicit Fixture(const QByteArray &settings = QByteArray())
    {
        writeAll(
            directory.filePath(QStringLiteral("varnikstrings.txt")), "example.com\n    mail\n");
        if (!settings.isEmpty())
            writeAll(directory.filePath(QStringLiteral("varnik.ini")), settings);
        window = std::make_unique<MainWindow>(directory.path(), nullptr);
        tree = window->findChild<QTreeView *>(QStringLiteral("qtwStrings"));
        password = window->findChild<QLineEdit *>(QStringLiteral("qlePassword"));
        hashes = window->findChild<QComboBox *>(QStringLiteral("qcbHashAlgo"));
        display = window->findChild<QPlainTextEdit *>(QStringLiteral("qteVarnikPassword"));
        make = window->findChild<QPushButton *>(QStringLiteral("qpbMakeVarnik"));
        countLabel = window->findChild<QLabel *>(QStringLiteral("qlCurrentCharacterSet"));
    }

    void selectPublicString()
    {
        // Row 0 at the top level is "example.com"; "mail" lies below it. ClearAndSelect makes the
        // row both current and selected, which currentItemWithoutSelection() takes apart.
        tree->selectionModel()->setCurrentIndex(
            tree->model()->index(0, 0), QItemSelectionModel::ClearAndSelect);
    }

    // Declared before the window and so destroyed after it: the directory still exists while the
    // window is being torn down.
    QTemporaryDir directory;
    std::unique_ptr<MainWindow> window;
    // The widget pointers belong to the window and are valid only as long as it lives.
    QTreeView *tree;
    QLineEdit *password;
    QComboBox *hashes;
    QPlainTextEdit *display;
    // Built on first use, as the window does.
    CharacterSetSettings *dialog() const { return window->characterSetDialog(); }
    QPushButton *make;
    QLabel *countLabel;
};

} // namespace

// Lets Mode be a column type in the data tables. The macro has to stand at global scope, hence
// outside the unnamed namespace.
Q_DECLARE_METATYPE(Mode)

class TestMakePassword : public QObject
{
    Q_OBJECT

private slots:
    void rendersIntoDisplay_data();
    void rendersIntoDisplay();
    void currentItemWithoutSelection();
    void enterInPasswordFieldMakes_data();
    void enterInPasswordFieldMakes();
    void warnings_data();
    void warnings();
    void countLabelFollowsDialogOnly();
    void settingsFileBeforeDialog_data();
    void settingsFileBeforeDialog();
    void noSecretOnStreamsOrInFiles();
};

void TestMakePassword::rendersIntoDisplay_data()
{
    QTest::addColumn<Mode>("mode");
    QTest::addColumn<QString>("custom");
    QTest::addColumn<QString>("expected");

    // 64 hex digits, that is 32 bytes; the other modes give one character for each byte.
    const QString hex
        = QStringLiteral("62059f4195b9d56ecdb7270821c436b7d0bdf96ad06ff8e4d30bafec750cd6f8");
    QTest::newRow("hex lower") << HexLowercase << QString() << hex;
    QTest::newRow("hex upper") << HexUppercase << QString() << hex.toUpper();
    // The text follows from the digest above by a running sum of its bytes, modulo the size of the
    // set. With 94 characters counted from '!': 0x62 = 98 gives 4, '%'; 98 + 5 = 103 gives 9, '*';
    // 103 + 159 = 262 gives 74, 'k'.
    QTest::newRow("all") << All << QString() << QStringLiteral("%*kN'$=M^Y\"*KS+&:;x&:K)Qhsf8O[uS");
    // Without a choice of groups, selection() yields the same characters in the same order as All,
    // so the text is the same.
    QTest::newRow("grouped") << Grouped << QString()
                             << QStringLiteral("%*kN'$=M^Y\"*KS+&:;x&:K)Qhsf8O[uS");
    // The same sums modulo 62, as positions in the given string: 98 gives 36, 'a'; 103 gives 41,
    // 'f'; 262 gives 14, 'E'. The order of the custom characters therefore matters, not just which
    // ones they are.
    QTest::newRow("custom letters and digits")
        << Custom
        << QStringLiteral("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz")
        << QStringLiteral("afEHgf6sB8ltQaSPlopXtggMlwlZSe66");
    // A set of one leaves only position 0, whatever the digest, but the length stays 32.
    QTest::newRow("custom one character")
        << Custom << QStringLiteral("x") << QString(32, QLatin1Char('x'));
}

void TestMakePassword::rendersIntoDisplay()
{
    QFETCH(Mode, mode);
    QFETCH(QString, custom);
    QFETCH(QString, expected);

    Fixture f;
    f.selectPublicString();
    f.password->setText(masterPassword);
    // A position in the combo box, not a name: reordering the hash functions breaks the expected
    // texts.
    f.hashes->setCurrentIndex(9);
    chooseCharacterSet(*f.window, selection(mode, custom));
    // Left over from an earlier click: the new result replaces it.
    f.display->setPlainText(QStringLiteral("old\nresult"));

    // The watcher has to exist before the click, since a modal box would hold up click() until
    // something closes it.
    ModalWatcher watcher;
    f.make->click();
    QVERIFY(watcher.boxes.isEmpty());
    QCOMPARE(f.display->toPlainText(), expected);
    // The leftover text made two blocks, so a single one shows that nothing of it remains.
    QCOMPARE(f.display->document()->blockCount(), 1);
}

void TestMakePassword::currentItemWithoutSelection()
{
    Fixture f;
    // Current but not selected: the current item is still the public string.
    f.tree->selectionModel()->setCurrentIndex(
        f.tree->model()->index(0, 0), QItemSelectionModel::NoUpdate);
    // Guards the setup: if the row were selected after all, the test would pass without covering
    // its case.
    QVERIFY(f.tree->selectionModel()->selectedIndexes().isEmpty());
    f.password->setText(masterPassword);
    f.hashes->setCurrentIndex(9);
    chooseCharacterSet(*f.window, selection(HexLowercase));
    f.make->click();
    QVERIFY(f.display->toPlainText().startsWith(QStringLiteral("62059f41")));
}

void TestMakePassword::enterInPasswordFieldMakes_data()
{
    QTest::addColumn<int>("key");
    QTest::newRow("return") << int(Qt::Key_Return);
    QTest::newRow("keypad enter") << int(Qt::Key_Enter);
}

// Enter in the password field does what Make Varnik does: the password, or the same warning.
void TestMakePassword::enterInPasswordFieldMakes()
{
    QFETCH(int, key);
    Fixture f;
    f.password->setText(masterPassword);
    f.hashes->setCurrentIndex(9);
    chooseCharacterSet(*f.window, selection(HexLowercase));

    ModalWatcher watcher;
    QTest::keyClick(f.password, Qt::Key(key));
    // Nothing is current yet, so this first Enter can only warn.
    QCOMPARE(watcher.boxes.size(), 1);
    QCOMPARE(watcher.boxes.first().title, QStringLiteral("No Public String selected"));

    f.selectPublicString();
    QTest::keyClick(f.password, Qt::Key(key));
    // The same watcher keeps counting, so a size still at 1 means that the second Enter raised no
    // box.
    QCOMPARE(watcher.boxes.size(), 1);
    QCOMPARE(f.display->toPlainText(),
        QStringLiteral("62059f4195b9d56ecdb7270821c436b7d0bdf96ad06ff8e4d30bafec750cd6f8"));
}

// The rows also fix the order of the checks: public string, password, hash function, character
// set. Each row that fails several of them expects the warning of the earliest.
void TestMakePassword::warnings_data()
{
    QTest::addColumn<bool>("hasPublicString");
    QTest::addColumn<QString>("password");
    QTest::addColumn<int>("hashIndex");
    QTest::addColumn<Mode>("mode");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("text");

    const QString noString
        = QStringLiteral("There is no public string selected, please choose one from the tree!");
    const QString noPassword = QStringLiteral(
        "The current master password is empty, please type it in the password field!");
    const QString unknownHash
        = QStringLiteral("The currently selected Hash function isn't recognized!");
    const QString emptySet
        = QStringLiteral("The current character set is empty, check Options to set one up!");

    QTest::newRow("no public string")
        << false << "pw" << 0 << All << "No Public String selected" << noString;
    // All four inputs are missing here, yet only the first check reports.
    QTest::newRow("nothing at all")
        << false << "" << -1 << Custom << "No Public String selected" << noString;
    QTest::newRow("empty password") << true << "" << -1 << Custom << "Empty Password" << noPassword;
    QTest::newRow("no hash function") << true << "pw" << -1 << Custom << "Error" << unknownHash;
    // Custom without any characters is the empty set. The title is the same as for the missing
    // hash function, so only the text tells the two apart.
    QTest::newRow("empty custom set") << true << "pw" << 3 << Custom << "Error" << emptySet;
}

void TestMakePassword::warnings()
{
    QFETCH(bool, hasPublicString);
    QFETCH(QString, password);
    QFETCH(int, hashIndex);
    QFETCH(Mode, mode);
    QFETCH(QString, title);
    QFETCH(QString, text);

    Fixture f;
    if (hasPublicString)
        f.selectPublicString();
    f.password->setText(password);
    f.hashes->setCurrentIndex(hashIndex);
    // Makes sure the box took the index, above all -1 for no choice; otherwise the row would test
    // another case than its name says.
    QCOMPARE(f.hashes->currentIndex(), hashIndex);
    chooseCharacterSet(*f.window, selection(mode));
    f.display->setPlainText(QStringLiteral("previous password"));

    ModalWatcher watcher;
    f.make->click();
    QCOMPARE(watcher.boxes.size(), 1);
    QCOMPARE(watcher.boxes[0].icon, QMessageBox::Warning);
    QCOMPARE(watcher.boxes[0].title, title);
    QCOMPARE(watcher.boxes[0].text, text);
    QCOMPARE(watcher.boxes[0].buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    // A warning also clears the display, so that the previous password can't be taken for the
    // result of this click.
    QVERIFY(f.display->toPlainText().isEmpty());
}

void TestMakePassword::countLabelFollowsDialogOnly()
{
    Fixture f;
    QCOMPARE(f.countLabel->text(), QStringLiteral("Current Character Set: 94 characters in use"));

    // Neither a new choice that the dialog did not report, nor a derivation, nor another hash
    // function touches the label.
    f.dialog()->setCharacterSetSelection(selection(Custom, QStringLiteral("aab")));
    f.selectPublicString();
    f.password->setText(masterPassword);
    f.hashes->setCurrentIndex(5);
    f.make->click();
    // Proves that the derivation ran with the new set; without that, an unchanged label would say
    // little.
    QCOMPARE(f.display->toPlainText().size(), 32);
    QCOMPARE(f.countLabel->text(), QStringLiteral("Current Character Set: 94 characters in use"));
}

void TestMakePassword::settingsFileBeforeDialog_data()
{
    QTest::addColumn<QByteArray>("settings");
    QTest::addColumn<QString>("expected");

    const QString hex
        = QStringLiteral("62059f4195b9d56ecdb7270821c436b7d0bdf96ad06ff8e4d30bafec750cd6f8");
    QTest::newRow("hex upper") << QByteArray("[General]\nCharacterAllSelected=false\n"
                                             "CharactersHexUppercaseSelected=true\n")
                               << hex.toUpper();
    // "All" is set by default, so the file names a second mode: the later one wins.
    QTest::newRow("all and hex lower")
        << QByteArray("[General]\nCharactersHexLowercaseSelected=true\n") << hex;
    // Three modes are on here, All by default and two from the file; the custom one wins.
    QTest::newRow("custom after hex upper")
        << QByteArray("[General]\nCharactersHexUppercaseSelected=true\n"
                      "CharactersCustomSelected=true\nCustomCharacterSet=x\n")
        << QString(32, QLatin1Char('x'));
}

// The dialog is built when first needed: until then a derivation uses the settings file's choice,
// as the dialog would have read it.
void TestMakePassword::settingsFileBeforeDialog()
{
    QFETCH(QByteArray, settings);
    QFETCH(QString, expected);

    Fixture f(settings);
    f.selectPublicString();
    f.password->setText(masterPassword);
    f.hashes->setCurrentIndex(9);
    f.make->click();
    // Looks the dialog up with findChild() because f.dialog() would build it. The check has to
    // come before that call to show that the first result came from the file alone.
    QVERIFY(!f.window->findChild<CharacterSetSettings *>());
    QCOMPARE(f.display->toPlainText(), expected);

    // Once built, the dialog holds the same choice: the derivation does not move.
    f.dialog();
    f.make->click();
    QCOMPARE(f.display->toPlainText(), expected);
}

void TestMakePassword::noSecretOnStreamsOrInFiles()
{
#if !defined(Q_OS_UNIX)
    QSKIP("captures the streams through POSIX descriptors");
#else
    Fixture f;
    auto *copy = f.window->findChild<QPushButton *>(QStringLiteral("qpbCopy"));
    auto *copy8 = f.window->findChild<QPushButton *>(QStringLiteral("qpbCopy8"));
    QClipboard *clipboard = QApplication::clipboard();
    // Both outlive the block below, so the search for secrets runs after the capture has ended.
    QByteArray streamed;
    QStringList derived;
    {
        // Every logging category on: a stray debug line of the program or of Qt would show.
        QLoggingCategory::setFilterRules(QStringLiteral("*=true"));
        CapturedOutput capture;
        // A known line to look for later: a capture that caught nothing would otherwise pass as
        // free of secrets.
        qWarning("the capture works");

        // The character-set dialog takes each mode in turn with OK; message boxes their OK.
        Mode chosen = All;
        // Holds chosen by reference, so the loop picks the mode for the next dialog by assigning
        // to it before the trigger.
        ModalWatcher watcher([&chosen](QWidget *modal) {
            if (auto *dialog = qobject_cast<CharacterSetSettings *>(modal)) {
                dialog->setCharacterSetSelection(selection(chosen));
                dialog->accept();
            } else {
                qobject_cast<QMessageBox *>(modal)->button(QMessageBox::Ok)->click();
            }
        });
        f.selectPublicString();
        // Typed key by key instead of set, so that the key events and whatever they log are
        // captured too.
        QTest::keyClicks(f.password, masterPassword);
        f.hashes->setCurrentIndex(9);
        for (const Mode mode : {HexLowercase, All}) {
            chosen = mode;
            f.window->findChild<QAction *>(QStringLiteral("characterSetOptionsAction"))->trigger();
            f.make->click();
            const QString password = f.display->toPlainText();
            derived << password;
            copy8->click();
            QCOMPARE(clipboard->text(), password.left(8));
            f.make->click();
            QTextCursor cursor = f.display->textCursor();
            // Selects positions 3 up to 10, seven characters, which is mid(3, 7): "59f4195" of the
            // hex password.
            cursor.setPosition(3);
            cursor.setPosition(10, QTextCursor::KeepAnchor);
            f.display->setTextCursor(cursor);
            copy->click();
            QCOMPARE(clipboard->text(), password.mid(3, 7));
            f.make->click();
            copy->click();
            // With no selection made since the last make, Copy takes the whole password.
            QCOMPARE(clipboard->text(), password);
        }
        f.window->findChild<QAction *>(QStringLiteral("saveStringsAction"))->trigger();
        f.window->findChild<QAction *>(QStringLiteral("actionSaveSettings"))->trigger();
        // The count covers the whole run, so a warning from any of the six makes would show up
        // here as well.
        QCOMPARE(watcher.boxes.size(), 2);
        // The filter rules hold for the whole process, so they are put back before the test goes
        // on.
        QLoggingCategory::setFilterRules(QString());
        streamed = capture.restore();
    }

    QStringList secrets = derived;
    secrets << masterPassword;
    QVERIFY(streamed.contains("the capture works"));
    for (const QString &secret : std::as_const(secrets))
        QVERIFY2(!streamed.contains(secret.toLatin1()), qPrintable(secret));

    const QDir data(f.directory.path());
    const QStringList files = data.entryList(QDir::Files | QDir::Hidden);
    // entryList() sorts by name, hence this order. Comparing the full list, hidden files included,
    // also catches a file that should not be there.
    QCOMPARE(
        files, QStringList({QStringLiteral("varnik.ini"), QStringLiteral("varnikstrings.txt")}));
    for (const QString &file : files) {
        const QByteArray bytes = readAll(data.filePath(file));
        // The master password and both derived ones are plain ASCII, so their Latin-1 bytes match
        // a UTF-8 file too.
        for (const QString &secret : std::as_const(secrets))
            QVERIFY2(!bytes.contains(secret.toLatin1()), qPrintable(file));
    }
#endif
}

QTEST_MAIN(TestMakePassword)
#include "tst_makepassword.moc"
