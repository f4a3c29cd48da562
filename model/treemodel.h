// The item model that shows the tree of public strings.
#pragma once

#include "model/treenode.h"

#include <QAbstractItemModel>
#include <QStringList>

#include <memory>

class TreeModel : public QAbstractItemModel
{
    Q_OBJECT

public:
    // The model owns root from here on; its values, one per column, become the headers.
    TreeModel(
        const QStringList &headers, std::unique_ptr<TreeNode> root, QObject *parent = nullptr);
    ~TreeModel() override;

    // The description of a node's own settings, for the mark in the view;
    // invalid without them.
    static constexpr int OwnSettingsRole = Qt::UserRole + 1;

    // The node of a valid index, the invisible root otherwise.
    TreeNode *nodeForIndex(const QModelIndex &index) const;
    const TreeNode &rootNode() const { return *m_rootNode; }

    QModelIndex index(
        int row, int column, const QModelIndex &parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex &index) const override;
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    QVariant headerData(
        int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    bool setHeaderData(int section, Qt::Orientation orientation, const QVariant &value,
        int role = Qt::EditRole) override;
    bool insertRows(int position, int rows, const QModelIndex &parent = QModelIndex()) override;
    bool insertColumns(
        int position, int columns, const QModelIndex &parent = QModelIndex()) override;
    bool removeRows(int position, int rows, const QModelIndex &parent = QModelIndex()) override;
    bool removeColumns(
        int position, int columns, const QModelIndex &parent = QModelIndex()) override;
    // Moves count rows with their subtrees; destinationChild counts the rows before the move, as
    // Qt's models do. A move into one of the moved rows, or onto their own place, is refused.
    bool moveRows(const QModelIndex &sourceParent, int sourceRow, int count,
        const QModelIndex &destinationParent, int destinationChild) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    // Dragging moves one node within this model, never to another program: the drag carries the
    // node's place in this model alone, and a drop asks for the move with moveRequested instead of
    // making it, so that whoever keeps the history can ask the user first and make it undoable.
    Qt::DropActions supportedDragActions() const override;
    Qt::DropActions supportedDropActions() const override;
    QStringList mimeTypes() const override;
    QMimeData *mimeData(const QModelIndexList &indexes) const override;
    bool canDropMimeData(const QMimeData *data, Qt::DropAction action, int row, int column,
        const QModelIndex &parent) const override;
    // Always false: the view would otherwise remove the dragged rows itself once the drop is
    // done.
    bool dropMimeData(const QMimeData *data, Qt::DropAction action, int row, int column,
        const QModelIndex &parent) override;

    // For undo: takeRow takes a row out with its subtree (null for a bad row), restoreRow puts
    // such a row back, and restoreData puts back a value exactly as it was stored, without the
    // rules that setData applies to new text.
    std::unique_ptr<TreeNode> takeRow(int row, const QModelIndex &parent);
    bool restoreRow(int row, const QModelIndex &parent, std::unique_ptr<TreeNode> node);
    // The same for several rows at once: nodes made elsewhere go in, or come out again, with one
    // notice to the views.
    TreeNode::Subtrees takeRows(int row, int count, const QModelIndex &parent);
    bool insertSubtrees(int row, const QModelIndex &parent, TreeNode::Subtrees nodes);
    bool restoreData(const QModelIndex &index, const QVariant &value);
    // Replaces a node's own settings; its note stays.
    bool setNodeSettings(const QModelIndex &index, const NodeSettings &settings);

    // The row that node would have under newParent once moved before the row that is
    // destinationChild now, or after the last row for -1; -1 where node cannot go, which is into
    // itself or below itself.
    int rowAfterMove(
        const QModelIndex &node, const QModelIndex &newParent, int destinationChild) const;

signals:
    // A drop asks to move node under newParent, where it is to have the given row once moved.
    void moveRequested(const QModelIndex &node, const QModelIndex &newParent, int row);

private:
    // The node that the drag data names, if it came from this model.
    QModelIndex draggedIndex(const QMimeData *data) const;
    // The row the dragged node would have under parent once moved, -1 for a drop that moves
    // nothing.
    int rowAfterDrop(
        const QModelIndex &node, Qt::DropAction action, int row, const QModelIndex &parent) const;

    std::unique_ptr<TreeNode> m_rootNode;
};
