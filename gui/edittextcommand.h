// Undoable in-place edit of a node's text. The new text is stored before the command is made, by
// the model's own rules; undo and redo put back the stored values exactly. The first redo, which
// pushing runs, changes nothing: the view is still closing its editor then, and the user may
// already have moved on to another node.
#pragma once

#include "gui/treecommand.h"

#include <QVariant>

class EditTextCommand : public TreeCommand
{
public:
    EditTextCommand(const TreeSelection *selection, const QModelIndex &index,
        const QVariant &before, const QVariant &after);

    void redo() override;
    void undo() override;

private:
    void apply(const QVariant &value) const;

    Path m_path;
    int m_column;
    QVariant m_before;
    QVariant m_after;
    bool m_stored = true;
};
