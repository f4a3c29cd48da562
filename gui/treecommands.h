// The undoable edits of the public-string tree. Each finds the nodes it acts on by their place in
// the tree, which undo and redo keep right, and moves the view's current node.
#pragma once

#include "model/treenode.h"

#include <QList>
#include <QModelIndex>
#include <QUndoCommand>
#include <QVariant>

#include <memory>
#include <optional>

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
    // The new node becomes current. Without a current node, it goes first at the top level.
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

// Puts nodes made elsewhere, each with its subtree, under a parent from a row on, such as the
// lines of a paste; undo takes them out again and keeps them for a redo.
class InsertNodesCommand : public TreeCommand
{
public:
    enum class Current { FirstInserted, Stays };

    // The first node inserted becomes current, or the current node stays so; after undo, the node
    // current before is current.
    InsertNodesCommand(const QString &text, const TreeSelection *selection,
        const QModelIndex &parent, int row, TreeNode::Subtrees nodes,
        Current current = Current::FirstInserted);

    void redo() override;
    void undo() override;

private:
    Path m_parentPath;
    int m_row;
    int m_count;
    Path m_currentPath;
    Current m_current;
    // The nodes while they are out of the tree.
    TreeNode::Subtrees m_nodes;
};

// Moves a node with its subtree to another place, under the same parent or another, and can give
// it other own settings on the way, so that the passwords below it stay as they were.
class MoveNodeCommand : public TreeCommand
{
public:
    // newRow is the node's row under newParent once moved; settings, if given, replace the node's
    // own settings after the move. The moved node stays current.
    MoveNodeCommand(const QString &text, const TreeSelection *selection, const QModelIndex &node,
        const QModelIndex &newParent, int newRow, std::optional<NodeSettings> settings = {});

    void redo() override;
    void undo() override;

private:
    Path m_path;
    Path m_newParentPath;
    int m_newRow;
    // Where the node and its old parent are while the move is done.
    Path m_movedPath;
    Path m_oldParentPath;
    NodeSettings m_settingsBefore;
    std::optional<NodeSettings> m_settingsAfter;
};
