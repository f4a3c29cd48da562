// The question before unsaved edits of the tree are dropped: when it comes, what each answer does,
// and that quitting without it writes nothing.
#include "modalwatcher.h"
#include "readonlydirectory.h"
#include "testfiles.h"
#include "windowfixture.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTimer>

namespace {
const QString stringsName = QStringLiteral("varnikstrings.txt");
const QByteArray initial("mail\n    work\nbank\n");
const QString questionText = QStringLiteral("The strings have changed since they were last saved. "
                                            "Save them to varnikstrings.txt before quitting?");
// What exec() returns when the window is still open after the close was answered.
constexpr int stillOpen = 42;

QStringList entriesOf(const QString &directory)
{
    return QDir(directory).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}

// Answers the quit question with the given button, Cancel by the Escape key, and every other box
// with OK.
struct Answerer
{
    QMessageBox::StandardButton answer = QMessageBox::NoButton;
    int questions = 0;
    bool saveIsDefault = true;

    void operator()(QWidget *modal)
    {
        auto *box = qobject_cast<QMessageBox *>(modal);
        if (box->windowTitle() == QLatin1String("Unsaved Strings")) {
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

    const QByteArray added("mail\n    bank-2019\n    work\nbank\n");
    const auto none = QMessageBox::NoButton;
    // Insert Child and F2 under "mail", as a new user adds a string.
    QTest::newRow("nothing changed, Ctrl+Q")
        << "" << Quit::ExitKey << none << 0 << true << initial << QStringList();
    QTest::newRow("nothing changed, window closed")
        << "" << Quit::CloseWindow << none << 0 << true << initial << QStringList();
    QTest::newRow("hash function changed, Exit")
        << "hash" << Quit::ExitAction << none << 0 << true << initial << QStringList();
    QTest::newRow("edits undone back to the file, Ctrl+Q")
        << "add undo" << Quit::ExitKey << none << 0 << true << initial << QStringList();
    QTest::newRow("saved, then Ctrl+Q")
        << "add save" << Quit::ExitKey << none << 0 << true << added << QStringList();
    QTest::newRow("undone after a save, Ctrl+Q")
        << "add save undo" << Quit::ExitKey << QMessageBox::Discard << 1 << true << added
        << QStringList();
    QTest::newRow("added, Ctrl+Q, Discard")
        << "add" << Quit::ExitKey << QMessageBox::Discard << 1 << true << initial << QStringList();
    QTest::newRow("added, window closed, Discard")
        << "add" << Quit::CloseWindow << QMessageBox::Discard << 1 << true << initial
        << QStringList();
    QTest::newRow("added, Exit, Cancel") << "add" << Quit::ExitAction << QMessageBox::Cancel << 1
                                         << false << initial << QStringList();
    QTest::newRow("added, window closed, Cancel")
        << "add" << Quit::CloseWindow << QMessageBox::Cancel << 1 << false << initial
        << QStringList();
    QTest::newRow("added, Ctrl+Q, Save") << "add" << Quit::ExitKey << QMessageBox::Save << 1 << true
                                         << added << QStringList {"Strings saved"};
    QTest::newRow("removed, window closed, Save")
        << "remove" << Quit::CloseWindow << QMessageBox::Save << 1 << true << QByteArray("bank\n")
        << QStringList {"Strings saved"};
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
        } else if (edit == "hash") {
            f.window.findChild<QComboBox *>(QStringLiteral("qcbHashAlgo"))->setCurrentIndex(5);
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
        if (watcher.boxes.at(i).title != QLatin1String("Unsaved Strings"))
            after << watcher.boxes.at(i).title;
        else
            QCOMPARE(watcher.boxes.at(i).text, questionText);
    }
    QCOMPARE(after, boxesAfterQuestion);
    QCOMPARE(exitCode, quits ? 0 : stillOpen);
    QCOMPARE(f.window.isVisible(), !quits);
    QCOMPARE(readAll(path), fileAfter);
    if (fileAfter == fileBefore)
        QCOMPARE(entriesOf(dir.path()), entriesBefore);
    if (!quits)
        QCOMPARE(dumpTree(f.model), treeBefore);
}

// Save in the question with a disk that refuses the file: the error shows, the window and its
// tree stay, and the question comes again on the next try.
void TestUnsavedStrings::saveThatFailsKeepsWindowOpen()
{
    ReadOnlyDirectory dir({{stringsName, initial}});
    QVERIFY(dir.isReady());
    WindowFixture f(dir.path());
    QVERIFY(f.showActive());
    f.setCurrent(f.at({1}));
    f.key(Qt::Key_N, Qt::ControlModifier);
    const QString tree = dumpTree(f.model);

    Answerer answerer;
    answerer.answer = QMessageBox::Save;
    ModalWatcher watcher(std::ref(answerer));
    QVERIFY(!f.window.close());
    QCOMPARE(watcher.boxes.size(), 2);
    QCOMPARE(watcher.boxes.at(1).title, QStringLiteral("Error"));
    QCOMPARE(watcher.boxes.at(1).icon, QMessageBox::Warning);
    QVERIFY(f.window.isVisible());
    QCOMPARE(dumpTree(f.model), tree);
    QCOMPARE(readAll(dir.filePath(stringsName)), initial);

    answerer.answer = QMessageBox::Discard;
    QVERIFY(f.window.close());
    QCOMPARE(answerer.questions, 2);
    QCOMPARE(readAll(dir.filePath(stringsName)), initial);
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
