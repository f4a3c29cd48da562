// Moves strings and groups within the tree and turns pasted lines into strings.
#include "gui/treemover.h"

#include "gui/treecommands.h"
#include "gui/treequestions.h"
#include "gui/treeselection.h"
#include "model/moveeffect.h"
#include "model/nodesettings.h"
#include "model/stringsfile.h"
#include "model/treemodel.h"

#include <QAction>
#include <QClipboard>
#include <QCoreApplication>
#include <QDataStream>
#include <QGuiApplication>
#include <QIODevice>
#include <QMimeData>
#include <QTreeView>
#include <QUndoStack>

#include <iterator>
#include <utility>
#include <vector>

namespace {

// What a cut puts on the clipboard: only this program knows it, and no other program takes it
// for text.
const QString cutFormat = QStringLiteral("application/x-varnik-cut");

int countNodes(const TreeNode::Subtrees &nodes)
{
    int count = 0;
    std::vector<const TreeNode *> pending;
    for (const auto &node : nodes)
        pending.push_back(node.get());
    while (!pending.empty()) {
        const TreeNode *node = pending.back();
        pending.pop_back();
        ++count;
        for (int row = 0; row < node->countChildren(); ++row)
            pending.push_back(node->childAt(row));
    }
    return count;
}

QString nameOf(const QModelIndex &index)
{
    return index.siblingAtColumn(0).data(Qt::DisplayRole).toString();
}

} // namespace

TreeMover::TreeMover(const TreeSelection *selection, QTreeView *tree, QUndoStack *undoStack,
    GlobalSiteSettings globalSettings, QWidget *window)
    : QObject(tree)
    , m_selection(selection)
    , m_tree(tree)
    , m_undoStack(undoStack)
    , m_globalSettings(std::move(globalSettings))
    , m_window(window)
{
    const auto addAction = [this](const QString &text, const char *name, const QKeySequence &key) {
        auto *action = new QAction(text, m_window);
        action->setObjectName(QLatin1String(name));
        action->setShortcut(key);
        // The keys belong to the tree: in a text field they cut and paste text.
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        m_tree->addAction(action);
        return action;
    };
    m_cutAction = addAction(QStringLiteral("Cu&t"), "cutAction", QKeySequence::Cut);
    m_pasteAction = addAction(QStringLiteral("&Paste"), "pasteAction", QKeySequence::Paste);
    m_pasteAsChildAction = addAction(QStringLiteral("Paste as C&hild"), "pasteAsChildAction",
        QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_V));
    m_moveUpAction = addAction(QStringLiteral("Move &Up"), "moveUpAction",
        QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Up));
    m_moveDownAction = addAction(QStringLiteral("Move &Down"), "moveDownAction",
        QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Down));

    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this, [this] {
        if (m_cutNode.isValid() && !clipboardHoldsCut())
            setCutNode(QModelIndex());
    });
    // A removed cut node leaves nothing to paste.
    connect(selection->model(), &QAbstractItemModel::rowsRemoved, this, [this] {
        if (!m_cutNode.isValid() && !m_cutMarker.isEmpty())
            setCutNode(QModelIndex());
    });
}

TreeModel *TreeMover::model() const
{
    return m_selection->model();
}

QModelIndex TreeMover::cutNode() const
{
    return m_cutNode;
}

void TreeMover::updateActions()
{
    // Paste stays on whatever the clipboard holds: asking another program for what it holds can
    // take long, and this runs on every move of the current node.
    const QModelIndex current = m_selection->current();
    m_cutAction->setEnabled(current.isValid());
    m_pasteAsChildAction->setEnabled(current.isValid());
    m_moveUpAction->setEnabled(current.isValid() && current.row() > 0);
    m_moveDownAction->setEnabled(
        current.isValid() && current.row() + 1 < model()->rowCount(current.parent()));
}

void TreeMover::setCutNode(const QModelIndex &node)
{
    m_cutNode = node;
    if (!node.isValid())
        m_cutMarker.clear();
    emit cutNodeChanged();
    m_tree->viewport()->update();
}

bool TreeMover::clipboardHoldsCut() const
{
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    return !m_cutMarker.isEmpty() && data && data->data(cutFormat) == m_cutMarker;
}

void TreeMover::cut()
{
    const QModelIndex current = m_selection->current();
    if (!current.isValid())
        return;
    // The process, the tree and a count tell this cut from any other, in this program or another
    // copy of it.
    QByteArray marker;
    QDataStream(&marker, QIODevice::WriteOnly)
        << QCoreApplication::applicationPid() << quintptr(this) << ++m_cuts;
    m_cutMarker = marker;
    setCutNode(current);
    auto *data = new QMimeData;
    data->setData(cutFormat, marker);
    QGuiApplication::clipboard()->setMimeData(data);
    updateActions();
}

void TreeMover::paste()
{
    const QModelIndex current = m_selection->current();
    // Without a current node, at the end of the top level.
    if (current.isValid())
        pasteAt(current.parent(), current.row() + 1);
    else
        pasteAt(QModelIndex(), model()->rowCount());
}

void TreeMover::pasteAsChild()
{
    const QModelIndex current = m_selection->current();
    if (current.isValid())
        pasteAt(current, 0);
}

// destinationRow counts the rows under parent as they are before the paste.
void TreeMover::pasteAt(const QModelIndex &parent, int destinationRow)
{
    if (m_cutNode.isValid() && clipboardHoldsCut()) {
        const QModelIndex node = m_cutNode;
        const int row = model()->rowAfterMove(node, parent, destinationRow);
        if (row < 0) {
            TreeQuestions::refuseMoveIntoItself(m_window, nameOf(node));
            return;
        }
        if ((node.parent() == parent && node.row() == row)
            || moveNode(node, parent, row, QStringLiteral("Cut and Paste")))
            setCutNode(QModelIndex());
        return;
    }
    const QMimeData *clipboard = QGuiApplication::clipboard()->mimeData();
    if (!clipboard || !clipboard->hasText())
        return;
    TreeNode::Subtrees nodes = StringsFile::pastedLines(clipboard->text(), model()->columnCount());
    if (nodes.empty())
        return;
    m_undoStack->push(new InsertNodesCommand(
        QStringLiteral("Paste"), m_selection, parent, destinationRow, std::move(nodes)));
    showCurrent();
}

void TreeMover::moveUp()
{
    const QModelIndex current = m_selection->current();
    if (current.isValid() && current.row() > 0)
        moveNode(current, current.parent(), current.row() - 1, QStringLiteral("Move Up"));
}

void TreeMover::moveDown()
{
    const QModelIndex current = m_selection->current();
    if (current.isValid() && current.row() + 1 < model()->rowCount(current.parent()))
        moveNode(current, current.parent(), current.row() + 1, QStringLiteral("Move Down"));
}

bool TreeMover::moveNode(
    const QModelIndex &node, const QModelIndex &newParent, int row, const QString &text)
{
    const TreeNode *moved = model()->nodeForIndex(node);
    const bool sameParent = node.parent() == newParent;
    const int lastRow = model()->rowCount(newParent) - (sameParent ? 1 : 0);
    if (!node.isValid() || moved->contains(model()->nodeForIndex(newParent)) || row < 0
        || row > lastRow || (sameParent && row == node.row()))
        return false;
    const MoveEffect effect
        = MoveEffect::of(*moved, *model()->nodeForIndex(newParent), m_globalSettings());
    std::optional<NodeSettings> settings;
    if (effect.changedPasswords > 0) {
        switch (TreeQuestions::askAboutPasswords(m_window, nameOf(node), effect.changedPasswords)) {
        case TreeQuestions::Move::KeepPasswords:
            settings = NodeSettings {effect.settingsBefore, QString()};
            break;
        case TreeQuestions::Move::MoveAnyway:
            break;
        case TreeQuestions::Move::Cancel:
            return false;
        }
    }
    const int steps = m_undoStack->index();
    m_undoStack->push(
        new MoveNodeCommand(text, m_selection, node, newParent, row, std::move(settings)));
    showCurrent();
    return m_undoStack->index() != steps;
}

bool TreeMover::takeEditorLines(const QModelIndex &index, const QString &text)
{
    TreeNode::Subtrees nodes = StringsFile::pastedLines(text, model()->columnCount());
    const int count = countNodes(nodes);
    if (count < 2)
        return false;
    const TreeQuestions::Lines answer = TreeQuestions::askAboutLines(m_window, count);
    // The editor that had the focus before the question is about to close.
    m_tree->setFocus(Qt::OtherFocusReason);
    switch (answer) {
    case TreeQuestions::Lines::SeparateStrings:
        break;
    case TreeQuestions::Lines::OneString:
        return false;
    case TreeQuestions::Lines::Cancel:
        return true;
    }
    // The edited node takes the first line, with the lines nested under it; the other lines
    // follow it. It stays current: the view is storing its editor's text.
    const QPersistentModelIndex edited(index.siblingAtColumn(0));
    std::unique_ptr<TreeNode> first = std::move(nodes.front());
    TreeNode::Subtrees after(
        std::make_move_iterator(nodes.begin() + 1), std::make_move_iterator(nodes.end()));
    m_undoStack->beginMacro(QStringLiteral("Paste Lines"));
    m_undoStack->push(new ChangeValueCommand(QStringLiteral("Edit Text"), m_selection, edited,
        ChangeValueCommand::Value::Text, edited.data(Qt::EditRole), first->value(0), false));
    // Another current node would make the view close the editor it is storing from, and the
    // editor, closing after its text is stored, would then no longer be the view's.
    if (first->countChildren() > 0)
        m_undoStack->push(new InsertNodesCommand(QStringLiteral("Paste Lines"), m_selection, edited,
            0, first->takeChildNodes(0, first->countChildren()),
            InsertNodesCommand::Current::Stays));
    if (!after.empty())
        m_undoStack->push(
            new InsertNodesCommand(QStringLiteral("Paste Lines"), m_selection, edited.parent(),
                edited.row() + 1, std::move(after), InsertNodesCommand::Current::Stays));
    m_undoStack->endMacro();
    return true;
}

// The node a command left current is in sight, its group open.
void TreeMover::showCurrent()
{
    const QModelIndex current = m_tree->currentIndex();
    if (!current.isValid())
        return;
    m_tree->expand(current.parent());
    m_tree->scrollTo(current);
}
