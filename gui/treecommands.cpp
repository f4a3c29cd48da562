// The undoable edits of the public-string tree.
#include "gui/treecommands.h"

#include "gui/treeselection.h"
#include "model/treemodel.h"

TreeCommand::TreeCommand(const QString &text, const TreeSelection *selection)
    : QUndoCommand(text)
    , m_selection(selection)
{
}

TreeCommand::Path TreeCommand::pathOf(const QModelIndex &index)
{
    Path path;
    for (QModelIndex node = index.siblingAtColumn(0); node.isValid(); node = node.parent())
        path.prepend(node.row());
    return path;
}

QModelIndex TreeCommand::indexAt(const Path &path) const
{
    QModelIndex index;
    for (const int row : path)
        index = model()->index(row, 0, index);
    return index;
}

TreeModel *TreeCommand::model() const
{
    return m_selection->model();
}

void TreeCommand::makeCurrent(const Path &path) const
{
    m_selection->setCurrent(indexAt(path));
}

InsertRowCommand::InsertRowCommand(const TreeSelection *selection, const QModelIndex &current)
    : TreeCommand(QStringLiteral("Insert Row"), selection)
    , m_currentPath(pathOf(current))
{
}

void InsertRowCommand::redo()
{
    TreeModel *treeModel = model();
    const QModelIndex current = indexAt(m_currentPath);
    const QModelIndex parent = current.parent();
    // The invalid index has row -1, so without a current node the new one goes first.
    const int row = current.row() + 1;
    if (!treeModel->insertRows(row, 1, parent)) {
        setObsolete(true);
        return;
    }
    for (int column = 0; column < treeModel->columnCount(parent); ++column)
        treeModel->setData(
            treeModel->index(row, column, parent), QStringLiteral("[No data]"), Qt::EditRole);
    makeCurrent(m_currentPath);
}

void InsertRowCommand::undo()
{
    const QModelIndex current = indexAt(m_currentPath);
    model()->removeRows(current.row() + 1, 1, current.parent());
    makeCurrent(m_currentPath);
}

InsertChildCommand::InsertChildCommand(const TreeSelection *selection, const QModelIndex &parent)
    : TreeCommand(QStringLiteral("Insert Child"), selection)
    , m_parentPath(pathOf(parent))
{
}

void InsertChildCommand::redo()
{
    TreeModel *treeModel = model();
    const QModelIndex parent = indexAt(m_parentPath);
    // A model without a column cannot show a row; its column stays when the row is undone.
    if ((treeModel->columnCount(parent) == 0 && !treeModel->insertColumns(0, 1, parent))
        || !treeModel->insertRows(0, 1, parent)) {
        setObsolete(true);
        return;
    }
    for (int column = 0; column < treeModel->columnCount(parent); ++column) {
        treeModel->setData(
            treeModel->index(0, column, parent), QStringLiteral("[No data]"), Qt::EditRole);
        if (!treeModel->headerData(column, Qt::Horizontal, Qt::DisplayRole).isValid())
            treeModel->setHeaderData(
                column, Qt::Horizontal, QStringLiteral("[No header]"), Qt::EditRole);
    }
    makeCurrent(m_parentPath + Path {0});
}

void InsertChildCommand::undo()
{
    model()->removeRows(0, 1, indexAt(m_parentPath));
    makeCurrent(m_parentPath);
}

RemoveRowCommand::RemoveRowCommand(const TreeSelection *selection, const QModelIndex &index)
    : TreeCommand(QStringLiteral("Remove Row"), selection)
    , m_path(pathOf(index))
{
}

void RemoveRowCommand::redo()
{
    // The view moves the current index off the removed node itself.
    const QModelIndex index = indexAt(m_path);
    m_removed = index.isValid() ? model()->takeRow(index.row(), index.parent()) : nullptr;
    if (!m_removed)
        setObsolete(true);
}

void RemoveRowCommand::undo()
{
    model()->restoreRow(
        m_path.last(), indexAt(m_path.first(m_path.size() - 1)), std::move(m_removed));
    makeCurrent(m_path);
}

ChangeValueCommand::ChangeValueCommand(const QString &text, const TreeSelection *selection,
    const QModelIndex &index, Value value, const QVariant &before, const QVariant &after,
    bool alreadyStored)
    : TreeCommand(text, selection)
    , m_path(pathOf(index))
    , m_column(index.column())
    , m_value(value)
    , m_before(before)
    , m_after(after)
    , m_skipRedo(alreadyStored)
{
}

void ChangeValueCommand::redo()
{
    if (m_skipRedo) {
        m_skipRedo = false;
        return;
    }
    apply(m_after);
}

void ChangeValueCommand::undo()
{
    apply(m_before);
}

void ChangeValueCommand::apply(const QVariant &value) const
{
    const QModelIndex index = indexAt(m_path);
    if (m_value == Value::Text)
        model()->restoreData(index.siblingAtColumn(m_column), value);
    else
        model()->setNodeSettings(index, value.value<NodeSettings>());
    makeCurrent(m_path);
}

AppendNodesCommand::AppendNodesCommand(
    const QString &text, const TreeSelection *selection, std::unique_ptr<TreeNode> built)
    : TreeCommand(text, selection)
{
    while (built->countChildren() > 0)
        m_nodes.push_back(built->takeChildNode(0));
    m_count = int(m_nodes.size());
}

void AppendNodesCommand::redo()
{
    TreeModel *treeModel = model();
    m_firstRow = treeModel->rowCount(QModelIndex());
    for (std::size_t i = 0; i < m_nodes.size(); ++i)
        treeModel->restoreRow(m_firstRow + int(i), QModelIndex(), std::move(m_nodes[i]));
    m_nodes.clear();
    // The first node brought in is current, and so in sight.
    makeCurrent(Path {m_firstRow});
}

void AppendNodesCommand::undo()
{
    TreeModel *treeModel = model();
    m_nodes.resize(std::size_t(m_count));
    for (int i = m_count - 1; i >= 0; --i)
        m_nodes[std::size_t(i)] = treeModel->takeRow(m_firstRow + i, QModelIndex());
    makeCurrent(Path {});
}
