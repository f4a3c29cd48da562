// Every save of the strings file and the settings file keeps what the user set on the file: its
// mode, group, ACL and extended attributes, its hard links and the symbolic link to it; a new
// file is the user's alone.
#include "core/settingsfile.h"
#include "model/stringsfile.h"
#include "testfiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

#include <grp.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace {
const char attributeName[] = "user.varnik.kept";
const QByteArray attributeValue("by the user");
// The ACL entry that the tests set: read access for the user "nobody", by number.
const QByteArray aclEntry("user:65534:r--");

// One way of saving a file: its name, what is in it before, and the save, which writes other bytes.
struct SavePath
{
    QString fileName;
    QByteArray before;
    std::function<SaveResult(const QString &)> save;
};

SavePath savePath(const QString &name)
{
    if (name == QLatin1String("strings")) {
        return {QStringLiteral("varnikstrings.txt"), "old\n", [](const QString &path) {
                    auto root = StringsFile::parse(u"new\n    child\n");
                    return StringsFile::save(path, *root);
                }};
    }
    SettingsFile::Values values;
    values.hashIndex = 7;
    const auto save = [values](const QString &path) { return SettingsFile::save(path, values); };
    if (name == QLatin1String("settings"))
        return {QStringLiteral("varnik.ini"), "[General]\nSelectedHashfunction=2\n", save};
    // QSettings cannot parse this file, and so the save writes a new one without it.
    return {QStringLiteral("varnik.ini"), QByteArray("[General\n\x01=\n", 12), save};
}

void addSavePaths()
{
    QTest::addColumn<QString>("path");
    for (const char *name : {"strings", "settings", "unparsed settings"})
        QTest::newRow(name) << QString::fromLatin1(name);
}

mode_t modeOf(const QString &path)
{
    struct stat status = {};
    return ::stat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_mode & 07777 : 0;
}

// A group other than the user's own that the user may give a file, or -1.
gid_t otherGroup()
{
    if (::geteuid() == 0)
        return ::getegid() == 1 ? 2 : 1;
    gid_t groups[64];
    const int count = ::getgroups(64, groups);
    for (int i = 0; i < count; ++i) {
        if (groups[i] != ::getegid())
            return groups[i];
    }
    return gid_t(-1);
}

QByteArray acl(const QString &path)
{
    QProcess getfacl;
    getfacl.start(QStringLiteral("getfacl"), {QStringLiteral("-n"), path});
    getfacl.waitForFinished();
    return getfacl.readAllStandardOutput();
}
} // namespace

class TestSaveKeepsFile : public QObject
{
    Q_OBJECT

private slots:
    void keepsWhatUserSet_data();
    void keepsWhatUserSet();
    void newFileIsPrivate_data();
    void newFileIsPrivate();
    void hardLinkStaysLinked_data();
    void hardLinkStaysLinked();
};

void TestSaveKeepsFile::keepsWhatUserSet_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("throughLink");
    for (const char *name : {"strings", "settings", "unparsed settings"}) {
        QTest::addRow("%s", name) << QString::fromLatin1(name) << false;
        QTest::addRow("%s through a symbolic link", name) << QString::fromLatin1(name) << true;
    }
}

void TestSaveKeepsFile::keepsWhatUserSet()
{
    QFETCH(QString, path);
    QFETCH(bool, throughLink);
    const SavePath saving = savePath(path);

    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("real")));
    const QString name = dir.filePath(saving.fileName);
    const QString real
        = throughLink ? dir.filePath(QStringLiteral("real/") + saving.fileName) : name;
    QVERIFY(writeAll(real, saving.before));
    if (throughLink)
        QVERIFY(QFile::link(real, name));
    const QByteArray realPath = QFile::encodeName(real);

    if (::setxattr(realPath.constData(), attributeName, attributeValue.constData(),
            std::size_t(attributeValue.size()), 0)
        != 0)
        QSKIP("This filesystem takes no user attributes");
    const bool hasSetfacl = !QStandardPaths::findExecutable(QStringLiteral("setfacl")).isEmpty();
    const bool aclSet = hasSetfacl
        && QProcess::execute(
               QStringLiteral("setfacl"), {QStringLiteral("-m"), QStringLiteral("u:65534:r"), real})
            == 0;
    if (!aclSet)
        qInfo("No ACL checked: setfacl is missing or this filesystem refuses ACLs");
    const gid_t group = otherGroup();
    const bool groupSet
        = group != gid_t(-1) && ::chown(realPath.constData(), uid_t(-1), group) == 0;
    if (!groupSet)
        qInfo("No group checked: the user may give the file no other group");
    QVERIFY(::chmod(realPath.constData(), 0640) == 0);

    QVERIFY(saving.save(name));

    QVERIFY(readAll(real) != saving.before);
    QCOMPARE(QFileInfo(name).isSymLink(), throughLink);
    QCOMPARE(modeOf(real), mode_t(0640));
    struct stat status = {};
    QCOMPARE(::stat(realPath.constData(), &status), 0);
    if (groupSet)
        QCOMPARE(status.st_gid, group);
    char value[64] = {};
    QCOMPARE(::getxattr(realPath.constData(), attributeName, value, sizeof value),
        ssize_t(attributeValue.size()));
    QCOMPARE(QByteArray(value), attributeValue);
    if (aclSet)
        QVERIFY2(acl(real).contains(aclEntry), acl(real).constData());
    QCOMPARE(QDir(QFileInfo(real).path()).entryList(QDir::Files | QDir::Hidden),
        QStringList {saving.fileName});
}

void TestSaveKeepsFile::newFileIsPrivate_data()
{
    addSavePaths();
}

// Whatever the umask, a new file is readable by its owner alone: the strings tell which sites
// the user has accounts on.
void TestSaveKeepsFile::newFileIsPrivate()
{
    QFETCH(QString, path);
    const SavePath saving = savePath(path);

    QTemporaryDir dir;
    const QString name = dir.filePath(saving.fileName);
    const mode_t umask = ::umask(0);
    const bool saved = saving.save(name).saved;
    ::umask(umask);
    QVERIFY(saved);
    QCOMPARE(modeOf(name), mode_t(0600));
}

void TestSaveKeepsFile::hardLinkStaysLinked_data()
{
    addSavePaths();
}

// A file kept in a synced folder and hard-linked into the program's folder: a save shows in both.
void TestSaveKeepsFile::hardLinkStaysLinked()
{
    QFETCH(QString, path);
    const SavePath saving = savePath(path);

    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("sync")));
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("app")));
    const QString synced = dir.filePath(QStringLiteral("sync/") + saving.fileName);
    const QString used = dir.filePath(QStringLiteral("app/") + saving.fileName);
    QVERIFY(writeAll(synced, saving.before + QByteArray(4096, '\n')));
    QCOMPARE(::link(QFile::encodeName(synced).constData(), QFile::encodeName(used).constData()), 0);

    QVERIFY(saving.save(used));

    const QByteArray written = readAll(used);
    // Written whole and cut where the new bytes end.
    QVERIFY(!written.startsWith(saving.before));
    QVERIFY(!written.contains("\n\n\n"));
    QCOMPARE(readAll(synced), written);
    struct stat status = {};
    QCOMPARE(::stat(QFile::encodeName(used).constData(), &status), 0);
    QCOMPARE(status.st_nlink, nlink_t(2));
    QCOMPARE(QDir(dir.filePath(QStringLiteral("app"))).entryList(QDir::Files | QDir::Hidden),
        QStringList {saving.fileName});
}

QTEST_GUILESS_MAIN(TestSaveKeepsFile)
#include "tst_savekeepsfile.moc"
