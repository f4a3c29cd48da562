// The filter between the tree view and the tree, there for good so that the view's model never
// changes: with a find text, the strings that contain it, at any depth, and the groups that lead
// to them; without one, every node.
#pragma once

#include <QSortFilterProxyModel>

class FindProxyModel : public QSortFilterProxyModel
{
    Q_OBJECT

public:
    explicit FindProxyModel(QObject *parent = nullptr);

    QString findText() const;
    // Filters again; the empty text shows every node.
    void setFindText(const QString &text);
    // Shows no node, with no find text kept, until the next find text.
    void showNothing();
    // True when the node's own text contains the find text, whatever its case; an index of this
    // proxy or of its source.
    bool isMatch(const QModelIndex &index) const;
    // True when some node's text contains the text, whatever the find text is now.
    bool anyMatch(const QString &text) const;

    // Without a find text every child shows: the answer comes from the tree, without the mapping
    // of the children that the filter would build for each group the view lays out, which
    // slowed a start with 100,000 strings by a sixth.
    bool hasChildren(const QModelIndex &parent = QModelIndex()) const override;

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;

private:
    static bool contains(const QModelIndex &index, const QString &text);
    bool anyMatchBelow(const QModelIndex &sourceParent, const QString &text) const;

    QString m_findText;
    bool m_nothing = false;
};
