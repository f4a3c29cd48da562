// The tree of public strings as the window shows it, with the commands that edit it.
#include "gui/treepane.h"

#include "gui/findfield.h"
#include "gui/findproxymodel.h"
#include "gui/sitesettingsdialog.h"
#include "gui/stringdelegate.h"
#include "gui/treecommands.h"
#include "gui/treemover.h"
#include "gui/treeselection.h"
#include "model/treemodel.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QCursor>
#include <QMenu>
#include <QShortcut>
#include <QTimer>
#include <QTreeView>

#include <functional>
#include <utility>

namespace {
// Beside Ctrl+O, the global character set; no line edit or tree view uses it.
const QKeySequence siteSettingsKey(Qt::CTRL | Qt::SHIFT | Qt::Key_O);
// No line edit or tree view uses it either.
const QKeySequence findKey(Qt::CTRL | Qt::Key_F);
} // namespace

TreePane::TreePane(TreeModel *model, QTreeView *tree, const Actions &actions,
    GlobalSiteSettings globalSettings, QWidget *window)
    : m_model(model)
    , m_tree(tree)
    , m_actions(actions)
    , m_globalSettings(std::move(globalSettings))
    , m_siteSettingsAction(new QAction(QStringLiteral("Settings for This String…"), window))
    , m_findAction(new QAction(QStringLiteral("Find String…"), window))
    , m_popupMenu(std::make_unique<QMenu>())
    , m_selection(std::make_unique<TreeSelection>(model, tree))
    , m_proxy(new FindProxyModel(tree))
{
    m_popupMenu->addAction(actions.insertRow);
    m_popupMenu->addAction(actions.insertChild);
    m_popupMenu->addSeparator();
    m_popupMenu->addAction(actions.removeRow);
    m_siteSettingsAction->setObjectName(QStringLiteral("siteSettingsAction"));
    m_siteSettingsAction->setShortcut(siteSettingsKey);
    actions.menu->addSeparator();
    actions.menu->addAction(m_siteSettingsAction);
    // Typing in the tree only moves among its rows; this and its key open the find field.
    m_findAction->setObjectName(QStringLiteral("findAction"));
    m_findAction->setShortcut(findKey);
    actions.menu->addAction(m_findAction);
    m_popupMenu->addSeparator();
    m_popupMenu->addAction(m_siteSettingsAction);

    m_proxy->setSourceModel(model);
    m_tree->setModel(m_proxy);
    m_delegate = new StringDelegate(&m_undoStack, m_selection.get(), m_tree);
    m_tree->setItemDelegate(m_delegate);
    m_findField = new FindField(m_selection.get(), m_tree, m_proxy);
    m_mover = new TreeMover(m_selection.get(), m_tree, &m_undoStack, m_globalSettings, window);
    createMoveActions(actions);
    for (int column = 0; column < model->columnCount(QModelIndex()); ++column)
        m_tree->resizeColumnToContents(column);

    // A node can become current without being selected, as the first one does on Tab.
    connect(m_tree->selectionModel(), &QItemSelectionModel::currentChanged, this,
        &TreePane::updateActions);
    connect(m_tree->selectionModel(), &QItemSelectionModel::currentChanged, this,
        &TreePane::settingsInForceChanged);
    connectCommand(actions.menu, &TreePane::updateActions);
    m_tree->installEventFilter(this);
    // Desktops other than Windows turn only the menu key into a menu request.
    auto *menuKey = new QShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F10), m_tree);
    menuKey->setContext(Qt::WidgetWithChildrenShortcut);
    connect(menuKey, &QShortcut::activated, this,
        [this] { runCommand([this] { showPopupMenuAtCurrentRow(); }); });
    connect(m_tree, &QWidget::customContextMenuRequested, this,
        [this] { runCommand([this] { showPopupMenu(); }); });
    connectCommand(actions.insertRow, &TreePane::insertRow);
    connectCommand(actions.removeRow, &TreePane::removeRow);
    connectCommand(actions.insertChild, &TreePane::insertChild);
    connectCommand(m_siteSettingsAction, &TreePane::editSiteSettings);
    connectCommand(m_findAction, &TreePane::showFindField);
    // Undo, redo and the current node's moves all change the settings in force.
    // A row the view no longer shows, removed or filtered out, takes the current node with it
    // and the view says nothing when the row was one of its children's: no string is current.
    m_modelConnections = {
        connect(model, &QAbstractItemModel::dataChanged, this, &TreePane::settingsInForceChanged),
        connect(m_proxy, &QAbstractItemModel::rowsRemoved, this, &TreePane::updateActions),
        connect(m_proxy, &QAbstractItemModel::rowsRemoved, this, &TreePane::settingsInForceChanged),
        connect(model, &QAbstractItemModel::rowsMoved, this, &TreePane::settingsInForceChanged),
    };
    createUndoActions(window);
    updateActions();
}

TreePane::~TreePane()
{
    // An editor still open stores its text while the widgets go, when the view is half gone.
    for (const QMetaObject::Connection &connection : std::as_const(m_modelConnections))
        disconnect(connection);
}

TreeModel *TreePane::model() const
{
    return m_model;
}

QUndoStack *TreePane::undoStack()
{
    return &m_undoStack;
}

FindField *TreePane::findField() const
{
    return m_findField;
}

QAction *TreePane::siteSettingsAction() const
{
    return m_siteSettingsAction;
}

TreeMover *TreePane::mover() const
{
    return m_mover;
}

void TreePane::createMoveActions(const Actions &actions)
{
    const QList<QAction *> cutAndPaste {
        m_mover->cutAction(), m_mover->pasteAction(), m_mover->pasteAsChildAction()};
    const QList<QAction *> moves {m_mover->moveUpAction(), m_mover->moveDownAction()};
    for (QMenu *menu : {actions.menu, m_popupMenu.get()}) {
        menu->addSeparator();
        menu->addActions(cutAndPaste);
        menu->addSeparator();
        menu->addActions(moves);
    }
    const std::pair<QAction *, void (TreeMover::*)()> commands[] {
        {m_mover->cutAction(), &TreeMover::cut},
        {m_mover->pasteAction(), &TreeMover::paste},
        {m_mover->pasteAsChildAction(), &TreeMover::pasteAsChild},
        {m_mover->moveUpAction(), &TreeMover::moveUp},
        {m_mover->moveDownAction(), &TreeMover::moveDown},
    };
    for (const auto &[action, command] : commands)
        connect(action, &QAction::triggered, this, [this, command = command] { runMove(command); });
    connect(m_mover, &TreeMover::cutNodeChanged, this,
        [this] { m_delegate->setCutNode(m_mover->cutNode()); });
    m_delegate->setSeveralLinesHandler([this](const QModelIndex &index, const QString &text) {
        return m_mover->takeEditorLines(index, text);
    });
    // The drop ends before the move is made, so that a question about passwords never runs inside
    // the platform's drag and drop.
    connect(m_model, &TreeModel::moveRequested, this,
        [this](const QModelIndex &node, const QModelIndex &newParent, int row) {
            QTimer::singleShot(0, this,
                [this, node = QPersistentModelIndex(node),
                    newParent = QPersistentModelIndex(newParent),
                    row] { moveDroppedNode(node, newParent, row); });
        });
}

// Like the other tree commands, each move shows the whole tree first and leaves the focus in it.
void TreePane::runMove(void (TreeMover::*command)())
{
    runCommand([this, command] {
        m_findField->closeFind();
        std::invoke(command, m_mover);
        m_tree->setFocus(Qt::OtherFocusReason);
    });
}

void TreePane::moveDroppedNode(
    const QPersistentModelIndex &node, const QPersistentModelIndex &newParent, int row)
{
    // The whole tree shows again before the move: the view may be showing it through a filter.
    runCommand([&] {
        m_findField->closeFind();
        m_mover->moveNode(node, newParent, row);
        m_tree->setFocus(Qt::OtherFocusReason);
    });
}

QModelIndex TreePane::current() const
{
    return m_selection->current();
}

NodeSettings::InForce TreePane::settingsInForce() const
{
    const QModelIndex current = m_selection->current();
    return current.isValid() ? NodeSettings::inForce(m_model->nodeForIndex(current))
                             : NodeSettings::InForce();
}

void TreePane::runCommand(const std::function<void()> &command)
{
    m_delegate->commitOpenEditor();
    command();
    updateActions();
}

void TreePane::connectCommand(QObject *sender, void (TreePane::*command)())
{
    const auto run = [this, command] { runCommand([this, command] { (this->*command)(); }); };
    if (auto *action = qobject_cast<QAction *>(sender))
        connect(action, &QAction::triggered, this, run);
    else if (auto *menu = qobject_cast<QMenu *>(sender))
        connect(menu, &QMenu::aboutToShow, this, run);
}

void TreePane::showFindField()
{
    m_findField->openFind(m_findField->isOpen() ? m_findField->text() : QString());
    m_findField->selectAll();
}

void TreePane::updateActions()
{
    const bool hasCurrent = m_selection->current().isValid();
    m_actions.insertRow->setEnabled(hasCurrent);
    m_actions.removeRow->setEnabled(hasCurrent);
    m_siteSettingsAction->setEnabled(hasCurrent);
    m_mover->updateActions();
}

void TreePane::appendNodes(std::unique_ptr<TreeNode> built, const QString &text)
{
    m_findField->closeFind();
    // At the end of the top level, the first of them current and so in sight.
    m_undoStack.push(new InsertNodesCommand(text, m_selection.get(), QModelIndex(),
        m_model->rowCount(QModelIndex()), built->takeChildNodes(0, built->countChildren())));
    m_tree->setFocus(Qt::OtherFocusReason);
}

// The tree commands show the whole tree first, so that the user sees what they change, and leave
// the focus in the tree, where the user looks after them.
void TreePane::insertChild()
{
    pushInsert(new InsertChildCommand(m_selection.get(), m_selection->current()));
}

// Like Insert Child, Insert Row opens the new row's editor: left closed, the next Down and F2
// would rename the row below it, a real string.
void TreePane::insertRow()
{
    pushInsert(new InsertRowCommand(m_selection.get(), m_selection->current()));
}

void TreePane::pushInsert(QUndoCommand *command)
{
    m_findField->closeFind();
    const int steps = m_undoStack.index();
    m_undoStack.push(command);
    m_tree->setFocus(Qt::OtherFocusReason);
    // What the user types next names the new node.
    if (m_undoStack.index() != steps) {
        const QModelIndex node = m_tree->currentIndex();
        // Explicitly: while the view animates another expansion, scrolling expands nothing.
        m_tree->expand(node.parent());
        m_tree->scrollTo(node);
        m_tree->edit(node);
    }
}

void TreePane::removeRow()
{
    m_findField->closeFind();
    m_tree->setFocus(Qt::OtherFocusReason);
    // Without a current node there is nothing to remove, and a refused command would still cut
    // off the steps that could be redone.
    const QModelIndex current = m_selection->current();
    if (!current.isValid())
        return;
    m_undoStack.push(new RemoveRowCommand(m_selection.get(), current));
}

void TreePane::editSiteSettings()
{
    const QModelIndex current = m_selection->current();
    if (!current.isValid())
        return;
    const TreeNode *node = m_model->nodeForIndex(current);
    const std::optional<SiteSettings> &own = node->settings().own;
    const NodeSettings::InForce above = NodeSettings::inForce(node->parentNode());
    const SiteSettings inherited = above.settings ? *above.settings : m_globalSettings();
    const QString aboveName
        = (above.source
                  ? QStringLiteral("the settings of \"%1\"").arg(above.source->value(0).toString())
                  : QStringLiteral("the global settings"))
        + QStringLiteral(" (%1)").arg(inherited.description());
    const SiteSettings start = own ? *own : inherited;
    SiteSettingsDialog dialog(
        node->value(0).toString(), aboveName, start, own.has_value(), m_tree->window());
    const int accepted = dialog.exec();
    m_tree->setFocus(Qt::OtherFocusReason);
    // Unchanged settings make no step to undo, and keep a field that could not be read.
    const std::optional<SiteSettings> chosen = dialog.chosen();
    if (accepted != QDialog::Accepted || chosen == own)
        return;
    m_undoStack.push(
        new ChangeValueCommand(QStringLiteral("Settings for This String"), m_selection.get(),
            current, ChangeValueCommand::Value::Settings, QVariant::fromValue(node->settings()),
            QVariant::fromValue(NodeSettings {chosen, {}}), false));
    // The rows below show whose settings they go by.
    m_tree->viewport()->update();
}

// The open editor's text becomes the last step, and so the one undone.
void TreePane::undo()
{
    m_findField->closeFind();
    m_undoStack.undo();
    m_tree->viewport()->update();
    m_tree->setFocus(Qt::OtherFocusReason);
}

void TreePane::redo()
{
    m_findField->closeFind();
    m_undoStack.redo();
    m_tree->viewport()->update();
    m_tree->setFocus(Qt::OtherFocusReason);
}

void TreePane::createUndoActions(QWidget *window)
{
    // Window actions for their shortcuts alone: the menus keep their entries. They run as
    // commands rather than on the stack, so that an open editor's text is stored before the step.
    auto *undoAction = new QAction(QStringLiteral("Undo"), window);
    undoAction->setObjectName(QStringLiteral("undoAction"));
    undoAction->setShortcuts(QKeySequence::Undo);
    undoAction->setEnabled(m_undoStack.canUndo());
    connect(&m_undoStack, &QUndoStack::canUndoChanged, undoAction, &QAction::setEnabled);
    connectCommand(undoAction, &TreePane::undo);

    auto *redoAction = new QAction(QStringLiteral("Redo"), window);
    redoAction->setObjectName(QStringLiteral("redoAction"));
    redoAction->setShortcuts(QKeySequence::Redo);
    redoAction->setEnabled(m_undoStack.canRedo());
    connect(&m_undoStack, &QUndoStack::canRedoChanged, redoAction, &QAction::setEnabled);
    connectCommand(redoAction, &TreePane::redo);

    window->addActions({undoAction, redoAction});
}

// A right click: the menu opens at the pointer.
void TreePane::showPopupMenu()
{
    execPopupMenu(QCursor::pos());
}

// The keyboard's request: the menu opens at the node that its commands act on.
void TreePane::showPopupMenuAtCurrentRow()
{
    const QModelIndex current = m_tree->currentIndex();
    // Expands the node's parents and scrolls, so that its row is in sight.
    if (current.isValid())
        m_tree->scrollTo(current);
    const QRect row = m_tree->visualRect(current);
    // Just below the row's text, so that the menu leaves the row readable.
    execPopupMenu(row.isValid() ? m_tree->viewport()->mapToGlobal(row.bottomLeft())
                                : m_tree->mapToGlobal(QPoint(0, 0)));
}

void TreePane::execPopupMenu(const QPoint &globalPosition)
{
    // The menu's entries are enabled for the node the commands will act on.
    updateActions();
    m_popupMenu->exec(globalPosition);
}

bool TreePane::eventFilter(QObject *watched, QEvent *event)
{
    // The menu key's request goes to the tree, which has the focus; a right click's goes to its
    // viewport and reaches showPopupMenu through the tree's signal.
    if (watched == m_tree && event->type() == QEvent::ContextMenu
        && static_cast<QContextMenuEvent *>(event)->reason() == QContextMenuEvent::Keyboard) {
        runCommand([this] { showPopupMenuAtCurrentRow(); });
        return true;
    }
    return QObject::eventFilter(watched, event);
}
