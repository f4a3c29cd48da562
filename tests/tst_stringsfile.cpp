// Tests of the strings file: the bytes become text as they are, a tree becomes lines, and the state
// read, written and found on disk tell whether the file is the program's own.
#include "model/stringsfile.h"
#include "model/treemodel.h"
#include "testfiles.h"
#include "treetesthelpers.h"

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
    void readsAnEditorsUtf8_data();
    void readsAnEditorsUtf8();
    void readLargeFile_data();
    void readLargeFile();
    void readMissingFileGivesNoStrings();
    void readDirectoryGivesNoStrings();
    void savedFileStaysAsItIs_data();
    void savedFileStaysAsItIs();

    void writeLines_data();
    void writeLines();
    void writeLeavesTheRootOut();
    void writeLargeTreeInBlocks();
    void writeReportsRefusingDevice();

    void statesAgree_data();
    void statesAgree();

    void pastedLines_data();
    void pastedLines();
};

namespace {

// The bytes that the writer gives for the tree below root.
QByteArray written(const TreeNode &root)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    return StringsFile::write(&buffer, root) ? buffer.data() : QByteArray("write failed");
}

// The bytes that Save Strings gives for a tree loaded from the given file bytes.
QByteArray loadAndSave(const QByteArray &bytes, QString *firstValue = nullptr)
{
    const TreeModel model(
        QStringList {QStringLiteral("Strings")}, StringsFile::parse(StringsFile::decode(bytes)));
    if (firstValue)
        *firstValue = model.index(0, 0).data().toString();
    return written(model.rootNode());
}

// The risk that a save with the first state would see in a file found as the second.
FileSnapshot::Risk risk(const FileSnapshot &known, const FileSnapshot &onDisk)
{
    return known.riskOfOverwriting(onDisk);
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

    // Read without text mode: a CR inside a line stays, and bytes past a NUL are ignored.
    QVERIFY(writeAll(path, QByteArray("A\r\tx\r\n    \xE9\r\n\0B\n", 16)));

    const StringsFile::Reading reading = StringsFile::read(path);
    QCOMPARE(dumpChildren(reading.root.get()), QString::fromUtf16(u"A\r{\u00E9}"));
    QCOMPARE(reading.root->childAt(0)->note(), QStringLiteral("x"));
    QCOMPARE(reading.root->countValues(), 1);
    QCOMPARE(written(*reading.root), QByteArray("A\r\tx\n    \xE9\n"));
    // The bytes past the NUL are in the file, not in the tree.
    QCOMPARE(risk(reading.snapshot, FileSnapshot::of(path)), FileSnapshot::Risk::UnreadContent);
}

void TestStringsFile::readsAnEditorsUtf8_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("tree");
    QTest::addColumn<QString>("restOfFirst");
    QTest::addColumn<bool>("readAsUtf8");

    const QString cafe = QString::fromUtf16(u"caf\u00e9 bank");
    const QString field = QString::fromUtf16(u"\u00a7\u00a7varnik hash=SHA-256");
    QTest::newRow("Latin-1, as the program writes it")
        << QByteArray("caf\xe9 bank\t\xa7\xa7varnik hash=SHA-256\n") << cafe << field << false;
    QTest::newRow("the same saved as UTF-8")
        << QByteArray("caf\xc3\xa9 bank\t\xc2\xa7\xc2\xa7varnik hash=SHA-256\n") << cafe << field
        << true;
    QTest::newRow("UTF-8 with a byte-order mark")
        << QByteArray("\xef\xbb\xbf"
                      "caf\xc3\xa9 bank\t\xc2\xa7\xc2\xa7varnik hash=SHA-256\n")
        << cafe << field << true;
    QTest::newRow("a character beyond Latin-1 is hashed as ?")
        << QByteArray("\xe2\x82\xac bank\n") << QString::fromUtf16(u"\u20ac bank") << QString()
        << true;
    QTest::newRow("not valid UTF-8: Latin-1 as always")
        << QByteArray("caf\xc3\xa9 bank\nna\xefve\n")
        << QString::fromUtf16(u"caf\u00c3\u00a9 bank,na\u00efve") << QString() << false;
    QTest::newRow("ASCII only") << QByteArray("bank\tnote\n") << QStringLiteral("bank")
                                << QStringLiteral("note") << false;
}

// A strings file that a text editor saved as UTF-8 gives the strings, and so the passwords, of the
// Latin-1 file it came from, and the report says how it was read; a save writes Latin-1.
void TestStringsFile::readsAnEditorsUtf8()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, tree);
    QFETCH(QString, restOfFirst);
    QFETCH(bool, readAsUtf8);

    QTemporaryDir dir;
    const QString path = StringsFile::pathIn(dir.path());
    QVERIFY(writeAll(path, bytes));
    const StringsFile::Reading reading = StringsFile::read(path);
    QCOMPARE(dumpChildren(reading.root.get()), tree);
    QCOMPARE(restOfLine(*reading.root->childAt(0)), restOfFirst);
    QCOMPARE(reading.report.text().contains(QStringLiteral("was saved as UTF-8")), readAsUtf8);
    if (readAsUtf8)
        QCOMPARE(written(*reading.root),
            tree.toLatin1() + (restOfFirst.isEmpty() ? QByteArray() : "\t" + restOfFirst.toLatin1())
                + "\n");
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
    QVERIFY(writeAll(path, bytes));

    const StringsFile::Reading reading = StringsFile::read(path);
    const std::unique_ptr<TreeNode> fromText = StringsFile::parse(expected);
    // Nearly every byte is part of a value, so the trees hold most of the text.
    const QString tree = dumpChildren(reading.root.get());
    QVERIFY(tree.size() > expected.size() / 2);
    QCOMPARE(tree, dumpChildren(fromText.get()));
    QCOMPARE(written(*reading.root), written(*fromText));
}

void TestStringsFile::readMissingFileGivesNoStrings()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const StringsFile::Reading reading = StringsFile::read(StringsFile::pathIn(dir.path()), 2);
    QCOMPARE(reading.root->countChildren(), 0);
    QCOMPARE(reading.root->countValues(), 2);
}

void TestStringsFile::readDirectoryGivesNoStrings()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = StringsFile::pathIn(dir.path());
    QVERIFY(QDir().mkdir(path));
    QCOMPARE(StringsFile::read(path).root->countChildren(), 0);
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

// A node with children B{G} and C, under as many parents "P" as depth.
void TestStringsFile::writeLines_data()
{
    QTest::addColumn<int>("depth");
    QTest::addColumn<QList<QVariant>>("values");
    QTest::addColumn<QByteArray>("bytes");

    const QList<QVariant> one {QStringLiteral("A")};
    QTest::newRow("top level") << 0 << one << QByteArray("A\n    B\n        G\n    C\n");
    QTest::newRow("one level down")
        << 1 << one << QByteArray("P\n    A\n        B\n            G\n        C\n");
    QTest::newRow("null value") << 0 << QList<QVariant>(1)
                                << QByteArray("\n    B\n        G\n    C\n");
    QTest::newRow("columns joined by tabs")
        << 0 << QList<QVariant> {QStringLiteral("x"), QVariant(), QStringLiteral("z")}
        << QByteArray("x\t\tz\n    B\n        G\n    C\n");
    QTest::newRow("latin-1 and beyond")
        << 0 << QList<QVariant> {QString::fromUtf16(u"\u00E9\u00FF\u0100\u20AC\U0001F600.")}
        << QByteArray("\xE9\xFF????.\n    B\n        G\n    C\n");
}

void TestStringsFile::writeLines()
{
    QFETCH(int, depth);
    QFETCH(QList<QVariant>, values);
    QFETCH(QByteArray, bytes);

    TreeNode root(QList<QVariant> {QStringLiteral("h")});
    TreeNode *parent = &root;
    for (int level = 0; level < depth; ++level) {
        parent->insertChildNodes(0, 1, 1);
        parent = parent->childAt(0);
        parent->setValue(0, QStringLiteral("P"));
    }
    QVERIFY(parent->insertChildNode(0, std::make_unique<TreeNode>(values)));
    TreeNode *node = parent->childAt(0);
    node->insertChildNodes(0, 2, 1);
    node->childAt(0)->setValue(0, QStringLiteral("B"));
    node->childAt(1)->setValue(0, QStringLiteral("C"));
    node->childAt(0)->insertChildNodes(0, 1, 1);
    node->childAt(0)->childAt(0)->setValue(0, QStringLiteral("G"));

    QCOMPARE(written(root), bytes);
}

void TestStringsFile::writeLeavesTheRootOut()
{
    const std::unique_ptr<TreeNode> root = makeFixture();
    QCOMPARE(written(*root), QByteArray("A\n    a\nB\nC\n"));

    TreeNode empty(QList<QVariant> {QStringLiteral("h")});
    QBuffer nothing;
    QVERIFY(nothing.open(QIODevice::WriteOnly));
    QVERIFY(StringsFile::write(&nothing, empty));
    QVERIFY(nothing.data().isEmpty());
}

void TestStringsFile::writeLargeTreeInBlocks()
{
    // Enough lines to span many output blocks; every line must arrive once, in order.
    TreeNode root(QList<QVariant> {QStringLiteral("h")});
    QByteArray expected;
    root.insertChildNodes(0, 300, 1);
    for (int row = 0; row < 300; ++row) {
        TreeNode *child = root.childAt(row);
        child->setValue(0, QStringLiteral("top%1").arg(row));
        expected += "top" + QByteArray::number(row) + '\n';
        child->insertChildNodes(0, 50, 1);
        for (int inner = 0; inner < 50; ++inner) {
            child->childAt(inner)->setValue(0, QStringLiteral("leaf%1.%2").arg(row).arg(inner));
            expected
                += "    leaf" + QByteArray::number(row) + '.' + QByteArray::number(inner) + '\n';
        }
    }

    QCOMPARE(written(root), expected);

    // The lines go to the device in large blocks, not one by one.
    CountingDevice device;
    QVERIFY(device.open(QIODevice::WriteOnly));
    QVERIFY(StringsFile::write(&device, root));
    QCOMPARE(device.count, qint64(expected.size()));
    QVERIFY2(device.writeCalls < 20, QByteArray::number(device.writeCalls).constData());
}

void TestStringsFile::writeReportsRefusingDevice()
{
    const std::unique_ptr<TreeNode> root = makeFixture();
    QBuffer readOnly;
    QVERIFY(readOnly.open(QIODevice::ReadOnly));
    QTest::ignoreMessage(QtWarningMsg, "QIODevice::write (QBuffer): ReadOnly device");
    QVERIFY(!StringsFile::write(&readOnly, *root));
}

// The state a read gives, the state a save gives and the state of the file found on disk agree
// on a file that nobody else touched, whatever its size, and a change of one byte is seen.
void TestStringsFile::statesAgree_data()
{
    QTest::addColumn<QByteArray>("bytes");

    QTest::newRow("empty file") << QByteArray();
    QTest::newRow("one line") << QByteArray("abc\n");
    QTest::newRow("nested with a note") << QByteArray("bank\tnote\n    main\n");
    QString many;
    for (int row = 0; row < 20000; ++row)
        many += QStringLiteral("site %1\n    account %1\n").arg(row);
    QTest::newRow("larger than a block") << many.toLatin1();
}

void TestStringsFile::statesAgree()
{
    QFETCH(QByteArray, bytes);
    using Risk = FileSnapshot::Risk;

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = StringsFile::pathIn(dir.path());
    QVERIFY(writeAll(path, bytes));
    const StringsFile::Reading reading = StringsFile::read(path);
    QCOMPARE(risk(reading.snapshot, FileSnapshot::of(path)), Risk::None);

    // The bytes are the writer's own layout, so a save writes them again: each state knows the
    // file that the other one left.
    FileSnapshot saved;
    const SaveResult result = StringsFile::save(path, *reading.root, &saved);
    QVERIFY2(result.saved, qPrintable(result.reason));
    QCOMPARE(fileBytes(path), bytes);
    QCOMPARE(risk(saved, FileSnapshot::of(path)), Risk::None);
    QCOMPARE(risk(reading.snapshot, saved), Risk::None);

    // A change of a single byte, or a file that gained one, is another program's.
    QByteArray changed = bytes;
    if (changed.isEmpty())
        changed = "x";
    else
        changed[changed.size() / 2] = changed.at(changed.size() / 2) == 'x' ? 'y' : 'x';
    QVERIFY(writeAll(path, changed));
    QCOMPARE(risk(saved, FileSnapshot::of(path)), Risk::ChangedOnDisk);
    QCOMPARE(risk(reading.snapshot, FileSnapshot::of(path)), Risk::ChangedOnDisk);

    // Gone from disk: nothing to lose.
    QVERIFY(QFile::remove(path));
    QCOMPARE(risk(saved, FileSnapshot::of(path)), Risk::None);
}

void TestStringsFile::pastedLines_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("strings");
    // The rest of the first line after its text: its note or own settings.
    QTest::addColumn<QString>("firstRest");

    QTest::newRow("three lines") << "gmx.net\nweb.de\nposteo.de"
                                 << "gmx.net,web.de,posteo.de"
                                 << "";
    QTest::newRow("nested by four spaces")
        << "Mail\n    gmx.net\n    web.de\n        old\nposteo.de\n"
        << "Mail{gmx.net,web.de{old}},posteo.de"
        << "";
    QTest::newRow("windows line ends and blank lines") << "a\r\n\r\n   \r\nb\r\n"
                                                       << "a,b"
                                                       << "";
    // Tabs are no indentation in the file either.
    QTest::newRow("tab-indented") << "a\n\tb\n\t\tc"
                                  << "a,b,c"
                                  << "";
    QTest::newRow("first line indented") << "    a\n    b\nc"
                                         << "a{b},c"
                                         << "";
    QTest::newRow("a note after a tab") << "bank.example\tsecond account\nx"
                                        << "bank.example,x"
                                        << "second account";
    QTest::newRow("beyond Latin-1")
        << QString::fromUtf16(u"ma\u00EFl.example\n\u043F\u043E\u0447\u0442\u0430")
        << QString::fromUtf16(u"ma\u00EFl.example,?????") << "";
    QTest::newRow("one line") << "  single  "
                              << "single"
                              << "";
    QTest::newRow("nothing") << " \n\t\n"
                             << ""
                             << "";
}

// Pasted text becomes strings as the file would read it, each text as an edit stores it: what is
// saved reads back to the same tree.
void TestStringsFile::pastedLines()
{
    QFETCH(QString, text);
    QFETCH(QString, strings);
    QFETCH(QString, firstRest);

    TreeNode root(QList<QVariant> {QStringLiteral("Strings")});
    TreeNode::Subtrees nodes = StringsFile::pastedLines(text);
    if (!nodes.empty())
        QCOMPARE(restOfLine(*nodes.front()), firstRest);
    QVERIFY(root.insertChildNodes(0, std::move(nodes)));
    QCOMPARE(dumpChildren(&root), strings);

    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QVERIFY(StringsFile::write(&buffer, root));
    const std::unique_ptr<TreeNode> reread = StringsFile::parse(StringsFile::decode(buffer.data()));
    QCOMPARE(dumpChildren(reread.get()), strings);
}

QTEST_GUILESS_MAIN(TestStringsFile)
#include "tst_stringsfile.moc"
