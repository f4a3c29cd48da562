// The base of the undoable edits of the public-string tree.
#include "gui/treecommand.h"

#include "gui/treeselection.h"
#include "model/treemodel.h"

// Turns model indexes into paths of rows and back, because a plain index goes stale when the tree
// changes. pathOf() climbs to the root and indexAt() walks down again: row 2 under top-level row 0
// is {0, 2}.
TreeCommand::TreeCommand(const QString &text, const TreeSelection *selection)
    : QUndoCommand(text)
    , m_selection(selection)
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
        index = model()->index(row, 0, index);
    return index;
}

TreeModel *TreeCommand::model() const
{
    return m_selection->model();
}

void TreeCommand::makeCurrent(const Path &path) const
{
    m_selection->setCurrent(indexAt(path));
}
