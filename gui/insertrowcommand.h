// Undoable Insert Row: a new node "[No data]" right after a node, under the same parent.
#pragma once

#include "gui/treecommand.h"

class InsertRowCommand : public TreeCommand
{
public:
    // The node stays current. Without one, the new node goes first at the top level.
    InsertRowCommand(const TreeSelection *selection, const QModelIndex &current);

    void redo() override;
    void undo() override;

private:
    Path m_currentPath;
};
