// The settings file: what each ini file gives, the round trip, and what the window does with it.
#include "choosecharacterset.h"
#include "core/settingsfile.h"
#include "gui/charactersetsettings.h"
#include "gui/mainwindow.h"
#include "modalwatcher.h"
#include "readonlydirectory.h"
#include "selections.h"
#include "testfiles.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

// Checks how the settings file varnik.ini is read and written, both through SettingsFile directly
// and through a MainWindow opened on the same folder. Qt Test runs a slot whose name ends in _data
// first and then its partner once for each row of that table, with QFETCH picking up the columns
// by name. The tests share no state: a test writes its files into a temporary or read-only
// directory of its own, and then loads them or builds a window there. The files have to be in
// place before the window is built, because the tests look at its widgets right after
// construction. Tests that bring up message boxes set up a ModalWatcher before triggering the
// action, since the boxes are recorded while that call runs.
class TestSettingsFile : public QObject
{
    Q_OBJECT

private slots:
    void load_data();
    void load();
    void missingFileIsNotCreated();
    void savedFileHoldsEveryKey();
    void customTextRoundTrip_data();
    void customTextRoundTrip();
    void windowAppliesFile_data();
    void windowAppliesFile();
    void modeKeysDerive_data();
    void modeKeysDerive();
    void windowSavesAndRestores();
    void clearClipboardOption_data();
    void clearClipboardOption();
    void saveFailureIsReported();
    void otherWindowsSaveIsAskedAbout_data();
    void otherWindowsSaveIsAskedAbout();
    void stringsFileAloneIsTold_data();
    void stringsFileAloneIsTold();
};

// Rows pair raw file bytes with the index and selection that load() has to return. Damaged or
// missing keys fall back one at a time, so a bad value never costs the good keys beside it.
void TestSettingsFile::load_data()
{
    QTest::addColumn<QByteArray>("ini");
    QTest::addColumn<int>("hashIndex");
    QTest::addColumn<CharacterSetSelection>("selection");

    const CharacterSetSelection defaults;
    QTest::newRow("empty file") << QByteArray() << 0 << defaults;
    // The explicit length keeps the zero byte in the middle; without it QByteArray would stop
    // there and the tail would never reach the file. The twelfth byte is the literal's own
    // terminator.
    QTest::newRow("random bytes") << QByteArray("\x01\xff[=\n==\x80\x00zz", 12) << 0 << defaults;

    // Starts from the defaults and changes one flag, so the row also proves that keys absent from
    // the file keep their default values.
    CharacterSetSelection someKeys = defaults;
    someKeys.groupNum = false;
    QTest::newRow("some keys") << QByteArray(
        "[General]\nSelectedHashfunction=9\nGroupNumSelected=false\n")
                               << 9 << someKeys;

    QTest::newRow("index not a number")
        << QByteArray("[General]\nSelectedHashfunction=abc\n") << 0 << defaults;
    // load() does not check the index against the list of hash functions. It hands 14 and -3
    // through as they are, and the window deals with them: windowAppliesFile expects no entry to
    // be selected for 14.
    QTest::newRow("index too large")
        << QByteArray("[General]\nSelectedHashfunction=14\n") << 14 << defaults;
    QTest::newRow("index negative")
        << QByteArray("[General]\nSelectedHashfunction=-3\n") << -3 << defaults;
    // 2^32 + 5 must not wrap around onto function 5.
    QTest::newRow("index beyond int")
        << QByteArray("[General]\nSelectedHashfunction=4294967301\n") << -1 << defaults;

    // What counts as false is "0", an empty value and "false" in any mix of cases; other text such
    // as "yes" counts as true. GroupNumSelected= is therefore off, not missing, although its
    // default is on.
    CharacterSetSelection flags = defaults;
    flags.groupAlphaLowercase = false;
    flags.groupAlphaUppercase = false;
    flags.groupNum = false;
    flags.groupSpecial1 = true;
    flags.groupSpecial2 = false;
    QTest::newRow("flag spellings") << QByteArray(
        "[General]\nGroupAlphaLowercaseSelected=0\nGroupAlphaUppercaseSelected=FALSE\n"
        "GroupNumSelected=\nGroupSpecial1Selected=yes\nGroupSpecial2Selected=False\n")
                                    << 0 << flags;

    // Both keys are true and CharacterAllSelected is absent, which leaves it on as well, so three
    // modes compete here and the custom one is chosen.
    QTest::newRow("several modes: the last key wins")
        << QByteArray("[General]\nCharacterGroupedSelected=true\nCharactersCustomSelected=true\n")
        << 0 << selection(Custom);

    // QSettings splits an unquoted value at its commas and returns a list of strings. The expected
    // text shows that the pieces are joined again with commas, so a hand-written a,b,c reads the
    // same as the quoted form.
    CharacterSetSelection commas = defaults;
    commas.customCharacterSet = QStringLiteral("a,b,c");
    QTest::newRow("unquoted commas")
        << QByteArray("[General]\nCustomCharacterSet=a,b,c\n") << 0 << commas;
    QTest::newRow("quoted commas")
        << QByteArray("[General]\nCustomCharacterSet=\"a,b,c\"\n") << 0 << commas;

    // Keys count in the General section alone: the 5 and the false under Other must leave index 0
    // and the mode "All" untouched.
    QTest::newRow("other section only")
        << QByteArray("[Other]\nSelectedHashfunction=5\nCharacterAllSelected=false\n") << 0
        << defaults;

    // Qt reads such a value by asking for the memory that it claims, here some 68 GB, and carries
    // on when it cannot have it.
    QTest::newRow("variant claiming gigabytes")
        << QByteArray("[General]\nSelectedHashfunction=3\n"
                      "CustomCharacterSet=@Variant(\\0\\0\\0\\t\\xff\\xff\\xff\\xf0)\n")
        << 3 << defaults;

    // For a repeated key the later line replaces the earlier one, so "second" is read and "first"
    // is dropped.
    CharacterSetSelection duplicate = defaults;
    duplicate.customCharacterSet = QStringLiteral("second");
    QTest::newRow("duplicate keys")
        << QByteArray("[General]\nCustomCharacterSet=first\nCustomCharacterSet=second\n") << 0
        << duplicate;
}

// Loads one row's bytes from a real file. The last comparison reads the file again, because
// loading must not rewrite it: even damaged or unknown content has to stay as the user left it.
void TestSettingsFile::load()
{
    QFETCH(QByteArray, ini);
    QFETCH(int, hashIndex);
    QFETCH(CharacterSetSelection, selection);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("varnik.ini"));
    QVERIFY(writeAll(path, ini));
    const SettingsFile::Values values = SettingsFile::load(path);
    QCOMPARE(values.hashIndex, hashIndex);
    QCOMPARE(values.selection, selection);
    QCOMPARE(readAll(path), ini);
}

// Starting the program and closing it without saving must leave no settings file behind. The inner
// block ends the window's life before the check, so a write made while it is being destroyed would
// be caught too.
void TestSettingsFile::missingFileIsNotCreated()
{
    QTemporaryDir dir;
    {
        MainWindow window(dir.path(), nullptr);
        QCOMPARE(window.findChild<QComboBox *>(QStringLiteral("qcbHashAlgo"))->currentIndex(), 0);
        QCOMPARE(window.characterSetDialog()->characterSetSelection(), CharacterSetSelection());
    }
    QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("varnik.ini"))));
}

// Saves default values and compares the complete text of the file, so a key that is missing, added
// or renamed fails the test. Files already on users' disks depend on these names.
void TestSettingsFile::savedFileHoldsEveryKey()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("varnik.ini"));
    QVERIFY(SettingsFile::save(path, SettingsFile::Values()));

    // The section header must come first, but the order of the keys below it does not matter. Both
    // lists are therefore sorted before they are compared, and empty lines are dropped.
    QStringList lines
        = QString::fromUtf8(readAll(path)).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(lines.takeFirst(), QStringLiteral("[General]"));
    lines.sort();
    // Exactly one of the five mode keys is true. A saved file thus names its mode without relying
    // on the rule that a later mode wins.
    QStringList expected {"SelectedHashfunction=0", "CharacterAllSelected=true",
        "CharacterGroupedSelected=false", "CharactersHexLowercaseSelected=false",
        "CharactersHexUppercaseSelected=false", "CharactersCustomSelected=false",
        "GroupAlphaLowercaseSelected=true", "GroupAlphaUppercaseSelected=true",
        "GroupNumSelected=true", "GroupSpecial1Selected=true", "GroupSpecial2Selected=true",
        "GroupSpecial3Selected=true", "GroupSpecial4Selected=true",
        "CustomCharacterSet=", "ClearClipboardAfter30Seconds=false"};
    expected.sort();
    QCOMPARE(lines, expected);
}

// Texts made of characters that mean something in an ini file: commas separate lists, semicolons
// start comments, backslashes start escapes, a leading @ marks a typed value in QSettings, and
// unquoted outer spaces are trimmed. A changed character set would give different passwords, so
// the text has to come back exactly.
void TestSettingsFile::customTextRoundTrip_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("commas") << "a,b,,c,";
    QTest::newRow("semicolons and equals") << "x;y=z;;==";
    QTest::newRow("quotes and backslashes") << "\"q\" \\ \\\\ \\n '";
    QTest::newRow("outer spaces") << "  abc  ";
    QTest::newRow("leading at") << "@String(abc)";
    QTest::newRow("non-ASCII letters") << QStringLiteral("äöüß Ωж 日本");
    QTest::newRow("comment and section marks") << "#;[General]";
    QTest::newRow("everything") << QStringLiteral(" @a,b;c=d\"e\\f ü ");
}

void TestSettingsFile::customTextRoundTrip()
{
    QFETCH(QString, text);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("varnik.ini"));
    SettingsFile::Values values;
    // Index 13, the custom mode and the cleared group all differ from the defaults. A loader that
    // fell back to defaults because of an awkward text would be noticed in those values as well.
    values.hashIndex = 13;
    values.selection = selection(Custom);
    values.selection.groupSpecial3 = false;
    values.selection.customCharacterSet = text;
    QVERIFY(SettingsFile::save(path, values));

    const SettingsFile::Values loaded = SettingsFile::load(path);
    QCOMPARE(loaded.hashIndex, 13);
    QCOMPARE(loaded.selection, values.selection);
}

// Rows give the file, the entry selected in the combo box, the selection the dialog shows and the
// character count in the label. An index of -1 is how QComboBox says that nothing is selected.
void TestSettingsFile::windowAppliesFile_data()
{
    QTest::addColumn<QByteArray>("ini");
    QTest::addColumn<int>("comboIndex");
    QTest::addColumn<CharacterSetSelection>("dialog");
    QTest::addColumn<int>("count");

    // With all groups on there are 94 characters. Leaving out the 26 capital letters and the 8
    // characters of the fourth special group gives the 60 that the grouped rows expect.
    CharacterSetSelection grouped = selection(Grouped);
    grouped.groupAlphaUppercase = false;
    grouped.groupSpecial4 = false;
    QTest::newRow("index outside the list") << QByteArray("[General]\nSelectedHashfunction=14\n")
                                            << -1 << CharacterSetSelection() << 94;
    QTest::newRow("several modes: last wins")
        << QByteArray("[General]\nSelectedHashfunction=4\nCharacterGroupedSelected=true\n"
                      "CharactersHexLowercaseSelected=true\n")
        << 4 << selection(HexLowercase) << 16;
    // "All" is set unless the file says otherwise; the count is the later mode's.
    QTest::newRow("all by default, then grouped")
        << QByteArray("[General]\nCharacterGroupedSelected=true\n"
                      "GroupAlphaUppercaseSelected=false\nGroupSpecial4Selected=false\n")
        << 0 << grouped << 60;
    // Turning "All" off without turning another mode on does not leave an empty set: the choice
    // falls back to "All" and the label still counts 94.
    QTest::newRow("no mode: all stays") << QByteArray("[General]\nCharacterAllSelected=false\n")
                                        << 0 << CharacterSetSelection() << 94;

    QTest::newRow("grouped") << QByteArray(
        "[General]\nCharacterAllSelected=false\nCharacterGroupedSelected=true\n"
        "GroupAlphaUppercaseSelected=false\nGroupSpecial4Selected=false\n")
                             << 0 << grouped << 60;
}

// Checks the three places where a loaded file becomes visible. The label is compared as well as
// the dialog, since it has to follow the mode that won and not merely the first one set.
void TestSettingsFile::windowAppliesFile()
{
    QFETCH(QByteArray, ini);
    QFETCH(int, comboIndex);
    QFETCH(CharacterSetSelection, dialog);
    QFETCH(int, count);

    QTemporaryDir dir;
    QVERIFY(writeAll(dir.filePath(QStringLiteral("varnik.ini")), ini));
    MainWindow window(dir.path(), nullptr);
    QCOMPARE(
        window.findChild<QComboBox *>(QStringLiteral("qcbHashAlgo"))->currentIndex(), comboIndex);
    QCOMPARE(window.characterSetDialog()->characterSetSelection(), dialog);
    QCOMPARE(window.findChild<QLabel *>(QStringLiteral("qlCurrentCharacterSet"))->text(),
        QStringLiteral("Current Character Set: %1 characters in use").arg(count));
}

// A hand-edited file may set any number of mode keys. Each must keep reading to the choice it
// always has, and keep giving the password it always has, both before the dialog is first built and
// after.
void TestSettingsFile::modeKeysDerive_data()
{
    QTest::addColumn<QByteArray>("modeKeys");
    QTest::addColumn<CharacterSetSelection>("choice");
    QTest::addColumn<QString>("password");
    QTest::addColumn<int>("count");

    // Builds the expected selection for a mode with the custom text and groups that
    // modeKeysDerive() writes into its file. They stay the same in all rows, so the mode is the
    // one part that differs.
    const auto choice = [](Mode mode) {
        return selection(mode, QStringLiteral("xyz"), AllGroups & ~(Upper | Special4));
    };
    // Fixed results for the string, password and hash function set in modeKeysDerive(). The hex
    // form has 40 digits and the other three have 20 characters. If one of them changes, users can
    // no longer reproduce their existing passwords, so a failure here should not be settled by
    // pasting in the new output.
    const QString hex = QStringLiteral("7fe281fa5820d38018e4ec6d38c4fe7d42d76840");
    const QString all = QStringLiteral("Bh-ke'>`xBr#[cGfJeoQ");
    const QString grouped = QStringLiteral("*v$0i0lt3%}qm!27=!mq");
    const QString custom = QStringLiteral("yzzxyxyxxxzxzxzyyxzx");

    // "All" is on unless the file turns it off.
    QTest::newRow("none") << QByteArray("CharacterAllSelected=false\n") << choice(All) << all << 94;
    QTest::newRow("none, all spelled 0")
        << QByteArray("CharacterAllSelected=0\n") << choice(All) << all << 94;
    QTest::newRow("all, grouped") << QByteArray("CharacterGroupedSelected=true\n")
                                  << choice(Grouped) << grouped << 60;
    QTest::newRow("all, hex lower")
        << QByteArray("CharactersHexLowercaseSelected=true\n") << choice(HexLowercase) << hex << 16;
    QTest::newRow("all, hex upper") << QByteArray("CharactersHexUppercaseSelected=true\n")
                                    << choice(HexUppercase) << hex.toUpper() << 16;
    QTest::newRow("all, custom") << QByteArray("CharactersCustomSelected=true\n") << choice(Custom)
                                 << custom << 3;
    // From here on two or more modes are set. The rows list the keys in the order grouped, hex
    // lowercase, hex uppercase, custom, and the last one that is on decides. For hex lowercase
    // with custom, for example, the custom text xyz is used and the count is 3.
    QTest::newRow("grouped, hex lower")
        << QByteArray("CharacterAllSelected=false\nCharacterGroupedSelected=true\n"
                      "CharactersHexLowercaseSelected=true\n")
        << choice(HexLowercase) << hex << 16;
    QTest::newRow("grouped, custom")
        << QByteArray("CharacterAllSelected=false\nCharacterGroupedSelected=true\n"
                      "CharactersCustomSelected=true\n")
        << choice(Custom) << custom << 3;
    QTest::newRow("hex lower, hex upper")
        << QByteArray("CharacterAllSelected=false\nCharactersHexLowercaseSelected=true\n"
                      "CharactersHexUppercaseSelected=true\n")
        << choice(HexUppercase) << hex.toUpper() << 16;
    QTest::newRow("hex lower, custom")
        << QByteArray("CharacterAllSelected=false\nCharactersHexLowercaseSelected=yes\n"
                      "CharactersCustomSelected=1\n")
        << choice(Custom) << custom << 3;
    QTest::newRow("all, grouped, hex upper")
        << QByteArray("CharacterGroupedSelected=true\nCharactersHexUppercaseSelected=true\n")
        << choice(HexUppercase) << hex.toUpper() << 16;
    QTest::newRow("every mode") << QByteArray(
        "CharacterGroupedSelected=true\nCharactersHexLowercaseSelected=true\n"
        "CharactersHexUppercaseSelected=true\nCharactersCustomSelected=true\n")
                                << choice(Custom) << custom << 3;
}

// Makes a password from a file with the row's mode keys, then opens up the dialog's selection and
// makes it again. Both results must equal the fixed one.
void TestSettingsFile::modeKeysDerive()
{
    QFETCH(QByteArray, modeKeys);
    QFETCH(CharacterSetSelection, choice);
    QFETCH(QString, password);
    QFETCH(int, count);

    QTemporaryDir dir;
    QVERIFY(writeAll(dir.filePath(QStringLiteral("varnikstrings.txt")), "example.com\n"));
    // The common keys come first and the row's mode keys are appended to the same General section.
    // Index 7 and the two cleared groups belong to the expected passwords and cannot be changed on
    // their own.
    QVERIFY(writeAll(dir.filePath(QStringLiteral("varnik.ini")),
        "[General]\nSelectedHashfunction=7\nGroupAlphaUppercaseSelected=false\n"
        "GroupSpecial4Selected=false\nCustomCharacterSet=xyz\n"
            + modeKeys));
    MainWindow window(dir.path(), nullptr);
    auto *tree = window.findChild<QTreeView *>(QStringLiteral("qtwStrings"));
    // Makes example.com, the sole line of the strings file, the current and selected row. Together
    // with the password typed next, this completes the input before the button is clicked.
    tree->selectionModel()->setCurrentIndex(
        tree->model()->index(0, 0), QItemSelectionModel::ClearAndSelect);
    window.findChild<QLineEdit *>(QStringLiteral("qlePassword"))
        ->setText(QStringLiteral("hunter2"));
    auto *make = window.findChild<QPushButton *>(QStringLiteral("qpbMakeVarnik"));
    auto *display = window.findChild<QPlainTextEdit *>(QStringLiteral("qteVarnikPassword"));

    make->click();
    QCOMPARE(display->toPlainText(), password);
    QCOMPARE(window.findChild<QLabel *>(QStringLiteral("qlCurrentCharacterSet"))->text(),
        QStringLiteral("Current Character Set: %1 characters in use").arg(count));
    // Order matters here: asking for the dialog comes after the first click, so that click ran on
    // the values taken from the file, and the second click runs with the dialog in existence.
    QCOMPARE(window.characterSetDialog()->characterSetSelection(), choice);
    make->click();
    QCOMPARE(display->toPlainText(), password);
}

// Takes the whole way through the user interface: choose, save, close, start again. The custom
// text mixes outer spaces, comma, semicolon, quotes, a backslash and an accented letter, so it
// also checks the escaping from the window's side.
void TestSettingsFile::windowSavesAndRestores()
{
    QTemporaryDir dir;
    CharacterSetSelection chosen = selection(Custom);
    chosen.groupNum = false;
    chosen.customCharacterSet = QStringLiteral(" a,b;c=\"d\"\\ é ");
    {
        MainWindow window(dir.path(), nullptr);
        window.findChild<QComboBox *>(QStringLiteral("qcbHashAlgo"))->setCurrentIndex(11);
        chooseCharacterSet(window, chosen);
        // The option is off when there is no file, so a single trigger turns it on. A second one
        // would turn it off again and the check after the restart would fail.
        window.findChild<QAction *>(QStringLiteral("clearClipboardAction"))->trigger();
        ModalWatcher watcher;
        window.findChild<QAction *>(QStringLiteral("actionSaveSettings"))->trigger();
        QCOMPARE(watcher.boxes.size(), 1);
        QCOMPARE(watcher.boxes[0].icon, QMessageBox::Information);
        QCOMPARE(watcher.boxes[0].title, QStringLiteral("Settings Saved"));
        QCOMPARE(watcher.boxes[0].text,
            QStringLiteral("Character set and the current selected Hashfunction have been "
                           "saved to varnik.ini"));
    }
    // Built after the first window is gone, so what it shows can have come from the file alone.
    MainWindow restarted(dir.path(), nullptr);
    QCOMPARE(restarted.findChild<QComboBox *>(QStringLiteral("qcbHashAlgo"))->currentIndex(), 11);
    QCOMPARE(restarted.characterSetDialog()->characterSetSelection(), chosen);
    QVERIFY(restarted.findChild<QAction *>(QStringLiteral("clearClipboardAction"))->isChecked());
}

// Files written before the option existed lack its key and leave it off, and reading it changes
// nothing else.
void TestSettingsFile::clearClipboardOption_data()
{
    QTest::addColumn<QByteArray>("ini");
    QTest::addColumn<bool>("checked");

    QTest::newRow("no file") << QByteArray() << false;
    QTest::newRow("older file") << QByteArray("[General]\nSelectedHashfunction=4\n") << false;
    QTest::newRow("on") << QByteArray("[General]\nSelectedHashfunction=4\n"
                                      "ClearClipboardAfter30Seconds=true\n")
                        << true;
    QTest::newRow("off") << QByteArray("[General]\nSelectedHashfunction=4\n"
                                       "ClearClipboardAfter30Seconds=false\n")
                         << false;
}

// Checks the option in the loaded values and in the menu action, which must agree. An empty row
// means that no file is written at all, so load() is also called on a path that does not exist.
void TestSettingsFile::clearClipboardOption()
{
    QFETCH(QByteArray, ini);
    QFETCH(bool, checked);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("varnik.ini"));
    if (!ini.isEmpty())
        QVERIFY(writeAll(path, ini));
    QCOMPARE(SettingsFile::load(path).clearClipboardAfter30Seconds, checked);
    MainWindow window(dir.path(), nullptr);
    auto *action = window.findChild<QAction *>(QStringLiteral("clearClipboardAction"));
    QVERIFY(action->isCheckable());
    QCOMPARE(action->isChecked(), checked);
    // Rows that have a file carry index 4. Finding it selected shows that the option's key,
    // present or absent, does not disturb the rest.
    if (!ini.isEmpty())
        QCOMPARE(window.findChild<QComboBox *>(QStringLiteral("qcbHashAlgo"))->currentIndex(), 4);
}

// A failed save must tell the user and leave the old file whole. The directory refuses writing
// while the window asks for index 7, so the file has to keep its 3, byte for byte.
void TestSettingsFile::saveFailureIsReported()
{
    const QByteArray previous("[General]\nSelectedHashfunction=3\n");
    ReadOnlyDirectory dir({{QStringLiteral("varnik.ini"), previous}});
    QVERIFY(dir.isReady());

    MainWindow window(dir.path(), nullptr);
    QCOMPARE(window.findChild<QComboBox *>(QStringLiteral("qcbHashAlgo"))->currentIndex(), 3);
    window.findChild<QComboBox *>(QStringLiteral("qcbHashAlgo"))->setCurrentIndex(7);
    ModalWatcher watcher;
    window.findChild<QAction *>(QStringLiteral("actionSaveSettings"))->trigger();

    QCOMPARE(watcher.boxes.size(), 1);
    QCOMPARE(watcher.boxes[0].icon, QMessageBox::Warning);
    QCOMPARE(watcher.boxes[0].title, QStringLiteral("Error"));
    // The system's reason follows, as after a failed save of the strings.
    const QString failed = QStringLiteral("The settings could not be saved to varnik.ini!\n");
    // The wording of the reason depends on the system, so the test asks just that something other
    // than blanks follows the fixed sentence. The start is checked first because sliced() needs a
    // text at least that long.
    QVERIFY2(watcher.boxes[0].text.startsWith(failed), qPrintable(watcher.boxes[0].text));
    QVERIFY(!watcher.boxes[0].text.sliced(failed.size()).trimmed().isEmpty());
    QCOMPARE(readAll(dir.filePath(QStringLiteral("varnik.ini"))), previous);
    // Hidden files are listed too, so a temporary file left over from the failed attempt would
    // show up here.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList {"varnik.ini"});
}

// Two windows on one folder: the second one's Save Settings asks before it puts back the hash
// function that the first one's save replaced, and does what the answer says.
void TestSettingsFile::otherWindowsSaveIsAskedAbout_data()
{
    // The answer given to the question, and the index that the file must hold afterwards: 5 comes
    // from the first window, 2 from the second.
    QTest::addColumn<QMessageBox::StandardButton>("answer");
    QTest::addColumn<int>("savedIndex");

    QTest::newRow("cancel keeps the other save") << QMessageBox::Cancel << 5;
    QTest::newRow("save writes this window's") << QMessageBox::Save << 2;
}

void TestSettingsFile::otherWindowsSaveIsAskedAbout()
{
    QFETCH(QMessageBox::StandardButton, answer);
    QFETCH(int, savedIndex);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("varnik.ini"));
    QVERIFY(writeAll(path, "[General]\nSelectedHashfunction=0\n"));
    // Both windows are built before either saves, so both have read index 0. If the second were
    // built after the first one's save, it would already know the 5 and have nothing to ask.
    MainWindow first(dir.path(), nullptr);
    MainWindow second(dir.path(), nullptr);
    const auto saveSettings = [](MainWindow &window, int index) {
        window.findChild<QComboBox *>(QStringLiteral("qcbHashAlgo"))->setCurrentIndex(index);
        window.findChild<QAction *>(QStringLiteral("actionSaveSettings"))->trigger();
    };

    {
        // The file is still as the first window read it, so its save goes through without a
        // question and the success message is the single box.
        ModalWatcher watcher;
        saveSettings(first, 5);
        QCOMPARE(watcher.boxes.size(), 1);
        QCOMPARE(watcher.boxes[0].title, QStringLiteral("Settings Saved"));
    }
    QCOMPARE(SettingsFile::load(path).hashIndex, 5);

    // Gives the row's answer to the question about the changed file and presses Ok on other boxes,
    // such as the success message that follows an accepted overwrite.
    const auto answerer = [answer](QWidget *modal) {
        auto *box = qobject_cast<QMessageBox *>(modal);
        box->button(box->windowTitle() == QLatin1String("Settings Changed on Disk")
                   ? answer
                   : QMessageBox::Ok)
            ->click();
    };
    {
        ModalWatcher watcher(answerer);
        saveSettings(second, 2);
        QVERIFY(!watcher.boxes.isEmpty());
        QCOMPARE(watcher.boxes[0].title, QStringLiteral("Settings Changed on Disk"));
        QCOMPARE(watcher.boxes[0].text,
            QStringLiteral("varnik.ini was changed by another program since Varnik read it. "
                           "Overwrite it with the settings chosen here?"));
        QCOMPARE(watcher.boxes[0].buttons, QMessageBox::Save | QMessageBox::Cancel);
        // Save brings two boxes, the question and then the success message. Cancel ends after the
        // question and reports nothing as saved.
        QCOMPARE(watcher.boxes.size(), answer == QMessageBox::Save ? 2 : 1);
    }
    QCOMPARE(SettingsFile::load(path).hashIndex, savedIndex);

    // After its own save, or the refused one, a second save of the same window asks only while
    // the file is still not the one it wrote.
    ModalWatcher again(answerer);
    // After Save the file holds this window's own 2, which is no foreign change, so the first box
    // is the success message. After Cancel the file still holds the other window's 5; refusing has
    // not made that content accepted, so the question comes again.
    saveSettings(second, 2);
    QCOMPARE(again.boxes.first().title,
        answer == QMessageBox::Save ? QStringLiteral("Settings Saved")
                                    : QStringLiteral("Settings Changed on Disk"));
}

// The question depends on both files: it is asked when the strings exist and the settings do not.
// With neither file it is an ordinary first start, and with both there is nothing to tell.
void TestSettingsFile::stringsFileAloneIsTold_data()
{
    QTest::addColumn<bool>("stringsFile");
    QTest::addColumn<bool>("settingsFile");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("asked");

    QTest::newRow("strings file alone, defaults saved") << true << false << "Save" << true;
    QTest::newRow("strings file alone, closed") << true << false << "Close" << true;
    QTest::newRow("both files") << true << true << QString() << false;
    QTest::newRow("first start, neither file") << false << false << QString() << false;
}

// A strings file restored without its settings file is told at start that the defaults are in
// use and where the settings file belongs; its button saves them, so that the question does not
// return.
void TestSettingsFile::stringsFileAloneIsTold()
{
    QFETCH(bool, stringsFile);
    QFETCH(bool, settingsFile);
    QFETCH(QString, answer);
    QFETCH(bool, asked);

    QTemporaryDir dir;
    const QString ini = dir.filePath(QStringLiteral("varnik.ini"));
    if (stringsFile)
        QVERIFY(writeAll(dir.filePath(QStringLiteral("varnikstrings.txt")), "bank\n"));
    if (settingsFile)
        QVERIFY(writeAll(ini, "[General]\nSelectedHashfunction=9\n"));

    // Declared outside the block because the watcher's function fills them while the window lives,
    // and they are examined after it has been destroyed.
    QStringList titles;
    QString question;
    {
        MainWindow window(dir.path(), nullptr);
        ModalWatcher watcher([&](QWidget *modal) {
            auto *box = qobject_cast<QMessageBox *>(modal);
            titles << box->windowTitle();
            if (box->windowTitle() != QLatin1String("No Settings File")) {
                box->button(QMessageBox::Ok)->click();
                return;
            }
            question = box->text();
            // The button is found by the start of its caption. The ampersand that marks the
            // keyboard shortcut has to be removed first, as it would otherwise break the
            // comparison.
            for (QAbstractButton *button : box->buttons()) {
                if (button->text().remove(u'&').startsWith(answer))
                    button->click();
            }
        });
        window.warnAboutUnreadFiles();
        // Called twice on purpose: one window may ask at most once. This matters after "Close",
        // where the settings file is still missing at the second call, yet the title is counted a
        // single time below.
        window.askAboutMissingSettings();
        window.askAboutMissingSettings();
    }
    QCOMPARE(titles.count(QStringLiteral("No Settings File")), asked ? 1 : 0);
    if (!asked) {
        // Where nothing is asked, nothing may be written either: the settings file exists
        // afterwards exactly when the row had created it.
        QCOMPARE(QFile::exists(ini), settingsFile);
        return;
    }
    // The defaults are named in words the user can check, and the folder is written with the
    // system's own separators, so the test converts the path in the same way before searching for
    // it.
    QVERIFY(question.contains(QStringLiteral("MD2 and all 94 printable characters")));
    QVERIFY2(question.contains(QDir::toNativeSeparators(dir.path())), qPrintable(question));
    const bool saved = answer == QLatin1String("Save");
    QCOMPARE(QFile::exists(ini), saved);
    if (!saved)
        return;
    // Saving from the question writes the defaults it described: index 0, which the text calls
    // MD2, and the mode that uses all characters.
    QCOMPARE(SettingsFile::load(ini).hashIndex, 0);
    QCOMPARE(SettingsFile::load(ini).selection.mode, CharacterSetSelection::Mode::All);
    // The next start does not ask again.
    MainWindow next(dir.path(), nullptr);
    ModalWatcher again;
    next.askAboutMissingSettings();
    QCOMPARE(again.boxes.size(), 0);
}

// Supplies main() with an application object that widgets need. The generated moc file is included
// after it because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestSettingsFile)
#include "tst_settingsfile.moc"
