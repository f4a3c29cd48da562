// Undoable change of a node's own settings: gives them, changes them or clears them. Undo puts
// them back exactly as they were, a field the program could not read included.
#pragma once

#include "gui/treecommand.h"
#include "model/nodesettings.h"

class SetSiteSettingsCommand : public TreeCommand
{
public:
    SetSiteSettingsCommand(const TreeSelection *selection, const QModelIndex &index,
        const NodeSettings &before, const NodeSettings &after);

    void redo() override;
    void undo() override;

private:
    void apply(const NodeSettings &settings) const;

    Path m_path;
    NodeSettings m_before;
    NodeSettings m_after;
};
