// The one-line find field inside the tree's area: as the user types, the tree shows only the
// strings that contain the text and the groups that lead to them, expanded, with the best match
// current (a string before a group, the closest text first). Up and Down move among the matches
// in tree order, Enter takes the current one, Escape shows the whole tree again with the chosen
// string current. A text that matches nothing is dropped at once, and the field closes, wiping its
// text, when the focus leaves it or after a while without a key.
#pragma once

#include <QLineEdit>
#include <QList>
#include <QPersistentModelIndex>

class FindProxyModel;
class QLabel;
class QTimer;
class QTreeView;
class TreeSelection;

class FindField : public QLineEdit
{
    Q_OBJECT

public:
    // The field lives in the tree view, which shows the tree through proxy for good, and whose
    // current node it moves through the selection.
    FindField(const TreeSelection *selection, QTreeView *tree, FindProxyModel *proxy);

    bool isOpen() const;
    // Shows the field with the text and filters the tree by it; an open field takes the text in
    // place of its own.
    void openFind(const QString &text);
    // Shows the whole tree again, with the chosen string current and in view; the focus goes to
    // the tree if it was in the field.
    void closeFind();

    // The text shown in the field when nothing matches.
    static QString noMatchText();

    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

signals:
    // Enter took the current match; the field has closed.
    void taken();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    // A new font or style changes the field's height and its message's width.
    void changeEvent(QEvent *event) override;

private:
    void filter();
    void dropText();
    void setDropped(bool dropped);
    void wipe();
    // False when the typed text would leave a text that matches nothing; the field has dropped
    // its text then.
    bool takesTyped(const QString &typed);
    // Collapses the tree, then expands what the whole tree showed expanded before the field
    // opened.
    void restoreExpanded();
    void moveToMatch(bool down);
    void showCurrent();
    void place();

    const TreeSelection *m_selection;
    QTreeView *m_tree;
    FindProxyModel *m_proxy;
    QLabel *m_noMatch;
    QTimer *m_idle;
    bool m_open = false;
    // The text matched nothing and is gone; typed keys are ignored until the user starts again.
    bool m_dropped = false;
    bool m_wiping = false;
    // What the whole tree showed before the field opened, to show it so again.
    QList<QPersistentModelIndex> m_expanded;
    QPersistentModelIndex m_currentBefore;
};
