// A save cut short at any point loses nothing: the next start shows the old strings or the new
// ones in full and says which, a complete copy left behind is offered back, and nothing removes
// one without the user's word.
#include "gui/mainwindow.h"
#include "modalwatcher.h"
#include "model/stringsfile.h"
#include "model/treemodel.h"
#include "testfiles.h"

#include <QAction>
#include <QBuffer>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

namespace {
const QString stringsName = QStringLiteral("varnikstrings.txt");
const QString settingsName = QStringLiteral("varnik.ini");
// A second hard link to the strings file, as a synced folder would hold it.
const QString otherLink = QStringLiteral("synced-strings.txt");

mode_t modeOf(const QString &path)
{
    struct stat status = {};
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_mode & 07777 : 0;
}

QByteArray treeBytes(const MainWindow &window)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    StringsFile::write(&buffer, window.model()->rootNode());
    return buffer.data();
}

// What a start shows: its warning, answered with the button of the given text if it has one and
// with the box's last button otherwise.
struct Start
{
    QList<ModalWatcher::Box> boxes;
    QStringList buttons;
    QByteArray tree;
    int hashIndex = -1;
};

Start start(const QString &directory, const QString &answer)
{
    Start seen;
    MainWindow window(directory, nullptr);
    {
        ModalWatcher watcher([&](QWidget *modal) {
            auto *box = qobject_cast<QMessageBox *>(modal);
            QAbstractButton *chosen = box->buttons().constLast();
            for (QAbstractButton *button : box->buttons()) {
                seen.buttons << button->text();
                if (button->text() == answer)
                    chosen = button;
            }
            chosen->click();
        });
        window.warnAboutUnreadFiles();
        seen.boxes = watcher.boxes;
    }
    seen.tree = treeBytes(window);
    seen.hashIndex = window.findChild<QComboBox *>(QStringLiteral("qcbHashAlgo"))->currentIndex();
    return seen;
}

// The names that a save left beside the strings file.
QStringList leftovers(const QString &directory)
{
    QStringList names = QDir(directory).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    names.removeOne(stringsName);
    names.removeOne(otherLink);
    names.removeOne(QStringLiteral("new.txt"));
    return names;
}
} // namespace

class TestSaveCutShort : public QObject
{
    Q_OBJECT

private slots:
    void killedAtEveryChange_data();
    void killedAtEveryChange();
    void leftoverCopy_data();
    void leftoverCopy();
    void strangersCopy_data();
    void strangersCopy();
};

void TestSaveCutShort::killedAtEveryChange_data()
{
    QTest::addColumn<bool>("hardLinked");
    QTest::newRow("plain file") << false;
    QTest::newRow("hard-linked file") << true;
}

// The save runs in a child process that is killed right before its first change to a file, then
// before its second, and so on until a save runs to its end.
void TestSaveCutShort::killedAtEveryChange()
{
    QFETCH(bool, hardLinked);

    QTemporaryDir dir;
    const QString path = dir.filePath(stringsName);
    QByteArray old;
    for (int site = 0; site < 4000; ++site)
        old += "site " + QByteArray::number(site) + "\n    account " + QByteArray::number(site)
            + '\n';
    // A string in front: a new head over the old tail shifts every line after it.
    const QByteArray saved = "first\n" + old;
    QVERIFY(writeAll(dir.filePath(QStringLiteral("new.txt")), saved));

    int killed = 0;
    for (int fault = 1;; ++fault) {
        QVERIFY2(fault < 1000, "the save never ran to its end");
        QVERIFY(writeAll(path, old));
        QVERIFY(::chmod(QFile::encodeName(path).constData(), 0600) == 0);
        if (hardLinked) {
            QFile::remove(dir.filePath(otherLink));
            QCOMPARE(::link(QFile::encodeName(path).constData(),
                         QFile::encodeName(dir.filePath(otherLink)).constData()),
                0);
        }
        for (const QString &name : leftovers(dir.path()))
            QVERIFY(QFile::remove(dir.filePath(name)));

        QProcess saver;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(SAVEFAULT_PATH));
        environment.insert(QStringLiteral("VARNIK_FAULT_AT"), QString::number(fault));
        // In a sanitizer build the preloaded library, not the sanitizer, comes first.
        environment.insert(QStringLiteral("ASAN_OPTIONS"),
            environment.value(QStringLiteral("ASAN_OPTIONS"))
                + QStringLiteral(":verify_asan_link_order=0"));
        saver.setProcessEnvironment(environment);
        saver.start(
            QStringLiteral(SAVEKILLER_PATH), {path, dir.filePath(QStringLiteral("new.txt"))});
        QVERIFY(saver.waitForFinished(30000));
        const bool finished = saver.exitStatus() == QProcess::NormalExit;
        if (finished)
            QCOMPARE(saver.exitCode(), 0);
        else
            ++killed;

        const QString context = QStringLiteral("killed before change %1").arg(fault);
        const QByteArray onDisk = fileBytes(path);
        if (!hardLinked)
            QVERIFY2(onDisk == old || onDisk == saved, qPrintable(context));
        const QStringList left = leftovers(dir.path());
        for (const QString &name : left) {
            // Never wider than the file it stands beside.
            QVERIFY2(modeOf(dir.filePath(name)) == 0600, qPrintable(context + u' ' + name));
            if (name.endsWith(QLatin1String(".new")))
                QVERIFY2(fileBytes(dir.filePath(name)) == saved, qPrintable(context));
        }
        const bool copyLeft = left.contains(stringsName + QLatin1String(".new"));

        const Start next = start(dir.path(), QStringLiteral("Restore"));
        if (!copyLeft) {
            // Nothing to say: the file holds the strings of the last save that finished.
            QVERIFY2(next.boxes.isEmpty(), qPrintable(context));
            QVERIFY2(next.tree == onDisk, qPrintable(context));
            QVERIFY2(onDisk == old || onDisk == saved, qPrintable(context));
        } else {
            QVERIFY2(next.boxes.size() == 1, qPrintable(context));
            const QString &text = next.boxes.first().text;
            QVERIFY2(text.contains(stringsName + QLatin1String(".new")), qPrintable(text));
            if (onDisk == saved) {
                QVERIFY2(text.contains(QLatin1String("shows what it saved")), qPrintable(text));
                QVERIFY2(!next.buttons.contains(QLatin1String("Restore")), qPrintable(context));
            } else {
                QVERIFY2(next.buttons.contains(QLatin1String("Restore")), qPrintable(context));
                QVERIFY2(!QFile::exists(dir.filePath(stringsName + QLatin1String(".new"))),
                    qPrintable(context));
            }
            QVERIFY2(next.tree == saved, qPrintable(context));
            QVERIFY2(fileBytes(path) == saved, qPrintable(context));
        }
        if (hardLinked)
            QVERIFY2(fileBytes(dir.filePath(otherLink)) == fileBytes(path), qPrintable(context));
        if (finished) {
            QCOMPARE(fileBytes(path), saved);
            QCOMPARE(leftovers(dir.path()), QStringList());
            break;
        }
    }
    qInfo("%d saves killed, one before each change to a file", killed);
    QVERIFY(killed > 3);
}

void TestSaveCutShort::leftoverCopy_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QByteArray>("copy");
    QTest::addColumn<int>("hashBefore");
    QTest::addColumn<int>("hashRestored");

    QTest::newRow("strings file") << stringsName << QByteArray("site\n    acc")
                                  << QByteArray("first\nsite\n    account\n") << 0 << 0;
    QTest::newRow("settings file")
        << settingsName << QByteArray("[General]\nSelectedHashfunction=2\n")
        << QByteArray("[General]\nSelectedHashfunction=5\n") << 2 << 5;
}

// A copy that a save cut short left behind is named at start. Keeping both leaves the copy for
// later, also through the next save; Restore at a later start puts it in the file's place.
void TestSaveCutShort::leftoverCopy()
{
    QFETCH(QString, fileName);
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, copy);
    QFETCH(int, hashBefore);
    QFETCH(int, hashRestored);

    QTemporaryDir dir;
    const QString path = dir.filePath(fileName);
    const QString copyPath = path + QLatin1String(".new");
    QVERIFY(writeAll(path, before));
    QVERIFY(writeAll(copyPath, copy));
    const bool strings = fileName == stringsName;

    {
        MainWindow window(dir.path(), nullptr);
        ModalWatcher watcher([](QWidget *modal) {
            auto *box = qobject_cast<QMessageBox *>(modal);
            for (QAbstractButton *button : box->buttons()) {
                if (button->text() == QLatin1String("Keep Both") || box->buttons().size() == 1)
                    button->click();
            }
        });
        window.warnAboutUnreadFiles();
        QCOMPARE(watcher.boxes.size(), 1);
        QVERIFY2(watcher.boxes.first().text.contains(fileName + QLatin1String(".new")),
            qPrintable(watcher.boxes.first().text));
        if (strings)
            QCOMPARE(treeBytes(window), QByteArray("site\n    acc\n"));
        QCOMPARE(window.findChild<QComboBox *>(QStringLiteral("qcbHashAlgo"))->currentIndex(),
            hashBefore);
        // The next save writes the file and leaves the copy as it was.
        ModalWatcher saving;
        window
            .findChild<QAction *>(strings ? QStringLiteral("saveStringsAction")
                                          : QStringLiteral("actionSaveSettings"))
            ->trigger();
        QCOMPARE(fileBytes(copyPath), copy);
    }

    const Start restored = start(dir.path(), QStringLiteral("Restore"));
    QCOMPARE(restored.boxes.size(), 1);
    QCOMPARE(fileBytes(path), copy);
    QVERIFY(!QFile::exists(copyPath));
    if (strings)
        QCOMPARE(restored.tree, copy);
    QCOMPARE(restored.hashIndex, hashRestored);
    // Restored, the file is the one that was read: nothing more to say.
    QCOMPARE(start(dir.path(), QString()).boxes.size(), 0);
}

void TestSaveCutShort::strangersCopy_data()
{
    QTest::addColumn<bool>("link");
    QTest::newRow("a link under the copy's name") << true;
    QTest::newRow("another user's file under the copy's name") << false;
}

// What someone else put under a copy's name in a shared folder is no copy of this user's save:
// the start neither names it nor offers it.
void TestSaveCutShort::strangersCopy()
{
    QFETCH(bool, link);
    QTemporaryDir dir;
    const QString path = dir.filePath(stringsName);
    const QString copyPath = path + QLatin1String(".new");
    QVERIFY(writeAll(path, "mail\n"));
    const QString planted = dir.filePath(QStringLiteral("planted.txt"));
    QVERIFY(writeAll(link ? planted : copyPath, "bank\n    planted\n"));
    if (link) {
        QVERIFY(QFile::link(planted, copyPath));
    } else {
        if (::geteuid() != 0)
            QSKIP("Only root can give a file to another user");
        QVERIFY(::chown(QFile::encodeName(copyPath).constData(), 65534, 65534) == 0);
    }

    const Start next = start(dir.path(), QStringLiteral("Restore"));
    QCOMPARE(next.boxes.size(), 0);
    QCOMPARE(next.tree, QByteArray("mail\n"));
    QCOMPARE(fileBytes(path), QByteArray("mail\n"));
    QVERIFY(QFileInfo(copyPath).exists());
}

QTEST_MAIN(TestSaveCutShort)
#include "tst_savecutshort.moc"
