// The filter between the tree view and the tree.
#include "gui/findproxymodel.h"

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
    if (text == m_findText)
        return;
    m_findText = text;
    invalidateFilter();
}

bool FindProxyModel::isMatch(const QModelIndex &index) const
{
    return index.isValid() && !m_findText.isEmpty()
        && index.data(Qt::DisplayRole).toString().contains(m_findText, Qt::CaseInsensitive);
}

bool FindProxyModel::hasChildren(const QModelIndex &parent) const
{
    if (m_findText.isEmpty() && sourceModel())
        return sourceModel()->hasChildren(mapToSource(parent));
    return QSortFilterProxyModel::hasChildren(parent);
}

bool FindProxyModel::filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const
{
    return m_findText.isEmpty() || isMatch(sourceModel()->index(sourceRow, 0, sourceParent));
}
