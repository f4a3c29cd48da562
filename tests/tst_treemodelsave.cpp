// Tests of failed saves: the old strings file stays as it was and nothing is left behind.
#include "model/stringsfile.h"
#include "scratchmount.h"
#include "testfiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <functional>
#include <optional>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace {

const QByteArray oldContent("old site\n    old account\n");

bool isRoot()
{
#ifdef Q_OS_UNIX
    return geteuid() == 0;
#else
    return false;
#endif
}

bool run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    return process.waitForFinished(30000) && process.exitStatus() == QProcess::NormalExit
        && process.exitCode() == 0;
}

// Names and sizes of everything in a directory, hidden files included.
QStringList listing(const QString &directory)
{
    QStringList entries;
    const QFileInfoList infos = QDir(directory).entryInfoList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo &info : infos)
        entries.append(info.fileName() + u':' + QString::number(info.isDir() ? -1 : info.size()));
    return entries;
}

// A tree whose file is larger than the small file systems used below.
QString largeTree()
{
    QString text;
    for (int row = 0; row < 2000; ++row)
        text += QStringLiteral("site %1\n    account with a fairly long name %1\n").arg(row);
    return text;
}

// Runs its action when it goes out of scope, also after QSKIP or a failed check.
class Cleanup
{
public:
    ~Cleanup()
    {
        for (auto action = m_actions.rbegin(); action != m_actions.rend(); ++action)
            (*action)();
    }
    void add(std::function<void()> action) { m_actions.push_back(std::move(action)); }

private:
    std::vector<std::function<void()>> m_actions;
};

} // namespace

class TestTreeModelSave : public QObject
{
    Q_OBJECT

public:
    enum Obstacle { ReadOnlyDirectory, ReadOnlyFile, ParentIsFile, DirectoryInPlace };
    Q_ENUM(Obstacle)

private slots:
    void failedSaveKeepsOldFile_data();
    void failedSaveKeepsOldFile();
    void fullDisk_data();
    void fullDisk();
};

void TestTreeModelSave::failedSaveKeepsOldFile_data()
{
    QTest::addColumn<Obstacle>("obstacle");

    QTest::newRow("read-only directory") << ReadOnlyDirectory;
    QTest::newRow("read-only file") << ReadOnlyFile;
    QTest::newRow("parent is a regular file") << ParentIsFile;
    QTest::newRow("directory in place of the file") << DirectoryInPlace;
}

void TestTreeModelSave::failedSaveKeepsOldFile()
{
    QFETCH(Obstacle, obstacle);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // Permissions do not stop root; a file system mounted read-only does.
    std::optional<ScratchMount> scratch;
    if (obstacle == ReadOnlyDirectory && isRoot()) {
        scratch.emplace();
        if (!scratch->isMounted())
            QSKIP("Running as root, and no tmpfs could be mounted to make a read-only directory");
    }
    const QString work = scratch ? scratch->path() : dir.filePath(QStringLiteral("work"));
    QVERIFY(scratch || QDir().mkdir(work));
    Cleanup cleanup;

    const QString oldFile = StringsFile::pathIn(work);
    QString target = oldFile;
    switch (obstacle) {
    case ReadOnlyDirectory:
        QVERIFY(writeAll(oldFile, oldContent));
        if (scratch) {
            QVERIFY(scratch->makeReadOnly());
        } else {
            QVERIFY(QFile::setPermissions(work, QFile::ReadOwner | QFile::ExeOwner));
            cleanup.add([work] {
                QFile::setPermissions(work, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
            });
        }
        break;
    case ReadOnlyFile:
        QVERIFY(writeAll(oldFile, oldContent));
        if (isRoot()) {
            // Permissions do not stop root; the immutable attribute does.
            if (!run(QStringLiteral("chattr"), {QStringLiteral("+i"), oldFile}))
                QSKIP("Running as root, and the file could not be made immutable with chattr");
            cleanup.add([oldFile] {
                run(QStringLiteral("chattr"), {QStringLiteral("-i"), oldFile});
            });
        } else {
            QVERIFY(QFile::setPermissions(oldFile, QFile::ReadOwner));
        }
        break;
    case ParentIsFile:
        QVERIFY(writeAll(oldFile, oldContent));
        target = StringsFile::pathIn(oldFile);
        break;
    case DirectoryInPlace:
        QVERIFY(QDir().mkdir(oldFile));
        QVERIFY(writeAll(StringsFile::pathIn(oldFile), oldContent));
        break;
    }

    const QStringList before = listing(work);
    const auto tree = StringsFile::parse(QStringLiteral("new site\n    new account\n"));
    const SaveResult result = StringsFile::save(target, *tree);
    QVERIFY(!result.saved);
    QVERIFY(!result.reason.isEmpty());

    QCOMPARE(listing(work), before);
    if (obstacle == DirectoryInPlace) {
        QVERIFY(QFileInfo(oldFile).isDir());
        QCOMPARE(fileBytes(StringsFile::pathIn(oldFile)), oldContent);
    } else {
        QCOMPARE(fileBytes(oldFile), oldContent);
    }
}

void TestTreeModelSave::fullDisk_data()
{
    QTest::addColumn<bool>("fillFirst");
    QTest::addColumn<bool>("hardLinked");
    QTest::addColumn<QByteArray>("old");
    QTest::addColumn<QString>("tree");

    // 24 KiB of old strings and 36 KiB of new ones on a disk of 64 KiB: the new bytes fit beside
    // the old ones, but the file cannot grow by 12 KiB more.
    QByteArray oldLines;
    QString newLines;
    for (int row = 0; oldLines.size() < 24 * 1024 - 32; ++row)
        oldLines += "site " + QByteArray::number(row) + '\n';
    for (int row = 0; newLines.size() < 36 * 1024 - 32; ++row)
        newLines += QStringLiteral("new site %1\n").arg(row);
    oldLines = oldLines.left(24 * 1024);
    oldLines.chop(oldLines.size() - oldLines.lastIndexOf('\n') - 1);

    for (const bool hardLinked : {false, true}) {
        const char *kind = hardLinked ? "hard-linked" : "one link";
        QTest::addRow("%s: tree larger than the disk", kind)
            << false << hardLinked << oldContent << largeTree();
        QTest::addRow("%s: disk already full", kind)
            << true << hardLinked << oldContent << largeTree();
    }
    QTest::newRow("hard-linked: new bytes fit beside the old, not in the file")
        << false << true << oldLines << newLines;
}

// The help promises that a failed save leaves the old file as it was: a full disk fails the save
// before any byte of the old file changes, and with it every hard link to it.
void TestTreeModelSave::fullDisk()
{
    QFETCH(bool, fillFirst);
    QFETCH(bool, hardLinked);
    QFETCH(QByteArray, old);
    QFETCH(QString, tree);

    const ScratchMount disk("64k");
    if (!disk.isMounted())
        QSKIP("No small tmpfs could be mounted to fill up: that takes root on Linux");
    const QString work = disk.path();

    const QString oldFile = StringsFile::pathIn(work);
    QVERIFY(writeAll(oldFile, old));
    const QString otherLink = QDir(work).filePath(QStringLiteral("synced.txt"));
    if (hardLinked) {
#ifdef Q_OS_UNIX
        QCOMPARE(::link(QFile::encodeName(oldFile).constData(),
                     QFile::encodeName(otherLink).constData()),
            0);
#else
        QSKIP("Hard links are made with POSIX calls here");
#endif
    }
    if (fillFirst) {
        QFile filler(QDir(work).filePath(QStringLiteral("filler")));
        QVERIFY(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
        const QByteArray block(4096, 'x');
        int blocks = 0;
        while (filler.write(block) == block.size() && blocks < 1000)
            ++blocks;
        QVERIFY2(blocks < 1000, "the small file system did not fill up");
    }

    const QStringList before = listing(work);
    const auto root = StringsFile::parse(tree);
    const SaveResult result = StringsFile::save(oldFile, *root);
    QVERIFY(!result.saved);
    // The disk fills part way through a block, which the file takes without an error; the
    // reason must still be the disk's.
    QCOMPARE(result.reason, qt_error_string(ENOSPC));
    QCOMPARE(fileBytes(oldFile), old);
    if (hardLinked)
        QCOMPARE(fileBytes(otherLink), old);
    QCOMPARE(listing(work), before);
}

QTEST_GUILESS_MAIN(TestTreeModelSave)
#include "tst_treemodelsave.moc"
