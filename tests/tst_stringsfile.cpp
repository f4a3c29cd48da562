// Tests of reading the strings file at start-up: the bytes become text as they are.
#include "model/stringsfile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class TestStringsFile : public QObject
{
    Q_OBJECT

private slots:
    void decode_data();
    void decode();
    void readKeepsEveryByte();
    void readMissingFileGivesEmptyText();
    void readDirectoryGivesEmptyText();
};

void TestStringsFile::decode_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");

    QTest::newRow("empty") << QByteArray() << QString();
    QTest::newRow("ascii lines") << QByteArray("A\n    B\n") << QStringLiteral("A\n    B\n");
    QTest::newRow("CR LF kept") << QByteArray("A\r\nB\r\n") << QStringLiteral("A\r\nB\r\n");
    QTest::newRow("latin-1 bytes")
        << QByteArray("caf\xE9 \xFF\x80") << QString::fromUtf16(u"caf\u00E9 \u00FF\u0080");
    QTest::newRow("NUL cuts the text") << QByteArray("A\nB\0C\nD", 7) << QStringLiteral("A\nB");
    QTest::newRow("NUL first") << QByteArray("\0A\n", 3) << QString();
    QTest::newRow("NUL last") << QByteArray("A\n\0", 3) << QStringLiteral("A\n");
}

void TestStringsFile::decode()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);

    const QString decoded = StringsFile::decode(bytes);
    QCOMPARE(decoded, text);
    QVERIFY(!decoded.contains(QChar(0)));
}

void TestStringsFile::readKeepsEveryByte()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = StringsFile::pathIn(dir.path());
    QVERIFY(path.endsWith(QLatin1String("/varnikstrings.txt")));

    // Read without text mode: CR stays, and bytes past a NUL are ignored.
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(QByteArray("A\r\n    \xE9\r\n\0B\n", 13));
    file.close();

    QCOMPARE(StringsFile::read(path), QString::fromUtf16(u"A\r\n    \u00E9\r\n"));
}

void TestStringsFile::readMissingFileGivesEmptyText()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString text = StringsFile::read(StringsFile::pathIn(dir.path()));
    QVERIFY(text.isEmpty());
}

void TestStringsFile::readDirectoryGivesEmptyText()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = StringsFile::pathIn(dir.path());
    QVERIFY(QDir().mkdir(path));
    QVERIFY(StringsFile::read(path).isEmpty());
}

QTEST_GUILESS_MAIN(TestStringsFile)
#include "tst_stringsfile.moc"
