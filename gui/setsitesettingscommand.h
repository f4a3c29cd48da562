// Undoable change of a node's own settings: gives them, changes them or clears them. Undo puts the
// rest of the node's line back exactly as it was, a field the program could not read included.
#pragma once

#include "gui/treecommand.h"

#include <QString>

class SetSiteSettingsCommand : public TreeCommand
{
public:
    SetSiteSettingsCommand(const TreeSelection *selection, const QModelIndex &index,
        const QString &restBefore, const QString &restAfter);

    void redo() override;
    void undo() override;

private:
    void apply(const QString &rest) const;

    Path m_path;
    QString m_before;
    QString m_after;
};
