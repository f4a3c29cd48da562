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

#ifdef Q_OS_LINUX
#include <linux/capability.h>
#include <sys/syscall.h>
#endif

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
#ifdef Q_OS_LINUX
// While it lives, this thread is held to the rules of a plain user in a shared folder: file
// permissions, and the sticky bit that keeps it from removing another user's entries.
class AsPlainUser
{
public:
    AsPlainUser()
    {
        if (::syscall(SYS_capget, &header, saved) != 0)
            return;
        __user_cap_data_struct reduced[2] = {saved[0], saved[1]};
        reduced[0].effective
            &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH) | (1u << CAP_FOWNER));
        dropped = ::syscall(SYS_capset, &header, reduced) == 0;
    }
    ~AsPlainUser()
    {
        if (dropped)
            ::syscall(SYS_capset, &header, saved);
    }
    AsPlainUser(const AsPlainUser &) = delete;
    AsPlainUser &operator=(const AsPlainUser &) = delete;
    bool isActive() const { return dropped; }

private:
    __user_cap_header_struct header {_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct saved[2] {};
    bool dropped = false;
};
#endif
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
    void takenNewName_data();
    void takenNewName();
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

void TestSaveKeepsFile::takenNewName_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("hardLinked");
    for (const char *name : {"strings", "settings"}) {
        QTest::addRow("%s", name) << QString::fromLatin1(name) << false;
        QTest::addRow("%s, hard-linked", name) << QString::fromLatin1(name) << true;
    }
}

// Another user who may write the shared folder takes the names of the save's new file first, with
// links to a file of this user's elsewhere. The save neither writes through them nor sets that
// file's mode, and the other user's links stay, since the sticky folder keeps them.
void TestSaveKeepsFile::takenNewName()
{
#ifndef Q_OS_LINUX
    QSKIP("Rights over other users' files are given up with Linux capabilities here");
#else
    QFETCH(QString, path);
    QFETCH(bool, hardLinked);
    const SavePath saving = savePath(path);
    if (::geteuid() != 0)
        QSKIP("Only root can make a link that belongs to another user");
    const uid_t other = 65534;

    QTemporaryDir dir;
    const QString shared = dir.filePath(QStringLiteral("shared"));
    QVERIFY(QDir().mkdir(shared));
    const QByteArray sharedPath = QFile::encodeName(shared);
    QVERIFY(::chown(sharedPath.constData(), other, other) == 0);
    QVERIFY(::chmod(sharedPath.constData(), 01777) == 0);
    const QString victim = dir.filePath(QStringLiteral("victim"));
    const QByteArray victimBytes("this user's own file\n");
    QVERIFY(writeAll(victim, victimBytes));
    QVERIFY(::chmod(QFile::encodeName(victim).constData(), 0600) == 0);

    const QString name = shared + QLatin1Char('/') + saving.fileName;
    QVERIFY(writeAll(name, saving.before));
    QVERIFY(::chmod(QFile::encodeName(name).constData(), 0666) == 0);
    if (hardLinked)
        QCOMPARE(::link(QFile::encodeName(name).constData(),
                     QFile::encodeName(dir.filePath(QStringLiteral("linked"))).constData()),
            0);
    QStringList taken {name + QLatin1String(".new")};
    for (int number = 2; number <= 5; ++number)
        taken << name + QStringLiteral(".new-%1").arg(number);
    for (const QString &link : std::as_const(taken)) {
        QVERIFY(QFile::link(victim, link));
        QVERIFY(::lchown(QFile::encodeName(link).constData(), other, other) == 0);
    }

    bool saved = false;
    {
        AsPlainUser plain;
        if (!plain.isActive())
            QSKIP("This process could not give up its rights over other users' files");
        saved = bool(saving.save(name));
    }

    QCOMPARE(readAll(victim), victimBytes);
    QCOMPARE(modeOf(victim), mode_t(0600));
    QVERIFY(saved);
    QVERIFY(readAll(name) != saving.before);
    QCOMPARE(modeOf(name), mode_t(0666));
    for (const QString &link : std::as_const(taken))
        QVERIFY2(QFileInfo(link).isSymLink(), qPrintable(link));
#endif
}

QTEST_GUILESS_MAIN(TestSaveKeepsFile)
#include "tst_savekeepsfile.moc"
