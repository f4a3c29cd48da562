// Undoable Insert Child: a new first child "[No data]" of a node, or a new first top-level node.
#pragma once

#include "gui/treecommand.h"

class InsertChildCommand : public TreeCommand
{
public:
    // The invalid parent stands for the top level.
    InsertChildCommand(const TreeSelection *selection, const QModelIndex &parent);

    void redo() override;
    void undo() override;

private:
    Path m_parentPath;
};
