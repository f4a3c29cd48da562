// Tests of the tree node: range checks, whole-tree column changes and deep trees.
#include "model/stringsfile.h"
#include "model/treenode.h"
#include "treetesthelpers.h"

#include <QRandomGenerator>
#include <QTest>

#include <algorithm>
#include <climits>

namespace {

// A chain of depth nodes below a new root, each with the value "n".
std::unique_ptr<TreeNode> makeChain(int depth)
{
    // The root and its heading value are not counted in depth, so makeChain(3) gives four nodes in
    // all. Building goes by a loop, so the chain's length costs no stack here.
    auto root = std::make_unique<TreeNode>(QList<QVariant> {QStringLiteral("h")});
    TreeNode *node = root.get();
    for (int level = 0; level < depth; ++level) {
        node->insertChildNodes(0, 1, 1);
        node = node->childAt(0);
        node->setValue(0, QStringLiteral("n"));
    }
    return root;
}

// Whether every node below node knows its parent and gives its own position as its row.
bool rowsMatchPositions(const TreeNode *node)
{
    // Recurses once per tree level, which suits the shallow trees checked here; the deep chain
    // test measures its chains with chainDepth instead.
    for (int row = 0; row < node->countChildren(); ++row) {
        const TreeNode *child = node->childAt(row);
        if (child->parentNode() != node || child->rowInParent() != row
            || !rowsMatchPositions(child))
            return false;
    }
    return true;
}

} // namespace

// Qt Test runs the private slots in the order declared. Each test builds its own trees, so none
// depends on what another left behind.
class TestTreeNode : public QObject
{
    Q_OBJECT

private slots:
    void rangeChecks_data();
    void rangeChecks();
    void valueAndChildAccess();
    void rowsFollowInsertionsAndRemovals();
    void columnChangeReachesBelowRefusingNodes();
    void deepChainNeedsNoDeepStack();
};

// Expected trees are written as text: commas part siblings, braces hold children, and a bar parts
// the values of one node. The starting tree is "A{a},B,C" under a root with one value. A refused
// call must leave all of it unchanged.
void TestTreeNode::rangeChecks_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("count");
    QTest::addColumn<bool>("result");
    QTest::addColumn<QString>("tree");
    QTest::addColumn<int>("rootValues");

    const QString unchanged = QStringLiteral("A{a},B,C");
    const QString insertRows = QStringLiteral("insertChildNodes");
    const QString removeRows = QStringLiteral("removeChildNodes");
    const QString insertColumns = QStringLiteral("insertValueColumns");
    const QString removeColumns = QStringLiteral("removeValueColumns");

    // Position 3 equals the number of children, which is still a valid place to insert. The new
    // node has one null value and shows as nothing after the last comma.
    QTest::newRow("insert rows at end") << insertRows << 3 << 1 << true << "A{a},B,C," << 1;
    QTest::newRow("insert rows at front") << insertRows << 0 << 2 << true << ",,A{a},B,C" << 1;
    QTest::newRow("insert no rows") << insertRows << 1 << 0 << true << unchanged << 1;
    QTest::newRow("insert rows before start") << insertRows << -1 << 1 << false << unchanged << 1;
    QTest::newRow("insert rows past end") << insertRows << 4 << 1 << false << unchanged << 1;
    QTest::newRow("insert negative rows") << insertRows << 0 << -1 << false << unchanged << 1;
    // Three children plus INT_MAX more cannot be counted in an int, so the request must be refused
    // before anything is added.
    QTest::newRow("insert rows beyond int")
        << insertRows << 1 << INT_MAX << false << unchanged << 1;

    QTest::newRow("remove first row") << removeRows << 0 << 1 << true << "B,C" << 1;
    QTest::newRow("remove last rows") << removeRows << 1 << 2 << true << "A{a}" << 1;
    QTest::newRow("remove all rows") << removeRows << 0 << 3 << true << "" << 1;
    // The position just past the last child is in range when nothing is removed, and a count of
    // zero succeeds.
    QTest::newRow("remove no rows at end") << removeRows << 3 << 0 << true << unchanged << 1;
    QTest::newRow("remove rows past end") << removeRows << 2 << 2 << false << unchanged << 1;
    QTest::newRow("remove rows before start") << removeRows << -1 << 1 << false << unchanged << 1;
    QTest::newRow("remove negative rows") << removeRows << 1 << -1 << false << unchanged << 1;
    // 1 + INT_MAX does not fit in an int. A check comparing position + count with the size could
    // see a negative sum and let this through.
    QTest::newRow("remove rows, sum wraps")
        << removeRows << 1 << INT_MAX << false << unchanged << 1;
    // The same overflow with the operands swapped: here the position is the huge one and the count
    // is harmless.
    QTest::newRow("remove rows at int max")
        << removeRows << INT_MAX << 1 << false << unchanged << 1;

    // Column changes apply to the root and all nodes below it, so rootValues becomes 2 and each
    // name gains an empty value before its bar.
    QTest::newRow("insert column first") << insertColumns << 0 << 1 << true << "|A{|a},|B,|C" << 2;
    QTest::newRow("insert columns last")
        << insertColumns << 1 << 2 << true << "A||{a||},B||,C||" << 3;
    QTest::newRow("insert columns past end") << insertColumns << 2 << 1 << false << unchanged << 1;
    QTest::newRow("insert columns before start")
        << insertColumns << -1 << 1 << false << unchanged << 1;
    QTest::newRow("insert negative columns") << insertColumns << 0 << -1 << false << unchanged << 1;
    QTest::newRow("insert columns beyond int")
        << insertColumns << 1 << INT_MAX << false << unchanged << 1;

    // Taking the last column is allowed. The nodes stay, now without values: "{},," is three empty
    // siblings, the first still holding its child.
    QTest::newRow("remove the only column") << removeColumns << 0 << 1 << true << "{},," << 0;
    QTest::newRow("remove no column") << removeColumns << 1 << 0 << true << unchanged << 1;
    QTest::newRow("remove columns past end") << removeColumns << 0 << 2 << false << unchanged << 1;
    QTest::newRow("remove column after last") << removeColumns << 1 << 1 << false << unchanged << 1;
    QTest::newRow("remove columns before start")
        << removeColumns << -1 << 1 << false << unchanged << 1;
    QTest::newRow("remove negative columns") << removeColumns << 0 << -1 << false << unchanged << 1;
    QTest::newRow("remove columns, sum wraps")
        << removeColumns << 1 << INT_MAX << false << unchanged << 1;
}

void TestTreeNode::rangeChecks()
{
    QFETCH(QString, operation);
    QFETCH(int, position);
    QFETCH(int, count);
    QFETCH(bool, result);
    QFETCH(QString, tree);
    QFETCH(int, rootValues);

    const std::unique_ptr<TreeNode> root = makeFixture();
    bool done = false;
    // Any operation name not matched here ends up in removeValueColumns, so a new operation in the
    // data needs its own branch.
    if (operation == QLatin1String("insertChildNodes"))
        done = root->insertChildNodes(position, count, 1);
    else if (operation == QLatin1String("removeChildNodes"))
        done = root->removeChildNodes(position, count);
    else if (operation == QLatin1String("insertValueColumns"))
        done = root->insertValueColumns(position, count);
    else
        done = root->removeValueColumns(position, count);

    QCOMPARE(done, result);
    QCOMPARE(dumpChildren(root.get()), tree);
    QCOMPARE(root->countValues(), rootValues);
    // The text dump does not show stored rows or parents, so they are checked apart, after refused
    // calls too.
    QVERIFY(rowsMatchPositions(root.get()));
}

void TestTreeNode::valueAndChildAccess()
{
    const std::unique_ptr<TreeNode> root = makeFixture();
    QCOMPARE(root->parentNode(), nullptr);
    QCOMPARE(root->rowInParent(), 0);
    QCOMPARE(root->childAt(-1), nullptr);
    QCOMPARE(root->childAt(3), nullptr);

    TreeNode *c = root->childAt(2);
    QCOMPARE(c->parentNode(), root.get());
    QCOMPARE(c->rowInParent(), 2);
    QVERIFY(!c->value(-1).isValid());
    // C has one value, so column 1 is the first one past the end. Reading there gives an invalid
    // QVariant, and writing there is refused without growing the list.
    QVERIFY(!c->value(1).isValid());
    QVERIFY(!c->setValue(1, QStringLiteral("x")));
    QVERIFY(!c->setValue(-1, QStringLiteral("x")));
    QCOMPARE(c->countValues(), 1);
    QVERIFY(c->setValue(0, QStringLiteral("x")));
    QCOMPARE(c->value(0), QVariant(QStringLiteral("x")));

    // New nodes carry the requested number of null values and know their parent.
    QVERIFY(!c->insertChildNodes(0, 1, -1));
    QVERIFY(c->insertChildNodes(0, 2, 3));
    // Exactly two children also shows that the refused call with -1 columns added nothing.
    QCOMPARE(c->countChildren(), 2);
    // The second child is examined because its row, 1, differs from the 0 that a node without a
    // parent reports.
    TreeNode *second = c->childAt(1);
    QCOMPARE(second->parentNode(), c);
    QCOMPARE(second->rowInParent(), 1);
    QCOMPARE(second->countValues(), 3);
    QVERIFY(second->value(0).isNull());
    QVERIFY(second->value(0).toString().isEmpty());
}

// Each node keeps its own row, so every way of adding or taking children must renumber the
// siblings behind them.
void TestTreeNode::rowsFollowInsertionsAndRemovals()
{
    TreeNode root(QList<QVariant>(1));
    // The fixed seed lets a given build repeat the same steps, so the step number printed on
    // failure leads back to the same tree.
    QRandomGenerator random(14);
    for (int step = 0; step < 2000; ++step) {
        TreeNode *node = &root;
        // Goes down to a random child two times in three, and stops at a childless node at the
        // latest, so changes land at varying depths.
        while (node->countChildren() > 0 && random.bounded(3) != 0)
            node = node->childAt(random.bounded(node->countChildren()));
        const int size = node->countChildren();
        // The draw is 0 to 4 and the default branch takes both 3 and 4, so removal comes up twice
        // as often as any other case.
        switch (random.bounded(5)) {
        case 0:
            QVERIFY(node->insertChildNodes(random.bounded(size + 1), 1 + random.bounded(3), 1));
            break;
        case 1:
            // One node at the end, as the reader adds each line's node.
            QVERIFY(node->insertChildNodes(size, 1, 1));
            break;
        case 2:
            // A subtree taken out and put back elsewhere among its siblings, as undo does.
            if (size > 0) {
                auto taken = node->takeChildNode(random.bounded(size));
                QVERIFY(taken && !taken->parentNode() && taken->rowInParent() == 0);
                QVERIFY(rowsMatchPositions(node));
                // One sibling fewer remains after the take, so 0 to size - 1 covers each valid
                // position, the end included. With size 3, two remain and positions 0 to 2 are
                // drawn.
                QVERIFY(node->insertChildNode(random.bounded(size), std::move(taken)));
            }
            break;
        default:
            if (size > 0) {
                const int position = random.bounded(size);
                // Removes one or two nodes without passing the end: with size 5, position 4 allows
                // only one, while position 2 allows one or two.
                QVERIFY(node->removeChildNodes(
                    position, 1 + random.bounded(std::min(size - position, 2))));
            }
        }
        QVERIFY2(rowsMatchPositions(&root), qPrintable(QString::number(step)));
    }
    QVERIFY(root.countChildren() > 0);
}

void TestTreeNode::columnChangeReachesBelowRefusingNodes()
{
    // X (2 values) > Y (no value) > Z (2 values): Y refuses, Z still takes the change.
    TreeNode root(QList<QVariant>(2));
    root.insertChildNodes(0, 1, 2);
    TreeNode *x = root.childAt(0);
    x->insertChildNodes(0, 1, 0);
    TreeNode *y = x->childAt(0);
    y->insertChildNodes(0, 1, 2);
    TreeNode *z = y->childAt(0);

    // The call reports success although Y has no column 1 to remove: the result does not tell
    // whether a node further down refused.
    QVERIFY(root.removeValueColumns(1, 1));
    QCOMPARE(root.countValues(), 1);
    QCOMPARE(x->countValues(), 1);
    QCOMPARE(y->countValues(), 0);
    QCOMPARE(z->countValues(), 1);

    // Position 1 is the end of the value lists of X and Z, which now hold one value, but lies past
    // the end of Y's empty list, so Y refuses again.
    QVERIFY(root.insertValueColumns(1, 2));
    QCOMPARE(x->countValues(), 3);
    QCOMPARE(y->countValues(), 0);
    QCOMPARE(z->countValues(), 3);
}

void TestTreeNode::deepChainNeedsNoDeepStack()
{
    // The written chain is shorter because indentation makes the output grow with the square of
    // the depth: 10000 levels give 200,000,000 bytes, while 200000 levels would give about 80 GB.
    constexpr int depth = 10000;
    constexpr int deepDepth = 200000;
    // Results start at -1, which no check below accepts, so a step that did not run or a failed
    // write shows up as a failure.
    int builtDepth = -1;
    qint64 written = -1;
    int depthAfterColumns = -1;
    int valuesAtBottom = -1;
    int depthAfterRemoval = -1;

    // The lambda only records results, as a failing QCOMPARE inside it would return from the
    // lambda alone. Both chains are also destroyed before it ends, so their destructors are tested
    // under the same stack limit.
    runOnSmallStack([&] {
        std::unique_ptr<TreeNode> chain = makeChain(depth);
        builtDepth = chainDepth(chain.get());
        CountingDevice device;
        device.open(QIODevice::WriteOnly);
        if (StringsFile::write(&device, *chain))
            written = device.count;

        std::unique_ptr<TreeNode> deep = makeChain(deepDepth);
        // One value becomes three, then two. Finding two at the bottom shows that both changes
        // travelled the full length of the chain.
        deep->insertValueColumns(0, 2);
        deep->removeValueColumns(1, 1);
        depthAfterColumns = chainDepth(deep.get());
        const TreeNode *bottom = deep.get();
        while (bottom->countChildren() > 0)
            bottom = bottom->childAt(0);
        valuesAtBottom = bottom->countValues();

        // Cut the chain half way down, then let the rest go with the root.
        TreeNode *middle = deep.get();
        for (int level = 0; level < deepDepth / 2; ++level)
            middle = middle->childAt(0);
        // Drops the lower 100000 nodes in one call; the upper 100000 go when deep leaves scope.
        middle->removeChildNodes(0, 1);
        depthAfterRemoval = chainDepth(deep.get());
    });

    QCOMPARE(builtDepth, depth);
    // Line i holds 4 * i spaces, "n" and a line feed.
    QCOMPARE(written, 4 * qint64(depth) * (depth - 1) / 2 + 2 * qint64(depth));
    QCOMPARE(depthAfterColumns, deepDepth);
    QCOMPARE(valuesAtBottom, 2);
    QCOMPARE(depthAfterRemoval, deepDepth / 2);
}

// Runs the tests with a QCoreApplication, so no display is needed. The moc include after it is
// required because a class with Q_OBJECT is defined in this source file.
QTEST_GUILESS_MAIN(TestTreeNode)
#include "tst_treenode.moc"
