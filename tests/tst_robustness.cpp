// Bad input and faults: huge or broken files, a save killed half-way, and secrets that must not
// leak. The program keeps running and what the user saved stays readable.
#include "capturedoutput.h"
#include "choosecharacterset.h"
#include "core/settingsfile.h"
#include "gui/charactersetsettings.h"
#include "gui/mainwindow.h"
#include "modalwatcher.h"
#include "model/stringsfile.h"
#include "model/treemodel.h"
#include "readonlydirectory.h"
#include "testfiles.h"

#include <QAction>
#include <QBuffer>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

#include <algorithm>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

Q_DECLARE_METATYPE(CharacterSetSelection)

namespace {

const QString stringsName = QStringLiteral("varnikstrings.txt");
const QString settingsName = QStringLiteral("varnik.ini");

QStringList entriesOf(const QString &directory)
{
    return QDir(directory).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

QByteArray randomBytes(quint32 seed, int size)
{
    QRandomGenerator generator(seed);
    QByteArray bytes(size, Qt::Uninitialized);
    for (char &byte : bytes)
        byte = char(generator.bounded(256));
    return bytes;
}

// 100,000 sites with nine accounts each, in the layout the program writes.
QByteArray millionLines()
{
    QByteArray bytes;
    bytes.reserve(24 * 1000 * 1000);
    for (int site = 0; site < 100000; ++site) {
        bytes += "site " + QByteArray::number(site) + '\n';
        for (int account = 0; account < 9; ++account)
            bytes += "    account " + QByteArray::number(account) + '\n';
    }
    return bytes;
}

// Each line one space deeper than the one before: a single chain of the given depth.
QByteArray deepChain(int depth)
{
    QByteArray bytes;
    bytes.reserve(qsizetype(depth) * (depth + 1) / 2 + qsizetype(depth) * 12);
    for (int level = 0; level < depth; ++level)
        bytes += QByteArray(level, ' ') + "level " + QByteArray::number(level) + '\n';
    return bytes;
}

QByteArray longLine(int length)
{
    QByteArray line;
    line.reserve(length + 1);
    while (line.size() < length)
        line += "0123456789 abcdef \xE9 ";
    line.truncate(length);
    line[length - 1] = 'z';
    return line + '\n';
}

struct TreeShape
{
    int topLevel = 0;
    int nodes = 0;
    int depth = 0;
};

// Counts nodes and levels below the given index, the index itself not counted.
TreeShape shapeOf(const QAbstractItemModel &model, const QModelIndex &top = QModelIndex())
{
    TreeShape shape;
    shape.topLevel = model.rowCount(top);
    QList<std::pair<QModelIndex, int>> pending {{top, 0}};
    while (!pending.isEmpty()) {
        const auto [parent, depth] = pending.takeLast();
        shape.depth = std::max(shape.depth, depth);
        const int rows = model.rowCount(parent);
        shape.nodes += rows;
        for (int row = 0; row < rows; ++row)
            pending.append({model.index(row, 0, parent), depth + 1});
    }
    return shape;
}

int subtreeSize(const QAbstractItemModel &model, const QModelIndex &node)
{
    return 1 + shapeOf(model, node).nodes;
}

TreeModel *treeOf(const MainWindow &window)
{
    return window.model();
}

// Runs a command of the window and gives the message boxes it showed, each answered with Save
// where it has that button and with OK otherwise.
QList<ModalWatcher::Box> runCommand(MainWindow &window, const char *actionName)
{
    ModalWatcher watcher([](QWidget *modal) {
        auto *box = qobject_cast<QMessageBox *>(modal);
        if (QAbstractButton *button = box->button(QMessageBox::Save))
            button->click();
        else
            box->button(QMessageBox::Ok)->click();
    });
    window.findChild<QAction *>(QLatin1String(actionName))->trigger();
    return watcher.boxes;
}

QByteArray savedByModel(const TreeModel &model)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    return StringsFile::write(&buffer, model.rootNode()) ? buffer.data()
                                                         : QByteArray("<write failed>");
}

// Every way a text can end up as bytes in a file or an output stream.
QList<QByteArray> encodingsOf(const QString &text)
{
    const QByteArray utf16(
        reinterpret_cast<const char *>(text.utf16()), text.size() * qsizetype(sizeof(char16_t)));
    return {text.toUtf8(), text.toLatin1(), utf16};
}

} // namespace

class TestRobustness : public QObject
{
    Q_OBJECT

private slots:
    void hugeAndBrokenStringsFile_data();
    void hugeAndBrokenStringsFile();
    void badSettingsFile_data();
    void badSettingsFile();
    void saveReplacesUnreadableSettingsFile_data();
    void saveReplacesUnreadableSettingsFile();
    void unreadableSettingsFileInReadOnlyDirectory();
    void settingsFileBrokenWhileRunning();
    void killedSaveLeavesOldOrNewFile();
    void secretsReachNoFileOrOutput();
};

void TestRobustness::hugeAndBrokenStringsFile_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("topLevel");
    QTest::addColumn<int>("nodes");
    QTest::addColumn<int>("depth");
    // The file as saved equals the one read, when the input is already in the written layout.
    QTest::addColumn<bool>("savedAsRead");

    QTest::newRow("1 MB of random bytes")
        << randomBytes(20240611, 1 << 20) << -1 << -1 << -1 << false;
    // A NUL ends the text, so random bytes give only a short tree; without NULs all of it is read.
    QTest::newRow("1 MB of random bytes without NUL")
        << randomBytes(1312, 1 << 20).replace('\0', '\n') << -1 << -1 << -1 << false;
    QTest::newRow("only NULs") << QByteArray(1 << 20, '\0') << 0 << 0 << 0 << true;
    QTest::newRow("NUL after a tree")
        << QByteArray("A\n    B\n\0C\n", 11) + randomBytes(7, 4096) << 1 << 2 << 2 << true;
    QTest::newRow("one 10 MB line") << longLine(10 * 1000 * 1000) << 1 << 1 << 1 << true;
    QTest::newRow("1,000,000 lines") << millionLines() << 100000 << 1000000 << 2 << true;
    QTest::newRow("10,000 levels deep") << deepChain(10000) << 1 << 10000 << 10000 << false;
}

// Start-up on the file, Save Strings, a restart on the saved file, and removing the first node:
// nothing crashes, the save is confirmed, and the restart shows the same tree.
void TestRobustness::hugeAndBrokenStringsFile()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, topLevel);
    QFETCH(int, nodes);
    QFETCH(int, depth);
    QFETCH(bool, savedAsRead);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(stringsName);
    QVERIFY(writeAll(path, bytes));
    QElapsedTimer timer;
    timer.start();

    TreeShape shape;
    QByteArray saved;
    {
        MainWindow window(dir.path(), nullptr);
        shape = shapeOf(*treeOf(window));
        if (topLevel >= 0) {
            QCOMPARE(shape.topLevel, topLevel);
            QCOMPARE(shape.nodes, nodes);
            QCOMPARE(shape.depth, depth);
        }

        const QList<ModalWatcher::Box> boxes = runCommand(window, "saveStringsAction");
        // Bytes after a NUL byte were never read, so the save asks before it overwrites them.
        const qsizetype nul = bytes.indexOf('\0');
        QCOMPARE(boxes.size(), nul >= 0 && nul < bytes.size() - 1 ? 2 : 1);
        if (boxes.size() == 2)
            QCOMPARE(boxes.first().title, QStringLiteral("Strings Changed on Disk"));
        QCOMPARE(boxes.last().title, QStringLiteral("Strings saved"));
        saved = fileBytes(path);
        if (savedAsRead)
            QVERIFY(saved == StringsFile::decode(bytes).toLatin1());
    }
    QCOMPARE(entriesOf(dir.path()), QStringList {stringsName});

    MainWindow restarted(dir.path(), nullptr);
    TreeModel *tree = treeOf(restarted);
    const TreeShape reloaded = shapeOf(*tree);
    QCOMPARE(reloaded.topLevel, shape.topLevel);
    QCOMPARE(reloaded.nodes, shape.nodes);
    QCOMPARE(reloaded.depth, shape.depth);
    QVERIFY(savedByModel(*tree) == saved);

    // The first top-level node goes with its whole subtree, however deep.
    if (shape.topLevel > 0) {
        auto *view = restarted.findChild<QTreeView *>(QStringLiteral("qtwStrings"));
        view->selectionModel()->setCurrentIndex(
            tree->index(0, 0), QItemSelectionModel::ClearAndSelect);
        const int removed = subtreeSize(*tree, tree->index(0, 0));
        QVERIFY(runCommand(restarted, "removeRowAction").isEmpty());
        QCOMPARE(tree->rowCount(), shape.topLevel - 1);
        QCOMPARE(shapeOf(*tree).nodes, shape.nodes - removed);
    }
    qInfo("%s: %lld bytes read, %lld written, %d nodes, %lld ms", QTest::currentDataTag(),
        qlonglong(bytes.size()), qlonglong(saved.size()), shape.nodes, qlonglong(timer.elapsed()));
}

void TestRobustness::badSettingsFile_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("hashIndex");
    QTest::addColumn<CharacterSetSelection>("selection");

    const CharacterSetSelection defaults;
    CharacterSetSelection customMegabyte = defaults;
    customMegabyte.mode = CharacterSetSelection::Mode::Custom;
    // The dialog's line edit keeps the toolkit's limit of 32767 characters.
    customMegabyte.customCharacterSet = QString(32767, u'k');
    CharacterSetSelection hexUpper = defaults;
    hexUpper.mode = CharacterSetSelection::Mode::HexUppercase;

    QTest::newRow("random bytes") << randomBytes(4711, 4096) << 0 << defaults;
    QTest::newRow("random bytes after the keys")
        << QByteArray("[General]\nSelectedHashfunction=5\n") + randomBytes(815, 512) << 5
        << defaults;
    QTest::newRow("a line that is no key") << QByteArray("[General]\nSelectedHashfunction=6\n"
                                                         "hello there\n")
                                           << 6 << defaults;
    QTest::newRow("section never closed")
        << QByteArray("[General\nSelectedHashfunction=7\n") << 7 << defaults;
    QTest::newRow("1 MB custom text")
        << QByteArray("[General]\nCharactersCustomSelected=true\nCharacterAllSelected=false\n"
                      "CustomCharacterSet=")
            + QByteArray(1 << 20, 'k') + '\n'
        << 0 << customMegabyte;
    QTest::newRow("40-digit index")
        << QByteArray("[General]\nSelectedHashfunction=1234567890123456789012345678901234567890\n")
        << -1 << defaults;
    QTest::newRow("index just past int")
        << QByteArray("[General]\nSelectedHashfunction=4294967299\n") << -1 << defaults;
    QTest::newRow("duplicate keys")
        << QByteArray("[General]\nSelectedHashfunction=2\nSelectedHashfunction=9\n"
                      "CharacterAllSelected=false\nCharactersHexUppercaseSelected=true\n"
                      "CharacterAllSelected=false\n")
        << 9 << hexUpper;
    QTest::newRow("no [General] header")
        << QByteArray("SelectedHashfunction=3\nCharacterAllSelected=false\n"
                      "CharactersHexUppercaseSelected=true\n")
        << 3 << hexUpper;
    QTest::newRow("keys in another section only")
        << QByteArray("[Other]\nSelectedHashfunction=3\nCharacterAllSelected=false\n") << 0
        << defaults;
    QTest::newRow("only NULs") << QByteArray(4096, '\0') << 0 << defaults;
}

// The window starts with what can be used, and Save Settings then replaces the broken file: the
// confirmation is shown and the next start has the saved choice.
void TestRobustness::badSettingsFile()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, hashIndex);
    QFETCH(CharacterSetSelection, selection);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(settingsName);
    QVERIFY(writeAll(path, bytes));

    CharacterSetSelection chosen;
    chosen.mode = CharacterSetSelection::Mode::Grouped;
    chosen.groupNum = false;
    chosen.customCharacterSet = QStringLiteral("a,b;c=\"d\"");
    {
        MainWindow window(dir.path(), nullptr);
        auto *hashes = window.findChild<QComboBox *>(QStringLiteral("qcbHashAlgo"));
        auto *dialog = window.characterSetDialog();
        QCOMPARE(hashes->currentIndex(), hashIndex);
        QCOMPARE(dialog->characterSetSelection(), selection);
        QCOMPARE(fileBytes(path), bytes);

        hashes->setCurrentIndex(12);
        chooseCharacterSet(window, chosen);
        const QList<ModalWatcher::Box> boxes = runCommand(window, "actionSaveSettings");
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(boxes.first().title, QStringLiteral("Settings Saved"));
    }
    QCOMPARE(entriesOf(dir.path()), QStringList {settingsName});

    MainWindow restarted(dir.path(), nullptr);
    QCOMPARE(restarted.findChild<QComboBox *>(QStringLiteral("qcbHashAlgo"))->currentIndex(), 12);
    QCOMPARE(restarted.characterSetDialog()->characterSetSelection(), chosen);
}

// QSettings keeps the error of an old file that it could not parse; the save must still replace
// that file, say so truthfully, and leave nothing else behind.
void TestRobustness::saveReplacesUnreadableSettingsFile_data()
{
    QTest::addColumn<QByteArray>("bytes");

    QTest::newRow("random bytes") << randomBytes(4711, 4096);
    QTest::newRow("a line that is no key")
        << QByteArray("[General]\nSelectedHashfunction=6\nhello\n");
    QTest::newRow("section never closed") << QByteArray("[General\nSelectedHashfunction=7\n");
    QTest::newRow("only NULs") << QByteArray(4096, '\0');
}

void TestRobustness::saveReplacesUnreadableSettingsFile()
{
    QFETCH(QByteArray, bytes);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(settingsName);
    QVERIFY(writeAll(path, bytes));

    SettingsFile::Values values;
    values.hashIndex = 11;
    values.selection.mode = CharacterSetSelection::Mode::Custom;
    values.selection.customCharacterSet = QStringLiteral("[x]=y;z");
    QVERIFY(SettingsFile::save(path, values));
    QCOMPARE(entriesOf(dir.path()), QStringList {settingsName});
    const SettingsFile::Values loaded = SettingsFile::load(path);
    QCOMPARE(loaded.hashIndex, values.hashIndex);
    QCOMPARE(loaded.selection, values.selection);
}

void TestRobustness::unreadableSettingsFileInReadOnlyDirectory()
{
    const QByteArray garbage("[General\nSelectedHashfunction=7\nno key here\n");
    ReadOnlyDirectory dir({{settingsName, garbage}});
    QVERIFY(dir.isReady());

    QVERIFY(!SettingsFile::save(dir.filePath(settingsName), SettingsFile::Values()));
    QCOMPARE(fileBytes(dir.filePath(settingsName)), garbage);
    QCOMPARE(entriesOf(dir.path()), QStringList {settingsName});
}

// The file goes bad after start-up, so the save is the first to read it: it asks before it
// overwrites what another program wrote, and is then still replaced and confirmed.
void TestRobustness::settingsFileBrokenWhileRunning()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(settingsName);
    QVERIFY(writeAll(path, "[General]\nSelectedHashfunction=4\n"));

    {
        MainWindow window(dir.path(), nullptr);
        auto *hashes = window.findChild<QComboBox *>(QStringLiteral("qcbHashAlgo"));
        QCOMPARE(hashes->currentIndex(), 4);
        QVERIFY(writeAll(path, randomBytes(99, 3000)));
        hashes->setCurrentIndex(8);
        const QList<ModalWatcher::Box> boxes = runCommand(window, "actionSaveSettings");
        QCOMPARE(boxes.size(), 2);
        QCOMPARE(boxes.first().title, QStringLiteral("Settings Changed on Disk"));
        QCOMPARE(boxes.last().title, QStringLiteral("Settings Saved"));
    }
    QCOMPARE(entriesOf(dir.path()), QStringList {settingsName});
    MainWindow restarted(dir.path(), nullptr);
    QCOMPARE(restarted.findChild<QComboBox *>(QStringLiteral("qcbHashAlgo"))->currentIndex(), 8);
}

// A save killed at any moment leaves the old file or the new one, never a mix, a shorter file or an
// empty one; once a save has finished, never the old one again. A kill can leave the save's
// temporary file behind; it is never read as the strings file.
void TestRobustness::killedSaveLeavesOldOrNewFile()
{
#ifndef Q_OS_UNIX
    QSKIP("needs SIGKILL");
#else
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(stringsName);

    QByteArray old;
    for (int site = 0; site < 5000; ++site)
        old += "site " + QByteArray::number(site) + "\n    account " + QByteArray::number(site)
            + '\n';
    const QList<QByteArray> states {old, "first\n" + old, old + "last\n"};
    QList<int> seen(states.size(), 0);
    QStringList leftBehind;

    QRandomGenerator random(QRandomGenerator::global()->generate());
    const int runs = 300;
    for (int run = 0; run < runs; ++run) {
        QVERIFY(writeAll(path, old));
        QProcess saver;
        saver.start(QStringLiteral(SAVEKILLER_PATH), {path});
        QVERIFY2(saver.waitForStarted(), qPrintable(saver.errorString()));
        QVERIFY(saver.waitForReadyRead(30000));
        QCOMPARE(saver.readLine().trimmed(), QByteArray("ready"));
        // Some kills come at once, the others after one or two finished saves however slow the
        // disk is; then each lands at a random moment of the saves that follow.
        const int finishedSaves = run % 3;
        for (int saves = 0; saves < finishedSaves; ++saves) {
            while (!saver.canReadLine())
                QVERIFY2(saver.waitForReadyRead(-1), "the saver stopped before its save");
            QCOMPARE(saver.readLine().trimmed(), QByteArray("saved"));
        }
        QTest::qSleep(int(random.bounded(20)));
        saver.kill();
        QVERIFY(saver.waitForFinished(30000));
        QCOMPARE(saver.exitStatus(), QProcess::CrashExit);

        const QByteArray after = fileBytes(path);
        const qsizetype state = states.indexOf(after);
        QVERIFY2(state >= 0,
            qPrintable(QStringLiteral("run %1: the file holds %2 bytes that are no saved tree")
                           .arg(run)
                           .arg(after.size())));
        QVERIFY2(finishedSaves == 0 || state > 0,
            qPrintable(
                QStringLiteral("run %1: the old file came back after a finished save").arg(run)));
        ++seen[state];

        leftBehind = entriesOf(dir.path());
        QVERIFY(leftBehind.removeOne(stringsName));
        for (const QString &entry : std::as_const(leftBehind))
            QVERIFY2(entry.startsWith(stringsName + u'.'), qPrintable(entry));
    }
    qInfo("%d saves killed: %d left the old file, %d and %d one of the new ones, %lld temporary "
          "files were left behind",
        runs, seen.at(0), seen.at(1), seen.at(2), qlonglong(leftBehind.size()));

    MainWindow restarted(dir.path(), nullptr);
    QVERIFY(savedByModel(*treeOf(restarted)) == fileBytes(path));

#ifdef Q_OS_LINUX
    // Where the file system has unnamed files, the save writes one and names it only to rename
    // it over the old one, so a kill leaves a named one behind only in that short moment.
    // Elsewhere every kill during a save may leave one.
    const int unnamed = ::open(
        QFile::encodeName(dir.path()).constData(), O_TMPFILE | O_WRONLY, S_IRUSR | S_IWUSR);
    if (unnamed < 0)
        QSKIP("The temporary folder's file system has no O_TMPFILE: the files that killed saves "
              "left behind are not counted");
    ::close(unnamed);
    QVERIFY(leftBehind.size() <= runs / 20);
#endif
#endif
}

// The master password and the derived password reach neither a file in the program's directory
// nor its standard output or error, through a derivation, both copy commands and both saves.
void TestRobustness::secretsReachNoFileOrOutput()
{
    const QString master = QStringLiteral("Mast3r-secret-Zq9xK!");
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(writeAll(dir.filePath(stringsName), "example.com\n    mail\n"));

    CapturedOutput captured;
    QVERIFY(captured.isCapturing());
    QStringList derived;
    {
        MainWindow window(dir.path(), nullptr);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto *tree = window.findChild<QTreeView *>(QStringLiteral("qtwStrings"));
        auto *password = window.findChild<QLineEdit *>(QStringLiteral("qlePassword"));
        auto *display = window.findChild<QPlainTextEdit *>(QStringLiteral("qteVarnikPassword"));
        auto *hashes = window.findChild<QComboBox *>(QStringLiteral("qcbHashAlgo"));
        auto *make = window.findChild<QPushButton *>(QStringLiteral("qpbMakeVarnik"));

        tree->selectionModel()->setCurrentIndex(
            tree->model()->index(0, 0), QItemSelectionModel::ClearAndSelect);
        QTest::keyClicks(password, master);
        QCOMPARE(password->text(), master);

        const std::pair<int, const char *> rounds[] = {{9, "qpbCopy"}, {13, "qpbCopy8"}};
        for (const auto &[hashIndex, copyButton] : rounds) {
            hashes->setCurrentIndex(hashIndex);
            QTest::mouseClick(make, Qt::LeftButton);
            derived.append(display->toPlainText());
            QVERIFY(derived.last().size() >= 16);
            QTest::mouseClick(
                window.findChild<QPushButton *>(QLatin1String(copyButton)), Qt::LeftButton);
            QVERIFY(display->toPlainText().isEmpty());
        }
        QCOMPARE(QApplication::clipboard()->text(), derived.last().left(8));

        QCOMPARE(runCommand(window, "saveStringsAction").size(), 1);
        QCOMPARE(runCommand(window, "actionSaveSettings").size(), 1);
        // Output that a message box or the toolkit might print is in by now.
        QCoreApplication::processEvents();
    }
    const QByteArray output = captured.restore();

    QStringList secrets {master};
    for (const QString &password : std::as_const(derived))
        secrets << password << password.left(8);
    QList<QByteArray> places {output};
    QStringList placeNames {QStringLiteral("standard output and error")};
    QDirIterator files(
        dir.path(), QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        placeNames.append(files.next());
        places.append(fileBytes(placeNames.last()));
    }
    QCOMPARE(placeNames.size(), 3);
    for (qsizetype place = 0; place < places.size(); ++place) {
        for (const QString &secret : std::as_const(secrets)) {
            for (const QByteArray &encoded : encodingsOf(secret))
                QVERIFY2(!places.at(place).contains(encoded),
                    qPrintable(placeNames.at(place) + QStringLiteral(" holds a secret")));
        }
    }
}

QTEST_MAIN(TestRobustness)
#include "tst_robustness.moc"
