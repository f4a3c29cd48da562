// The item model that shows the tree of public strings.
#include "model/treemodel.h"

#include "model/nodesettings.h"
#include "model/stringsfile.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QIODevice>
#include <QMimeData>

#include <algorithm>
#include <utility>

namespace {

// The format of a drag within the tree; no other program reads it.
const QString dragFormat = QStringLiteral("application/x-varnik-tree-node");

} // namespace

// The number of columns comes from the values root already has, not from headers: setValue refuses
// a column that root lacks, so with two values and three headers the third header is dropped. root
// must not be null, because it is used here at once and by nearly every method later.
TreeModel::TreeModel(const QStringList &headers, std::unique_ptr<TreeNode> root, QObject *parent)
    : QAbstractItemModel(parent)
    , m_rootNode(std::move(root))
{
    for (int column = 0; column < int(headers.size()); ++column)
        m_rootNode->setValue(column, headers.at(column));
}

TreeModel::~TreeModel() = default;

// The index must belong to this model, because its internal pointer is read as a TreeNode without
// a check. Falling back to the root lets the other methods treat the top level like any other
// parent.
TreeNode *TreeModel::nodeForIndex(const QModelIndex &index) const
{
    if (index.isValid()) {
        if (auto *node = static_cast<TreeNode *>(index.internalPointer()))
            return node;
    }
    return m_rootNode.get();
}

// The index carries the pointer of the row's own node, not of its parent, so the indexes of all
// columns in a row share one pointer. The pointer stays good while rows shift, since the node
// itself does not move in memory; only its place in the parent's list changes.
QModelIndex TreeModel::index(int row, int column, const QModelIndex &parent) const
{
    if (!hasIndex(row, column, parent))
        return QModelIndex();
    if (TreeNode *child = nodeForIndex(parent)->childAt(row))
        return createIndex(row, column, child);
    return QModelIndex();
}

QModelIndex TreeModel::parent(const QModelIndex &index) const
{
    if (!index.isValid())
        return QModelIndex();
    // A child of the root must report an invalid parent, as the root has no index of its own.
    // Otherwise the parent's index is built in column 0, the only column under which rowCount
    // reports children.
    TreeNode *parentNode = nodeForIndex(index)->parentNode();
    if (!parentNode || parentNode == m_rootNode.get())
        return QModelIndex();
    return createIndex(parentNode->rowInParent(), 0, parentNode);
}

int TreeModel::rowCount(const QModelIndex &parent) const
{
    // Only the first column has children, as views and proxies expect.
    if (parent.column() > 0)
        return 0;
    return nodeForIndex(parent)->countChildren();
}

int TreeModel::columnCount(const QModelIndex &) const
{
    return m_rootNode->countValues();
}

QVariant TreeModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return QVariant();
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return nodeForIndex(index)->value(index.column());
    // The note after the string on its line in the file, where the user reads it, and the
    // node's own settings, which the mark in the view stands for.
    case Qt::ToolTipRole:
    case Qt::AccessibleDescriptionRole: {
        const TreeNode *node = nodeForIndex(index);
        QStringList lines;
        if (!node->note().isEmpty())
            lines << node->note();
        const NodeSettings &settings = node->settings();
        // Settings that were read win over the remark about an unreadable field, so at most one of
        // these two lines appears, after the note if there is one.
        if (settings.own)
            lines << QStringLiteral("Own settings: %1").arg(settings.own->description());
        else if (!settings.unreadableField.isEmpty())
            lines << QStringLiteral(
                "Own settings that cannot be read: the settings above are used");
        return lines.isEmpty() ? QVariant() : QVariant(lines.join(u'\n'));
    }
    case OwnSettingsRole: {
        const std::optional<SiteSettings> &own = nodeForIndex(index)->settings().own;
        return own ? QVariant(own->description()) : QVariant();
    }
    default:
        return QVariant();
    }
}

bool TreeModel::setNodeSettings(const QModelIndex &index, const NodeSettings &settings)
{
    if (!index.isValid())
        return false;
    nodeForIndex(index)->setSettings(settings);
    // Every row of the line shows it in its tool tip and mark.
    emit dataChanged(index.siblingAtColumn(0), index.siblingAtColumn(columnCount() - 1));
    return true;
}

bool TreeModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::EditRole)
        return false;
    // Only text that the strings file gives back unchanged is stored.
    const QString text = StringsFile::storableText(value.toString());
    // An invalid index needs no test of its own: it leads to the root with column -1, which
    // setValue refuses. Text that storableText turns into an empty string is refused too, so an
    // edit cannot blank a value; restoreData has no such rule.
    if (text.isEmpty() || !nodeForIndex(index)->setValue(index.column(), text))
        return false;
    emit dataChanged(index, index);
    return true;
}

QVariant TreeModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QVariant();
    return m_rootNode->value(section);
}

bool TreeModel::setHeaderData(
    int section, Qt::Orientation orientation, const QVariant &value, int role)
{
    if (role != Qt::EditRole || orientation != Qt::Horizontal)
        return false;
    // The headers are the root's own values, so setValue also does the range check for section.
    if (!m_rootNode->setValue(section, value))
        return false;
    emit headerDataChanged(orientation, section, section);
    return true;
}

// Each change is announced only when the node operation is certain to make it.
bool TreeModel::insertRows(int position, int rows, const QModelIndex &parent)
{
    // The node is looked up and the range checked before beginInsertRows, because once that call
    // is made the views count on the rows. No rows at all returns early: the last row announced
    // would be position - 1, before the first, which Qt does not accept.
    TreeNode *node = nodeForIndex(parent);
    if (!TreeNode::isValidInsertion(position, rows, node->countChildren()))
        return false;
    if (rows == 0)
        return true;
    beginInsertRows(parent, position, position + rows - 1);
    const bool inserted = node->insertChildNodes(position, rows, m_rootNode->countValues());
    endInsertRows();
    return inserted;
}

bool TreeModel::removeRows(int position, int rows, const QModelIndex &parent)
{
    TreeNode *node = nodeForIndex(parent);
    if (!TreeNode::isValidRange(position, rows, node->countChildren()))
        return false;
    if (rows == 0)
        return true;
    beginRemoveRows(parent, position, position + rows - 1);
    const bool removed = node->removeChildNodes(position, rows);
    endRemoveRows();
    return removed;
}

// Columns belong to the whole tree, so they are announced at the top, whatever the parent.
bool TreeModel::insertColumns(int position, int columns, const QModelIndex &)
{
    if (!TreeNode::isValidInsertion(position, columns, columnCount()))
        return false;
    if (columns == 0)
        return true;
    beginInsertColumns(QModelIndex(), position, position + columns - 1);
    // The call on the root changes its whole subtree as well, which keeps as many values in every
    // node as there are headers. columnCount relies on this, since it asks only the root.
    const bool inserted = m_rootNode->insertValueColumns(position, columns);
    endInsertColumns();
    return inserted;
}

bool TreeModel::removeColumns(int position, int columns, const QModelIndex &)
{
    const int count = columnCount();
    if (!TreeNode::isValidRange(position, columns, count))
        return false;
    if (columns == 0)
        return true;
    beginRemoveColumns(QModelIndex(), position, position + columns - 1);
    const bool removed = m_rootNode->removeValueColumns(position, columns);
    endRemoveColumns();
    // Rows cannot be shown without a column.
    if (removed && columnCount() == 0)
        removeRows(0, rowCount());
    return removed;
}

bool TreeModel::moveRows(const QModelIndex &sourceParent, int sourceRow, int count,
    const QModelIndex &destinationParent, int destinationChild)
{
    if (sourceParent.column() > 0 || destinationParent.column() > 0 || count <= 0)
        return false;
    TreeNode *from = nodeForIndex(sourceParent);
    TreeNode *to = nodeForIndex(destinationParent);
    if (!TreeNode::isValidRange(sourceRow, count, from->countChildren())
        || !TreeNode::isValidInsertion(destinationChild, 0, to->countChildren()))
        return false;
    // If the destination were one of the moved nodes or lay below one, taking the rows out would
    // detach the destination with them, and putting them in would close a loop of parents. So this
    // is settled before anything is announced or taken.
    for (int row = sourceRow; row < sourceRow + count; ++row) {
        if (from->childAt(row)->contains(to))
            return false;
    }
    // Refuses a move onto the rows' own place.
    if (!beginMoveRows(
            sourceParent, sourceRow, sourceRow + count - 1, destinationParent, destinationChild))
        return false;
    TreeNode::Subtrees moved = from->takeChildNodes(sourceRow, count);
    // destinationChild counts the rows before the move, but the moved rows are already out of the
    // list here. Moving rows 1 and 2 before row 5 of the same parent therefore inserts at 5 - 2 =
    // 3. Under another parent, or further up, nothing before the destination has gone and the
    // number stands.
    const int position
        = from == to && destinationChild > sourceRow ? destinationChild - count : destinationChild;
    const bool inserted = to->insertChildNodes(position, std::move(moved));
    endMoveRows();
    return inserted;
}

// The invisible root takes drops too: onto the empty space below the rows.
Qt::ItemFlags TreeModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::ItemIsDropEnabled;
    return Qt::ItemIsSelectable | Qt::ItemIsEditable | Qt::ItemIsEnabled | Qt::ItemIsDragEnabled
        | Qt::ItemIsDropEnabled;
}

Qt::DropActions TreeModel::supportedDragActions() const
{
    return Qt::MoveAction;
}

Qt::DropActions TreeModel::supportedDropActions() const
{
    return Qt::MoveAction;
}

QStringList TreeModel::mimeTypes() const
{
    return {dragFormat};
}

// The node's rows from the top level down, with this process and this model, so that a drop
// elsewhere finds nothing it knows.
QMimeData *TreeModel::mimeData(const QModelIndexList &indexes) const
{
    // A view passes one index for each selected cell, so all are reduced to column 0 of their row.
    // Several cells of one row count as one node, while cells of two rows give no drag at all.
    QModelIndex node;
    for (const QModelIndex &index : indexes) {
        const QModelIndex first = index.siblingAtColumn(0);
        if (!first.isValid() || first.model() != this || (node.isValid() && first != node))
            return nullptr;
        node = first;
    }
    if (!node.isValid())
        return nullptr;
    QList<int> path;
    // Climbing from the node to the top and prepending puts the top-level row first: the third
    // child of the second top-level row becomes 1, 2.
    for (QModelIndex index = node; index.isValid(); index = index.parent())
        path.prepend(index.row());
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    stream << QCoreApplication::applicationPid() << quintptr(this) << path;
    auto *data = new QMimeData;
    data->setData(dragFormat, bytes);
    return data;
}

QModelIndex TreeModel::draggedIndex(const QMimeData *data) const
{
    if (!data || !data->hasFormat(dragFormat))
        return QModelIndex();
    QDataStream stream(data->data(dragFormat));
    qint64 pid = 0;
    quintptr model = 0;
    QList<int> path;
    // The types and their order must match what mimeData writes, or the fields are read wrongly.
    // The process is compared along with the model's address, because another process can have a
    // model at the same address.
    stream >> pid >> model >> path;
    if (stream.status() != QDataStream::Ok || pid != QCoreApplication::applicationPid()
        || model != quintptr(this))
        return QModelIndex();
    QModelIndex index;
    // Each step looks up a row under the index found so far. It has to stop at the first missing
    // row, because an invalid index passed on as the parent would mean the root, and the next row
    // would be looked up at the top level.
    for (const int row : std::as_const(path)) {
        index = this->index(row, 0, index);
        if (!index.isValid())
            return QModelIndex();
    }
    return index;
}

int TreeModel::rowAfterMove(
    const QModelIndex &node, const QModelIndex &newParent, int destinationChild) const
{
    const TreeNode *parentNode = nodeForIndex(newParent);
    if (!node.isValid() || node.model() != this || newParent.column() > 0
        || nodeForIndex(node)->contains(parentNode)
        || destinationChild > parentNode->countChildren())
        return -1;
    // Within one parent the node leaves its old row, so later rows move up by one. With four
    // children, moving row 1 before row 3 gives row 2, and moving it to the end gives row 3. From
    // another parent, the end is row 4.
    const bool sameParent = node.parent() == newParent;
    if (destinationChild < 0)
        return parentNode->countChildren() - (sameParent ? 1 : 0);
    return sameParent && destinationChild > node.row() ? destinationChild - 1 : destinationChild;
}

int TreeModel::rowAfterDrop(
    const QModelIndex &node, Qt::DropAction action, int row, const QModelIndex &parent) const
{
    // Onto a row, the view gives -1: the node goes after the row's last child.
    const int newRow = action == Qt::MoveAction ? rowAfterMove(node, parent, row) : -1;
    // A drop just before or just after the node leaves it where it is: for row 2, destinations 2
    // and 3 both come out as 2. Such a drop is refused like an impossible one, so no move is
    // requested for it.
    if (node.parent() == parent && node.row() == newRow)
        return -1;
    return newRow;
}

bool TreeModel::canDropMimeData(
    const QMimeData *data, Qt::DropAction action, int row, int, const QModelIndex &parent) const
{
    // A drop on any column counts as one on the row, hence column 0 of parent. dropMimeData uses
    // the same calculation, so the two agree on what can be dropped.
    return rowAfterDrop(draggedIndex(data), action, row, parent.siblingAtColumn(0)) >= 0;
}

bool TreeModel::dropMimeData(
    const QMimeData *data, Qt::DropAction action, int row, int, const QModelIndex &parent)
{
    const QModelIndex node = draggedIndex(data);
    const QModelIndex newParent = parent.siblingAtColumn(0);
    const int newRow = rowAfterDrop(node, action, row, newParent);
    // The row sent is the one after the move, whereas moveRows expects a destination counted
    // before it. For a node going down from row 0 to row 2 of the same parent, the matching
    // destinationChild is 3.
    if (newRow >= 0)
        emit moveRequested(node, newParent, newRow);
    return false;
}

std::unique_ptr<TreeNode> TreeModel::takeRow(int row, const QModelIndex &parent)
{
    TreeNode *node = nodeForIndex(parent);
    if (!TreeNode::isValidRange(row, 1, node->countChildren()))
        return nullptr;
    // Views drop their persistent indexes to the row and everything below it, and restoreRow does
    // not bring those back. moveRows keeps them, as it announces a move instead of a removal.
    beginRemoveRows(parent, row, row);
    std::unique_ptr<TreeNode> taken = node->takeChildNode(row);
    endRemoveRows();
    return taken;
}

// The node is handed over whether or not it goes in: when the row is refused, it is destroyed with
// its subtree as the call ends.
bool TreeModel::restoreRow(int row, const QModelIndex &parent, std::unique_ptr<TreeNode> node)
{
    TreeNode *parentNode = nodeForIndex(parent);
    if (!node || !TreeNode::isValidInsertion(row, 1, parentNode->countChildren()))
        return false;
    beginInsertRows(parent, row, row);
    const bool inserted = parentNode->insertChildNode(row, std::move(node));
    endInsertRows();
    return inserted;
}

TreeNode::Subtrees TreeModel::takeRows(int row, int count, const QModelIndex &parent)
{
    TreeNode *node = nodeForIndex(parent);
    if (count <= 0 || !TreeNode::isValidRange(row, count, node->countChildren()))
        return {};
    beginRemoveRows(parent, row, row + count - 1);
    TreeNode::Subtrees taken = node->takeChildNodes(row, count);
    endRemoveRows();
    return taken;
}

bool TreeModel::insertSubtrees(int row, const QModelIndex &parent, TreeNode::Subtrees nodes)
{
    TreeNode *parentNode = nodeForIndex(parent);
    const int count = int(nodes.size());
    // Null nodes are looked for here, although insertChildNodes refuses them too, because by then
    // the views would have been told of rows that never arrive.
    if (count == 0 || !TreeNode::isValidInsertion(row, count, parentNode->countChildren())
        || std::find(nodes.cbegin(), nodes.cend(), nullptr) != nodes.cend())
        return false;
    beginInsertRows(parent, row, row + count - 1);
    const bool inserted = parentNode->insertChildNodes(row, std::move(nodes));
    endInsertRows();
    return inserted;
}

// The value skips storableText, so undo can put back even an empty one that setData would refuse.
bool TreeModel::restoreData(const QModelIndex &index, const QVariant &value)
{
    if (!index.isValid() || !nodeForIndex(index)->setValue(index.column(), value))
        return false;
    emit dataChanged(index, index);
    return true;
}
