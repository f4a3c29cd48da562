// Own settings on the lines of the strings file, and the settings in force below them.
#include "core/hashcatalogue.h"
#include "model/moveeffect.h"
#include "model/nodesettings.h"
#include "model/settingsfield.h"
#include "model/stringsfile.h"
#include "model/treemodel.h"
#include "selections.h"

#include <QBuffer>
#include <QSignalSpy>
#include <QTest>

namespace {

const SiteSettings banking = siteSettings(
    QStringLiteral("SHA-256"), selection(Grouped, QString(), Lower | Upper | Digits));
const SiteSettings cut = siteSettings(QStringLiteral("MD5"), selection(All), 12);

QByteArray written(const TreeNode &root)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    return StringsFile::write(&buffer, root) ? buffer.data() : QByteArray("write failed");
}

std::unique_ptr<TreeNode> parsed(const QByteArray &bytes, ReadingReport *report = nullptr)
{
    return StringsFile::parse(StringsFile::decode(bytes), 1, report);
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
    return SettingsField::write(value);
}

// The own settings of a node as its tool tip describes them; empty without.
QString ownOf(const TreeNode &node)
{
    const std::optional<SiteSettings> &own = node.settings().own;
    return own ? own->description() : QString();
}

} // namespace

Q_DECLARE_METATYPE(SiteSettings)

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
    void oddFieldsAreReported();
    void moveEffect_data();
    void moveEffect();
    void modelShowsAndChangesSettings();
};

void TestNodeSettings::splitsNoteAndField_data()
{
    QTest::addColumn<QString>("rest");
    QTest::addColumn<QString>("note");
    QTest::addColumn<QString>("own");
    QTest::addColumn<bool>("unreadable");
    // What a save writes after the value; a rest written back unchanged when empty.
    QTest::addColumn<QString>("rewritten");

    QTest::newRow("note only") << QStringLiteral("SHA-256, no symbols") << "SHA-256, no symbols"
                               << QString() << false << QString();
    QTest::newRow("note with tabs")
        << QStringLiteral("a\t\tb") << "a\t\tb" << QString() << false << QString();
    QTest::newRow("field only") << field(banking) << QString() << banking.description() << false
                                << QString();
    QTest::newRow("note and field")
        << "len=12\t" + field(cut) << "len=12" << cut.description() << false << QString();
    QTest::newRow("empty piece before the field")
        << "x\t\t" + field(cut) << "x\t" << cut.description() << false << QString();
    QTest::newRow("unreadable field kept") << QStringLiteral("n\t\u00a7\u00a7varnik hash=SHA-3")
                                           << "n" << QString() << true << QString();
    QTest::newRow("a field with no mode is unreadable")
        << QString(field(cut)).replace(QStringLiteral("mode=all"), QStringLiteral("mode=none"))
        << QString() << QString() << true << QString();
    // A note written after the field by hand keeps the password the field makes; a save puts
    // the note first, where the writer keeps it.
    QTest::newRow("note after the field")
        << field(cut) + "\tlater"
        << "later" << cut.description() << false << "later\t" + field(cut);
    // An unreadable field stays where it was, with the note after it: moved to the line's end it
    // would lose its trailing white space, and could then read as settings.
    QTest::newRow("unreadable field, then a note") << field(cut) + QStringLiteral(u"\u0085\tlater")
                                                   << QString() << QString() << true << QString();
    QTest::newRow("notes around the field")
        << "before\t" + field(cut) + "\tafter"
        << "before\tafter" << cut.description() << false << "before\tafter\t" + field(cut);
    QTest::newRow("the last of two fields") << field(banking) + "\t" + field(cut) << field(banking)
                                            << cut.description() << false << QString();
}

// The line's rest is read into its note and its settings, and a save writes both back.
void TestNodeSettings::splitsNoteAndField()
{
    QFETCH(QString, rest);
    QFETCH(QString, note);
    QFETCH(QString, own);
    QFETCH(bool, unreadable);
    QFETCH(QString, rewritten);

    const QByteArray line = "A\t" + rest.toLatin1() + "\n";
    const std::unique_ptr<TreeNode> root = parsed(line);
    const TreeNode *a = root->childAt(0);
    QCOMPARE(a->note(), note);
    QCOMPARE(ownOf(*a), own);
    QCOMPARE(!a->settings().unreadableField.isEmpty(), unreadable);
    QCOMPARE(written(*root),
        rewritten.isEmpty() ? line : QByteArray("A\t" + rewritten.toLatin1() + "\n"));
}

void TestNodeSettings::fileKeepsEveryByte_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("settingsOfB");

    const QByteArray custom
        = field(siteSettings(QStringLiteral("SHA-1"),
                    selection(Custom, QStringLiteral(u"\t\n\r\\ \u00e9\u00a0\u0000x")), 3))
              .toLatin1();
    QTest::newRow("before own settings")
        << QByteArray("A\tSHA-256, no symbols\n    B\tlen=12\n    C\thash: md5\n") << QString();
    QTest::newRow("field without a note")
        << QByteArray("A\n    B\t" + field(cut).toLatin1() + "\n") << cut.description();
    const QByteArray escaped = field(siteSettings(QStringLiteral("SHA-1"),
                                         selection(Custom, QStringLiteral(u"\\ \u00e9\u00a0x")), 4))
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
    QCOMPARE(ownOf(*b), settingsOfB);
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

// The start warning names each string whose field cannot be read, and each with a note after
// its field, in the order of the file.
void TestNodeSettings::oddFieldsAreReported()
{
    ReadingReport report;
    parsed("A\t\xa7\xa7varnik\n    B\t" + field(cut).toLatin1()
            + "\n    C\tnote\t\xa7\xa7varnik hash=MD5 x\n" + "D\t\xa7\xa7 x\nE\t"
            + field(cut).toLatin1() + "\tmy note\n",
        &report);
    const QString text = report.text();
    QVERIFY2(text.contains(QStringLiteral("The own settings on the line of \"A\", \"C\" in "
                                          "varnikstrings.txt cannot be read")),
        qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("The line of \"E\" in varnikstrings.txt has a note "
                                          "after its own settings")),
        qPrintable(text));

    ReadingReport clean;
    parsed("A\t" + field(cut).toLatin1() + "\n    B\tnote\n", &clean);
    QVERIFY(clean.isEmpty());
}

void TestNodeSettings::modelShowsAndChangesSettings()
{
    TreeModel model(QStringList {QStringLiteral("Strings")}, parsed("Bank\tpin in the drawer\n"));
    const QModelIndex bank = model.index(0, 0);
    QVERIFY(!bank.data(TreeModel::OwnSettingsRole).isValid());
    QCOMPARE(bank.data(Qt::ToolTipRole).toString(), QStringLiteral("pin in the drawer"));

    QSignalSpy changed(&model, &TreeModel::dataChanged);
    QVERIFY(model.setNodeSettings(bank, NodeSettings {cut, QString()}));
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

void TestNodeSettings::moveEffect_data()
{
    QTest::addColumn<QString>("moved");
    // Empty for the top level.
    QTest::addColumn<QString>("newParent");
    QTest::addColumn<int>("changed");
    QTest::addColumn<SiteSettings>("before");

    const SiteSettings global = siteSettings(QStringLiteral("SHA-1"), selection(All));
    QTest::newRow("string into a group with own settings") << "mail"
                                                           << "Banking" << 1 << global;
    QTest::newRow("group into a group with own settings") << "Shops"
                                                          << "Banking" << 3 << global;
    QTest::newRow("out of a group with own settings") << "Bank B"
                                                      << "" << 1 << banking;
    // Its own settings go with it, and so do those of a string below it.
    QTest::newRow("group with own settings anywhere") << "Cut"
                                                      << "Shops" << 0 << global;
    QTest::newRow("string with own settings") << "Bank A"
                                              << "" << 0 << banking;
    QTest::newRow("only the strings that inherit") << "Mixed"
                                                   << "Banking" << 2 << global;
    QTest::newRow("between groups with the same settings") << "Bank B"
                                                           << "Same" << 0 << banking;
    QTest::newRow("under a group without settings") << "mail"
                                                    << "Shops" << 0 << global;
    QTest::newRow("from a group to its own inner group") << "inner"
                                                         << "Cut" << 1 << banking;
    // The global settings in force at the top level equal a group's own: nothing changes.
    QTest::newRow("own settings equal to the global ones") << "mail"
                                                           << "Global" << 0 << global;
}

// How many passwords a move changes: each string below the moved node that goes by the settings
// above it, as the settings in force would make them; and the settings that keep them.
void TestNodeSettings::moveEffect()
{
    QFETCH(QString, moved);
    QFETCH(QString, newParent);
    QFETCH(int, changed);
    QFETCH(SiteSettings, before);

    const SiteSettings global = siteSettings(QStringLiteral("SHA-1"), selection(All));
    const QString text = QStringLiteral("mail\n"
                                        "Shops\n    shop1\n    shop2\n"
                                        "Banking\t%1\n    Bank A\t%1\n    Bank B\n"
                                        "    Deeper\n        inner\n"
                                        "Cut\t%2\n    cut1\n"
                                        "Mixed\n    own\t%2\n        below own\n    plain\n"
                                        "Same\t%1\n"
                                        "Global\t%3\n")
                             .arg(field(banking), field(cut), field(global));
    const std::unique_ptr<TreeNode> root = StringsFile::parse(text);
    const TreeNode *node = find(root.get(), moved);
    QVERIFY(node);
    const TreeNode *target = newParent.isEmpty() ? root.get() : find(root.get(), newParent);
    QVERIFY(target);
    const MoveEffect effect = MoveEffect::of(*node, *target, global);
    QCOMPARE(effect.changedPasswords, changed);
    QCOMPARE(effect.settingsBefore, before);
}
