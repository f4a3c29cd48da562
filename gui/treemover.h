// Moves strings and groups within the tree, by Cut and Paste, Move Up and Move Down and drops,
// and turns pasted lines into strings; each change is one step of the tree's history.
#pragma once

#include "core/sitesettings.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPersistentModelIndex>

#include <functional>

class QAction;
class QTreeView;
class QUndoStack;
class TreeModel;
class TreeSelection;

class TreeMover : public QObject
{
    Q_OBJECT

public:
    // The settings a string goes by when neither it nor a group above it has its own.
    using GlobalSiteSettings = std::function<SiteSettings()>;

    // The actions are the window's, in the order the menus list them.
    TreeMover(const TreeSelection *selection, QTreeView *tree, QUndoStack *undoStack,
        GlobalSiteSettings globalSettings, QWidget *window);

    QAction *cutAction() const { return m_cutAction; }
    QAction *pasteAction() const { return m_pasteAction; }
    QAction *pasteAsChildAction() const { return m_pasteAsChildAction; }
    QAction *moveUpAction() const { return m_moveUpAction; }
    QAction *moveDownAction() const { return m_moveDownAction; }

    // The node cut and not yet pasted, in the model's terms; invalid when there is none.
    QModelIndex cutNode() const;

    // Cut marks the current node, and removes nothing: the node stays in the tree, and in a file
    // saved meanwhile, until a paste moves it.
    void cut();
    // Paste moves the cut node, or makes strings of the clipboard's lines: after the current
    // node, or as the first children of it.
    void paste();
    void pasteAsChild();
    void moveUp();
    void moveDown();
    // Moves node under newParent to the given row there, asking first when passwords would
    // change; false when nothing moved.
    bool moveNode(const QModelIndex &node, const QModelIndex &newParent, int row,
        const QString &text = QStringLiteral("Move"));
    // Text of several lines typed or pasted into index's editor: asks whether each line becomes
    // a string; true when the text is taken care of, false to store it as one string.
    bool takeEditorLines(const QModelIndex &index, const QString &text);
    void updateActions();

signals:
    // The node shown as cut changed.
    void cutNodeChanged();

private:
    void pasteAt(const QModelIndex &parent, int row);
    void setCutNode(const QModelIndex &node);
    bool clipboardHoldsCut() const;
    void showCurrent();
    TreeModel *model() const;

    const TreeSelection *m_selection;
    QTreeView *m_tree;
    QUndoStack *m_undoStack;
    GlobalSiteSettings m_globalSettings;
    QWidget *m_window;
    QAction *m_cutAction;
    QAction *m_pasteAction;
    QAction *m_pasteAsChildAction;
    QAction *m_moveUpAction;
    QAction *m_moveDownAction;
    QPersistentModelIndex m_cutNode;
    quint64 m_cuts = 0;
    // What the clipboard holds for the last cut; another copy anywhere replaces it, and so ends
    // the cut, as it would in any other program.
    QByteArray m_cutMarker;
};
