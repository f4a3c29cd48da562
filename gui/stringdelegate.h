// The tree's item delegate: shows no more of a text than can be seen, and puts each in-place
// edit into the undo history.
#pragma once

#include <QPersistentModelIndex>
#include <QPointer>
#include <QStyledItemDelegate>

#include <functional>

class QAbstractItemView;
class QUndoStack;
class TreeSelection;

class StringDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    // Without a history, edits are stored as they are and cannot be undone. The view shows the
    // selection's model, perhaps through a proxy.
    explicit StringDelegate(QUndoStack *undoStack = nullptr,
        const TreeSelection *selection = nullptr, QAbstractItemView *view = nullptr);

    // The most code units of a text that the view lays out: far wider than the view, and few
    // enough that a text of megabytes is measured and painted as quickly as a short one.
    static constexpr qsizetype shownLength = 1000;

    // Painting and measuring both take the text from here.
    QString displayText(const QVariant &value, const QLocale &locale) const override;

    // A string or group with settings of its own carries a mark after its text.
    static const QString ownSettingsMark;
    // Shown after the text of a row that goes by the own settings of a group above it.
    static const QString groupSettingsMark;

    // The node cut and not yet pasted, in the model's terms, is shown greyed.
    void setCutNode(const QModelIndex &node);
    // Decides what becomes of a text of several lines in an editor, given the model's index;
    // true when it took care of the text, false to store it as one string.
    using SeveralLines = std::function<bool(const QModelIndex &index, const QString &text)>;
    void setSeveralLinesHandler(SeveralLines handler);

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override;

public:
    // The editor takes a text of any length, so that opening and closing it loses nothing.
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
        const QModelIndex &index) const override;

    // Stores the text through the model, and records a change as one step of the history; a
    // refused or unchanged text leaves none.
    void setModelData(
        QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;

    // A note is plain text from the file, shown as it stands: a tool tip would take text that
    // looks like markup as rich text, and load the images it names.
    bool helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
        const QModelIndex &index) override;

    // Stores the text of the editor open on the view's current item and closes the editor, as
    // leaving it does; nothing happens when no editor is open.
    void commitOpenEditor();

protected:
    // An editor with no typing of its own to undo leaves the undo and redo keys to the tree's
    // history, so that they undo the Insert Child that opened it.
    bool eventFilter(QObject *object, QEvent *event) override;

private:
    // The history may go first while the window is torn down.
    QPointer<QUndoStack> m_undoStack;
    const TreeSelection *m_selection;
    QAbstractItemView *m_view;
    QPersistentModelIndex m_cutNode;
    SeveralLines m_severalLines;
};
