// Undoable in-place edit of a node's text.
#include "gui/edittextcommand.h"

#include "model/treemodel.h"

// Holds the node as a path, beside both values, so that undo and redo can look the node up anew,
// write one value and make the node current.
EditTextCommand::EditTextCommand(const TreeSelection *selection, const QModelIndex &index,
    const QVariant &before, const QVariant &after)
    : TreeCommand(QStringLiteral("Edit Text"), selection)
    , m_path(pathOf(index))
    , m_column(index.column())
    , m_before(before)
    , m_after(after)
{
}

void EditTextCommand::redo()
{
    // True only until the first call; a redo after an undo writes.
    if (m_stored) {
        m_stored = false;
        return;
    }
    apply(m_after);
}

void EditTextCommand::undo()
{
    apply(m_before);
}

void EditTextCommand::apply(const QVariant &value) const
{
    model()->restoreData(indexAt(m_path).siblingAtColumn(m_column), value);
    makeCurrent(m_path);
}
