// The tree's item delegate: shows no more of a text than can be seen, and puts each in-place
// edit into the undo history.
#include "gui/stringdelegate.h"

#include "gui/treecommands.h"
#include "gui/treeselection.h"
#include "model/treemodel.h"

#include <QAbstractItemView>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTextDocument>
#include <QToolTip>
#include <QUndoStack>

#include <climits>
#include <utility>

StringDelegate::StringDelegate(
    QUndoStack *undoStack, const TreeSelection *selection, QAbstractItemView *view)
    : QStyledItemDelegate(view)
    , m_undoStack(undoStack)
    , m_selection(selection)
    , m_view(view)
{
}

// Only what is shown is cut: the model's text, and what is edited, derived and saved from it,
// stay whole. The base class goes through the whole text, so a long one is cut first.
QString StringDelegate::displayText(const QVariant &value, const QLocale &locale) const
{
    if (value.metaType() != QMetaType::fromType<QString>())
        return QStyledItemDelegate::displayText(value, locale);
    const QString text = value.toString();
    if (text.size() <= shownLength)
        return QStyledItemDelegate::displayText(text, locale);
    qsizetype length = shownLength;
    // A surrogate pair is kept whole or left out.
    if (text.at(length - 1).isHighSurrogate())
        --length;
    return QStyledItemDelegate::displayText(text.left(length), locale) + QChar(0x2026);
}

const QString StringDelegate::ownSettingsMark = QStringLiteral("  [own settings]");
const QString StringDelegate::groupSettingsMark = QStringLiteral("  [group's settings]");

// The mark is part of what is shown, never of the text that is edited, derived or saved.
void StringDelegate::initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    if (index.data(TreeModel::OwnSettingsRole).isValid()) {
        option->text += ownSettingsMark;
    } else {
        // A row below a group with own settings gets its password from them, not from the global
        // choice that the window shows.
        for (QModelIndex above = index.parent(); above.isValid(); above = above.parent()) {
            if (above.data(TreeModel::OwnSettingsRole).isValid()) {
                option->text += groupSettingsMark;
                break;
            }
        }
    }
    if (m_cutNode.isValid() && m_selection && m_selection->fromView(index) == m_cutNode)
        option->state &= ~QStyle::State_Enabled;
}

void StringDelegate::setCutNode(const QModelIndex &node)
{
    m_cutNode = node;
}

void StringDelegate::setSeveralLinesHandler(SeveralLines handler)
{
    m_severalLines = std::move(handler);
}

QWidget *StringDelegate::createEditor(
    QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QWidget *editor = QStyledItemDelegate::createEditor(parent, option, index);
    // A line edit cuts its text at 32767 characters by default, and closing the editor would
    // store the cut text.
    if (auto *lineEdit = qobject_cast<QLineEdit *>(editor))
        lineEdit->setMaxLength(INT_MAX);
    return editor;
}

void StringDelegate::setModelData(
    QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    // A paste of several lines would otherwise become one string of them all.
    if (const auto *lineEdit = qobject_cast<QLineEdit *>(editor); lineEdit && m_severalLines
        && m_selection && lineEdit->text().contains(u'\n')
        && m_severalLines(m_selection->fromView(index), lineEdit->text()))
        return;
    const QVariant before = index.data(Qt::EditRole);
    QStyledItemDelegate::setModelData(editor, model, index);
    const QVariant after = index.data(Qt::EditRole);
    if (after != before && m_undoStack && m_selection) {
        m_undoStack->push(new ChangeValueCommand(QStringLiteral("Edit Text"), m_selection,
            m_selection->fromView(index), ChangeValueCommand::Value::Text, before, after, true));
    }
}

bool StringDelegate::helpEvent(QHelpEvent *event, QAbstractItemView *view,
    const QStyleOptionViewItem &option, const QModelIndex &index)
{
    const QString tip = index.data(Qt::ToolTipRole).toString();
    if (event->type() != QEvent::ToolTip || tip.isEmpty())
        return QStyledItemDelegate::helpEvent(event, view, option, index);
    QToolTip::showText(event->globalPos(), Qt::convertFromPlainText(tip, Qt::WhiteSpaceNormal),
        view->viewport(), view->visualRect(index));
    return true;
}

void StringDelegate::commitOpenEditor()
{
    if (!m_view)
        return;
    // The view closes an editor whenever another item becomes current, so an open one is on the
    // current item.
    QWidget *editor = m_view->indexWidget(m_view->currentIndex());
    if (!editor)
        return;
    emit commitData(editor);
    emit closeEditor(editor);
}

bool StringDelegate::eventFilter(QObject *object, QEvent *event)
{
    if (event->type() == QEvent::ShortcutOverride) {
        const auto *editor = qobject_cast<QLineEdit *>(object);
        const auto *key = static_cast<QKeyEvent *>(event);
        if (editor
            && ((key->matches(QKeySequence::Undo) && !editor->isUndoAvailable())
                || (key->matches(QKeySequence::Redo) && !editor->isRedoAvailable()))) {
            // Not taken by the editor: the window's shortcut runs.
            event->ignore();
            return true;
        }
    }
    return QStyledItemDelegate::eventFilter(object, event);
}
