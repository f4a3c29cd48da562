// Undoable in-place edit of a node's text. The new text is stored before the command is made, by
// the model's own rules; undo and redo put back the stored values exactly.
#pragma once

#include "gui/treecommand.h"

#include <QVariant>

class EditTextCommand : public TreeCommand
{
public:
    EditTextCommand(QAbstractItemView *view, const QModelIndex &index, const QVariant &before,
        const QVariant &after);

    void redo() override;
    void undo() override;

private:
    void apply(const QVariant &value) const;

    Path m_path;
    int m_column;
    QVariant m_before;
    QVariant m_after;
};
