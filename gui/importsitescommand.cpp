// Undoable import: the built nodes at the end of the top level.
#include "gui/importsitescommand.h"

#include "model/treemodel.h"

ImportSitesCommand::ImportSitesCommand(
    const TreeSelection *selection, std::unique_ptr<TreeNode> built)
    : TreeCommand(QStringLiteral("Import Sites"), selection)
{
    while (built->countChildren() > 0)
        m_nodes.push_back(built->takeChildNode(0));
    m_count = int(m_nodes.size());
}

void ImportSitesCommand::redo()
{
    TreeModel *treeModel = model();
    m_firstRow = treeModel->rowCount(QModelIndex());
    for (std::size_t i = 0; i < m_nodes.size(); ++i)
        treeModel->restoreRow(m_firstRow + int(i), QModelIndex(), std::move(m_nodes[i]));
    m_nodes.clear();
    // The first string brought in is in sight and current.
    makeCurrent(Path {m_firstRow});
}

void ImportSitesCommand::undo()
{
    TreeModel *treeModel = model();
    m_nodes.resize(std::size_t(m_count));
    for (int i = m_count - 1; i >= 0; --i)
        m_nodes[std::size_t(i)] = treeModel->takeRow(m_firstRow + i, QModelIndex());
    makeCurrent(Path {});
}
