// The undoable edits of the public-string tree. Each finds the nodes it acts on by their place in
// the tree, which undo and redo keep right, and moves the view's current node.
#pragma once

#include "model/treenode.h"

#include <QList>
#include <QModelIndex>
#include <QUndoCommand>
#include <QVariant>

#include <memory>
#include <vector>

class TreeModel;
class TreeSelection;

class TreeCommand : public QUndoCommand
{
public:
    // The command edits the selection's model and moves its current node; indexes given to a
    // command are the model's own.
    TreeCommand(const QString &text, const TreeSelection *selection);

protected:
    // The rows from the top level down to a node; empty for the invisible root.
    using Path = QList<int>;

    static Path pathOf(const QModelIndex &index);
    QModelIndex indexAt(const Path &path) const;
    TreeModel *model() const;
    // Makes the node at path current and the only one selected, unless it is current already;
    // the empty path leaves no node current.
    void makeCurrent(const Path &path) const;

private:
    const TreeSelection *m_selection;
};

// Insert Row: a new node "[No data]" right after a node, under the same parent.
class InsertRowCommand : public TreeCommand
{
public:
    // The node stays current. Without one, the new node goes first at the top level.
    InsertRowCommand(const TreeSelection *selection, const QModelIndex &current);

    void redo() override;
    void undo() override;

private:
    Path m_currentPath;
};

// Insert Child: a new first child "[No data]" of a node, or a new first top-level node.
class InsertChildCommand : public TreeCommand
{
public:
    // The invalid parent stands for the top level.
    InsertChildCommand(const TreeSelection *selection, const QModelIndex &parent);

    void redo() override;
    void undo() override;

private:
    Path m_parentPath;
};

// Remove Row: takes a node with its whole subtree out of the tree and keeps it, so that undo puts
// it back at the same place.
class RemoveRowCommand : public TreeCommand
{
public:
    RemoveRowCommand(const TreeSelection *selection, const QModelIndex &index);

    void redo() override;
    void undo() override;

private:
    Path m_path;
    // The removed subtree while it is out of the tree.
    std::unique_ptr<TreeNode> m_removed;
};

// A change of one value that a node stores: the text of a column, edited in place, or its own
// settings (a NodeSettings). Undo and redo put the stored values back exactly as they were, a
// settings field the program could not read included.
class ChangeValueCommand : public TreeCommand
{
public:
    enum class Value { Text, Settings };

    // An in-place edit is stored by the model's own rules before the command is made: its first
    // redo, which pushing runs, changes nothing, since the view is still closing its editor then
    // and the user may already have moved on to another node.
    ChangeValueCommand(const QString &text, const TreeSelection *selection,
        const QModelIndex &index, Value value, const QVariant &before, const QVariant &after,
        bool alreadyStored);

    void redo() override;
    void undo() override;

private:
    void apply(const QVariant &value) const;

    Path m_path;
    int m_column;
    Value m_value;
    QVariant m_before;
    QVariant m_after;
    bool m_skipRedo;
};

// Puts built nodes, each with its subtree, at the end of the top level as one step, such as the
// sites of an import; undo takes them all out again.
class AppendNodesCommand : public TreeCommand
{
public:
    // Takes the children of built.
    AppendNodesCommand(
        const QString &text, const TreeSelection *selection, std::unique_ptr<TreeNode> built);

    void redo() override;
    void undo() override;

private:
    // The nodes while they are out of the tree.
    std::vector<std::unique_ptr<TreeNode>> m_nodes;
    int m_firstRow = 0;
    int m_count = 0;
};
