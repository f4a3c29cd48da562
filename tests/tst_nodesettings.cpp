// Own settings on the lines of the strings file, and the settings in force below them.
#include "core/hashcatalogue.h"
#include "model/nodesettings.h"
#include "model/stringsfile.h"
#include "model/treemodel.h"
#include "selections.h"

#include <QBuffer>
#include <QSignalSpy>
#include <QTest>

namespace {

SiteSettings settings(const QString &hash, const CharacterSetSelection &chosen, int length = 0)
{
    SiteSettings result;
    result.hashIndex = int(HashCatalogue::names().indexOf(hash));
    result.selection = chosen;
    result.length = length;
    return result;
}

const SiteSettings banking
    = settings(QStringLiteral("SHA-256"), selection(Grouped, QString(), Lower | Upper | Digits));
const SiteSettings cut = settings(QStringLiteral("MD5"), selection(All), 12);

QByteArray written(const TreeNode &root)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    return StringsFile::write(&buffer, root) ? buffer.data() : QByteArray("write failed");
}

std::unique_ptr<TreeNode> parsed(const QByteArray &bytes)
{
    return StringsFile::parse(StringsFile::decode(bytes));
}

// The node whose value is text, searched depth first.
const TreeNode *find(const TreeNode *node, const QString &text)
{
    if (node->parentNode() && node->value(0).toString() == text)
        return node;
    for (int row = 0; row < node->countChildren(); ++row) {
        if (const TreeNode *found = find(node->childAt(row), text))
            return found;
    }
    return nullptr;
}

QString field(const SiteSettings &value)
{
    return value.toField();
}

} // namespace

class TestNodeSettings : public QObject
{
    Q_OBJECT

private slots:
    void splitsNoteAndField_data();
    void splitsNoteAndField();
    void fileKeepsEveryByte_data();
    void fileKeepsEveryByte();
    void settingsInForce_data();
    void settingsInForce();
    void unreadableFieldsAreListed();
    void modelShowsAndChangesSettings();
};

void TestNodeSettings::splitsNoteAndField_data()
{
    QTest::addColumn<QString>("rest");
    QTest::addColumn<QString>("note");
    QTest::addColumn<bool>("hasField");

    QTest::newRow("nothing") << QString() << QString() << false;
    QTest::newRow("note only") << QStringLiteral("SHA-256, no symbols") << "SHA-256, no symbols"
                               << false;
    QTest::newRow("note with tabs") << QStringLiteral("a\t\tb") << "a\t\tb" << false;
    QTest::newRow("field only") << field(banking) << QString() << true;
    QTest::newRow("note and field") << "len=12\t" + field(cut) << "len=12" << true;
    QTest::newRow("empty piece before the field") << "x\t\t" + field(cut) << "x\t" << true;
    QTest::newRow("field before the note is a note")
        << field(cut) + "\tlater" << QString(field(cut) + "\tlater") << false;
}

// The note keeps every character, and a field replaced or dropped leaves it as it was.
void TestNodeSettings::splitsNoteAndField()
{
    QFETCH(QString, rest);
    QFETCH(QString, note);
    QFETCH(bool, hasField);

    QCOMPARE(NodeSettings::noteOf(rest), note);
    QCOMPARE(!NodeSettings::fieldOf(rest).isEmpty(), hasField);
    QCOMPARE(NodeSettings::noteOf(NodeSettings::restWith(rest, banking)), note);
    QCOMPARE(NodeSettings::restWith(rest, std::nullopt), note);
    QCOMPARE(NodeSettings::fieldOf(NodeSettings::restWith(rest, cut)), field(cut));
}

void TestNodeSettings::fileKeepsEveryByte_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("settingsOfB");

    const QByteArray custom = settings(QStringLiteral("SHA-1"),
        selection(Custom, QStringLiteral(u"\t\n\r\\ \u00e9\u00a0\u0000x")), 3)
                                  .toField()
                                  .toLatin1();
    QTest::newRow("before own settings")
        << QByteArray("A\tSHA-256, no symbols\n    B\tlen=12\n    C\thash: md5\n") << QString();
    QTest::newRow("field without a note")
        << QByteArray("A\n    B\t" + field(cut).toLatin1() + "\n") << cut.description();
    const QByteArray escaped = settings(
        QStringLiteral("SHA-1"), selection(Custom, QStringLiteral(u"\\ \u00e9\u00a0x")), 4)
                                   .toField()
                                   .toLatin1();
    QTest::newRow("note and custom set") << QByteArray("A\n    B\tnote\t" + escaped + "\n")
                                         << QStringLiteral("SHA-1, 5 characters, first 4");
    // Control characters and a cut of 3 are out of bounds: kept as written, not used.
    QTest::newRow("custom set out of bounds kept")
        << QByteArray("A\n    B\tnote\t" + custom + "\n") << QString();
    QTest::newRow("unreadable field kept")
        << QByteArray("A\n    B\tnote\t\xa7\xa7varnik hash=SHA-3\n") << QString();
}

// What is read is written back byte for byte, and the settings come back with it.
void TestNodeSettings::fileKeepsEveryByte()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, settingsOfB);

    const std::unique_ptr<TreeNode> root = parsed(bytes);
    QCOMPARE(written(*root), bytes);
    const TreeNode *b = find(root.get(), QStringLiteral("B"));
    QVERIFY(b);
    const std::optional<SiteSettings> own = NodeSettings::ownSettings(*b);
    QCOMPARE(own ? own->description() : QString(), settingsOfB);
}

void TestNodeSettings::settingsInForce_data()
{
    QTest::addColumn<QString>("string");
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("description");

    QTest::newRow("outside any group") << "Mail" << QString() << QString();
    QTest::newRow("group itself") << "Banking"
                                  << "Banking" << banking.description();
    QTest::newRow("child of the group") << "Bank A"
                                        << "Banking" << banking.description();
    QTest::newRow("grandchild") << "Card"
                                << "Banking" << banking.description();
    QTest::newRow("own settings win") << "Bank B"
                                      << "Bank B" << cut.description();
    QTest::newRow("unreadable field uses the group's") << "Bank C"
                                                       << "Banking" << banking.description();
    QTest::newRow("note is not settings") << "Shop" << QString() << QString();
}

void TestNodeSettings::settingsInForce()
{
    QFETCH(QString, string);
    QFETCH(QString, source);
    QFETCH(QString, description);

    const QByteArray file = "Mail\nBanking\t" + field(banking).toLatin1() + "\n    Bank A\n"
        + "        Card\n    Bank B\told pin\t" + field(cut).toLatin1() + "\n"
        + "    Bank C\t\xa7\xa7varnik mode=none\nShop\tlen=12\n";
    const std::unique_ptr<TreeNode> root = parsed(file);
    const NodeSettings::InForce inForce = NodeSettings::inForce(find(root.get(), string));
    QCOMPARE(inForce.source ? inForce.source->value(0).toString() : QString(), source);
    QCOMPARE(inForce.settings ? inForce.settings->description() : QString(), description);
}

void TestNodeSettings::unreadableFieldsAreListed()
{
    const std::unique_ptr<TreeNode> root = parsed("A\t\xa7\xa7varnik\n    B\t"
        + field(cut).toLatin1() + "\n    C\tnote\t\xa7\xa7varnik hash=MD5 x\nD\t\xa7\xa7 x\n");
    QStringList names;
    for (const TreeNode *node : NodeSettings::unreadable(*root))
        names << node->value(0).toString();
    QCOMPARE(names, QStringList({"A", "C"}));
}

void TestNodeSettings::modelShowsAndChangesSettings()
{
    TreeModel model(QStringList {QStringLiteral("Strings")}, parsed("Bank\tpin in the drawer\n"));
    const QModelIndex bank = model.index(0, 0);
    QVERIFY(!bank.data(TreeModel::OwnSettingsRole).isValid());
    QCOMPARE(bank.data(Qt::ToolTipRole).toString(), QStringLiteral("pin in the drawer"));

    QSignalSpy changed(&model, &TreeModel::dataChanged);
    QVERIFY(model.setRestOfLine(
        bank, NodeSettings::restWith(model.nodeForIndex(bank)->restOfLine(), cut)));
    QCOMPARE(changed.count(), 1);
    QCOMPARE(bank.data(TreeModel::OwnSettingsRole).toString(), cut.description());
    for (const int role : {int(Qt::ToolTipRole), int(Qt::AccessibleDescriptionRole)}) {
        QCOMPARE(
            bank.data(role).toString(), "pin in the drawer\nOwn settings: " + cut.description());
    }
    QCOMPARE(written(model.rootNode()), "Bank\tpin in the drawer\t" + field(cut).toLatin1() + "\n");
}

QTEST_APPLESS_MAIN(TestNodeSettings)
#include "tst_nodesettings.moc"
