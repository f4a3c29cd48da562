// The tree of public strings as the window shows it: the view with its delegate, the current
// node, find, the undo history, the commands that edit the tree and their context menu.
#pragma once

#include "core/sitesettings.h"
#include "model/nodesettings.h"

#include <QObject>
#include <QUndoStack>

#include <functional>
#include <memory>

class FindField;
class FindProxyModel;
class QAction;
class QMenu;
class QTreeView;
class StringDelegate;
class TreeModel;
class TreeNode;
class TreeMover;
class TreeSelection;

class TreePane : public QObject
{
    Q_OBJECT

public:
    // The form's actions of the tree commands, and the menu that lists them.
    struct Actions
    {
        QAction *insertRow;
        QAction *insertChild;
        QAction *removeRow;
        QMenu *menu;
    };
    // The settings a string goes by when neither it nor a group above it has its own.
    using GlobalSiteSettings = std::function<SiteSettings()>;

    // Shows the model in the tree view; window holds the pane's keys and parents its dialogs.
    TreePane(TreeModel *model, QTreeView *tree, const Actions &actions,
        GlobalSiteSettings globalSettings, QWidget *window);
    ~TreePane() override;

    TreeModel *model() const;
    QUndoStack *undoStack();
    FindField *findField() const;
    QAction *siteSettingsAction() const;
    // Cut and Paste, Move Up and Move Down, drops and pasted lines.
    TreeMover *mover() const;
    // The current node, in the model's own terms; invalid when none is current.
    QModelIndex current() const;
    // The current string's settings: its own or its group's; empty when the global ones apply.
    NodeSettings::InForce settingsInForce() const;

    // Every command of the window runs through here: text still open in the tree's editor counts
    // as typed, so the command sees it in the tree, in the derived password and in the saved
    // file, as if the user had left the editor first.
    void runCommand(const std::function<void()> &command);
    void showFindField();
    void updateActions();
    // Adds the children of built, with their subtrees, at the end of the top level as one step
    // that undo takes back, named text in the undo history.
    void appendNodes(std::unique_ptr<TreeNode> built, const QString &text);

signals:
    // The current node moved, or an edit changed what it goes by.
    void settingsInForceChanged();

protected:
    // Takes the keyboard's requests for the context menu.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void connectCommand(QObject *sender, void (TreePane::*command)());
    void createMoveActions(const Actions &actions);
    void runMove(void (TreeMover::*command)());
    void moveDroppedNode(
        const QPersistentModelIndex &node, const QPersistentModelIndex &newParent, int row);
    void createUndoActions(QWidget *window);
    void insertChild();
    void insertRow();
    void pushInsert(QUndoCommand *command);
    void removeRow();
    void editSiteSettings();
    void undo();
    void redo();
    void showPopupMenu();
    void showPopupMenuAtCurrentRow();
    void execPopupMenu(const QPoint &globalPosition);

    TreeModel *m_model;
    QTreeView *m_tree;
    Actions m_actions;
    GlobalSiteSettings m_globalSettings;
    QAction *m_siteSettingsAction;
    QAction *m_findAction;
    // The context menu has no parent widget, so nothing else would free it.
    std::unique_ptr<QMenu> m_popupMenu;
    QUndoStack m_undoStack;
    // The current node, through whatever proxy the view shows the tree.
    std::unique_ptr<TreeSelection> m_selection;
    // The view's one model: a selection model of its own stays with it, and a screen reader never
    // reads through a model the view no longer shows.
    FindProxyModel *m_proxy;
    // Stores an in-place edit that is still open, before each command.
    StringDelegate *m_delegate;
    FindField *m_findField;
    TreeMover *m_mover;
    // Cut when the pane goes, before the view that the settings in force are read through.
    QList<QMetaObject::Connection> m_modelConnections;
};
