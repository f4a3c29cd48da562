// What a find matches and which match it takes first.
#include "model/findranking.h"

#include <QAbstractItemModel>
#include <QStack>

#include <tuple>

namespace {

// Lower is better; the tree order decides among equal ranks, as the walk meets them.
using Rank = std::tuple<bool, int, qsizetype>;

Rank rankOf(const QAbstractItemModel *model, const QModelIndex &index, const QString &text,
    const QString &findText)
{
    const bool group = model->rowCount(index) > 0;
    const int closeness = text.compare(findText, Qt::CaseInsensitive) == 0 ? 0
        : text.startsWith(findText, Qt::CaseInsensitive)                   ? 1
                                                                           : 2;
    return {group, closeness, text.size()};
}

} // namespace

bool FindRanking::matches(const QString &nodeText, const QString &findText)
{
    return !findText.isEmpty() && nodeText.contains(findText, Qt::CaseInsensitive);
}

QModelIndex FindRanking::bestMatch(const QAbstractItemModel *model, const QString &findText)
{
    if (!model || findText.isEmpty())
        return {};
    QModelIndex best;
    Rank bestRank;
    // Depth first in tree order, without recursion: a tree can be deeper than the stack.
    QStack<QModelIndex> pending;
    for (int row = model->rowCount() - 1; row >= 0; --row)
        pending.push(model->index(row, 0));
    while (!pending.isEmpty()) {
        const QModelIndex index = pending.pop();
        const QString text = index.data(Qt::DisplayRole).toString();
        if (matches(text, findText)) {
            const Rank rank = rankOf(model, index, text, findText);
            if (!best.isValid() || rank < bestRank) {
                best = index;
                bestRank = rank;
            }
        }
        for (int row = model->rowCount(index) - 1; row >= 0; --row)
            pending.push(model->index(row, 0, index));
    }
    return best;
}
