// The tree's item delegate: an in-place edit goes through the undo history.
#include "gui/stringdelegate.h"

#include "gui/edittextcommand.h"

#include <QAbstractItemView>
#include <QUndoStack>

StringDelegate::StringDelegate(QUndoStack *undoStack, QAbstractItemView *view)
    : QStyledItemDelegate(view)
    , m_undoStack(undoStack)
    , m_view(view)
{
}

void StringDelegate::setModelData(
    QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    const QVariant before = index.data(Qt::EditRole);
    QStyledItemDelegate::setModelData(editor, model, index);
    const QVariant after = index.data(Qt::EditRole);
    // Pushing runs the command, which stores the same value once more.
    if (after != before && m_undoStack)
        m_undoStack->push(new EditTextCommand(m_view, index, before, after));
}
