// The item model that shows the tree of public strings and reads and writes its file.
#pragma once

#include "model/stringsfile.h"

#include <QAbstractItemModel>
#include <QList>
#include <QStringList>
#include <QStringView>

#include <memory>
#include <memory_resource>

class QIODevice;
class TreeNode;

class TreeModel : public QAbstractItemModel
{
    Q_OBJECT

public:
    // text is the whole content of the strings file.
    TreeModel(const QStringList &headers, const QString &text, QObject *parent = nullptr);
    ~TreeModel() override;

    // The node of a valid index, the invisible root otherwise.
    TreeNode *nodeForIndex(const QModelIndex &index) const;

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

    // Writes the lines of the whole tree to an open device; false when it took fewer bytes.
    bool writeTo(QIODevice *device) const;
    // Replaces the file only when the whole tree has been written; the old file stays otherwise.
    bool writeToFile(const QString &fileName, QString *errorString = nullptr) const;

private:
    void loadLines(const StringsFile::Lines &lines, TreeNode *parent);

    // The loaded file's text. The nodes read from it borrow their texts from it instead of
    // holding a copy each, so it must outlive them.
    QString m_loadedText;
    // The nodes read from the file sit in a few large blocks instead of one allocation each.
    std::pmr::monotonic_buffer_resource m_loadedNodes;
    std::unique_ptr<TreeNode> m_rootNode;
};
