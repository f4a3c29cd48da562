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
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    // For undo: takeRow takes a row out with its subtree (null for a bad row), restoreRow puts
    // such a row back, and restoreData puts back a value exactly as it was stored, without the
    // rules that setData applies to new text.
    std::unique_ptr<TreeNode> takeRow(int row, const QModelIndex &parent);
    bool restoreRow(int row, const QModelIndex &parent, std::unique_ptr<TreeNode> node);
    bool restoreData(const QModelIndex &index, const QVariant &value);
    // Replaces a node's own settings; its note stays.
    bool setNodeSettings(const QModelIndex &index, const NodeSettings &settings);

private:
    std::unique_ptr<TreeNode> m_rootNode;
};
