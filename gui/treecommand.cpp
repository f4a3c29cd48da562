// The base of the undoable edits of the public-string tree.
#include "gui/treecommand.h"

#include "model/treemodel.h"

#include <QAbstractItemView>
#include <QItemSelectionModel>

TreeCommand::TreeCommand(const QString &text, QAbstractItemView *view)
    : QUndoCommand(text)
    , m_view(view)
{
}

TreeCommand::Path TreeCommand::pathOf(const QModelIndex &index)
{
    Path path;
    for (QModelIndex node = index.siblingAtColumn(0); node.isValid(); node = node.parent())
        path.prepend(node.row());
    return path;
}

QModelIndex TreeCommand::indexAt(const Path &path) const
{
    QModelIndex index;
    for (const int row : path)
        index = m_view->model()->index(row, 0, index);
    return index;
}

TreeModel *TreeCommand::model() const
{
    return static_cast<TreeModel *>(m_view->model());
}

void TreeCommand::makeCurrent(const Path &path) const
{
    const QModelIndex target = indexAt(path);
    QItemSelectionModel *selection = m_view->selectionModel();
    if (selection->currentIndex() != target)
        selection->setCurrentIndex(target, QItemSelectionModel::ClearAndSelect);
}
