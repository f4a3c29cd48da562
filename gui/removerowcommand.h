// Undoable Remove Row: takes a node with its whole subtree out of the tree and keeps it, so that
// undo puts it back at the same place.
#pragma once

#include "gui/treecommand.h"
#include "model/treenode.h"

class RemoveRowCommand : public TreeCommand
{
public:
    RemoveRowCommand(const TreeSelection *selection, const QModelIndex &index);

    void redo() override;
    void undo() override;

private:
    Path m_path;
    // The removed subtree while it is out of the tree.
    std::unique_ptr<TreeNode> m_removed;
};
