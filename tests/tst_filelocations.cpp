// Where the strings file and the settings file go: beside the program in a folder of the user's
// own, in the desktop's folders otherwise; and the folders made for them.
#include "core/settingsfile.h"
#include "model/filelocations.h"
#include "model/stringsfile.h"
#include "readonlydirectory.h"
#include "testfiles.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

// Checks FileLocations against real temporary folders and changed environment variables. Qt Test
// calls init() before every test function and data row, so each starts with a fresh HOME and both
// XDG variables unset. The table-driven rule() builds a program folder, asks forProgramIn() for
// the locations and compares the paths. The other two tests go on to createFolders(), one checking
// the modes of what it makes, the other the error text when it fails. Both use a prefix install,
// which sends the files to the XDG folders although its bin is writable.
class TestFileLocations : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this by its name, before each row of rule() too, and doesn't count it as a
    // test.
    void init();
    void rule_data();
    void rule();
    void foldersAreTheUsersAlone();
    void folderThatCannotBeMade();

private:
    // Kept as a member so that the folder behind HOME outlives init() and lasts through the test;
    // the next init() replaces and so deletes it.
    std::unique_ptr<QTemporaryDir> home;
};

namespace {
// With Prefix the program's folder is the bin inside the temporary folder, not the temporary
// folder itself.
enum class Folder { Writable, ReadOnly, Prefix };
// XdgVariables expects the folders the two variables name, XdgDefaults those under HOME that apply
// when they are unset.
enum class Expect { Beside, XdgVariables, XdgDefaults };

const QString strings = StringsFile::name;
const QString settings = SettingsFile::name;

// Stops at the first step that fails and returns false, so callers wrap it in QVERIFY.
bool makePrefixInstall(const QString &root)
{
    const QDir dir(root);
    return dir.mkpath(QStringLiteral("bin")) && dir.mkpath(QStringLiteral("share/varnik/Help"))
        && writeAll(dir.filePath(QStringLiteral("share/varnik/Help/index.html")), "<html>");
}
} // namespace

// Each case gets a home of its own, so no case reads the machine's XDG folders.
void TestFileLocations::init()
{
    home = std::make_unique<QTemporaryDir>();
    QVERIFY(home->isValid());
    qputenv("HOME", QFile::encodeName(home->path()));
    // The environment belongs to the process: a value set by an earlier row or test would
    // otherwise still be there.
    qunsetenv("XDG_DATA_HOME");
    qunsetenv("XDG_CONFIG_HOME");
}

void TestFileLocations::rule_data()
{
    QTest::addColumn<Folder>("folder");
    QTest::addColumn<QStringList>("filesBeside");
    QTest::addColumn<bool>("xdgVariablesSet");
    QTest::addColumn<Expect>("expected");

    QTest::newRow("read-only folder with the strings file")
        << Folder::ReadOnly << QStringList {strings} << true << Expect::Beside;
    QTest::newRow("read-only folder with the settings file")
        << Folder::ReadOnly << QStringList {settings} << true << Expect::Beside;
    QTest::newRow("writable empty folder")
        << Folder::Writable << QStringList() << true << Expect::Beside;
    QTest::newRow("read-only empty folder, XDG variables set")
        << Folder::ReadOnly << QStringList() << true << Expect::XdgVariables;
    QTest::newRow("read-only empty folder, XDG variables unset")
        << Folder::ReadOnly << QStringList() << false << Expect::XdgDefaults;
    // As for root in /usr/bin: writable, but installed with its help in the prefix's share.
    QTest::newRow("writable prefix install")
        << Folder::Prefix << QStringList() << false << Expect::XdgDefaults;
    QTest::newRow("prefix install with the strings file beside")
        << Folder::Prefix << QStringList {strings} << true << Expect::Beside;
}

void TestFileLocations::rule()
{
    QFETCH(Folder, folder);
    QFETCH(QStringList, filesBeside);
    QFETCH(bool, xdgVariablesSet);
    QFETCH(Expect, expected);

    // The files are empty, as only their presence beside the program is under test.
    QMap<QString, QByteArray> files;
    for (const QString &name : std::as_const(filesBeside))
        files.insert(name, QByteArray());
    // Declared out here so that the folder still exists when the locations are decided and
    // compared below.
    std::unique_ptr<ReadOnlyDirectory> readOnly;
    QTemporaryDir writable;
    QString programFolder;
    if (folder == Folder::ReadOnly) {
        // The files are handed over at construction, while the writable cases write theirs into
        // the finished folder.
        readOnly = std::make_unique<ReadOnlyDirectory>(files);
        QVERIFY(readOnly->isReady());
        programFolder = readOnly->path();
    } else {
        QVERIFY(writable.isValid());
        programFolder = writable.path();
        if (folder == Folder::Prefix) {
            QVERIFY(makePrefixInstall(writable.path()));
            programFolder = writable.filePath(QStringLiteral("bin"));
        }
        // Comes after programFolder is settled, so that in a prefix install the files land in bin,
        // beside the program.
        for (const QString &name : std::as_const(filesBeside))
            QVERIFY(writeAll(programFolder + QLatin1Char('/') + name, QByteArray()));
    }
    const QString dataHome = home->filePath(QStringLiteral("data"));
    const QString configHome = home->filePath(QStringLiteral("config"));
    // Must come before forProgramIn(), so that the variables are in place when the locations are
    // decided. Without this branch they stay unset from init().
    if (xdgVariablesSet) {
        qputenv("XDG_DATA_HOME", QFile::encodeName(dataHome));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(configHome));
    }

    const FileLocations locations = FileLocations::forProgramIn(programFolder);

    // These starting values are already the answer for Expect::Beside; the branches below replace
    // both for the XDG cases.
    QString stringsFolder = programFolder;
    QString settingsFolder = programFolder;
    if (expected == Expect::XdgVariables) {
        stringsFolder = dataHome + QStringLiteral("/varnik");
        settingsFolder = configHome + QStringLiteral("/varnik");
    } else if (expected == Expect::XdgDefaults) {
        stringsFolder = home->filePath(QStringLiteral(".local/share/varnik"));
        settingsFolder = home->filePath(QStringLiteral(".config/varnik"));
    }
    QCOMPARE(locations.stringsFilePath(), stringsFolder + QLatin1Char('/') + strings);
    QCOMPARE(locations.settingsFilePath(), settingsFolder + QLatin1Char('/') + settings);
    QCOMPARE(locations.isPortable(), expected == Expect::Beside);
    // Deciding makes nothing: the folders come with createFolders().
    QVERIFY(!QFileInfo::exists(home->filePath(QStringLiteral(".local"))));
    QVERIFY(!QFileInfo::exists(dataHome));
}

// Every folder made on the way is the user's alone; one that was there keeps its mode.
void TestFileLocations::foldersAreTheUsersAlone()
{
    // As octal modes, ownerOnly is 0700 and open is 0755.
    const QFile::Permissions ownerOnly = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
    const QFile::Permissions open
        = ownerOnly | QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther;
    const QDir homeDir(home->path());
    QVERIFY(homeDir.mkdir(QStringLiteral(".config")));
    // Set explicitly because the mode mkdir() gives depends on the process's umask.
    QVERIFY(QFile::setPermissions(homeDir.filePath(QStringLiteral(".config")), open));
    QTemporaryDir prefix;
    QVERIFY(makePrefixInstall(prefix.path()));

    const FileLocations locations
        = FileLocations::forProgramIn(prefix.filePath(QStringLiteral("bin")));
    QString error;
    QVERIFY2(locations.createFolders(&error), qPrintable(error));
    // The second call finds the folders already there and must still succeed.
    QVERIFY(locations.createFolders(&error));

    const auto permissions = [&homeDir](const char *path) {
        // Only the bits that the user, the group and others are given, without Qt's own copies.
        return QFileInfo(homeDir.filePath(QLatin1String(path))).permissions()
            & (QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup
                | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther | QFile::WriteOther
                | QFile::ExeOther);
    };
    // .config is left out because the test made it itself; only the varnik folder inside it is
    // new.
    for (const char *made : {".local", ".local/share", ".local/share/varnik", ".config/varnik"})
        QCOMPARE(permissions(made), ownerOnly);
    QCOMPARE(permissions(".config"), open);
    // Ties the literal paths above to the reported ones: the parent of each file path must be a
    // folder that now exists.
    QVERIFY(QFileInfo(QFileInfo(locations.stringsFilePath()).path()).isDir());
    QVERIFY(QFileInfo(QFileInfo(locations.settingsFilePath()).path()).isDir());
}

void TestFileLocations::folderThatCannotBeMade()
{
    ReadOnlyDirectory readOnly({});
    QVERIFY(readOnly.isReady());
    // Only the data folder is put out of reach; the settings folder stays at its default under the
    // writable home.
    qputenv("XDG_DATA_HOME", QFile::encodeName(readOnly.filePath(QStringLiteral("data"))));
    QTemporaryDir prefix;
    QVERIFY(makePrefixInstall(prefix.path()));

    const FileLocations locations
        = FileLocations::forProgramIn(prefix.filePath(QStringLiteral("bin")));
    QString error;
    QVERIFY(!locations.createFolders(&error));
    // The message names the whole folder wanted, data/varnik, though its parent data is missing as
    // well.
    QCOMPARE(error,
        QStringLiteral("The folder %1 could not be made.")
            .arg(QDir::toNativeSeparators(readOnly.filePath(QStringLiteral("data/varnik")))));
}

// The guiless main creates a QCoreApplication, so the test needs no display.
QTEST_GUILESS_MAIN(TestFileLocations)
#include "tst_filelocations.moc"
