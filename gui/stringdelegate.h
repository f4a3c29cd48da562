// The tree's item delegate: an in-place edit goes through the undo history.
#pragma once

#include <QPointer>
#include <QStyledItemDelegate>

class QAbstractItemView;
class QUndoStack;

class StringDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    StringDelegate(QUndoStack *undoStack, QAbstractItemView *view);

    // Stores the text through the model, and records a change as one step of the history; a
    // refused or unchanged text leaves none.
    void setModelData(
        QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;

private:
    // The history may go first while the window is torn down.
    QPointer<QUndoStack> m_undoStack;
    QAbstractItemView *m_view;
};
