// The filter between the tree view and the tree.
#include "gui/findproxymodel.h"

#include "model/findranking.h"

FindProxyModel::FindProxyModel(QObject *parent)
    : QSortFilterProxyModel(parent)
{
    // A group shows when one of its descendants matches.
    setRecursiveFilteringEnabled(true);
    // A node renamed, or put back by undo, while the field is open stays where the user sees
    // it: only a new find text filters again. Rows inserted are still filtered.
    setDynamicSortFilter(false);
}

QString FindProxyModel::findText() const
{
    return m_findText;
}

void FindProxyModel::setFindText(const QString &text)
{
    if (text == m_findText && !m_nothing)
        return;
    m_findText = text;
    m_nothing = false;
    invalidateFilter();
}

void FindProxyModel::showNothing()
{
    if (m_nothing)
        return;
    m_findText.clear();
    m_nothing = true;
    invalidateFilter();
}

bool FindProxyModel::contains(const QModelIndex &index, const QString &text)
{
    return index.isValid() && FindRanking::matches(index.data(Qt::DisplayRole).toString(), text);
}

bool FindProxyModel::isMatch(const QModelIndex &index) const
{
    return contains(index, m_findText);
}

bool FindProxyModel::anyMatch(const QString &text) const
{
    return sourceModel() && anyMatchBelow(QModelIndex(), text);
}

bool FindProxyModel::anyMatchBelow(const QModelIndex &sourceParent, const QString &text) const
{
    const QAbstractItemModel *source = sourceModel();
    for (int row = 0; row < source->rowCount(sourceParent); ++row) {
        const QModelIndex child = source->index(row, 0, sourceParent);
        if (contains(child, text) || anyMatchBelow(child, text))
            return true;
    }
    return false;
}

bool FindProxyModel::hasChildren(const QModelIndex &parent) const
{
    if (m_findText.isEmpty() && !m_nothing && sourceModel())
        return sourceModel()->hasChildren(mapToSource(parent));
    return QSortFilterProxyModel::hasChildren(parent);
}

bool FindProxyModel::filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const
{
    if (m_nothing)
        return false;
    return m_findText.isEmpty() || isMatch(sourceModel()->index(sourceRow, 0, sourceParent));
}
