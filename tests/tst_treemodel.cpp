// Tests of the tree model: reading and writing the strings file and the item-model protocol.
#include "core/charactersetselection.h"
#include "core/derivation.h"
#include "core/hashcatalogue.h"
#include "model/stringsfile.h"
#include "model/treemodel.h"
#include "treetesthelpers.h"

#include <cryptopp/sha.h>

#include <QAbstractItemModelTester>
#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMimeData>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <climits>
#include <iterator>
#include <memory>

namespace {

const QStringList stringsHeader {QStringLiteral("Strings")};

// The model as these tests build it: Qt's model tester watches it for its whole life and fails the
// test at any breach of the item-model protocol.
class TestedModel : public TreeModel
{
public:
    explicit TestedModel(std::unique_ptr<TreeNode> root)
        : TreeModel(stringsHeader, std::move(root))
        , m_tester(this, QAbstractItemModelTester::FailureReportingMode::QtTest)
    {
    }

private:
    QAbstractItemModelTester m_tester;
};

// The file's line ends as text mode writes them on this platform.
QByteArray nativeLines(QByteArray bytes)
{
#ifdef Q_OS_WIN
    bytes.replace("\n", "\r\n");
#endif
    return bytes;
}

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("missing");
}

QString dump(const TreeModel &model)
{
    return dumpChildren(model.nodeForIndex(QModelIndex()));
}

// The node at the given rows, one per level, from the top.
TreeNode *nodeAt(const TreeModel &model, const QList<int> &path)
{
    TreeNode *node = model.nodeForIndex(QModelIndex());
    for (const int row : path)
        node = node->childAt(row);
    return node;
}

QModelIndex indexAt(const TreeModel &model, const QList<int> &path)
{
    QModelIndex index;
    for (const int row : path)
        index = model.index(row, 0, index);
    return index;
}

const QString masterPassword = QStringLiteral("secret");

// The program's derivation of a public string, as lower-case hexadecimal SHA-256.
QString derivedHex(const QString &publicString)
{
    CharacterSetSelection hexadecimal;
    hexadecimal.mode = CharacterSetSelection::Mode::HexLowercase;
    const int sha256 = int(HashCatalogue::names().indexOf(QStringLiteral("SHA-256")));
    return Derivation::derive(publicString, masterPassword, sha256, hexadecimal).text;
}

// The same worked out from its definition: the public string as Latin-1 bytes, "?" for each
// code unit above U+00FF, straight followed by the master password.
QString referenceHex(const QString &publicString)
{
    const QByteArray input = publicString.toLatin1() + masterPassword.toLatin1();
    QByteArray digest(CryptoPP::SHA256::DIGESTSIZE, Qt::Uninitialized);
    CryptoPP::SHA256().CalculateDigest(reinterpret_cast<CryptoPP::byte *>(digest.data()),
        reinterpret_cast<const CryptoPP::byte *>(input.constData()), std::size_t(input.size()));
    return QString::fromLatin1(digest.toHex());
}

// A text for failure messages, one code unit at a time.
QString unitsOf(const QString &text)
{
    QStringList units;
    for (const QChar unit : text)
        units.append(QString::number(unit.unicode(), 16));
    return units.join(u' ');
}

// The white space that reading a line drops at its ends, and what ends a line or a value early.
bool latin1(QChar unit)
{
    return unit.unicode() <= 0xff;
}

bool latin1Space(QChar unit)
{
    return unit.unicode() <= 0xff && unit.isSpace();
}

bool splitsLine(QChar unit)
{
    return unit == u'\n' || unit == u'\t' || unit.isNull();
}

// Code units drawn from a mix of the kinds that the file treats differently.
QString randomText(QRandomGenerator &random)
{
    static const QList<char16_t> specials {
        // Latin-1 white space and control characters, NUL among them.
        0x00, 0x09, 0x0a, 0x0b, 0x0c, 0x0d, 0x1c, 0x1f, 0x20, 0x7f, 0x85, 0x9f, 0xa0,
        // Unicode white space beyond Latin-1, which the file stores as "?".
        0x1680, 0x2000, 0x2003, 0x200a, 0x2028, 0x2029, 0x202f, 0x205f, 0x3000, 0xfeff,
        // Other characters above U+00FF and surrogates, paired or not.
        0x0100, 0x20ac, 0x4e2d, 0xfffd, 0xd83d, 0xde00, 0xdbff, 0xdc00};
    QString text;
    const int length = random.bounded(12);
    for (int i = 0; i < length; ++i) {
        switch (random.bounded(3)) {
        case 0:
            text.append(QChar(char16_t(random.bounded(0x20, 0x7f))));
            break;
        case 1:
            text.append(QChar(char16_t(random.bounded(0xa1, 0x100))));
            break;
        default:
            text.append(QChar(specials.at(random.bounded(int(specials.size())))));
        }
    }
    return text;
}

} // namespace

class TestTreeModel : public QObject
{
    Q_OBJECT

private slots:
    void reader_data();
    void reader();
    void readerFromFile();
    void valuesOutliveTheText();
    void takenRowOutlivesTheModel();
    void longTextIsCopiedOnce();

    void writer_data();
    void writer();
    void roundTrip();
    void restOfLineKept_data();
    void restOfLineKept();
    void lossyValues_data();
    void lossyValues();
    void savingReplacesTheOldFile();

    void setData_data();
    void setData();
    void editedTextDerivation_data();
    void editedTextDerivation();
    void editedTextsDeriveTheSameAfterSaving();
    void invalidRanges_data();
    void invalidRanges();
    void headers();
    void indexesAndFlags();
    void removingLastColumnRemovesAllRows();
    void underModelTester();
    void moveRows_data();
    void moveRows();
    void dropAsksForMove_data();
    void dropAsksForMove();
    void dropFromElsewhereIsRefused();
    void subtreesGoInAndOut();

    void deepTreeFromText();
    void manyLines();
    void parentsAmongManySiblings();
};

void TestTreeModel::reader_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("tree");

    QTest::newRow("empty") << QString() << QString();
    QTest::newRow("only blank lines") << QStringLiteral("\n\n   \n\t\n") << QString();
    QTest::newRow("four spaces a level")
        << QStringLiteral("A\n    B\n        G\nD\n") << QStringLiteral("A{B{G}},D");
    QTest::newRow("no last line end") << QStringLiteral("A\n    B") << QStringLiteral("A{B}");
    QTest::newRow("any deeper indentation nests")
        << QStringLiteral("A\n  B\n    G\n D\n") << QStringLiteral("A{B{G}},D");
    QTest::newRow("first line indented")
        << QStringLiteral("    A\n    B\n") << QStringLiteral("A{B}");
    QTest::newRow("back to a middle level")
        << QStringLiteral("A\n    B\n        C\n    D\nE\n") << QStringLiteral("A{B{C},D},E");
    // A line between two levels joins the shallower one.
    QTest::newRow("between two levels")
        << QStringLiteral("A\n    B\n        C\n      D\n") << QStringLiteral("A{B{C},D}");
    // Only indentations seen before count as levels: C matches none and falls to the top.
    QTest::newRow("back to an unseen level")
        << QStringLiteral("A\n        B\n    C\n") << QStringLiteral("A{B},C");
    QTest::newRow("tab-indented line") << QStringLiteral("A\n\t\tB\n") << QStringLiteral("A,B");
    QTest::newRow("spaces then tab") << QStringLiteral("A\n    \tB\n") << QStringLiteral("A{B}");
    QTest::newRow("tab splits off a dropped column")
        << QStringLiteral("A\tx\n") << QStringLiteral("A");
    QTest::newRow("empty pieces around tabs dropped")
        << QStringLiteral("\t\tA\t\tx\n") << QStringLiteral("A");
    QTest::newRow("CR LF line ends")
        << QStringLiteral("A\r\n    B\r\n        G\r\nD\r\n") << QStringLiteral("A{B{G}},D");
    QTest::newRow("line of only spaces and tabs")
        << QStringLiteral("A\n    \t  \n    B\n") << QStringLiteral("A{B}");
    QTest::newRow("blank lines keep the levels")
        << QStringLiteral("A\n\n    B\n\n        G\n") << QStringLiteral("A{B{G}}");
    QTest::newRow("trailing white space trimmed")
        << QStringLiteral("A  \t\r\n") << QStringLiteral("A");
    QTest::newRow("inner spaces kept") << QStringLiteral("a b  c\n") << QStringLiteral("a b  c");
    QTest::newRow("latin-1 characters")
        << QString::fromUtf16(u"\u00E9t\u00E9\n") << QString::fromUtf16(u"\u00E9t\u00E9");
}

void TestTreeModel::reader()
{
    QFETCH(QString, text);
    QFETCH(QString, tree);

    const TestedModel model(StringsFile::parse(text));
    QCOMPARE(dump(model), tree);
}

void TestTreeModel::readerFromFile()
{
    // A NUL byte ends the text: nothing after it reaches the tree.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = StringsFile::pathIn(dir.path());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(QByteArray("A\r\n    B\0\n    C\nD\n", 19));
    file.close();

    const TestedModel model(StringsFile::read(path).root);
    QCOMPARE(dump(model), QStringLiteral("A{B}"));

    const TestedModel missing(StringsFile::read(dir.filePath(QStringLiteral("none"))).root);
    QCOMPARE(missing.rowCount(), 0);
    QCOMPARE(missing.columnCount(), 1);
}

void TestTreeModel::valuesOutliveTheText()
{
    // Text that only points at the caller's characters, which change after the model is built.
    QChar characters[] = {u'a', u'b', u'\n', u' ', u' ', u' ', u' ', u'c', u'\n', u'd'};
    auto borrowed = std::make_unique<TestedModel>(
        StringsFile::parse(QString::fromRawData(characters, std::size(characters))));
    std::fill(std::begin(characters), std::end(characters), QChar(u'X'));
    QCOMPARE(dump(*borrowed), QStringLiteral("ab{c},d"));

    // What the model hands out stays valid once the model and the text are gone, and whatever
    // takes the freed memory next.
    QString text = QStringLiteral("first\n    second\nthird\n").repeated(1000);
    text.detach();
    auto model = std::make_unique<TestedModel>(StringsFile::parse(text));
    text.clear();
    const QVariant first = model->index(0, 0).data();
    const QVariant second = model->index(0, 0, model->index(0, 0)).data();
    const QString edited = QStringLiteral("edited");
    QVERIFY(model->setData(model->index(1, 0), edited));
    const QVariant third = model->index(1, 0).data();
    QVERIFY(model->removeRows(0, 1));
    model.reset();
    borrowed.reset();
    const QString filler(24000, u'X');
    QCOMPARE(first.toString(), QStringLiteral("first"));
    QCOMPARE(second.toString(), QStringLiteral("second"));
    QCOMPARE(third.toString(), edited);
}

// A row taken out of the tree, as undo keeps it, owns its nodes and texts: it stays whole once
// the model that read it is gone, and whatever takes the freed memory next.
void TestTreeModel::takenRowOutlivesTheModel()
{
    const QByteArray lines("P\n    a\n        deep\n    b\nQ\n");
    constexpr int copies = 200;
    auto model = std::make_unique<TestedModel>(
        StringsFile::parse(QString::fromLatin1(lines).repeated(copies)));
    auto taken = model->takeRow(0, QModelIndex());
    QVERIFY(taken);
    model.reset();
    const QString filler(lines.size() * copies, u'X');

    QCOMPARE(taken->parentNode(), nullptr);
    QCOMPARE(taken->childAt(1)->parentNode(), taken.get());
    TreeNode holder(QList<QVariant>(1));
    QVERIFY(holder.insertChildNode(0, std::move(taken)));
    QBuffer buffer;
    QVERIFY(buffer.open(QIODevice::WriteOnly));
    QVERIFY(StringsFile::write(&buffer, holder));
    QCOMPARE(buffer.data(), QByteArray("P\n    a\n        deep\n    b\n"));
}

void TestTreeModel::longTextIsCopiedOnce()
{
    // A view asks for a shown text at every paint, and a line of megabytes copied each time
    // would stall it.
    const QString text = QString(1000000, u'x') + QStringLiteral("\nshort\n");
    const TestedModel model(StringsFile::parse(text));
    const QString first = model.index(0, 0).data().toString();
    const QString again = model.index(0, 0).data(Qt::EditRole).toString();
    QCOMPARE(first.size(), 1000000);
    QCOMPARE(again.constData(), first.constData());
    // The characters are the model's own, not the loaded text's.
    const QChar *loaded = text.constData();
    QVERIFY(first.constData() < loaded || first.constData() >= loaded + text.size());
}

void TestTreeModel::writer_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");

    QTest::newRow("A{B{G}}") << QStringLiteral("A\n  B\n    G\n")
                             << QByteArray("A\n    B\n        G\n");
    QTest::newRow("siblings and levels")
        << QStringLiteral("A\n B\n  C\n D\nE\n") << QByteArray("A\n    B\n        C\n    D\nE\n");
    QTest::newRow("empty tree") << QString() << QByteArray();
    QTest::newRow("latin-1 kept, above it ?")
        << QString::fromUtf16(u"\u00E9\u00FF\u0100\u20AC\n    \U0001F600x\n")
        << QByteArray("\xE9\xFF??\n    ??x\n");
}

void TestTreeModel::writer()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = StringsFile::pathIn(dir.path());
    const TestedModel model(StringsFile::parse(text));
    const SaveResult result = StringsFile::save(path, model.rootNode());
    QVERIFY2(result.saved, qPrintable(result.reason));
    QVERIFY(QFile::exists(path));
    QCOMPARE(fileBytes(path), nativeLines(bytes));
}

void TestTreeModel::roundTrip()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = StringsFile::pathIn(dir.path());
    const TestedModel model(StringsFile::parse(
        QString::fromUtf16(u"bank\n    main account\n    savings\n        old\nmail\n"
                           "    \u00E9-mail\nforum\n")));
    const QString tree
        = QString::fromUtf16(u"bank{main account,savings{old}},mail{\u00E9-mail},forum");
    QCOMPARE(dump(model), tree);

    QVERIFY(StringsFile::save(path, model.rootNode()));
    const QByteArray first = fileBytes(path);
    const TestedModel reloaded(StringsFile::read(path).root);
    QCOMPARE(dump(reloaded), tree);

    QVERIFY(StringsFile::save(path, reloaded.rootNode()));
    QCOMPARE(fileBytes(path), first);
}

void TestTreeModel::restOfLineKept_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QList<int>>("path");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("rest");
    QTest::addColumn<QByteArray>("saved");
    QTest::addColumn<QByteArray>("savedAfterEdit");

    QTest::newRow("one tab") << QByteArray("bank\tsavings account 2\n") << QList<int> {0} << "bank"
                             << "savings account 2" << QByteArray("bank\tsavings account 2\n")
                             << QByteArray("edited\tsavings account 2\n");
    // Leading tabs are white space at the line's start, which the reader drops as before.
    QTest::newRow("tab first") << QByteArray("\tbank\tnote\n") << QList<int> {0} << "bank"
                               << "note" << QByteArray("bank\tnote\n")
                               << QByteArray("edited\tnote\n");
    QTest::newRow("two tabs") << QByteArray("bank\t\tnote\n") << QList<int> {0} << "bank"
                              << "\tnote" << QByteArray("bank\t\tnote\n")
                              << QByteArray("edited\t\tnote\n");
    QTest::newRow("tab then spaces")
        << QByteArray("bank\t   note  x\n") << QList<int> {0} << "bank"
        << "   note  x" << QByteArray("bank\t   note  x\n") << QByteArray("edited\t   note  x\n");
    // White space at a line's end goes, as it always did.
    QTest::newRow("tab then only spaces") << QByteArray("bank\t   \n") << QList<int> {0} << "bank"
                                          << "" << QByteArray("bank\n") << QByteArray("edited\n");
    QTest::newRow("CR LF") << QByteArray("bank\tnote\r\nmail\r\n") << QList<int> {0} << "bank"
                           << "note" << QByteArray("bank\tnote\nmail\n")
                           << QByteArray("edited\tnote\nmail\n");
    // The value is what it always was, white space before the tab included.
    QTest::newRow("spaces before the tab")
        << QByteArray("bank  \tnote\n") << QList<int> {0} << "bank  "
        << "note" << QByteArray("bank  \tnote\n") << QByteArray("edited\tnote\n");
    QTest::newRow("more tabs, CR and Latin-1 in the rest")
        << QByteArray("a\tb\tc\rd\t\t\xE9t\xE9\n") << QList<int> {0} << "a"
        << QString::fromUtf16(u"b\tc\rd\t\t\u00E9t\u00E9")
        << QByteArray("a\tb\tc\rd\t\t\xE9t\xE9\n") << QByteArray("edited\tb\tc\rd\t\t\xE9t\xE9\n");
    QTest::newRow("nested, CR LF")
        << QByteArray("mail\r\n  work\t\tsince 2019\r\n      old\r\n") << QList<int> {0, 0}
        << "work"
        << "\tsince 2019" << QByteArray("mail\n    work\t\tsince 2019\n        old\n")
        << QByteArray("mail\n    edited\t\tsince 2019\n        old\n");
}

// The text after a line's first tab is the file's, not the tree's: the node shows and derives
// its value as before, and every save puts the rest back after a tab, byte for byte, also once
// the value was edited.
void TestTreeModel::restOfLineKept()
{
    QFETCH(QByteArray, file);
    QFETCH(QList<int>, path);
    QFETCH(QString, value);
    QFETCH(QString, rest);
    QFETCH(QByteArray, saved);
    QFETCH(QByteArray, savedAfterEdit);

    const auto written = [](const TreeModel &model) {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        return StringsFile::write(&buffer, model.rootNode()) ? buffer.data()
                                                             : QByteArray("write failed");
    };
    TestedModel model(StringsFile::parse(StringsFile::decode(file)));
    QCOMPARE(indexAt(model, path).data().toString(), value);
    QCOMPARE(nodeAt(model, path)->note(), rest);
    // The note is what the tree shows of it: the tool tip and the screen reader's description.
    const QVariant note = rest.isEmpty() ? QVariant() : QVariant(rest);
    QCOMPARE(indexAt(model, path).data(Qt::ToolTipRole), note);
    QCOMPARE(indexAt(model, path).data(Qt::AccessibleDescriptionRole), note);
    QCOMPARE(written(model), saved);

    const TestedModel reloaded(StringsFile::parse(StringsFile::decode(saved)));
    QCOMPARE(dump(reloaded), dump(model));
    QCOMPARE(nodeAt(reloaded, path)->note(), rest);
    QCOMPARE(written(reloaded), saved);

    QVERIFY(model.setData(indexAt(model, path), QStringLiteral("edited")));
    QCOMPARE(nodeAt(model, path)->note(), rest);
    QCOMPARE(written(model), savedAfterEdit);
}

void TestTreeModel::lossyValues_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<int>>("path");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("rawReloaded");
    QTest::addColumn<QString>("edited");

    // Left: the value stored through the node as it is, and the tree read back from the
    // file. Right: the same value typed into the model, which survives the reload.
    const QString family = QStringLiteral("P\n    E\n        G1\n        G2\n    F\n");
    QTest::newRow("empty value") << family << QList<int> {0, 0} << QString()
                                 << QStringLiteral("P{G1,G2},F") << QStringLiteral("P{E{G1,G2},F}");
    QTest::newRow("white space only")
        << family << QList<int> {0, 0} << QStringLiteral(" \t ") << QStringLiteral("P{G1,G2},F")
        << QStringLiteral("P{E{G1,G2},F}");
    QTest::newRow("leading spaces")
        << QStringLiteral("A\nB\n") << QList<int> {1} << QStringLiteral(" x")
        << QStringLiteral("A{x}") << QStringLiteral("A,x");
    QTest::newRow("leading spaces move a later sibling")
        << QStringLiteral("A\n    B\n    C\n") << QList<int> {0, 0} << QStringLiteral("  x")
        << QStringLiteral("A{x},C") << QStringLiteral("A{x,C}");
    QTest::newRow("trailing white space")
        << QStringLiteral("A\n") << QList<int> {0} << QStringLiteral("x \t") << QStringLiteral("x")
        << QStringLiteral("x");
    QTest::newRow("tab inside") << QStringLiteral("A\nB\n") << QList<int> {0}
                                << QStringLiteral("x\ty") << QStringLiteral("x,B")
                                << QStringLiteral("x y,B");
    QTest::newRow("line feed inside")
        << QStringLiteral("A\n    B\n") << QList<int> {0} << QStringLiteral("x\ny")
        << QStringLiteral("x,y{B}") << QStringLiteral("x y{B}");
    QTest::newRow("CR LF inside") << QStringLiteral("A\n") << QList<int> {0}
                                  << QStringLiteral("x\r\n    y") << QStringLiteral("x{y}")
                                  << QStringLiteral("x\r     y");
    // The reader stops at the first NUL byte, so everything after it would be lost.
    QTest::newRow("NUL near the top")
        << QStringLiteral("a\nb\n    b1\nc\n") << QList<int> {0} << QString::fromUtf16(u"x\0y", 3)
        << QStringLiteral("x") << QStringLiteral("x y,b{b1},c");
}

void TestTreeModel::lossyValues()
{
    QFETCH(QString, text);
    QFETCH(QList<int>, path);
    QFETCH(QString, value);
    QFETCH(QString, rawReloaded);
    QFETCH(QString, edited);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString file = StringsFile::pathIn(dir.path());

    const TestedModel raw(StringsFile::parse(text));
    QVERIFY(nodeAt(raw, path)->setValue(0, value));
    QVERIFY(StringsFile::save(file, raw.rootNode()));
    QCOMPARE(dump(TestedModel(StringsFile::read(file).root)), rawReloaded);

    TestedModel typed(StringsFile::parse(text));
    typed.setData(indexAt(typed, path), value);
    QCOMPARE(dump(typed), edited);
    QVERIFY(StringsFile::save(file, typed.rootNode()));
    QCOMPARE(dump(TestedModel(StringsFile::read(file).root)), edited);
}

void TestTreeModel::savingReplacesTheOldFile()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = StringsFile::pathIn(dir.path());
    QFile old(path);
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("a much longer old content that must go away entirely\n");
    old.close();

    const TestedModel model(StringsFile::parse(QStringLiteral("A\n")));
    QVERIFY(StringsFile::save(path, model.rootNode()));
    QCOMPARE(fileBytes(path), nativeLines("A\n"));
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
        QStringList {QStringLiteral("varnikstrings.txt")});
}

void TestTreeModel::setData_data()
{
    QTest::addColumn<int>("role");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<bool>("result");
    QTest::addColumn<QString>("stored");

    const int edit = Qt::EditRole;
    QTest::newRow("plain text") << edit << QVariant(QStringLiteral("site")) << true << "site";
    QTest::newRow("inner spaces kept")
        << edit << QVariant(QStringLiteral("a  b")) << true << "a  b";
    QTest::newRow("ends trimmed") << edit << QVariant(QStringLiteral(" \t site \r\n")) << true
                                  << "site";
    QTest::newRow("tab inside") << edit << QVariant(QStringLiteral("a\tb")) << true << "a b";
    QTest::newRow("line feeds inside, other breaks kept")
        << edit << QVariant(QStringLiteral("a\nb\rc\r\nd")) << true << "a b\rc\r d";
    QTest::newRow("mixed break run")
        << edit << QVariant(QStringLiteral("a\t\n\tb")) << true << "a b";
    QTest::newRow("spaces beside a break kept")
        << edit << QVariant(QStringLiteral("a \n b")) << true << "a   b";
    QTest::newRow("other separators inside kept")
        << edit << QVariant(QString::fromUtf16(u"a\u0085d\u000Be\u000Cf")) << true
        << QString::fromUtf16(u"a\u0085d\u000Be\u000Cf");
    QTest::newRow("latin-1 white space at the ends dropped")
        << edit << QVariant(QString::fromUtf16(u"\u00A0\u0085\u000Bx\u000C\u00A0\r")) << true
        << "x";
    // The hash and the file read each unit above U+00FF as "?", and so does the tree.
    QTest::newRow("separators above latin-1 as ?")
        << edit << QVariant(QString::fromUtf16(u"a\u2028b\u2029c")) << true << "a?b?c";
    QTest::newRow("white space above latin-1 at the ends as ?")
        << edit << QVariant(QString::fromUtf16(u"\u3000x\u2003\u2028")) << true << "?x??";
    QTest::newRow("NUL inside") << edit << QVariant(QString::fromUtf16(u"x\0\0y", 4)) << true
                                << "x y";
    QTest::newRow("NUL at the ends")
        << edit << QVariant(QString::fromUtf16(u"\0x\0", 3)) << true << "x";
    QTest::newRow("number as text") << edit << QVariant(42) << true << "42";
    QTest::newRow("above latin-1 as ?") << edit << QVariant(QString::fromUtf16(u"caf\u00e9\u20AC"))
                                        << true << QString::fromUtf16(u"caf\u00e9?");
    QTest::newRow("cyrillic domain as ?")
        << edit << QVariant(QStringLiteral("пример.рф")) << true << "??????.??";
    QTest::newRow("surrogate pair as two ?")
        << edit << QVariant(QStringLiteral("key\U0001F511")) << true << "key??";
    QTest::newRow("lone surrogate as ?")
        << edit << QVariant(QString::fromUtf16(u"x\xD800y", 3)) << true << "x?y";
    QTest::newRow("empty refused") << edit << QVariant(QString()) << false << "old";
    QTest::newRow("white space refused")
        << edit << QVariant(QStringLiteral(" \t\r\n ")) << false << "old";
    QTest::newRow("null refused") << edit << QVariant() << false << "old";
    QTest::newRow("NUL and white space refused")
        << edit << QVariant(QString::fromUtf16(u"\0 \u00A0\0", 4)) << false << "old";
    QTest::newRow("display role") << int(Qt::DisplayRole) << QVariant(QStringLiteral("x")) << false
                                  << "old";
    QTest::newRow("check state role") << int(Qt::CheckStateRole) << QVariant(2) << false << "old";
    QTest::newRow("user role") << int(Qt::UserRole) << QVariant(QStringLiteral("x")) << false
                               << "old";
}

void TestTreeModel::setData()
{
    QFETCH(int, role);
    QFETCH(QVariant, value);
    QFETCH(bool, result);
    QFETCH(QString, stored);

    TestedModel model(StringsFile::parse(QStringLiteral("top\n    old\n")));
    const QModelIndex index = model.index(0, 0, model.index(0, 0));
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);

    QCOMPARE(model.setData(index, value, role), result);
    QCOMPARE(model.data(index, Qt::EditRole), QVariant(stored));
    QCOMPARE(model.data(index, Qt::DisplayRole), QVariant(stored));
    QCOMPARE(changed.count(), result ? 1 : 0);
    if (result) {
        QCOMPARE(changed.first().at(0).value<QModelIndex>(), index);
        QCOMPARE(changed.first().at(1).value<QModelIndex>(), index);
    }
    // The invalid index stands for the root, which has no column -1.
    QVERIFY(!model.setData(QModelIndex(), QStringLiteral("x")));
    QCOMPARE(dump(model), QStringLiteral("top{%1}").arg(stored));
}

void TestTreeModel::editedTextDerivation_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("password");

    // SHA-256 of the Latin-1 text and "secret"; the stored text must derive the same.
    QTest::newRow("plain") << QStringLiteral("x")
                           << "4638192f878b3ef62182fd2f9227904cbc9f61fc07bfe77e9d2b121922c2b941";
    QTest::newRow("ideographic space at the end hashed as ?") << QString::fromUtf16(
        u"x\u3000") << "88e1d2ba3ba772c5ae8cd72569451cd21118429f1d7c5bef1e22eb78b0875552";
    QTest::newRow("CR inside kept") << QStringLiteral(
        "a\rb") << "f0562d06b06e670e0ebf40dc20eae8e095e46fd355dc54e97c8df49087d2cf70";
    QTest::newRow("tab inside as a space") << QStringLiteral(
        "a\tb") << "cc03cf0bea6291b416b4b78ac25069d54f2b9a4233c60e62396600ab438cd969";
    QTest::newRow("latin-1 white space at the ends dropped") << QString::fromUtf16(
        u"\u00A0x\u0085") << "4638192f878b3ef62182fd2f9227904cbc9f61fc07bfe77e9d2b121922c2b941";
}

void TestTreeModel::editedTextDerivation()
{
    QFETCH(QString, typed);
    QFETCH(QString, password);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = StringsFile::pathIn(dir.path());
    TestedModel model(StringsFile::parse(QStringLiteral("A\nB\n")));
    QVERIFY(model.setData(model.index(0, 0), typed));
    QCOMPARE(derivedHex(model.index(0, 0).data().toString()), password);
    QVERIFY(StringsFile::save(path, model.rootNode()));
    const TestedModel reloaded(StringsFile::read(path).root);
    QCOMPARE(reloaded.rowCount(), 2);
    QCOMPARE(derivedHex(reloaded.index(0, 0).data().toString()), password);
}

// For any typed text, the edited node derives what its text derives by definition, and shows the
// same text and password again after a save and a fresh start; the tree around it keeps its
// shape.
void TestTreeModel::editedTextsDeriveTheSameAfterSaving()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = StringsFile::pathIn(dir.path());
    QRandomGenerator random(14);
    int stored = 0;
    for (int round = 0; round < 1000; ++round) {
        const QString typed = randomText(random);
        const QString units = unitsOf(typed);
        TestedModel model(StringsFile::parse(QStringLiteral("top\nedited\n    child\nlast\n")));
        const QModelIndex index = model.index(1, 0);
        if (!model.setData(index, typed)) {
            // Refused only when nothing but white space and line breaks was typed.
            QVERIFY2(std::all_of(typed.cbegin(), typed.cend(),
                         [](QChar unit) { return latin1Space(unit) || splitsLine(unit); }),
                qPrintable(units));
            QCOMPARE(index.data().toString(), QStringLiteral("edited"));
            continue;
        }
        ++stored;
        const QString kept = index.data().toString();
        // A text that the file holds as it is stays as typed; any other shows what the file
        // will hold.
        const bool fits = std::none_of(typed.cbegin(), typed.cend(), splitsLine)
            && std::all_of(typed.cbegin(), typed.cend(), latin1) && !latin1Space(typed.front())
            && !latin1Space(typed.back());
        if (fits)
            QVERIFY2(kept == typed, qPrintable(units));
        QVERIFY2(std::all_of(kept.cbegin(), kept.cend(), latin1), qPrintable(units));
        const QString password = derivedHex(kept);
        QVERIFY2(password == referenceHex(kept), qPrintable(units));

        QVERIFY(StringsFile::save(path, model.rootNode()));
        StringsFile::Reading reading = StringsFile::read(path);
        // Latin-1 bytes that also form UTF-8 with a character of several bytes are read as an
        // editor's UTF-8 copy is; the start warning then says so, and the user sees it.
        const QByteArray bytes = kept.toLatin1();
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString asUtf8 = utf8.decode(bytes);
        if (!utf8.hasError() && asUtf8.size() < bytes.size()) {
            QVERIFY2(!reading.report.isEmpty(), qPrintable(units));
            continue;
        }
        const TestedModel reloaded(std::move(reading.root));
        const QModelIndex again = reloaded.index(1, 0);
        QVERIFY2(reloaded.rowCount() == 3 && reloaded.rowCount(again) == 1, qPrintable(units));
        QVERIFY2(again.data().toString() == kept, qPrintable(units));
        QVERIFY2(derivedHex(again.data().toString()) == password, qPrintable(units));
        QCOMPARE(reloaded.index(0, 0, again).data().toString(), QStringLiteral("child"));
        QCOMPARE(reloaded.index(2, 0).data().toString(), QStringLiteral("last"));
    }
    // The mix must leave most texts to be stored, or the property says little.
    QVERIFY2(stored > 700, qPrintable(QString::number(stored)));
}

void TestTreeModel::invalidRanges_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("count");
    QTest::addColumn<bool>("result");

    for (const char *operation : {"insertRows", "removeRows", "insertColumns", "removeColumns"}) {
        const QString name = QLatin1String(operation);
        const bool inserts = name.startsWith(QLatin1String("insert"));
        QTest::addRow("%s: before start", operation) << name << -1 << 1 << false;
        QTest::addRow("%s: past end", operation) << name << (inserts ? 3 : 2) << 1 << false;
        QTest::addRow("%s: negative count", operation) << name << 0 << -1 << false;
        QTest::addRow("%s: count wraps", operation) << name << 1 << INT_MAX << false;
        QTest::addRow("%s: position int max", operation) << name << INT_MAX << 1 << false;
        QTest::addRow("%s: nothing", operation) << name << 1 << 0 << true;
    }
}

void TestTreeModel::invalidRanges()
{
    QFETCH(QString, operation);
    QFETCH(int, position);
    QFETCH(int, count);
    QFETCH(bool, result);

    // Two top-level rows and two columns, so "past end" means the same for both.
    TestedModel model(StringsFile::parse(QStringLiteral("A\n    a\nB\n")));
    QVERIFY(model.insertColumns(1, 1));
    const QString before = dump(model);

    QList<std::shared_ptr<QSignalSpy>> spies;
    for (const auto signal :
        {&QAbstractItemModel::rowsAboutToBeInserted, &QAbstractItemModel::rowsInserted,
            &QAbstractItemModel::rowsAboutToBeRemoved, &QAbstractItemModel::rowsRemoved,
            &QAbstractItemModel::columnsAboutToBeInserted, &QAbstractItemModel::columnsInserted,
            &QAbstractItemModel::columnsAboutToBeRemoved, &QAbstractItemModel::columnsRemoved})
        spies.append(std::make_shared<QSignalSpy>(&model, signal));

    bool done = false;
    if (operation == QLatin1String("insertRows"))
        done = model.insertRows(position, count);
    else if (operation == QLatin1String("removeRows"))
        done = model.removeRows(position, count);
    else if (operation == QLatin1String("insertColumns"))
        done = model.insertColumns(position, count);
    else
        done = model.removeColumns(position, count);

    QCOMPARE(done, result);
    QCOMPARE(dump(model), before);
    QCOMPARE(model.columnCount(), 2);
    for (const auto &spy : spies)
        QCOMPARE(spy->count(), 0);
}

void TestTreeModel::headers()
{
    TestedModel model(StringsFile::parse(QStringLiteral("A\n")));
    QCOMPARE(
        model.headerData(0, Qt::Horizontal, Qt::DisplayRole), QVariant(QStringLiteral("Strings")));
    QVERIFY(!model.headerData(1, Qt::Horizontal, Qt::DisplayRole).isValid());
    QVERIFY(!model.headerData(-1, Qt::Horizontal, Qt::DisplayRole).isValid());
    QVERIFY(!model.headerData(0, Qt::Vertical, Qt::DisplayRole).isValid());
    QVERIFY(!model.headerData(0, Qt::Horizontal, Qt::EditRole).isValid());

    QSignalSpy changed(&model, &QAbstractItemModel::headerDataChanged);
    QVERIFY(!model.setHeaderData(0, Qt::Vertical, QStringLiteral("x"), Qt::EditRole));
    QVERIFY(!model.setHeaderData(0, Qt::Horizontal, QStringLiteral("x"), Qt::DisplayRole));
    QVERIFY(!model.setHeaderData(1, Qt::Horizontal, QStringLiteral("x"), Qt::EditRole));
    QCOMPARE(changed.count(), 0);
    QCOMPARE(model.headerData(0, Qt::Horizontal), QVariant(QStringLiteral("Strings")));

    QVERIFY(model.setHeaderData(0, Qt::Horizontal, QStringLiteral("[No header]"), Qt::EditRole));
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.first().at(0).value<Qt::Orientation>(), Qt::Horizontal);
    QCOMPARE(changed.first().at(1).toInt(), 0);
    QCOMPARE(changed.first().at(2).toInt(), 0);
    QCOMPARE(model.headerData(0, Qt::Horizontal), QVariant(QStringLiteral("[No header]")));

    // A new column has a null header, and the header never reaches the file.
    QVERIFY(model.insertColumns(1, 1));
    QVERIFY(!model.headerData(1, Qt::Horizontal).isValid());
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = StringsFile::pathIn(dir.path());
    QVERIFY(StringsFile::save(path, model.rootNode()));
    QCOMPARE(fileBytes(path), nativeLines("A\t\n"));
}

void TestTreeModel::indexesAndFlags()
{
    TestedModel model(StringsFile::parse(QStringLiteral("A\n    a1\n    a2\nB\n")));
    const QModelIndex a = model.index(0, 0);
    const QModelIndex a2 = model.index(1, 0, a);
    QVERIFY(a.isValid());
    QCOMPARE(a2.data().toString(), QStringLiteral("a2"));
    QCOMPARE(model.parent(a2), a);
    QVERIFY(!model.parent(a).isValid());
    QVERIFY(!model.parent(QModelIndex()).isValid());
    QCOMPARE(model.nodeForIndex(a2), nodeAt(model, {0, 1}));
    QCOMPARE(model.nodeForIndex(QModelIndex())->countChildren(), 2);

    QVERIFY(!model.index(2, 0).isValid());
    QVERIFY(!model.index(-1, 0).isValid());
    QVERIFY(!model.index(0, 0, model.index(1, 0)).isValid());
    // No index for a column that the model does not have.
    QVERIFY(!model.index(0, 5).isValid());
    QVERIFY(!model.index(0, 1).isValid());
    QVERIFY(!model.index(0, -1).isValid());
    QVERIFY(!model.index(0, 1, a).isValid());

    QCOMPARE(model.flags(a2),
        Qt::ItemIsSelectable | Qt::ItemIsEditable | Qt::ItemIsEnabled | Qt::ItemIsDragEnabled
            | Qt::ItemIsDropEnabled);
    // Drops onto the empty space below the rows go to the top level.
    QCOMPARE(model.flags(QModelIndex()), Qt::ItemIsDropEnabled);
    QVERIFY(!model.data(QModelIndex()).isValid());
    QVERIFY(!model.data(a, Qt::ToolTipRole).isValid());

    // With a second column: only column 0 has children, so a parent in column 1 has neither
    // rows nor child indexes, as views and proxies expect.
    QVERIFY(model.insertColumns(1, 1));
    QCOMPARE(model.columnCount(a), 2);
    const QModelIndex aSecond = model.index(0, 1);
    QVERIFY(aSecond.isValid());
    QVERIFY(!model.data(aSecond).isValid());
    QVERIFY(!model.index(0, 0, aSecond).isValid());
    QCOMPARE(model.rowCount(aSecond), 0);
    QVERIFY(!model.hasChildren(aSecond));
    QCOMPARE(model.rowCount(a), 2);
    QCOMPARE(model.parent(model.index(0, 1, a)), a);
    QVERIFY(!model.index(0, 2, a).isValid());
}

void TestTreeModel::removingLastColumnRemovesAllRows()
{
    TestedModel model(StringsFile::parse(QStringLiteral("A\n    a\nB\n")));
    QVERIFY(model.insertColumns(0, 1));
    QVERIFY(model.removeColumns(1, 1));
    QCOMPARE(model.rowCount(), 2);

    QSignalSpy rowsRemoved(&model, &QAbstractItemModel::rowsRemoved);
    QSignalSpy columnsRemoved(&model, &QAbstractItemModel::columnsRemoved);
    QVERIFY(model.removeColumns(0, 1));
    QCOMPARE(model.columnCount(), 0);
    QCOMPARE(model.rowCount(), 0);
    QCOMPARE(rowsRemoved.count(), 1);
    QCOMPARE(rowsRemoved.first().at(1).toInt(), 0);
    QCOMPARE(rowsRemoved.first().at(2).toInt(), 1);
    QCOMPARE(columnsRemoved.count(), 1);
    QVERIFY(!model.headerData(0, Qt::Horizontal).isValid());
}

void TestTreeModel::underModelTester()
{
    TestedModel model(
        StringsFile::parse(QStringLiteral("A\n    a1\n        x\n    a2\nB\nC\n    c1\n")));
    const QModelIndex a = model.index(0, 0);
    QVERIFY(model.insertRows(1, 2, a));
    QVERIFY(model.setData(model.index(1, 0, a), QStringLiteral("new")));
    QVERIFY(model.insertRows(0, 1));
    QVERIFY(model.insertRows(model.rowCount(), 1));
    QVERIFY(model.insertRows(0, 1, model.index(0, 0, model.index(0, 0, model.index(1, 0)))));
    QCOMPARE(dump(model), QStringLiteral(",A{a1{x{}},new,,a2},B,C{c1},"));
    QVERIFY(model.removeRows(0, 2, model.index(1, 0)));
    QVERIFY(model.removeRows(1, 2));
    QCOMPARE(dump(model), QStringLiteral(",C{c1},"));

    // Columns change on the nested tree, with values set below the top level.
    QVERIFY(model.insertColumns(1, 2));
    QVERIFY(model.setData(model.index(2, 2), QStringLiteral("z")));
    QVERIFY(model.setData(model.index(0, 1, model.index(1, 0)), QStringLiteral("y")));
    QVERIFY(model.insertColumns(0, 1));
    QCOMPARE(model.columnCount(), 4);
    QCOMPARE(dump(model), QStringLiteral("|||,|C||{|c1|y|},|||z"));
    QVERIFY(model.removeColumns(1, 2));
    QCOMPARE(dump(model), QStringLiteral("|,|{|},|z"));
    QVERIFY(model.removeColumns(0, 2));
    QCOMPARE(model.rowCount(), 0);
    QCOMPARE(model.columnCount(), 0);
    QVERIFY(model.insertColumns(0, 1));
    QVERIFY(model.insertRows(0, 1));
    QCOMPARE(model.rowCount(), 1);
}

using Path = QList<int>;

void TestTreeModel::moveRows_data()
{
    QTest::addColumn<Path>("sourceParent");
    QTest::addColumn<int>("sourceRow");
    QTest::addColumn<int>("count");
    QTest::addColumn<Path>("destinationParent");
    // Counted before the move, as Qt's models count it.
    QTest::addColumn<int>("destinationChild");
    // Empty when the move is refused and the tree stays as it was.
    QTest::addColumn<QString>("after");

    QTest::newRow("down among siblings")
        << Path {} << 0 << 1 << Path {} << 2 << "B{b1},A{a1{x},a2},C";
    QTest::newRow("up among siblings")
        << Path {} << 2 << 1 << Path {} << 0 << "C,A{a1{x},a2},B{b1}";
    QTest::newRow("to the end") << Path {} << 0 << 1 << Path {} << 3 << "B{b1},C,A{a1{x},a2}";
    QTest::newRow("group under another group")
        << Path {} << 0 << 1 << Path {1} << 1 << "B{b1,A{a1{x},a2}},C";
    QTest::newRow("out of a group to the top")
        << Path {0} << 0 << 1 << Path {} << 0 << "a1{x},A{a2},B{b1},C";
    QTest::newRow("two rows at once")
        << Path {} << 1 << 2 << Path {0} << 0 << "A{B{b1},C,a1{x},a2}";
    QTest::newRow("deep string to another group")
        << Path {0, 0} << 0 << 1 << Path {2} << 0 << "A{a1,a2},B{b1},C{x}";
    QTest::newRow("into itself") << Path {} << 0 << 1 << Path {0} << 0 << "";
    QTest::newRow("into its own descendant") << Path {} << 0 << 1 << Path {0, 0} << 0 << "";
    QTest::newRow("onto its own place") << Path {} << 1 << 1 << Path {} << 1 << "";
    QTest::newRow("just after itself") << Path {} << 1 << 1 << Path {} << 2 << "";
    QTest::newRow("row out of range") << Path {} << 3 << 1 << Path {} << 0 << "";
    QTest::newRow("destination out of range") << Path {} << 0 << 1 << Path {1} << 2 << "";
    QTest::newRow("no rows") << Path {} << 0 << 0 << Path {1} << 0 << "";
}

// Moves keep every node with its subtree, refuse a group into itself, and keep persistent indexes
// on the nodes they moved, under Qt's model tester.
void TestTreeModel::moveRows()
{
    QFETCH(Path, sourceParent);
    QFETCH(int, sourceRow);
    QFETCH(int, count);
    QFETCH(Path, destinationParent);
    QFETCH(int, destinationChild);
    QFETCH(QString, after);

    const QString before = QStringLiteral("A{a1{x},a2},B{b1},C");
    TestedModel model(
        StringsFile::parse(QStringLiteral("A\n    a1\n        x\n    a2\nB\n    b1\nC\n")));
    QCOMPARE(dump(model), before);
    const QModelIndex from = indexAt(model, sourceParent);
    QList<QPersistentModelIndex> moved;
    QStringList texts;
    for (int row = sourceRow; row < sourceRow + count; ++row) {
        moved << QPersistentModelIndex(model.index(row, 0, from));
        texts << moved.last().data().toString();
    }
    QSignalSpy moves(&model, &QAbstractItemModel::rowsMoved);

    const bool done = model.moveRows(
        from, sourceRow, count, indexAt(model, destinationParent), destinationChild);
    QCOMPARE(done, !after.isEmpty());
    QCOMPARE(dump(model), after.isEmpty() ? before : after);
    QCOMPARE(moves.size(), done ? 1 : 0);
    for (int i = 0; i < int(moved.size()); ++i) {
        QVERIFY(moved.at(i).isValid() || texts.at(i).isEmpty());
        QCOMPARE(moved.at(i).data().toString(), texts.at(i));
    }
}

void TestTreeModel::dropAsksForMove_data()
{
    QTest::addColumn<Path>("dragged");
    QTest::addColumn<Path>("parent");
    // As the view gives it: a row between rows, counted before the move, or -1 onto the parent.
    QTest::addColumn<int>("row");
    // The move asked for: the new parent and the row there once moved; an empty parent with row
    // -1 when no move is asked for.
    QTest::addColumn<Path>("newParent");
    QTest::addColumn<int>("newRow");

    QTest::newRow("onto a group") << Path {2} << Path {0} << -1 << Path {0} << 2;
    QTest::newRow("between rows of another group") << Path {2} << Path {0} << 1 << Path {0} << 1;
    QTest::newRow("below a later sibling") << Path {0} << Path {} << 2 << Path {} << 1;
    QTest::newRow("above an earlier sibling") << Path {2} << Path {} << 0 << Path {} << 0;
    QTest::newRow("onto the empty space") << Path {0, 1} << Path {} << -1 << Path {} << 3;
    QTest::newRow("onto its own parent") << Path {0, 0} << Path {0} << -1 << Path {0} << 1;
    QTest::newRow("onto itself") << Path {0} << Path {0} << -1 << Path {} << -1;
    QTest::newRow("into its own descendant") << Path {0} << Path {0, 0} << 0 << Path {} << -1;
    QTest::newRow("onto its own place") << Path {1} << Path {} << 1 << Path {} << -1;
    QTest::newRow("just below itself") << Path {1} << Path {} << 2 << Path {} << -1;
    QTest::newRow("row beyond the last") << Path {1} << Path {0} << 5 << Path {} << -1;
}

// A drop changes nothing itself, so that the view never removes the dragged rows: it asks for the
// move, which the window makes as a step that can be undone, and refuses a group into itself.
void TestTreeModel::dropAsksForMove()
{
    QFETCH(Path, dragged);
    QFETCH(Path, parent);
    QFETCH(int, row);
    QFETCH(Path, newParent);
    QFETCH(int, newRow);

    TestedModel model(StringsFile::parse(QStringLiteral("A\n    a1\n        x\n    a2\nB\nC\n")));
    const QString before = dump(model);
    const QModelIndex node = indexAt(model, dragged);
    std::unique_ptr<QMimeData> data(model.mimeData({node}));
    QVERIFY(data);
    QCOMPARE(model.mimeTypes(), data->formats());
    QSignalSpy asked(&model, &TreeModel::moveRequested);

    const QModelIndex target = indexAt(model, parent);
    QCOMPARE(model.canDropMimeData(data.get(), Qt::MoveAction, row, 0, target), newRow >= 0);
    QVERIFY(!model.canDropMimeData(data.get(), Qt::CopyAction, row, 0, target));
    QVERIFY(!model.dropMimeData(data.get(), Qt::CopyAction, row, 0, target));
    QCOMPARE(asked.size(), 0);
    QVERIFY(!model.dropMimeData(data.get(), Qt::MoveAction, row, 0, target));
    QCOMPARE(dump(model), before);
    QCOMPARE(asked.size(), newRow >= 0 ? 1 : 0);
    if (newRow >= 0) {
        QCOMPARE(asked.at(0).at(0).value<QModelIndex>(), node);
        QCOMPARE(asked.at(0).at(1).value<QModelIndex>(), indexAt(model, newParent));
        QCOMPARE(asked.at(0).at(2).toInt(), newRow);
    }
}

// Only this model's own drags are taken: not another model's, not text, not a drag whose node has
// gone.
void TestTreeModel::dropFromElsewhereIsRefused()
{
    const auto text = QStringLiteral("A\nB\n    b\n");
    TestedModel model(StringsFile::parse(text));
    TestedModel other(StringsFile::parse(text));
    QSignalSpy asked(&model, &TreeModel::moveRequested);

    std::unique_ptr<QMimeData> foreign(other.mimeData({other.index(0, 0)}));
    QVERIFY(foreign);
    QVERIFY(!model.canDropMimeData(foreign.get(), Qt::MoveAction, -1, 0, model.index(1, 0)));
    model.dropMimeData(foreign.get(), Qt::MoveAction, -1, 0, model.index(1, 0));

    QMimeData plain;
    plain.setText(QStringLiteral("A"));
    QVERIFY(!model.canDropMimeData(&plain, Qt::MoveAction, -1, 0, model.index(1, 0)));
    model.dropMimeData(&plain, Qt::MoveAction, -1, 0, model.index(1, 0));

    std::unique_ptr<QMimeData> gone(model.mimeData({model.index(0, 0, model.index(1, 0))}));
    QVERIFY(model.removeRows(0, 1, model.index(1, 0)));
    model.dropMimeData(gone.get(), Qt::MoveAction, -1, 0, QModelIndex());
    QCOMPARE(asked.size(), 0);

    // One node at a time, and only this model's.
    QVERIFY(!model.mimeData({model.index(0, 0), model.index(1, 0)}));
    QVERIFY(!model.mimeData({other.index(0, 0)}));
    QVERIFY(!model.mimeData({}));
}

// Nodes made elsewhere go in under any parent with one notice, and come out again whole.
void TestTreeModel::subtreesGoInAndOut()
{
    TestedModel model(StringsFile::parse(QStringLiteral("A\n    a1\nB\n")));
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    const QPersistentModelIndex a1(model.index(0, 0, model.index(0, 0)));

    QVERIFY(model.insertSubtrees(
        0, model.index(0, 0), StringsFile::pastedLines(QStringLiteral("x\n    y\nz\n"))));
    QCOMPARE(dump(model), QStringLiteral("A{x{y},z,a1},B"));
    QCOMPARE(inserted.size(), 1);
    QCOMPARE(a1.row(), 2);

    TreeNode::Subtrees taken = model.takeRows(0, 2, model.index(0, 0));
    QCOMPARE(int(taken.size()), 2);
    QCOMPARE(dump(model), QStringLiteral("A{a1},B"));
    QVERIFY(model.insertSubtrees(2, QModelIndex(), std::move(taken)));
    QCOMPARE(dump(model), QStringLiteral("A{a1},B,x{y},z"));

    // A bad row or nothing to insert changes nothing.
    QVERIFY(!model.insertSubtrees(9, QModelIndex(), StringsFile::pastedLines(QStringLiteral("q"))));
    QVERIFY(!model.insertSubtrees(0, QModelIndex(), {}));
    QVERIFY(model.takeRows(3, 2, QModelIndex()).empty());
    QCOMPARE(dump(model), QStringLiteral("A{a1},B,x{y},z"));
}

void TestTreeModel::deepTreeFromText()
{
    // Each line one space deeper than the one before: a chain of `depth` levels.
    constexpr int depth = 10000;
    int built = -1;
    int reloadedDepth = -1;
    bool saved = false;
    int afterRemoval = -1;

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = StringsFile::pathIn(dir.path());

    runOnSmallStack([&] {
        QString text;
        text.reserve(qsizetype(depth) * (depth + 3) / 2);
        for (int level = 0; level < depth; ++level)
            text += QString(level, u' ') + QStringLiteral("n\n");
        auto model = std::make_unique<TestedModel>(StringsFile::parse(text));
        text.clear();
        built = chainDepth(model->nodeForIndex(QModelIndex()));
        saved = StringsFile::save(path, model->rootNode()).saved;
        model.reset();

        TestedModel reloaded(StringsFile::read(path).root);
        reloadedDepth = chainDepth(reloaded.nodeForIndex(QModelIndex()));
        reloaded.removeRows(0, 1);
        afterRemoval = reloaded.rowCount();
    });

    QCOMPARE(built, depth);
    QVERIFY(saved);
    QCOMPARE(QFileInfo(path).size(), 4 * qint64(depth) * (depth - 1) / 2 + 2 * qint64(depth));
    QCOMPARE(reloadedDepth, depth);
    QCOMPARE(afterRemoval, 0);
}

void TestTreeModel::manyLines()
{
    // A million lines, most of them siblings: any step that grows with the number of lines
    // read so far (such as finding a node's row) would take far longer than the bound.
    constexpr int lines = 1000000;
    QByteArray bytes;
    for (int line = 0; line < lines; ++line) {
        bytes += line % 10 == 9 ? "    account " : "site ";
        bytes += QByteArray::number(line);
        bytes += '\n';
    }
    const QString text = StringsFile::decode(bytes);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = StringsFile::pathIn(dir.path());
    QElapsedTimer timer;
    timer.start();
    const TestedModel model(StringsFile::parse(text));
    QVERIFY(StringsFile::save(path, model.rootNode()));
    const TestedModel reloaded(StringsFile::read(path).root);
    QVERIFY2(timer.elapsed() < 60000, qPrintable(QString::number(timer.elapsed())));

    QCOMPARE(reloaded.rowCount(), lines / 10 * 9);
    const QModelIndex last = reloaded.index(reloaded.rowCount() - 1, 0);
    QCOMPARE(last.data().toString(), QStringLiteral("site %1").arg(lines - 2));
    QCOMPARE(
        reloaded.index(0, 0, last).data().toString(), QStringLiteral("account %1").arg(lines - 1));
    QCOMPARE(fileBytes(path), nativeLines(bytes));
}

void TestTreeModel::parentsAmongManySiblings()
{
    // A view asks for the parent of every index it keeps, on every edit. Finding a parent's row
    // by a search among its siblings would make these calls take minutes instead of moments.
    constexpr int groups = 300000;
    QString text;
    for (int group = 0; group < groups; ++group)
        text += QStringLiteral("group %1\n    site\n").arg(group);
    TestedModel model(StringsFile::parse(text));
    QVERIFY(model.removeRows(0, 1));
    QVERIFY(model.insertRows(1, 2));
    QCOMPARE(model.rowCount(), groups + 1);

    QElapsedTimer timer;
    timer.start();
    for (int row = 3; row < model.rowCount(); ++row) {
        const QModelIndex site = model.index(0, 0, model.index(row, 0));
        if (model.parent(site).row() != row)
            QFAIL(qPrintable(QStringLiteral("wrong parent row at %1").arg(row)));
    }
    QVERIFY2(timer.elapsed() < 3000, qPrintable(QString::number(timer.elapsed())));
}

QTEST_GUILESS_MAIN(TestTreeModel)
#include "tst_treemodel.moc"
