// One node of the public-string tree: its values and the children it owns.
#pragma once

#include <QList>
#include <QVarLengthArray>
#include <QVariant>

#include <memory>
#include <vector>

class TreeNode
{
public:
    // Children taken out of a node with their subtrees, in order.
    using Subtrees = std::vector<std::unique_ptr<TreeNode>>;

    explicit TreeNode(const QList<QVariant> &values, TreeNode *parent = nullptr);
    ~TreeNode();

    TreeNode(const TreeNode &) = delete;
    TreeNode &operator=(const TreeNode &) = delete;

    TreeNode *childAt(int row) const;
    int countChildren() const;
    int countValues() const;
    QVariant value(int column) const;
    bool setValue(int column, QVariant value);
    TreeNode *parentNode() const;
    // What followed the node's values on its line in the file, after a tab: notes of the user's
    // or another program's. The tree neither shows nor derives it, and the writer puts it back
    // after the values, whatever they have become.
    QString restOfLine() const;
    void setRestOfLine(const QString &rest);
    int rowInParent() const;

    bool insertChildNodes(int position, int count, int valueCount);
    bool removeChildNodes(int position, int count);
    // Takes one child with its subtree out of this node, or puts such a child back in at
    // position; for undoing a removal. take gives null and insert false for a bad position.
    std::unique_ptr<TreeNode> takeChildNode(int position);
    bool insertChildNode(int position, std::unique_ptr<TreeNode> child);
    // The same for count children at once, or for nodes made elsewhere; take gives nothing and
    // insert false for a bad range or a null node.
    Subtrees takeChildNodes(int position, int count);
    bool insertChildNodes(int position, Subtrees children);
    // Whether node is this node or lies below it.
    bool contains(const TreeNode *node) const;
    // Column changes apply to this node and its whole subtree.
    bool insertValueColumns(int position, int count);
    bool removeValueColumns(int position, int count);

    // Range checks on int positions and counts that cannot overflow.
    static bool isValidRange(int position, int count, int size);
    static bool isValidInsertion(int position, int count, int size);

private:
    // The writer reads the values in place instead of through copies: stringsfile_bench's writeTo
    // rows.
    friend class StringsFile;

    using NodeList = Subtrees;
    // The program's tree has one column: its value lives in the node itself, which saves an
    // allocation and some 30 bytes per node.
    using Values = QVarLengthArray<QVariant, 1>;

    TreeNode(int valueCount, TreeNode *parent);

    // Every path that inserts or removes children calls this from the first position it changed,
    // so that each child's m_row is its position in m_childNodes.
    void renumberChildNodes(std::size_t from);

    static void destroyNodes(NodeList nodes);
    bool insertOwnValues(int position, int count);
    bool removeOwnValues(int position, int count);
    template<typename Operation> void forEachDescendant(Operation operation);

    NodeList m_childNodes;
    Values m_values;
    QString m_restOfLine;
    TreeNode *m_parentNode;
    // The position among the parent's children, so that a model index finds its parent's row
    // without a search. treeedit_bench pays for it: on every edit the model asks each persistent
    // index for its parent, an expanded view keeps one on every row, and with a search among the
    // siblings a removal from 20,000 expanded groups took some 380 ms instead of 17 ms.
    int m_row = 0;
};
