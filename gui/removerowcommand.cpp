// Undoable Remove Row: takes a node with its whole subtree out of the tree and keeps it.
#include "gui/removerowcommand.h"

#include "model/treemodel.h"

RemoveRowCommand::RemoveRowCommand(const TreeSelection *selection, const QModelIndex &index)
    : TreeCommand(QStringLiteral("Remove Row"), selection)
    , m_path(pathOf(index))
{
}

void RemoveRowCommand::redo()
{
    // The view moves the current index off the removed node itself.
    const QModelIndex index = indexAt(m_path);
    m_removed = index.isValid() ? model()->takeRow(index.row(), index.parent()) : nullptr;
    if (!m_removed)
        setObsolete(true);
}

void RemoveRowCommand::undo()
{
    model()->restoreRow(
        m_path.last(), indexAt(m_path.first(m_path.size() - 1)), std::move(m_removed));
    makeCurrent(m_path);
}
