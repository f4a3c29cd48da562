// Undo and redo of every tree edit: the tree, the saved bytes and the current node after each step.
#include "modalwatcher.h"
#include "testfiles.h"
#include "windowfixture.h"

#include <QAbstractButton>
#include <QAbstractItemModelTester>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QRandomGenerator>
#include <QTemporaryDir>

namespace {
const QString stringsName = QStringLiteral("varnikstrings.txt");
const QByteArray nested("P\n    a\n        deep\n    b\nQ\n");

using Path = QList<int>;
} // namespace

class TestUndo : public QObject
{
    Q_OBJECT

private slots:
    void undoRedoEachEdit_data();
    void undoRedoEachEdit();
    void randomEditsMatchSnapshots_data();
    void randomEditsMatchSnapshots();
    void removedSubtreeComesBackAfterSave();
    void noStepForRefusedOrUnchangedEdit_data();
    void noStepForRefusedOrUnchangedEdit();
    void undoPutsBackLoadedTextExactly();
    void shortcutsBelongToTheWindow();
    void modelTakesAndRestoresRows();
    void windowGoesWithRemovedRowsInHistory();
    void historyOutlivesTheModel();
    void undoShowsRowWhileGroupCloses_data();
    void undoShowsRowWhileGroupCloses();
};

void TestUndo::undoRedoEachEdit_data()
{
    QTest::addColumn<QString>("edit");
    QTest::addColumn<Path>("current");
    QTest::addColumn<QString>("after");
    // The current node after the edit and after its redo, and after its undo.
    QTest::addColumn<Path>("currentAfter");
    QTest::addColumn<Path>("currentUndone");

    QTest::newRow("insert child") << "child" << Path {0} << "P{[No data],a{deep},b},Q"
                                  << Path {0, 0} << Path {0};
    QTest::newRow("insert child at the top")
        << "child" << Path {} << "[No data],P{a{deep},b},Q" << Path {0} << Path {};
    QTest::newRow("insert row") << "row" << Path {0, 0} << "P{a{deep},[No data],b},Q" << Path {0, 0}
                                << Path {0, 0};
    // The view moves the current index to the row above, or below for a first row.
    QTest::newRow("remove row with subtree")
        << "remove" << Path {0, 0} << "P{b},Q" << Path {0, 0} << Path {0, 0};
    QTest::newRow("remove last row")
        << "remove" << Path {1} << "P{a{deep},b}" << Path {0} << Path {1};
    QTest::newRow("edit text") << "text" << Path {0, 0, 0} << "P{a{changed},b},Q" << Path {0, 0, 0}
                               << Path {0, 0, 0};
}

// Each edit through its keys, then Ctrl+Z and the redo key: the tree is back byte for byte, the
// current node is the one the edit acted on, and the actions follow it.
void TestUndo::undoRedoEachEdit()
{
    QFETCH(QString, edit);
    QFETCH(Path, current);
    QFETCH(QString, after);
    QFETCH(Path, currentAfter);
    QFETCH(Path, currentUndone);

    QTemporaryDir dir;
    QVERIFY(writeAll(dir.filePath(stringsName), nested));
    WindowFixture f(dir.path());
    QVERIFY(f.showActive());
    f.setCurrent(f.at(current));

    if (edit == "child") {
        f.key(Qt::Key_N, Qt::ControlModifier);
    } else if (edit == "row") {
        f.key(Qt::Key_I, Qt::ControlModifier);
        f.key(Qt::Key_R);
    } else if (edit == "remove") {
        f.removeRowByKeys();
    } else {
        QVERIFY(f.typeText(QStringLiteral("changed")));
    }
    QCOMPARE(dumpTree(f.model), after);
    QCOMPARE(f.current(), f.at(currentAfter));
    const QByteArray edited = f.saved();

    f.key(QKeySequence::Undo);
    QCOMPARE(f.saved(), nested);
    QCOMPARE(f.current(), f.at(currentUndone));
    QCOMPARE(f.action("insertRowAction")->isEnabled(), f.current().isValid());
    QCOMPARE(f.action("removeRowAction")->isEnabled(), f.current().isValid());

    f.key(QKeySequence::Redo);
    QCOMPARE(f.saved(), edited);
    QCOMPARE(f.current(), f.at(currentAfter));
    QCOMPARE(f.action("removeRowAction")->isEnabled(), f.current().isValid());

    // Nothing to redo any more, and one step to undo.
    f.key(QKeySequence::Redo);
    QCOMPARE(f.saved(), edited);
    f.key(QKeySequence::Undo);
    f.key(QKeySequence::Undo);
    QCOMPARE(f.saved(), nested);
}

void TestUndo::randomEditsMatchSnapshots_data()
{
    QTest::addColumn<quint32>("seed");
    for (const quint32 seed : {1u, 20240611u, 77u})
        QTest::addRow("seed %u", seed) << seed;
}

// A generated run of edits, undos and redos on a loaded tree. history[i] is the tree after i
// steps; after every key the saved bytes equal the snapshot at the history's position.
void TestUndo::randomEditsMatchSnapshots()
{
    QFETCH(quint32, seed);
    QRandomGenerator random(seed);

    QTemporaryDir dir;
    QVERIFY(writeAll(dir.filePath(stringsName), nested + "R\n    r1\n    r2\n        r3\n"));
    WindowFixture f(dir.path());
    QVERIFY(f.showActive());
    QList<QByteArray> history {f.saved()};
    int position = 0;

    // Any node, or none.
    const auto pickNode = [&] {
        QModelIndexList nodes {QModelIndex()};
        for (int i = 0; i < nodes.size(); ++i)
            for (int row = 0; row < f.model->rowCount(nodes[i]); ++row)
                nodes.append(f.model->index(row, 0, nodes[i]));
        return nodes.at(int(random.bounded(nodes.size())));
    };
    const auto recordEdit = [&] {
        history.resize(++position);
        history.append(f.saved());
    };

    for (int step = 0; step < 80; ++step) {
        const int choice = int(random.bounded(6));
        if (choice == 0 && position > 0) {
            f.key(QKeySequence::Undo);
            --position;
        } else if (choice == 1 && position < history.size() - 1) {
            f.key(QKeySequence::Redo);
            ++position;
        } else if (choice == 2) {
            f.setCurrent(pickNode());
            f.key(Qt::Key_N, Qt::ControlModifier);
            recordEdit();
        } else if (choice == 3 && f.action("insertRowAction")->isEnabled()) {
            f.key(Qt::Key_I, Qt::ControlModifier);
            f.key(Qt::Key_R);
            recordEdit();
        } else if (choice == 4) {
            const QModelIndex node = pickNode();
            if (!node.isValid())
                continue;
            f.setCurrent(node);
            f.removeRowByKeys();
            recordEdit();
        } else if (choice == 5) {
            const QModelIndex node = pickNode();
            if (!node.isValid())
                continue;
            f.setCurrent(node);
            // Now and then a refused text, which must leave both histories as they are.
            if (step % 4 == 0) {
                QVERIFY(f.typeText(QStringLiteral("   ")));
            } else {
                QVERIFY(f.typeText(QStringLiteral("text %1").arg(step)));
                recordEdit();
            }
        }
        QVERIFY2(
            f.saved() == history.at(position), qPrintable(QStringLiteral("step %1").arg(step)));
    }

    while (position > 0) {
        f.key(QKeySequence::Undo);
        QCOMPARE(f.saved(), history.at(--position));
    }
    while (position < history.size() - 1) {
        f.key(QKeySequence::Redo);
        QCOMPARE(f.saved(), history.at(++position));
    }
}

// A subtree removed and saved by mistake comes back with Ctrl+Z and is saved again.
void TestUndo::removedSubtreeComesBackAfterSave()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(stringsName);
    QVERIFY(writeAll(path, nested));
    WindowFixture f(dir.path());
    QVERIFY(f.showActive());
    ModalWatcher watcher;

    f.setCurrent(f.at({0}));
    f.removeRowByKeys();
    f.key(Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(readAll(path), QByteArray("Q\n"));

    f.key(QKeySequence::Undo);
    QCOMPARE(f.current(), f.at({0}));
    f.key(Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(readAll(path), nested);
    QCOMPARE(watcher.boxes.size(), 2);
    QCOMPARE(watcher.boxes.last().title, QStringLiteral("Strings saved"));

    // The history goes on across both saves.
    f.key(QKeySequence::Redo);
    QCOMPARE(dumpTree(f.model), QStringLiteral("Q"));
}

void TestUndo::noStepForRefusedOrUnchangedEdit_data()
{
    QTest::addColumn<QString>("typed");
    QTest::newRow("empty") << QString();
    QTest::newRow("only white space") << QStringLiteral("  \t ");
    QTest::newRow("the same text") << QStringLiteral("b");
    QTest::newRow("the same text once trimmed") << QStringLiteral(" b  ");
}

// Neither the undo nor the redo history changes: the previous step is still the one undone, and a
// step undone before can still be redone.
void TestUndo::noStepForRefusedOrUnchangedEdit()
{
    QFETCH(QString, typed);
    QTemporaryDir dir;
    QVERIFY(writeAll(dir.filePath(stringsName), nested));
    WindowFixture f(dir.path());
    QVERIFY(f.showActive());

    f.setCurrent(f.at({1}));
    f.key(Qt::Key_N, Qt::ControlModifier);
    f.key(Qt::Key_N, Qt::ControlModifier);
    f.key(QKeySequence::Undo);
    const QByteArray before = f.saved();

    f.setCurrent(f.at({0, 1}));
    QVERIFY(f.typeText(typed));
    QCOMPARE(f.saved(), before);

    f.key(QKeySequence::Redo);
    QCOMPARE(dumpTree(f.model), QStringLiteral("P{a{deep},b},Q{[No data]{[No data]}}"));
    f.key(QKeySequence::Undo);
    f.key(QKeySequence::Undo);
    QCOMPARE(f.saved(), nested);
}

// Text read from the file may hold characters that an edit would not store, such as a NEL or a
// vertical tab inside it; undoing an edit of it gives back the very same bytes.
void TestUndo::undoPutsBackLoadedTextExactly()
{
    QTemporaryDir dir;
    const QByteArray file("odd\x85name\n    tab\vbed\n");
    QVERIFY(writeAll(dir.filePath(stringsName), file));
    WindowFixture f(dir.path());
    QVERIFY(f.showActive());
    QCOMPARE(f.saved(), file);

    for (const Path &path : {Path {0}, Path {0, 0}}) {
        f.setCurrent(f.at(path));
        QVERIFY(f.typeText(QStringLiteral("plain")));
    }
    QCOMPARE(f.saved(), QByteArray("plain\n    plain\n"));
    f.key(QKeySequence::Undo);
    f.key(QKeySequence::Undo);
    QCOMPARE(f.saved(), file);
    f.key(QKeySequence::Redo);
    QCOMPARE(f.saved(), QByteArray("plain\n    tab\vbed\n"));
}

// Undo and Redo are the window's, with the platform's keys, and in no menu. In a line edit the
// same keys undo the typing there instead.
void TestUndo::shortcutsBelongToTheWindow()
{
    QTemporaryDir dir;
    WindowFixture f(dir.path());
    QVERIFY(f.showActive());
    QAction *undo = f.action("undoAction");
    QAction *redo = f.action("redoAction");
    QVERIFY(undo && redo);
    QCOMPARE(undo->shortcuts(), QKeySequence::keyBindings(QKeySequence::Undo));
    QCOMPARE(redo->shortcuts(), QKeySequence::keyBindings(QKeySequence::Redo));
    QCOMPARE(undo->shortcutContext(), Qt::WindowShortcut);
    QVERIFY(f.window.actions().contains(undo));
    QVERIFY(!undo->isEnabled());
    for (QMenu *menu : f.window.findChildren<QMenu *>()) {
        QVERIFY(!menu->actions().contains(undo));
        QVERIFY(!menu->actions().contains(redo));
    }

    f.key(Qt::Key_N, Qt::ControlModifier);
    QVERIFY(undo->isEnabled());
    auto *password = f.window.findChild<QLineEdit *>(QStringLiteral("qlePassword"));
    password->setFocus();
    QTest::keyClicks(password, QStringLiteral("abc"));
    f.key(QKeySequence::Undo);
    QCOMPARE(password->text(), QString());
    QCOMPARE(dumpTree(f.model), QStringLiteral("[No data]"));

    f.tree->setFocus();
    f.key(QKeySequence::Undo);
    QCOMPARE(f.model->rowCount(), 0);
    // Every key binding of the platform works, not only the first.
    for (const QKeySequence &keys : QKeySequence::keyBindings(QKeySequence::Redo)) {
        QTest::keySequence(&f.window, keys);
        QCOMPARE(f.model->rowCount(), 1);
        f.key(QKeySequence::Undo);
    }
}

// A row taken out and put back is announced to views as a removal and an insertion, and comes
// back with its subtree and its texts as loaded from the file.
void TestUndo::modelTakesAndRestoresRows()
{
    TreeModel model(
        QStringList {QStringLiteral("Strings")}, StringsFile::parse(QString::fromLatin1(nested)));
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    const QModelIndex p = model.index(0, 0);

    std::unique_ptr<TreeNode> a = model.takeRow(0, p);
    QVERIFY(a);
    QCOMPARE(dumpTree(&model), QStringLiteral("P{b},Q"));
    QVERIFY(!model.takeRow(1, p));
    QVERIFY(!model.takeRow(-1, QModelIndex()));
    QVERIFY(!model.restoreRow(0, p, nullptr));
    QVERIFY(model.restoreRow(0, p, std::move(a)));
    QCOMPARE(dumpTree(&model), QStringLiteral("P{a{deep},b},Q"));

    // The row is taken before the call, so the tree has one row left.
    QVERIFY(model.restoreRow(1, QModelIndex(), model.takeRow(0, QModelIndex())));
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QVERIFY(StringsFile::write(&buffer, model.rootNode()));
    QCOMPARE(buffer.data(), QByteArray("Q\nP\n    a\n        deep\n    b\n"));
    QCOMPARE(model.parent(model.index(0, 0, model.index(1, 0))), model.index(1, 0));

    // A place that does not exist refuses the row, and the tree stays as it is.
    QVERIFY(!model.restoreRow(3, QModelIndex(), model.takeRow(0, QModelIndex())));
    QCOMPARE(dumpTree(&model), QStringLiteral("P{a{deep},b}"));
}

// Closing the window with removed subtrees in its history and an editor open neither loses nor
// saves anything (the freeing is checked under the sanitizers).
void TestUndo::windowGoesWithRemovedRowsInHistory()
{
    QTemporaryDir dir;
    QVERIFY(writeAll(dir.filePath(stringsName), nested));
    {
        WindowFixture f(dir.path());
        QVERIFY(f.showActive());
        f.setCurrent(f.at({0, 0}));
        f.removeRowByKeys();
        f.setCurrent(f.at({0}));
        f.removeRowByKeys();
        f.key(QKeySequence::Undo);
        QCOMPARE(dumpTree(f.model), QStringLiteral("P{b},Q"));
        // An editor left open on the way out.
        f.setCurrent(f.at({1}));
        f.key(Qt::Key_F2);
        QVERIFY(f.tree->viewport()->findChild<QLineEdit *>());
    }
    WindowFixture restarted(dir.path());
    QCOMPARE(restarted.saved(), nested);
}

// The history may outlive the model, whatever order the window's parts go in: the model goes
// first here, and the removed subtrees that the history keeps go with the window (checked under
// the sanitizers).
void TestUndo::historyOutlivesTheModel()
{
    QTemporaryDir dir;
    QVERIFY(writeAll(dir.filePath(stringsName), nested));
    WindowFixture f(dir.path());
    QVERIFY(f.showActive());
    f.setCurrent(f.at({0, 0}));
    f.removeRowByKeys();
    f.setCurrent(f.at({1}));
    f.removeRowByKeys();
    QCOMPARE(dumpTree(f.model), QStringLiteral("P{b}"));
    QAction *undo = f.action("undoAction");
    QVERIFY(undo->isEnabled());

    delete f.model;
    QCOMPARE(f.tree->model()->rowCount(), 0);
    QVERIFY(undo->isEnabled());
}

void TestUndo::undoShowsRowWhileGroupCloses_data()
{
    QTest::addColumn<bool>("removeFirst");
    QTest::newRow("Remove Row undone") << true;
    QTest::newRow("rename undone") << false;
}

// Left closes the group, with the view's animation, and Ctrl+Z follows before the animation
// ends: the string the undo makes current is shown, its group open, so the next key acts on a row
// the user sees.
void TestUndo::undoShowsRowWhileGroupCloses()
{
    QFETCH(bool, removeFirst);

    QTemporaryDir dir;
    QVERIFY(writeAll(dir.filePath(stringsName), nested));
    WindowFixture f(dir.path());
    QVERIFY(f.showActive());
    QVERIFY(f.tree->isAnimated());
    f.tree->expand(f.shown(f.at({0})));
    f.setCurrent(f.at({0, 1}));
    if (removeFirst)
        f.removeRowByKeys();
    else
        QVERIFY(f.typeText(QStringLiteral("renamed")));
    f.setCurrent(f.at({0}));
    QVERIFY(f.tree->isExpanded(f.shown(f.at({0}))));

    f.key(Qt::Key_Left);
    QVERIFY(!f.tree->isExpanded(f.shown(f.at({0}))));
    f.key(QKeySequence::Undo);
    QCOMPARE(f.current(), f.at({0, 1}));
    QCOMPARE(f.current().data().toString(), QStringLiteral("b"));
    // Long after the animation.
    QTest::qWait(500);
    QVERIFY(f.tree->isExpanded(f.shown(f.at({0}))));
    const QRect row = f.tree->visualRect(f.shown(f.current()));
    QVERIFY(row.isValid());
    QVERIFY(f.tree->viewport()->rect().contains(row));
}

QTEST_MAIN(TestUndo)
#include "tst_undo.moc"
