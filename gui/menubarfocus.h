// Gives the keyboard focus back when the menu bar lets go of it, also when the widget that had
// it is gone by then.
#pragma once

#include <QObject>
#include <QPointer>

class QMenuBar;
class QWidget;

class MenuBarFocus : public QObject
{
    Q_OBJECT

public:
    // An editor open in tree closes when the menu bar takes the keys, and its text is stored; the
    // focus then goes back to tree.
    MenuBarFocus(QMenuBar *menuBar, QWidget *tree, QObject *parent = nullptr);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void takeFocusFrom(QWidget *old, QWidget *now);
    void giveBackLater();

    QMenuBar *m_menuBar;
    QWidget *m_tree;
    QPointer<QWidget> m_previous;
};
