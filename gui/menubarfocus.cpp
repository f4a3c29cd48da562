// Gives the keyboard focus back when the menu bar lets go of it, also when the widget that had
// it is gone by then.
#include "gui/menubarfocus.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>

MenuBarFocus::MenuBarFocus(QMenuBar *menuBar, QWidget *tree, QObject *parent)
    : QObject(parent)
    , m_menuBar(menuBar)
    , m_tree(tree)
{
    connect(qApp, &QApplication::focusChanged, this, &MenuBarFocus::takeFocusFrom);
    m_menuBar->installEventFilter(this);
    for (QAction *action : m_menuBar->actions()) {
        if (QMenu *menu = action->menu())
            connect(menu, &QMenu::aboutToHide, this, &MenuBarFocus::giveBackLater);
    }
}

// The menu bar remembers the widget it took the keys from, but an item view deletes an editor
// that loses the focus to it: the menu bar then has nothing to give the keys back to and keeps
// them, and every key after its menus close does nothing.
void MenuBarFocus::takeFocusFrom(QWidget *old, QWidget *now)
{
    if (now != m_menuBar || !old || old == m_menuBar)
        return;
    m_previous = m_tree->isAncestorOf(old) ? m_tree : old;
}

bool MenuBarFocus::eventFilter(QObject *watched, QEvent *event)
{
    // The menu bar leaves its keyboard mode on a key or a click.
    if (watched == m_menuBar
        && (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease
            || event->type() == QEvent::MouseButtonRelease))
        giveBackLater();
    return QObject::eventFilter(watched, event);
}

// Once the menu bar has handled the event: it may still hold the keys, but no longer use them.
void MenuBarFocus::giveBackLater()
{
    QTimer::singleShot(0, this, [this] {
        if (m_menuBar->hasFocus() && !m_menuBar->activeAction()
            && !QApplication::activePopupWidget() && m_previous)
            m_previous->setFocus(Qt::MenuBarFocusReason);
    });
}
