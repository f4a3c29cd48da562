// Undoable import: puts the built nodes, each with its subtree, at the end of the top level, and
// takes them out again.
#pragma once

#include "gui/treecommand.h"
#include "model/treenode.h"

#include <memory>
#include <vector>

class ImportSitesCommand : public TreeCommand
{
public:
    // Takes the children of built.
    ImportSitesCommand(const TreeSelection *selection, std::unique_ptr<TreeNode> built);

    void redo() override;
    void undo() override;

private:
    // The nodes while they are out of the tree.
    std::vector<std::unique_ptr<TreeNode>> m_nodes;
    int m_firstRow = 0;
    int m_count = 0;
};
