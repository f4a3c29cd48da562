// The undoable edits of the public-string tree.
#include "gui/treecommands.h"

#include "gui/treeselection.h"
#include "model/treemodel.h"

#include <QPersistentModelIndex>

#include <utility>

namespace {

// Moves node so that it has row under newParent afterwards; the model counts the rows before the
// move.
bool moveTo(TreeModel *model, const QModelIndex &node, const QModelIndex &newParent, int row)
{
    // With A, B and C under one parent, moving A to row 2 passes 3, the place behind C, because A
    // still counts. Moving C to row 0 passes 0 as it is, and so does a move to another parent.
    const bool later = node.parent() == newParent && row > node.row();
    return model->moveRows(node.parent(), node.row(), 1, newParent, later ? row + 1 : row);
}

} // namespace

TreeCommand::TreeCommand(const QString &text, const TreeSelection *selection)
    : QUndoCommand(text)
    , m_selection(selection)
{
}

TreeCommand::Path TreeCommand::pathOf(const QModelIndex &index)
{
    Path path;
    // Starting from column 0 gives all the cells of a row the same path. Rows are prepended
    // because the climb meets the deepest one first.
    for (QModelIndex node = index.siblingAtColumn(0); node.isValid(); node = node.parent())
        path.prepend(node.row());
    return path;
}

QModelIndex TreeCommand::indexAt(const Path &path) const
{
    QModelIndex index;
    // An empty path skips the loop and gives the invalid index, which stands for the invisible
    // root.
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
        // The undo stack deletes an obsolete command instead of keeping it, so undo() does not run
        // for a row that was never inserted.
        setObsolete(true);
        return;
    }
    for (int column = 0; column < treeModel->columnCount(parent); ++column)
        treeModel->setData(
            treeModel->index(row, column, parent), QStringLiteral("[No data]"), Qt::EditRole);
    makeCurrent(pathOf(treeModel->index(row, 0, parent)));
}

void InsertRowCommand::undo()
{
    // The current node lies before the new one and keeps its place, so its path still holds: {1,
    // 3} removes row 4 under top-level row 1. With an empty path, -1 + 1 removes top-level row 0.
    const QModelIndex current = indexAt(m_currentPath);
    model()->removeRows(current.row() + 1, 1, current.parent());
    makeCurrent(m_currentPath);
}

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
        // A header that is already there is kept; a column without one, such as the column just
        // inserted, gets a placeholder.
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

RemoveRowCommand::RemoveRowCommand(const TreeSelection *selection, const QModelIndex &index)
    : TreeCommand(QStringLiteral("Remove Row"), selection)
    , m_path(pathOf(index))
{
}

void RemoveRowCommand::redo()
{
    // The view moves the current index off the removed node itself.
    const QModelIndex index = indexAt(m_path);
    // The command owns the subtree from here until undo() hands it back. An invalid index or a
    // null result leaves nothing to restore, so the command becomes obsolete.
    m_removed = index.isValid() ? model()->takeRow(index.row(), index.parent()) : nullptr;
    if (!m_removed)
        setObsolete(true);
}

void RemoveRowCommand::undo()
{
    // The last entry of the path is the row and the rest is the parent: {0, 2} goes back to row 2
    // under {0}. The path cannot be empty here, as redo() makes such a command obsolete.
    model()->restoreRow(
        m_path.last(), indexAt(m_path.first(m_path.size() - 1)), std::move(m_removed));
    makeCurrent(m_path);
}

ChangeValueCommand::ChangeValueCommand(const QString &text, const TreeSelection *selection,
    const QModelIndex &index, Value value, const QVariant &before, const QVariant &after,
    bool alreadyStored)
    : TreeCommand(text, selection)
    , m_path(pathOf(index))
    , m_column(index.column())
    , m_value(value)
    , m_before(before)
    , m_after(after)
    , m_skipRedo(alreadyStored)
{
}

void ChangeValueCommand::redo()
{
    // The skip works once: after an undo, the next redo must store the new value itself.
    if (m_skipRedo) {
        m_skipRedo = false;
        return;
    }
    apply(m_after);
}

void ChangeValueCommand::undo()
{
    apply(m_before);
}

void ChangeValueCommand::apply(const QVariant &value) const
{
    // The path leads to column 0. A text needs the edited column on top of that, while settings
    // belong to the node as a whole.
    const QModelIndex index = indexAt(m_path);
    if (m_value == Value::Text)
        model()->restoreData(index.siblingAtColumn(m_column), value);
    else
        model()->setNodeSettings(index, value.value<NodeSettings>());
    makeCurrent(m_path);
}

// m_count is declared before m_nodes and so initialised first: the size is read before the nodes
// are moved out of the parameter.
InsertNodesCommand::InsertNodesCommand(const QString &text, const TreeSelection *selection,
    const QModelIndex &parent, int row, TreeNode::Subtrees nodes, Current current)
    : TreeCommand(text, selection)
    , m_parentPath(pathOf(parent))
    , m_row(row)
    , m_count(int(nodes.size()))
    , m_currentPath(pathOf(selection->current()))
    , m_current(current)
    , m_nodes(std::move(nodes))
{
}

void InsertNodesCommand::redo()
{
    if (!model()->insertSubtrees(m_row, indexAt(m_parentPath), std::move(m_nodes))) {
        setObsolete(true);
        return;
    }
    // Clearing gives the moved-from list a definite empty state; undo() fills it again.
    m_nodes.clear();
    makeCurrent(m_current == Current::FirstInserted ? m_parentPath + Path {m_row} : m_currentPath);
}

void InsertNodesCommand::undo()
{
    // The inserted nodes still stand together from m_row on, so the row and the count are enough
    // to take them all back.
    m_nodes = model()->takeRows(m_row, m_count, indexAt(m_parentPath));
    makeCurrent(m_currentPath);
}

// The present settings are read now, while the node still has them, for undo() to put back.
MoveNodeCommand::MoveNodeCommand(const QString &text, const TreeSelection *selection,
    const QModelIndex &node, const QModelIndex &newParent, int newRow,
    std::optional<NodeSettings> settings)
    : TreeCommand(text, selection)
    , m_path(pathOf(node))
    , m_newParentPath(pathOf(newParent))
    , m_newRow(newRow)
    , m_settingsBefore(selection->model()->nodeForIndex(node)->settings())
    , m_settingsAfter(std::move(settings))
{
}

void MoveNodeCommand::redo()
{
    // Persistent indexes follow their nodes through the move, which can shift the old parent too.
    // Moving {2, 0} to top-level row 0 pushes its old parent from {2} to {3}.
    const QPersistentModelIndex node(indexAt(m_path));
    const QPersistentModelIndex oldParent(node.parent());
    if (!node.isValid() || !moveTo(model(), node, indexAt(m_newParentPath), m_newRow)) {
        setObsolete(true);
        return;
    }
    // Both paths are taken after the move, as undo() starts from that state. The new place need
    // not be the new parent's old path plus the row: moving {0} to row 0 under {1} ends at {0, 0}.
    m_movedPath = pathOf(node);
    m_oldParentPath = pathOf(oldParent);
    if (m_settingsAfter)
        model()->setNodeSettings(node, *m_settingsAfter);
    makeCurrent(m_movedPath);
}

void MoveNodeCommand::undo()
{
    const QModelIndex node = indexAt(m_movedPath);
    // The steps of redo() run backwards: the settings go back while m_movedPath still finds the
    // node, then the node returns to its old row under its old parent.
    if (m_settingsAfter)
        model()->setNodeSettings(node, m_settingsBefore);
    moveTo(model(), node, indexAt(m_oldParentPath), m_path.last());
    makeCurrent(m_path);
}
