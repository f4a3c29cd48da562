// Undoable Insert Row: a new node "[No data]" right after a node, under the same parent.
#include "gui/insertrowcommand.h"

#include "model/treemodel.h"

InsertRowCommand::InsertRowCommand(const TreeSelection *selection, const QModelIndex &current)
    : TreeCommand(QStringLiteral("Insert Row"), selection)
    , m_currentPath(pathOf(current))
{
}

void InsertRowCommand::redo()
{
    TreeModel *treeModel = model();
    const QModelIndex current = indexAt(m_currentPath);
    const QModelIndex parent = current.parent();
    // The invalid index has row -1, so without a current node the new one goes first.
    const int row = current.row() + 1;
    if (!treeModel->insertRows(row, 1, parent)) {
        setObsolete(true);
        return;
    }
    for (int column = 0; column < treeModel->columnCount(parent); ++column)
        treeModel->setData(
            treeModel->index(row, column, parent), QStringLiteral("[No data]"), Qt::EditRole);
    makeCurrent(m_currentPath);
}

void InsertRowCommand::undo()
{
    const QModelIndex current = indexAt(m_currentPath);
    model()->removeRows(current.row() + 1, 1, current.parent());
    makeCurrent(m_currentPath);
}
