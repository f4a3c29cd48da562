// Saves through symbolic links keep the links.
#include "modalwatcher.h"
#include "testfiles.h"
#include "windowfixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {
const QString stringsName = QStringLiteral("varnikstrings.txt");
} // namespace

class TestOverwrite : public QObject
{
    Q_OBJECT

private slots:
    void savesKeepLinks_data();
    void savesKeepLinks();
};

void TestOverwrite::savesKeepLinks_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QString>("command");
    QTest::addColumn<QByteArray>("written");

    const QString settings = QStringLiteral("varnik.ini");
    QTest::newRow("strings file") << stringsName << QByteArray("mail\n") << "saveStringsAction"
                                  << QByteArray("[No data]\nmail\n");
    QTest::newRow("settings file")
        << settings << QByteArray("[General]\nSelectedHashfunction=3\n") << "actionSaveSettings"
        << QByteArray("SelectedHashfunction=3\n");
    QTest::newRow("settings file that does not parse")
        << settings << QByteArray("[General\nbroken") << "actionSaveSettings"
        << QByteArray("SelectedHashfunction=0\n");
    QTest::newRow("link to a settings file not there yet")
        << settings << QByteArray() << "actionSaveSettings"
        << QByteArray("SelectedHashfunction=0\n");
}

// Files kept elsewhere, for example in a synced folder, and linked beside the program: a save
// writes the linked file and the link stays.
void TestOverwrite::savesKeepLinks()
{
#ifdef Q_OS_WIN
    QSKIP("Symbolic links need extra rights on Windows.");
#endif
    QFETCH(QString, name);
    QFETCH(QByteArray, before);
    QFETCH(QString, command);
    QFETCH(QByteArray, written);

    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("app")));
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("synced")));
    const QString target = dir.filePath(QStringLiteral("synced/") + name);
    const QString link = dir.filePath(QStringLiteral("app/") + name);
    if (!before.isEmpty())
        QVERIFY(writeAll(target, before));
    QVERIFY(QFile::link(QStringLiteral("../synced/") + name, link));

    WindowFixture f(dir.filePath(QStringLiteral("app")));
    f.setCurrent(QModelIndex());
    f.action("insertChildAction")->trigger();
    ModalWatcher watcher;
    f.action(command.toLatin1().constData())->trigger();
    QCOMPARE(watcher.boxes.size(), 1);
    QCOMPARE(watcher.boxes.first().icon, QMessageBox::Information);

    QVERIFY(QFileInfo(link).isSymLink());
    QCOMPARE(QFileInfo(link).symLinkTarget(), QFileInfo(target).absoluteFilePath());
    const QByteArray saved = readAll(target);
    QVERIFY2(saved.contains(written) && saved.size() > before.size(), saved.constData());
    QCOMPARE(QDir(dir.filePath(QStringLiteral("app"))).entryList(QDir::Files | QDir::System),
        QStringList {name});
    QCOMPARE(
        QDir(dir.filePath(QStringLiteral("synced"))).entryList(QDir::Files), QStringList {name});
}

QTEST_MAIN(TestOverwrite)
#include "tst_overwrite.moc"
