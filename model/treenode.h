// One node of the public-string tree: its values and the children it owns.
#pragma once

#include "model/nodesettings.h"

#include <QList>
#include <QVarLengthArray>
#include <QVariant>

#include <memory>
#include <utility>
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
    // What followed the node's values on its line in the file, after a tab, other than its
    // settings: notes of the user's or another program's. The tree shows it only in tool tips,
    // derives nothing from it, and the writer puts it back after the values, whatever they have
    // become.
    const QString &note() const;
    void setNote(const QString &note);
    const NodeSettings &settings() const;
    void setSettings(const NodeSettings &settings);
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

    // Calls visit(node, depth) on every node below top, in the order of the file, depth 0 for
    // top's children, without recursion however deep the tree is. A visit that returns false ends
    // the walk, and walk then returns false.
    template<typename Node, typename Visit> static bool walk(Node &top, Visit visit);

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

    // Few nodes have a note or settings: the others pay one pointer for them.
    struct Extras
    {
        QString note;
        NodeSettings settings;
    };
    Extras &extras();

    NodeList m_childNodes;
    Values m_values;
    std::unique_ptr<Extras> m_extras;
    TreeNode *m_parentNode;
    // The position among the parent's children, so that a model index finds its parent's row
    // without a search. treeedit_bench pays for it: on every edit the model asks each persistent
    // index for its parent, an expanded view keeps one on every row, and with a search among the
    // siblings a removal from 20,000 expanded groups took some 380 ms instead of 17 ms.
    int m_row = 0;
};

template<typename Node, typename Visit> bool TreeNode::walk(Node &top, Visit visit)
{
    // Each entry is a node and the row of its next child to visit.
    std::vector<std::pair<Node *, int>> path {{&top, 0}};
    while (!path.empty()) {
        auto &[node, nextChild] = path.back();
        if (nextChild == node->countChildren()) {
            path.pop_back();
            continue;
        }
        Node *child = node->childAt(nextChild++);
        if (!visit(child, int(path.size()) - 1))
            return false;
        path.emplace_back(child, 0);
    }
    return true;
}
