// The question before unsaved edits of the tree or an unsaved hash function or character set are
// dropped: when it comes, what each answer does to each file, and that quitting without it writes
// nothing.
#include "core/settingsfile.h"
#include "gui/charactersetsettings.h"
#include "modalwatcher.h"
#include "readonlydirectory.h"
#include "testfiles.h"
#include "windowfixture.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <optional>
#include <utility>

namespace {
const QString stringsName = QStringLiteral("varnikstrings.txt");
const QString settingsName = QStringLiteral("varnik.ini");
const QByteArray initial("mail\n    work\nbank\n");
const QString questionText = QStringLiteral("The strings have changed since they were last saved. "
                                            "Save them to varnikstrings.txt before quitting?");
// What exec() returns when the window is still open after the close was answered.
constexpr int stillOpen = 42;

QStringList entriesOf(const QString &directory)
{
    return QDir(directory).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}

bool isQuitQuestion(const QString &title)
{
    return title.startsWith(QLatin1String("Unsaved "));
}

// Answers the quit question with the given button, Cancel by the Escape key, and every other box
// with OK.
struct Answerer
{
    QMessageBox::StandardButton answer = QMessageBox::NoButton;
    int questions = 0;
    bool saveIsDefault = true;
    // What the character-set dialog is given, with OK; without it the dialog is cancelled.
    std::optional<CharacterSetSelection> characterSet;

    void operator()(QWidget *modal)
    {
        auto *box = qobject_cast<QMessageBox *>(modal);
        auto *characterSetDialog = qobject_cast<CharacterSetSettings *>(modal);
        if (characterSetDialog && characterSet) {
            characterSetDialog->setCharacterSetSelection(*std::exchange(characterSet, {}));
            characterSetDialog->accept();
        } else if (!box) {
            qobject_cast<QDialog *>(modal)->reject();
        } else if (isQuitQuestion(box->windowTitle())) {
            ++questions;
            saveIsDefault = saveIsDefault && box->defaultButton() == box->button(QMessageBox::Save);
            if (answer == QMessageBox::Cancel)
                QTest::keyClick(box, Qt::Key_Escape);
            else
                box->button(answer)->click();
        } else {
            box->button(QMessageBox::Ok)->click();
        }
    }
};

enum class Quit {
    ExitAction,
    ExitKey,
    CloseWindow,
};
} // namespace

Q_DECLARE_METATYPE(Quit)
Q_DECLARE_METATYPE(QMessageBox::StandardButton)

class TestUnsavedStrings : public QObject
{
    Q_OBJECT

private slots:
    void quitting_data();
    void quitting();
    void saveThatFailsKeepsWindowOpen_data();
    void saveThatFailsKeepsWindowOpen();
    void editorOpenOnQuitCounts();
};

void TestUnsavedStrings::quitting_data()
{
    QTest::addColumn<QString>("edits");
    QTest::addColumn<Quit>("quit");
    QTest::addColumn<QMessageBox::StandardButton>("answer");
    QTest::addColumn<int>("questions");
    QTest::addColumn<bool>("quits");
    QTest::addColumn<QByteArray>("fileAfter");
    QTest::addColumn<QStringList>("boxesAfterQuestion");
    // The question's title when it comes, and the hash function in the settings file afterwards,
    // -1 for no file.
    QTest::addColumn<QString>("question");
    QTest::addColumn<int>("savedHash");

    const QByteArray added("mail\n    bank-2019\n    work\nbank\n");
    const auto none = QMessageBox::NoButton;
    const QString strings = QStringLiteral("Unsaved Strings");
    const QString settings = QStringLiteral("Unsaved Settings");
    const QString both = QStringLiteral("Unsaved Strings and Settings");
    // Insert Child and F2 under "mail", as a new user adds a string.
    QTest::newRow("nothing changed, Ctrl+Q")
        << "" << Quit::ExitKey << none << 0 << true << initial << QStringList() << QString() << -1;
    QTest::newRow("nothing changed, window closed") << "" << Quit::CloseWindow << none << 0 << true
                                                    << initial << QStringList() << QString() << -1;
    QTest::newRow("edits undone back to the file, Ctrl+Q")
        << "add undo" << Quit::ExitKey << none << 0 << true << initial << QStringList() << QString()
        << -1;
    QTest::newRow("saved, then Ctrl+Q") << "add save" << Quit::ExitKey << none << 0 << true << added
                                        << QStringList() << QString() << -1;
    QTest::newRow("undone after a save, Ctrl+Q")
        << "add save undo" << Quit::ExitKey << QMessageBox::Discard << 1 << true << added
        << QStringList() << strings << -1;
    QTest::newRow("added, Ctrl+Q, Discard") << "add" << Quit::ExitKey << QMessageBox::Discard << 1
                                            << true << initial << QStringList() << strings << -1;
    QTest::newRow("added, window closed, Discard")
        << "add" << Quit::CloseWindow << QMessageBox::Discard << 1 << true << initial
        << QStringList() << strings << -1;
    QTest::newRow("added, Exit, Cancel") << "add" << Quit::ExitAction << QMessageBox::Cancel << 1
                                         << false << initial << QStringList() << strings << -1;
    QTest::newRow("added, window closed, Cancel")
        << "add" << Quit::CloseWindow << QMessageBox::Cancel << 1 << false << initial
        << QStringList() << strings << -1;
    QTest::newRow("added, Ctrl+Q, Save") << "add" << Quit::ExitKey << QMessageBox::Save << 1 << true
                                         << added << QStringList {"Strings saved"} << strings << -1;
    QTest::newRow("removed, window closed, Save")
        << "remove" << Quit::CloseWindow << QMessageBox::Save << 1 << true << QByteArray("bank\n")
        << QStringList {"Strings saved"} << strings << -1;
    // A new hash function or character set changes every password: losing it silently would
    // bring back the old passwords at the next start.
    QTest::newRow("hash function changed, Exit, Discard")
        << "hash" << Quit::ExitAction << QMessageBox::Discard << 1 << true << initial
        << QStringList() << settings << -1;
    QTest::newRow("hash function changed, Ctrl+Q, Save")
        << "hash" << Quit::ExitKey << QMessageBox::Save << 1 << true << initial
        << QStringList {"Settings Saved"} << settings << 5;
    QTest::newRow("hash function changed, window closed, Cancel")
        << "hash" << Quit::CloseWindow << QMessageBox::Cancel << 1 << false << initial
        << QStringList() << settings << -1;
    QTest::newRow("character set changed, Ctrl+Q, Save")
        << "charset" << Quit::ExitKey << QMessageBox::Save << 1 << true << initial
        << QStringList {"Settings Saved"} << settings << 0;
    QTest::newRow("hash function changed and back, Ctrl+Q")
        << "hash hashback" << Quit::ExitKey << none << 0 << true << initial << QStringList()
        << QString() << -1;
    QTest::newRow("dialog opened and cancelled, Exit")
        << "dialog" << Quit::ExitAction << none << 0 << true << initial << QStringList()
        << QString() << -1;
    QTest::newRow("clipboard option changed, Ctrl+Q")
        << "clearclipboard" << Quit::ExitKey << none << 0 << true << initial << QStringList()
        << QString() << -1;
    QTest::newRow("hash function saved, then Ctrl+Q")
        << "hash savesettings" << Quit::ExitKey << none << 0 << true << initial << QStringList()
        << QString() << 5;
    QTest::newRow("added and hash function changed, Ctrl+Q, Save")
        << "add hash" << Quit::ExitKey << QMessageBox::Save << 1 << true << added
        << QStringList {"Strings saved", "Settings Saved"} << both << 5;
    QTest::newRow("added and hash function changed, window closed, Discard")
        << "add hash" << Quit::CloseWindow << QMessageBox::Discard << 1 << true << initial
        << QStringList() << both << -1;
}

// Each case runs the event loop as main does, quits the way a user would, and answers the
// question; a window left open ends the loop with stillOpen.
void TestUnsavedStrings::quitting()
{
    QFETCH(QString, edits);
    QFETCH(Quit, quit);
    QFETCH(QMessageBox::StandardButton, answer);
    QFETCH(int, questions);
    QFETCH(bool, quits);
    QFETCH(QByteArray, fileAfter);
    QFETCH(QStringList, boxesAfterQuestion);
    QFETCH(QString, question);
    QFETCH(int, savedHash);

    QTemporaryDir dir;
    const QString path = dir.filePath(stringsName);
    QVERIFY(writeAll(path, initial));
    WindowFixture f(dir.path());
    QVERIFY(f.showActive());
    Answerer answerer;
    answerer.answer = answer;
    ModalWatcher watcher(std::ref(answerer));

    for (const QString &edit : edits.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (edit == "add") {
            f.setCurrent(f.at({0}));
            f.key(Qt::Key_N, Qt::ControlModifier);
            QVERIFY(f.typeText(QStringLiteral("bank-2019")));
        } else if (edit == "remove") {
            f.setCurrent(f.at({0}));
            f.removeRowByKeys();
        } else if (edit == "undo") {
            f.key(QKeySequence::Undo);
            f.key(QKeySequence::Undo);
        } else if (edit == "save") {
            f.key(Qt::Key_S, Qt::ControlModifier);
        } else if (edit == "hash" || edit == "hashback") {
            f.window.findChild<QComboBox *>(QStringLiteral("qcbHashAlgo"))
                ->setCurrentIndex(edit == "hash" ? 5 : 0);
        } else if (edit == "charset") {
            CharacterSetSelection grouped;
            grouped.mode = CharacterSetSelection::Mode::Grouped;
            answerer.characterSet = grouped;
            f.action("characterSetOptionsAction")->trigger();
        } else if (edit == "dialog") {
            // Answered by the watcher, which rejects a dialog: Cancel.
            f.action("characterSetOptionsAction")->trigger();
        } else if (edit == "clearclipboard") {
            f.action("clearClipboardAction")->trigger();
        } else if (edit == "savesettings") {
            // Its key, from the master password field, which has the focus.
            f.key(Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
        } else {
            QFAIL(qPrintable(edit));
        }
    }
    const int boxesBefore = watcher.boxes.size();
    const QString treeBefore = dumpTree(f.model);
    const QStringList entriesBefore = entriesOf(dir.path());
    const QByteArray fileBefore = readAll(path);

    // Whatever the answer, the loop runs on only while the window is open. The timer goes with
    // this case, so that it cannot end a later one.
    QTimer stillOpenTimer;
    stillOpenTimer.setSingleShot(true);
    connect(&stillOpenTimer, &QTimer::timeout, [] { QApplication::exit(stillOpen); });
    QTimer::singleShot(0, [&] {
        if (quit == Quit::ExitAction)
            f.action("exitAction")->trigger();
        else if (quit == Quit::ExitKey)
            f.key(Qt::Key_Q, Qt::ControlModifier);
        else
            f.window.close();
        stillOpenTimer.start(300);
    });
    const int exitCode = QApplication::exec();

    QCOMPARE(answerer.questions, questions);
    QVERIFY(answerer.saveIsDefault);
    QStringList after;
    for (qsizetype i = boxesBefore; i < watcher.boxes.size(); ++i) {
        const ModalWatcher::Box &box = watcher.boxes.at(i);
        if (!isQuitQuestion(box.title)) {
            after << box.title;
            continue;
        }
        QCOMPARE(box.title, question);
        QCOMPARE(box.icon, QMessageBox::Question);
        if (question == QLatin1String("Unsaved Strings"))
            QCOMPARE(box.text, questionText);
        // The question names each file that Save would write, and no other.
        QCOMPARE(box.text.contains(stringsName), question != QLatin1String("Unsaved Settings"));
        QCOMPARE(box.text.contains(settingsName), question != QLatin1String("Unsaved Strings"));
    }
    QCOMPARE(after, boxesAfterQuestion);
    const QString settingsPath = dir.filePath(settingsName);
    QCOMPARE(
        QFile::exists(settingsPath) ? SettingsFile::load(settingsPath).hashIndex : -1, savedHash);
    if (QFile::exists(settingsPath)) {
        QCOMPARE(SettingsFile::load(settingsPath).selection,
            f.window.characterSetDialog()->characterSetSelection());
    }
    QCOMPARE(exitCode, quits ? 0 : stillOpen);
    QCOMPARE(f.window.isVisible(), !quits);
    QCOMPARE(readAll(path), fileAfter);
    if (fileAfter == fileBefore) {
        QStringList entriesAfter = entriesOf(dir.path());
        // Saving the settings may add their file, and nothing else.
        if (savedHash != -1 && !entriesBefore.contains(settingsName))
            entriesAfter.removeOne(settingsName);
        QCOMPARE(entriesAfter, entriesBefore);
    }
    if (!quits)
        QCOMPARE(dumpTree(f.model), treeBefore);
}

// Save in the question with a disk that refuses the file: the error shows, the window and its
// tree stay, and the question comes again on the next try.
void TestUnsavedStrings::saveThatFailsKeepsWindowOpen_data()
{
    QTest::addColumn<bool>("strings");
    QTest::addColumn<bool>("settings");

    QTest::newRow("strings") << true << false;
    QTest::newRow("settings") << false << true;
    QTest::newRow("strings and settings") << true << true;
}

void TestUnsavedStrings::saveThatFailsKeepsWindowOpen()
{
    QFETCH(bool, strings);
    QFETCH(bool, settings);

    ReadOnlyDirectory dir({{stringsName, initial}});
    QVERIFY(dir.isReady());
    WindowFixture f(dir.path());
    QVERIFY(f.showActive());
    if (strings) {
        f.setCurrent(f.at({1}));
        f.key(Qt::Key_N, Qt::ControlModifier);
    }
    if (settings)
        f.window.findChild<QComboBox *>(QStringLiteral("qcbHashAlgo"))->setCurrentIndex(5);
    const QString tree = dumpTree(f.model);

    Answerer answerer;
    answerer.answer = QMessageBox::Save;
    ModalWatcher watcher(std::ref(answerer));
    QVERIFY(!f.window.close());
    // The first save that fails ends the saving.
    QCOMPARE(watcher.boxes.size(), 2);
    QCOMPARE(watcher.boxes.at(1).title, QStringLiteral("Error"));
    QCOMPARE(watcher.boxes.at(1).icon, QMessageBox::Warning);
    QVERIFY(f.window.isVisible());
    QCOMPARE(dumpTree(f.model), tree);
    QCOMPARE(readAll(dir.filePath(stringsName)), initial);
    QVERIFY(!QFile::exists(dir.filePath(settingsName)));

    answerer.answer = QMessageBox::Discard;
    QVERIFY(f.window.close());
    QCOMPARE(answerer.questions, 2);
    QCOMPARE(watcher.boxes.at(2).title, watcher.boxes.at(0).title);
    QCOMPARE(readAll(dir.filePath(stringsName)), initial);
    QVERIFY(!QFile::exists(dir.filePath(settingsName)));
}

// Text typed into the tree's editor and not yet confirmed with Return is an edit too: quitting
// asks about it, and Save stores it.
void TestUnsavedStrings::editorOpenOnQuitCounts()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(stringsName);
    QVERIFY(writeAll(path, initial));
    WindowFixture f(dir.path());
    QVERIFY(f.showActive());
    f.setCurrent(f.at({1}));
    f.key(Qt::Key_F2);
    f.key(Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(f.keyTarget(), QStringLiteral("bank-2019-old"));
    QVERIFY(f.tree->viewport()->isAncestorOf(QApplication::focusWidget()));

    Answerer answerer;
    answerer.answer = QMessageBox::Save;
    ModalWatcher watcher(std::ref(answerer));
    QVERIFY(f.window.close());
    QCOMPARE(answerer.questions, 1);
    QCOMPARE(readAll(path), QByteArray("mail\n    work\nbank-2019-old\n"));
}

QTEST_MAIN(TestUnsavedStrings)
#include "tst_unsavedstrings.moc"
