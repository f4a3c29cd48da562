// At start, one warning names what could not be read as the files stand, with what to do about
// each; the tree shows what was read, and a save still asks before it overwrites the rest.
#include "gui/mainwindow.h"
#include "modalwatcher.h"
#include "model/treemodel.h"
#include "obeypermissions.h"
#include "testfiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

namespace {
const QString stringsName = QStringLiteral("varnikstrings.txt");
const QString settingsName = QStringLiteral("varnik.ini");
const QString intro = QStringLiteral("Varnik did not read everything as the files stand. It shows "
                                     "what it read, and asks before a save overwrites what it did "
                                     "not.\n\n");

QString notAFile(const QString &name)
{
    return QStringLiteral("%1 is not a regular file but a folder, a FIFO or a device, so Varnik "
                          "did not open it. Put the file itself in its place.")
        .arg(name);
}
const QString unreadable = QStringLiteral("varnikstrings.txt could not be read. Give your user "
                                          "permission to read it and start Varnik again.");
const QString cutAtNul = QStringLiteral("varnikstrings.txt holds a NUL byte, and the lines after "
                                        "it were not read. Remove the NUL byte in a text editor "
                                        "and start Varnik again.");
const QString byteOrderMark
    = QStringLiteral("varnikstrings.txt starts with a UTF-8 byte-order mark, which is part of the "
                     "first string and of its password. Save the file without the mark if that "
                     "password was made without it.");
QString tabs(const QString &strings)
{
    return QStringLiteral("varnikstrings.txt has %1 indented with tabs, which are shown at the "
                          "top level. Indent them with four spaces per level to nest them.")
        .arg(strings);
}

enum class Kind { Bytes, Mode000, Mode0200, Directory, Fifo };

bool make(const QString &path, Kind kind, const QByteArray &bytes)
{
    const QByteArray name = QFile::encodeName(path);
    switch (kind) {
    case Kind::Bytes:
        return writeAll(path, bytes);
    case Kind::Mode000:
        return writeAll(path, bytes) && ::chmod(name.constData(), 0) == 0;
    case Kind::Mode0200:
        return writeAll(path, bytes) && ::chmod(name.constData(), 0200) == 0;
    case Kind::Directory:
        return QDir().mkdir(path);
    case Kind::Fifo:
        return ::mkfifo(name.constData(), 0600) == 0;
    }
    return false;
}
} // namespace
Q_DECLARE_METATYPE(Kind)

class TestStartWarning : public QObject
{
    Q_OBJECT

private slots:
    void warning_data();
    void warning();
};

void TestStartWarning::warning_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("told");
    // The tree as shown, top-level strings with their children in braces.
    QTest::addColumn<QString>("tree");
    // Whether a save asks before it overwrites the file.
    QTest::addColumn<bool>("asks");

    const QByteArray strings("mail\n    work\nbank\n");
    QTest::newRow("whole file") << stringsName << Kind::Bytes << strings << QString()
                                << QStringLiteral("mail{work} bank") << false;
    QTest::newRow("mode 000") << stringsName << Kind::Mode000 << strings << unreadable << QString()
                              << true;
    QTest::newRow("mode 0200") << stringsName << Kind::Mode0200 << strings << unreadable
                               << QString() << true;
    QTest::newRow("directory") << stringsName << Kind::Directory << QByteArray()
                               << notAFile(stringsName) << QString() << true;
    QTest::newRow("FIFO") << stringsName << Kind::Fifo << QByteArray() << notAFile(stringsName)
                          << QString() << true;
    QTest::newRow("NUL byte") << stringsName << Kind::Bytes
                              << QByteArray("mail\nba\0nk\nshop\n", 16) << cutAtNul
                              << QStringLiteral("mail ba") << true;
    QTest::newRow("NUL byte at the end only")
        << stringsName << Kind::Bytes << QByteArray("mail\n\0", 6) << QString()
        << QStringLiteral("mail") << false;
    QTest::newRow("byte-order mark")
        << stringsName << Kind::Bytes << QByteArray("\xEF\xBB\xBFmail.example.org\nbank\n")
        << byteOrderMark << QStringLiteral("\u00EF\u00BB\u00BFmail.example.org bank") << false;
    QTest::newRow("tab indentation")
        << stringsName << Kind::Bytes << QByteArray("mail\n\twork\n  \thome\n    bank\n")
        << tabs(QStringLiteral("2 strings")) << QStringLiteral("mail work{home}") << false;
    QTest::newRow("one tab-indented string")
        << stringsName << Kind::Bytes << QByteArray("mail\n\twork\nbank\tnote\n")
        << tabs(QStringLiteral("1 string")) << QStringLiteral("mail work bank") << false;
    QTest::newRow("settings file a directory") << settingsName << Kind::Directory << QByteArray()
                                               << notAFile(settingsName) << QString() << true;
    QTest::newRow("settings file a FIFO") << settingsName << Kind::Fifo << QByteArray()
                                          << notAFile(settingsName) << QString() << true;
}

void TestStartWarning::warning()
{
    QFETCH(QString, fileName);
    QFETCH(Kind, kind);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, told);
    QFETCH(QString, tree);
    QFETCH(bool, asks);

    QTemporaryDir dir;
    const QString path = dir.filePath(fileName);
    QVERIFY(make(path, kind, bytes));
    // Root reads a file of any mode unless it gives up that right.
    ObeyPermissions obey;

    MainWindow window(dir.path(), nullptr);
    QStringList shown;
    for (int row = 0; row < window.model()->rowCount(QModelIndex()); ++row) {
        const QModelIndex index = window.model()->index(row, 0, QModelIndex());
        QString text = index.data().toString();
        QStringList children;
        for (int child = 0; child < window.model()->rowCount(index); ++child)
            children << window.model()->index(child, 0, index).data().toString();
        if (!children.isEmpty())
            text += QLatin1Char('{') + children.join(QLatin1Char(' ')) + QLatin1Char('}');
        shown << text;
    }
    QCOMPARE(shown.join(QLatin1Char(' ')), tree);

    {
        ModalWatcher watcher;
        window.warnAboutUnreadFiles();
        if (told.isEmpty()) {
            QCOMPARE(watcher.boxes.size(), 0);
        } else {
            QCOMPARE(watcher.boxes.size(), 1);
            QCOMPARE(watcher.boxes[0].icon, QMessageBox::Warning);
            QCOMPARE(watcher.boxes[0].title, QStringLiteral("Files Not Read as They Stand"));
            QCOMPARE(watcher.boxes[0].text, intro + told);
        }
    }
    // Once only.
    {
        ModalWatcher again;
        window.warnAboutUnreadFiles();
        QCOMPARE(again.boxes.size(), 0);
    }

    // What was not read is not overwritten without a question; what was read whole is saved.
    ModalWatcher save([](QWidget *modal) {
        auto *box = qobject_cast<QMessageBox *>(modal);
        box->button(box->button(QMessageBox::Cancel) ? QMessageBox::Cancel : QMessageBox::Ok)
            ->click();
    });
    window
        .findChild<QAction *>(fileName == stringsName ? QStringLiteral("saveStringsAction")
                                                      : QStringLiteral("actionSaveSettings"))
        ->trigger();
    QVERIFY(!save.boxes.isEmpty());
    QCOMPARE(save.boxes[0].title.endsWith(QLatin1String("Changed on Disk")), asks);
}

QTEST_MAIN(TestStartWarning)
#include "tst_startwarning.moc"
