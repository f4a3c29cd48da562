// What a find in the tree matches, and which match it takes first: the site the user most likely
// means, not the first row that happens to contain the text.
#pragma once

#include <QModelIndex>
#include <QString>

class QAbstractItemModel;

class FindRanking
{
public:
    // The node's text contains the find text, whatever its case.
    static bool matches(const QString &nodeText, const QString &findText);

    // The best match in the whole model; invalid when nothing matches or the text is empty.
    // Strings without children come before groups; then a text equal to the find text, then
    // texts that start with it, then texts that contain it; then the shorter text; then the
    // first in tree order.
    static QModelIndex bestMatch(const QAbstractItemModel *model, const QString &findText);
};
