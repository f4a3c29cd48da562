// The base of the undoable edits of the public-string tree: finds the nodes they act on by their
// place in the tree, which undo and redo keep right, and moves the view's current node.
#pragma once

#include <QList>
#include <QModelIndex>
#include <QUndoCommand>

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
