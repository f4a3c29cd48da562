// The item model that shows the tree of public strings and reads and writes its file.
#include "model/treemodel.h"

#include "core/savetarget.h"
#include "model/stringsfile.h"
#include "model/treenode.h"

#include <QSaveFile>

#include <utility>
#include <vector>

TreeModel::TreeModel(const QStringList &headers, const QString &text, QObject *parent)
    : QAbstractItemModel(parent)
{
    QList<QVariant> rootValues;
    for (const QString &header : headers)
        rootValues.append(header);
    m_rootNode = std::make_unique<TreeNode>(rootValues);
    loadLines(StringsFile::splitLines(text), m_rootNode.get());
}

TreeModel::~TreeModel() = default;

TreeNode *TreeModel::nodeForIndex(const QModelIndex &index) const
{
    if (index.isValid()) {
        if (auto *node = static_cast<TreeNode *>(index.internalPointer()))
            return node;
    }
    return m_rootNode.get();
}

QModelIndex TreeModel::index(int row, int column, const QModelIndex &parent) const
{
    if (parent.isValid() && parent.column() != 0)
        return QModelIndex();
    if (TreeNode *child = nodeForIndex(parent)->childAt(row))
        return createIndex(row, column, child);
    return QModelIndex();
}

QModelIndex TreeModel::parent(const QModelIndex &index) const
{
    if (!index.isValid())
        return QModelIndex();
    TreeNode *parentNode = nodeForIndex(index)->parentNode();
    if (!parentNode || parentNode == m_rootNode.get())
        return QModelIndex();
    return createIndex(parentNode->rowInParent(), 0, parentNode);
}

int TreeModel::rowCount(const QModelIndex &parent) const
{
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
    // The note after the string on its line in the file, where the user reads it.
    case Qt::ToolTipRole:
    case Qt::AccessibleDescriptionRole: {
        const QString note = nodeForIndex(index)->restOfLine();
        return note.isEmpty() ? QVariant() : QVariant(note);
    }
    default:
        return QVariant();
    }
}

bool TreeModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::EditRole)
        return false;
    // Only text that the strings file gives back unchanged is stored.
    const QString text = StringsFile::storableText(value.toString());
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
    if (!m_rootNode->setValue(section, value))
        return false;
    emit headerDataChanged(orientation, section, section);
    return true;
}

// Each change is announced only when the node operation is certain to make it.
bool TreeModel::insertRows(int position, int rows, const QModelIndex &parent)
{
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

Qt::ItemFlags TreeModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsSelectable | Qt::ItemIsEditable | Qt::ItemIsEnabled;
}

std::unique_ptr<TreeNode> TreeModel::takeRow(int row, const QModelIndex &parent)
{
    TreeNode *node = nodeForIndex(parent);
    if (!TreeNode::isValidRange(row, 1, node->countChildren()))
        return nullptr;
    beginRemoveRows(parent, row, row);
    std::unique_ptr<TreeNode> taken = node->takeChildNode(row);
    endRemoveRows();
    return taken;
}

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

bool TreeModel::restoreData(const QModelIndex &index, const QVariant &value)
{
    if (!index.isValid() || !nodeForIndex(index)->setValue(index.column(), value))
        return false;
    emit dataChanged(index, index);
    return true;
}

bool TreeModel::writeTo(QIODevice *device) const
{
    return m_rootNode->writeChildNodes(device, 0);
}

bool TreeModel::writeToFile(const QString &fileName, QString *errorString) const
{
    QSaveFile file(fileName);
    const auto fail = [&] {
        if (errorString)
            *errorString = file.errorString();
        file.cancelWriting();
        return false;
    };
    // Text mode gives the platform's line ends.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text))
        return fail();
    if (!writeTo(&file) || !file.flush())
        return fail();
    if (!file.commit()) {
        if (errorString)
            *errorString = file.errorString();
        return false;
    }
    // QSaveFile renames over the file that a symbolic link points at.
    SaveTarget::syncDirectoryOf(SaveTarget::resolve(fileName));
    return true;
}

// The parent and indentation stacks follow the nesting; a deeper line nests under the last
// node read, and a shallower one goes back to the deepest level not deeper than itself.
void TreeModel::loadLines(const StringsFile::Lines &lines, TreeNode *parent)
{
    const int valueCount = m_rootNode->countValues();
    std::vector<TreeNode *> parents {parent};
    std::vector<int> indentations {0};
    for (const QStringView line : lines) {
        QStringView rest;
        const StringsFile::Values values = StringsFile::valuesOf(line, valueCount, &rest);
        if (values.isEmpty())
            continue;
        const int position = StringsFile::indentationOf(line);
        if (position > indentations.back()) {
            TreeNode *top = parents.back();
            if (top->countChildren() > 0) {
                parents.push_back(top->childAt(top->countChildren() - 1));
                indentations.push_back(position);
            }
        } else {
            while (position < indentations.back() && parents.size() > 1) {
                parents.pop_back();
                indentations.pop_back();
            }
        }
        TreeNode *top = parents.back();
        if (!top->insertChildNodes(top->countChildren(), 1, valueCount))
            continue;
        TreeNode *child = top->childAt(top->countChildren() - 1);
        for (int column = 0; column < values.size(); ++column)
            child->setValue(column, values.at(column).toString());
        if (!rest.isEmpty())
            child->setRestOfLine(rest.toString());
    }
}
