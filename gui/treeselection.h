// The tree view's current node, named by indexes of the tree's own model whatever proxy (a filter)
// the view shows the model through. The window and the tree commands read and move the current
// node through it, so that none of them has to know what sits between the view and the model.
#pragma once

#include <QModelIndex>

class QAbstractItemModel;
class QAbstractItemView;
class TreeModel;

class TreeSelection
{
public:
    TreeSelection(TreeModel *model, QAbstractItemView *view);

    TreeModel *model() const;
    // The current node, or the invalid index when none is current or the view hides it.
    QModelIndex current() const;
    // Makes the node current and the only one selected, unless it is current already, and
    // expands its parents; the invalid index, or a node the view does not show, leaves none
    // current.
    void setCurrent(const QModelIndex &index) const;

    // An index of the view's model as the tree's model knows it, and back.
    QModelIndex fromView(const QModelIndex &viewIndex) const;
    QModelIndex toView(const QModelIndex &index) const;

private:
    TreeModel *m_model;
    QAbstractItemView *m_view;
};
