// Tests of reading the strings file at start-up: the bytes become text as they are.
#include "core/sha256.h"
#include "model/stringsfile.h"
#include "model/treemodel.h"

#include <QBuffer>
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
    void readLargeFile_data();
    void readLargeFile();
    void readMissingFileGivesEmptyText();
    void readDirectoryGivesEmptyText();
    void savedFileStaysAsItIs_data();
    void savedFileStaysAsItIs();
    void fileDigest_data();
    void fileDigest();
};

namespace {

// The bytes that Save Strings gives for a tree loaded from the given file bytes.
QByteArray loadAndSave(const QByteArray &bytes, QString *firstValue = nullptr)
{
    const TreeModel model(QStringList {QStringLiteral("Strings")}, StringsFile::decode(bytes));
    if (firstValue)
        *firstValue = model.index(0, 0).data().toString();
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    return model.writeTo(&buffer) ? buffer.data() : QByteArray("write failed");
}

} // namespace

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

// Files larger than one read: every byte arrives once and in order, and a NUL byte far into
// the file still ends the text.
void TestStringsFile::readLargeFile_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("expected");

    QByteArray counting;
    for (int i = 0; i < 300000; ++i)
        counting.append(char(1 + i % 255));
    QTest::newRow("no NUL") << counting << QString::fromLatin1(counting);
    QByteArray late = counting;
    late[200000] = '\0';
    QTest::newRow("NUL late") << late << QString::fromLatin1(counting.left(200000));
}

void TestStringsFile::readLargeFile()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, expected);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = StringsFile::pathIn(dir.path());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
    file.close();

    QCOMPARE(StringsFile::read(path), expected);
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

// A file that was saved once reads back to a tree that saves to the very same bytes. A value that
// ends in white space keeps it in the file only where the rest of its line follows.
void TestStringsFile::savedFileStaysAsItIs_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("firstValue");
    QTest::addColumn<QByteArray>("saved");

    QTest::newRow("levels made whole")
        << QByteArray("A\n  B\n    G\n D\n") << "A" << QByteArray("A\n    B\n        G\nD\n");
    QTest::newRow("spaces before the rest of the line")
        << QByteArray("A  \tx\n    B\n") << "A  " << QByteArray("A  \tx\n    B\n");
    QTest::newRow("spaces before a tab that ends the line")
        << QByteArray("A  \t\n    B\n") << "A" << QByteArray("A\n    B\n");
    QTest::newRow("CR before the rest of the line")
        << QByteArray("site\r\tnote\r\n") << "site\r" << QByteArray("site\r\tnote\n");
    QTest::newRow("no-break space before the rest of the line") << QByteArray("a\xA0\t\xA0"
                                                                              "b\n")
                                                                << QString::fromUtf16(u"a\u00A0")
                                                                << QByteArray("a\xA0\t\xA0"
                                                                              "b\n");
    QTest::newRow("white space inside kept")
        << QByteArray("a \x0B\x0C\rb\n") << "a \x0B\x0C\rb" << QByteArray("a \x0B\x0C\rb\n");
    // Found by the fuzzer: the deepest value ends in spaces before the rest of its line.
    QTest::newRow("fuzzer: spaces deep down")
        << QByteArray::fromBase64("CXkKCQogCiAJeAl5CgkKIAogICAoQgl4CXkKCQogICAgCecgICAJIEMJCg==")
        << "y" << QByteArray("y\n    x\ty\n        (B\tx\ty\n            \xE7   \t C\n");
}

void TestStringsFile::savedFileStaysAsItIs()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, firstValue);
    QFETCH(QByteArray, saved);

    // The value read is the line's first column as it stands; only the file leaves out its end.
    QString value;
    QCOMPARE(loadAndSave(bytes, &value), saved);
    QCOMPARE(value, firstValue);
    QCOMPARE(loadAndSave(saved), saved);
}

void TestStringsFile::fileDigest_data()
{
    QTest::addColumn<QByteArrayList>("pieces");
    QTest::addColumn<QByteArray>("digest");

    // Published SHA-256 answers, the message cut into the blocks a file is read in.
    const QByteArray abc = "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad";
    QTest::newRow("empty file")
        << QByteArrayList()
        << QByteArray("e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    QTest::newRow("one piece") << QByteArrayList {"abc"} << abc;
    QTest::newRow("pieces, one empty") << QByteArrayList {"a", "", "bc"} << abc;
    QTest::newRow("cut across the hash's 64-byte block")
        << QByteArrayList {"abcdefghbcdefghicdefghijdefghijkefghijklfghijklmghijklmnhijk",
               "lmnoijklmnopjklmnopqklmnopqrlmnopqrsmnopqrstnopqrstu"}
        << QByteArray("cf5b16a778af8380036ce59e7b0492370b249b11e8f07a51afac45037afee9d1");
}

void TestStringsFile::fileDigest()
{
    QFETCH(QByteArrayList, pieces);
    QFETCH(QByteArray, digest);

    // Twice on one object, which starts afresh after each result.
    Sha256 hash;
    for (int round = 0; round < 2; ++round) {
        for (const QByteArray &piece : std::as_const(pieces))
            hash.add(piece.constData(), piece.size());
        QCOMPARE(hash.result().toHex(), digest);
    }
}

QTEST_GUILESS_MAIN(TestStringsFile)
#include "tst_stringsfile.moc"
