// The tree view's current node, in the terms of the tree's own model.
#include "gui/treeselection.h"

#include "model/treemodel.h"

#include <QAbstractItemView>
#include <QAbstractProxyModel>
#include <QItemSelectionModel>
#include <QTreeView>

namespace {

// The view's model is the tree's model itself or a chain of proxies that ends in it.
const QAbstractProxyModel *proxyOf(const QAbstractItemModel *model)
{
    return qobject_cast<const QAbstractProxyModel *>(model);
}

QModelIndex mapToSource(const QModelIndex &index, const QAbstractItemModel *target)
{
    QModelIndex mapped = index;
    while (mapped.isValid() && mapped.model() != target) {
        const QAbstractProxyModel *proxy = proxyOf(mapped.model());
        if (!proxy)
            return QModelIndex();
        mapped = proxy->mapToSource(mapped);
    }
    return mapped;
}

QModelIndex mapFromSource(const QModelIndex &index, const QAbstractItemModel *shown)
{
    if (!index.isValid() || index.model() == shown)
        return index;
    const QAbstractProxyModel *proxy = proxyOf(shown);
    if (!proxy)
        return QModelIndex();
    return proxy->mapFromSource(mapFromSource(index, proxy->sourceModel()));
}

} // namespace

TreeSelection::TreeSelection(TreeModel *model, QAbstractItemView *view)
    : m_model(model)
    , m_view(view)
{
}

TreeModel *TreeSelection::model() const
{
    return m_model;
}

QModelIndex TreeSelection::current() const
{
    return fromView(m_view->selectionModel()->currentIndex());
}

void TreeSelection::setCurrent(const QModelIndex &index) const
{
    const QModelIndex target = toView(index);
    QItemSelectionModel *selection = m_view->selectionModel();
    if (selection->currentIndex() != target)
        selection->setCurrentIndex(target, QItemSelectionModel::ClearAndSelect);
    // The current row is one the user can see. Explicitly: while the view animates an expansion
    // or a collapse, scrolling to a row expands nothing.
    if (auto *tree = qobject_cast<QTreeView *>(m_view)) {
        for (QModelIndex parent = target.parent(); parent.isValid(); parent = parent.parent())
            tree->expand(parent);
    }
}

QModelIndex TreeSelection::fromView(const QModelIndex &viewIndex) const
{
    return mapToSource(viewIndex, m_model);
}

QModelIndex TreeSelection::toView(const QModelIndex &index) const
{
    return mapFromSource(index, m_view->model());
}
