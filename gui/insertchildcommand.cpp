// Undoable Insert Child: a new first child "[No data]" of a node, or a new first top-level node.
#include "gui/insertchildcommand.h"

#include "model/treemodel.h"

InsertChildCommand::InsertChildCommand(const TreeSelection *selection, const QModelIndex &parent)
    : TreeCommand(QStringLiteral("Insert Child"), selection)
    , m_parentPath(pathOf(parent))
{
}

void InsertChildCommand::redo()
{
    TreeModel *treeModel = model();
    const QModelIndex parent = indexAt(m_parentPath);
    // A model without a column cannot show a row; its column stays when the row is undone.
    if ((treeModel->columnCount(parent) == 0 && !treeModel->insertColumns(0, 1, parent))
        || !treeModel->insertRows(0, 1, parent)) {
        setObsolete(true);
        return;
    }
    for (int column = 0; column < treeModel->columnCount(parent); ++column) {
        treeModel->setData(
            treeModel->index(0, column, parent), QStringLiteral("[No data]"), Qt::EditRole);
        if (!treeModel->headerData(column, Qt::Horizontal, Qt::DisplayRole).isValid())
            treeModel->setHeaderData(
                column, Qt::Horizontal, QStringLiteral("[No header]"), Qt::EditRole);
    }
    makeCurrent(m_parentPath + Path {0});
}

void InsertChildCommand::undo()
{
    model()->removeRows(0, 1, indexAt(m_parentPath));
    makeCurrent(m_parentPath);
}
