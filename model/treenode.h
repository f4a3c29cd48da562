// One node of the public-string tree: its values and the children it owns.
#pragma once

#include <QList>
#include <QVarLengthArray>
#include <QVariant>

#include <memory>
#include <memory_resource>
#include <vector>

class QIODevice;

class TreeNode
{
    // Destroys a node, and frees it unless its memory belongs to a resource.
    struct NodeDeleter
    {
        void operator()(TreeNode *node) const;
    };

public:
    // Owns a node and its subtree. A node read from the file keeps its memory in the model's
    // resource, so a subtree taken out of the tree must go before the model does.
    using NodePointer = std::unique_ptr<TreeNode, NodeDeleter>;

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
    int rowInParent() const;

    bool insertChildNodes(int position, int count, int valueCount);
    // Appends one child whose memory comes from the given resource, for building a large tree
    // without an allocation per node. The child is destroyed with the tree as usual, but its
    // memory is only given back with the resource, which must outlive the tree.
    TreeNode *appendChildNode(int valueCount, std::pmr::memory_resource *memory);
    bool removeChildNodes(int position, int count);
    // Takes one child with its subtree out of this node, or puts such a child back in at
    // position; for undoing a removal. take gives null and insert false for a bad position.
    NodePointer takeChildNode(int position);
    bool insertChildNode(int position, NodePointer child);
    // Column changes apply to this node and its whole subtree.
    bool insertValueColumns(int position, int count);
    bool removeValueColumns(int position, int count);

    // writeSubtree writes this node's line at depth and its subtree below it; writeChildNodes
    // writes only the children's subtrees, the children at depth, as the root writes the file.
    // Both return false when the device takes fewer bytes than it is given.
    bool writeSubtree(QIODevice *device, int depth) const;
    bool writeChildNodes(QIODevice *device, int depth) const;

    // Range checks on int positions and counts that cannot overflow.
    static bool isValidRange(int position, int count, int size);
    static bool isValidInsertion(int position, int count, int size);

private:
    using NodeList = std::vector<NodePointer>;
    // The program's tree has one column: its value lives in the node itself, which saves an
    // allocation and some 30 bytes per node.
    using Values = QVarLengthArray<QVariant, 1>;

    TreeNode(int valueCount, TreeNode *parent);

    bool writeLines(QIODevice *device, int depth, bool withOwnLine) const;

    // Every path that inserts or removes children calls this from the first position it changed,
    // so that each child's m_row is its position in m_childNodes.
    void renumberChildNodes(std::size_t from);

    static void destroyNodes(NodeList nodes);
    bool insertOwnValues(int position, int count);
    bool removeOwnValues(int position, int count);
    template<typename Operation> void forEachDescendant(Operation operation);

    NodeList m_childNodes;
    // A text borrowed from the loaded file becomes the node's own when it is first asked for.
    mutable Values m_values;
    TreeNode *m_parentNode;
    // The position among the parent's children, so that a model index finds its parent's row
    // without a search; it fits beside the flag in what would be padding.
    int m_row = 0;
    bool m_inResource = false;
};
