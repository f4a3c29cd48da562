// The window's commands with a filter between the tree view and the model, as a find field puts
// one there: each command acts on the node the user sees as current, never on the node that has
// the same row in the model, and an edit leaves the current node where the user put it.
#include "core/derivation.h"
#include "gui/charactersetsettings.h"
#include "modalwatcher.h"
#include "testfiles.h"
#include "windowfixture.h"

#include <QComboBox>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSortFilterProxyModel>
#include <QTemporaryDir>

namespace {
const QByteArray initial("alpha\n    apple\n    berry\nbeta\ngamma\n    grape\n");
const QString masterPassword = QStringLiteral("correct horse");

enum class Command {
    InsertRow,
    InsertChild,
    RemoveRow,
    RemoveRowThenUndo,
    EditText,
    EditTextThenUndo,
    EditTextUndoRedo,
};

// How another node becomes current while an edit is open.
enum class Move { ByCode, ByClick };

// The rows from the top level down to a node of the model.
QList<int> pathOf(QModelIndex index)
{
    QList<int> path;
    for (; index.isValid(); index = index.parent())
        path.prepend(index.row());
    return path;
}

// The window on the file above, showing its tree through one more filter, under the find filter,
// that hides every node of the model's first two rows: the view's rows are not the model's.
struct ProxyFixture : WindowFixture
{
    explicit ProxyFixture(const QString &directory, bool throughFilter = true)
        : WindowFixture(directory)
    {
        filter.setRecursiveFilteringEnabled(true);
        filter.setFilterRegularExpression(QRegularExpression(
            QStringLiteral("g|No data"), QRegularExpression::CaseInsensitiveOption));
        filter.setSourceModel(model);
        if (throughFilter)
            qobject_cast<QAbstractProxyModel *>(tree->model())->setSourceModel(&filter);
    }

    void makeCurrent(const QList<int> &path) { setCurrent(at(path)); }

    QSortFilterProxyModel filter;
};
} // namespace

Q_DECLARE_METATYPE(Command)
Q_DECLARE_METATYPE(Move)

class TestTreeProxy : public QObject
{
    Q_OBJECT

private slots:
    void commandsActOnShownNode_data();
    void commandsActOnShownNode();
    void makeVarnikReadsShownNode();
    void saveWritesWholeModel();
    void editLeavesCurrentWhereMoved_data();
    void editLeavesCurrentWhereMoved();
};

void TestTreeProxy::commandsActOnShownNode_data()
{
    QTest::addColumn<QList<int>>("start");
    QTest::addColumn<Command>("command");
    QTest::addColumn<QString>("treeAfter");
    QTest::addColumn<QList<int>>("currentAfter");

    const QString head = QStringLiteral("alpha{apple,berry},beta,");
    QTest::newRow("Insert Row after gamma")
        << QList<int> {2} << Command::InsertRow << head + QStringLiteral("gamma{grape},[No data]")
        << QList<int> {2};
    QTest::newRow("Insert Row after grape")
        << QList<int> {2, 0} << Command::InsertRow
        << head + QStringLiteral("gamma{grape,[No data]}") << QList<int> {2, 0};
    QTest::newRow("Insert Child under grape")
        << QList<int> {2, 0} << Command::InsertChild
        << head + QStringLiteral("gamma{grape{[No data]}}") << QList<int> {2, 0, 0};
    QTest::newRow("Remove Row grape") << QList<int> {2, 0} << Command::RemoveRow
                                      << head + QStringLiteral("gamma") << QList<int> {2};
    QTest::newRow("Remove Row gamma, then Undo")
        << QList<int> {2} << Command::RemoveRowThenUndo << head + QStringLiteral("gamma{grape}")
        << QList<int> {2};
    QTest::newRow("edit grape") << QList<int> {2, 0} << Command::EditText
                                << head + QStringLiteral("gamma{grapefruit}") << QList<int> {2, 0};
    QTest::newRow("edit grape, then Undo")
        << QList<int> {2, 0} << Command::EditTextThenUndo << head + QStringLiteral("gamma{grape}")
        << QList<int> {2, 0};
    QTest::newRow("edit gamma, Undo, Redo")
        << QList<int> {2} << Command::EditTextUndoRedo << head + QStringLiteral("grapefruit{grape}")
        << QList<int> {2};
}

void TestTreeProxy::commandsActOnShownNode()
{
    QFETCH(QList<int>, start);
    QFETCH(Command, command);
    QFETCH(QString, treeAfter);
    QFETCH(QList<int>, currentAfter);

    QTemporaryDir dir;
    QVERIFY(writeAll(dir.filePath(QStringLiteral("varnikstrings.txt")), initial));
    ProxyFixture f(dir.path());
    QVERIFY(f.showActive());
    f.tree->expandAll();
    f.makeCurrent(start);
    QCOMPARE(pathOf(f.current()), start);

    switch (command) {
    case Command::InsertRow:
        f.action("insertRowAction")->trigger();
        break;
    case Command::InsertChild:
        f.action("insertChildAction")->trigger();
        break;
    case Command::RemoveRow:
        f.removeRowByKeys();
        break;
    case Command::RemoveRowThenUndo:
        f.removeRowByKeys();
        f.key(QKeySequence::Undo);
        break;
    case Command::EditText:
        QVERIFY(f.typeText(QStringLiteral("grapefruit")));
        break;
    case Command::EditTextThenUndo:
        QVERIFY(f.typeText(QStringLiteral("grapefruit")));
        f.key(QKeySequence::Undo);
        break;
    case Command::EditTextUndoRedo:
        QVERIFY(f.typeText(QStringLiteral("grapefruit")));
        f.key(QKeySequence::Undo);
        QCOMPARE(f.model->index(2, 0).data().toString(), QStringLiteral("gamma"));
        f.key(QKeySequence::Redo);
        break;
    }
    QCOMPARE(dumpTree(f.model), treeAfter);
    QCOMPARE(pathOf(f.current()), currentAfter);
}

// The public string is the text of the node shown as current.
void TestTreeProxy::makeVarnikReadsShownNode()
{
    QTemporaryDir dir;
    QVERIFY(writeAll(dir.filePath(QStringLiteral("varnikstrings.txt")), initial));
    ProxyFixture f(dir.path());
    QVERIFY(f.showActive());
    f.makeCurrent({2, 0});
    f.window.findChild<QLineEdit *>(QStringLiteral("qlePassword"))->setText(masterPassword);

    QTest::mouseClick(
        f.window.findChild<QPushButton *>(QStringLiteral("qpbMakeVarnik")), Qt::LeftButton);
    const QString expected = f.derivedPassword(QStringLiteral("grape"), masterPassword);
    QVERIFY(!expected.isEmpty());
    QCOMPARE(f.shownPassword(), expected);
}

// A save writes every node of the model, also those the filter hides.
void TestTreeProxy::saveWritesWholeModel()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("varnikstrings.txt"));
    QVERIFY(writeAll(path, initial));
    ProxyFixture f(dir.path());
    QVERIFY(f.showActive());
    f.makeCurrent({2});
    f.action("insertChildAction")->trigger();
    ModalWatcher watcher([](QWidget *modal) {
        qobject_cast<QMessageBox *>(modal)->button(QMessageBox::Ok)->click();
    });
    f.key(Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(readAll(path),
        QByteArray("alpha\n    apple\n    berry\nbeta\ngamma\n    [No data]\n    grape\n"));
}

void TestTreeProxy::editLeavesCurrentWhereMoved_data()
{
    QTest::addColumn<bool>("throughFilter");
    QTest::addColumn<Move>("move");
    QTest::newRow("find filter alone, moved by code") << false << Move::ByCode;
    QTest::newRow("find filter alone, moved by a click") << false << Move::ByClick;
    QTest::newRow("one more filter, moved by code") << true << Move::ByCode;
    QTest::newRow("one more filter, moved by a click") << true << Move::ByClick;
}

// With an edit open on one node, another node becomes current: the view stores the edit as it
// closes the editor, and the node the user moved to stays current.
void TestTreeProxy::editLeavesCurrentWhereMoved()
{
    QFETCH(bool, throughFilter);
    QFETCH(Move, move);

    QTemporaryDir dir;
    QVERIFY(writeAll(dir.filePath(QStringLiteral("varnikstrings.txt")), "gin\ngum\n"));
    ProxyFixture f(dir.path(), throughFilter);
    QVERIFY(f.showActive());
    const auto shown = [&](int row) { return f.shown(f.model->index(row, 0)); };
    f.setCurrent(shown(0));
    QVERIFY(f.startTyping(QStringLiteral("gin 2")));

    if (move == Move::ByCode)
        f.setCurrent(shown(1));
    else
        QTest::mouseClick(
            f.tree->viewport(), Qt::LeftButton, {}, f.tree->visualRect(shown(1)).center());
    QVERIFY(QTest::qWaitFor([&f] { return !f.openEditor(); }));

    QCOMPARE(dumpTree(f.model), QStringLiteral("gin 2,gum"));
    QCOMPARE(f.current(), f.model->index(1, 0));
}

QTEST_MAIN(TestTreeProxy)
#include "tst_treeproxy.moc"
