// Test helper: a main window on a directory, with its tree, its actions and the tree's saved
// bytes at hand, shown and active so that the keyboard reaches it.
#pragma once

#include "core/derivation.h"
#include "gui/charactersetsettings.h"
#include "gui/mainwindow.h"
#include "model/stringsfile.h"
#include "model/treemodel.h"

#include <QAbstractProxyModel>
#include <QAction>
#include <QBuffer>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <QWindow>

#include <functional>

// The tree as "A{B,C},D", to compare shapes and texts at a glance.
inline QString dumpTree(const QAbstractItemModel *model, const QModelIndex &parent = QModelIndex())
{
    QStringList parts;
    for (int row = 0; row < model->rowCount(parent); ++row) {
        const QModelIndex index = model->index(row, 0, parent);
        QString part = index.data().toString();
        if (model->rowCount(index) > 0)
            part += QLatin1Char('{') + dumpTree(model, index) + QLatin1Char('}');
        parts << part;
    }
    return parts.join(QLatin1Char(','));
}

// A menu the user can act on: the window system has shown it. Keys and clicks sent by a test skip
// the window system's queue, where a user's come after the events that show the menu; sent before
// those, they close the menu and run its command, and the menu's late activation then takes the
// focus from whatever the command opened.
inline bool menuShown(const QMenu *menu)
{
    return menu && menu->isVisible() && menu->windowHandle() && menu->windowHandle()->isExposed();
}

// Acts on the next menu that pops up, from the event loop that shows it: a context menu's exec()
// holds the test until the menu closes. Gives up after about two seconds.
inline void whenMenuShows(const std::function<void(QMenu *)> &act)
{
    auto *timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, [timer, act, tries = 0]() mutable {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menuShown(menu) && ++tries < 400)
            return;
        timer->stop();
        timer->deleteLater();
        if (menu)
            act(menu);
    });
    timer->start(5);
}

// Every Qt warning from here to the end of the running test function fails it, as
// QT_FATAL_WARNINGS makes each one abort the program. Aside: the offscreen platform's notice that
// it cannot pass a window's size limits on, which it gives for every window of fixed size.
inline void failOnWarnings()
{
    QTest::failOnWarning(QRegularExpression(
        QStringLiteral("^(?!This plugin does not support propagateSizeHints\\(\\)$)")));
}

struct WindowFixture
{
    explicit WindowFixture(const QString &directory)
        : window(directory, nullptr)
        , tree(window.findChild<QTreeView *>(QStringLiteral("qtwStrings")))
        , model(window.model())
    {
    }

    QAction *action(const char *name) const
    {
        return window.findChild<QAction *>(QLatin1String(name));
    }

    bool showActive()
    {
        window.show();
        window.activateWindow();
        if (!QTest::qWaitForWindowActive(&window))
            return false;
        tree->setFocus();
        return true;
    }

    // The view shows the model through a filter, or a chain of them: an index of the model as the
    // view shows it, and back. An index of the view's own model passes unchanged.
    QModelIndex shown(const QModelIndex &index) const { return shownIn(index, tree->model()); }
    static QModelIndex shownIn(const QModelIndex &index, const QAbstractItemModel *view)
    {
        const auto *proxy = qobject_cast<const QAbstractProxyModel *>(view);
        if (!index.isValid() || index.model() == view || !proxy)
            return index;
        return proxy->mapFromSource(shownIn(index, proxy->sourceModel()));
    }
    QModelIndex inModel(QModelIndex viewIndex) const
    {
        while (const auto *proxy = qobject_cast<const QAbstractProxyModel *>(viewIndex.model()))
            viewIndex = proxy->mapToSource(viewIndex);
        return viewIndex;
    }

    // The current node, as an index of the model.
    QModelIndex current() const { return inModel(tree->selectionModel()->currentIndex()); }
    void setCurrent(const QModelIndex &index)
    {
        tree->selectionModel()->setCurrentIndex(shown(index), QItemSelectionModel::ClearAndSelect);
    }
    // The node at the rows from the top level down.
    QModelIndex at(const QList<int> &path) const
    {
        QModelIndex index;
        for (const int row : path)
            index = model->index(row, 0, index);
        return index;
    }

    // The password Make Varnik must show for the public string, with the window's hash function
    // and character set; empty when the derivation refuses.
    QString derivedPassword(const QString &publicString, const QString &masterPassword)
    {
        return Derivation::derive(publicString, masterPassword,
            window.findChild<QComboBox *>(QStringLiteral("qcbHashAlgo"))->currentIndex(),
            window.characterSetDialog()->characterSetSelection())
            .text;
    }
    // The password the display shows.
    QString shownPassword() const
    {
        return window.findChild<QPlainTextEdit *>(QStringLiteral("qteVarnikPassword"))
            ->toPlainText();
    }

    // The bytes a save would write now.
    QByteArray saved() const
    {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        return StringsFile::write(&buffer, model->rootNode()) ? buffer.data()
                                                              : QByteArray("<write failed>");
    }

    // The widget that takes the keys: an open menu once it shows, or the focus widget; after a
    // message box the window may need to become active again first.
    QWidget *keyTarget()
    {
        if (QWidget *popup = QApplication::activePopupWidget()) {
            // A menu that never shows takes no keys: the window gets them, and the checks fail.
            auto *menu = qobject_cast<QMenu *>(popup);
            if (menu && !QTest::qWaitFor([menu] { return menuShown(menu); }))
                return &window;
            return popup;
        }
        // A request made while a menu is still closing can be lost: it is made again. A dialog
        // that closed may stay the active window, its hidden widget the focus, and take the keys.
        const auto focusShown = [] {
            const QWidget *active = QApplication::activeWindow();
            return QApplication::focusWidget() && active && active->isVisible();
        };
        for (int tries = 0; tries < 20 && !focusShown(); ++tries) {
            window.activateWindow();
            if (QTest::qWaitFor(focusShown, 250))
                break;
        }
        return focusShown() ? QApplication::focusWidget() : &window;
    }
    void key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(keyTarget(), key, modifiers);
    }
    // The keys of a standard shortcut, as this platform binds it.
    void key(QKeySequence::StandardKey standard)
    {
        const QKeyCombination combination = QKeySequence(standard)[0];
        key(combination.key(), combination.keyboardModifiers());
    }
    // Remove Row by its two-key shortcut, on the current node.
    void removeRowByKeys()
    {
        key(Qt::Key_R, Qt::ControlModifier);
        key(Qt::Key_R);
    }
    // A right click as the window gets it from the platform, which also asks for the context
    // menu; QTest's clicks on a widget bypass the window and ask for none.
    void rightClick(QWidget *widget, const QPoint &position)
    {
        QTest::mouseClick(
            window.windowHandle(), Qt::RightButton, {}, widget->mapTo(&window, position));
    }
    // F2 on the current node and the text typed over the old one, leaving the editor open; true
    // when the text went into the editor.
    bool startTyping(const QString &text)
    {
        tree->setFocus();
        key(Qt::Key_F2);
        if (!editorHasFocus())
            return false;
        key(Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(keyTarget(), text);
        return editorHasFocus();
    }
    bool editorHasFocus() const
    {
        QWidget *focus = QApplication::focusWidget();
        return focus && focus != tree && tree->isAncestorOf(focus);
    }
    // The same, confirmed with Return; true once the editor has stored the text and closed,
    // which the view does from its event loop.
    bool typeText(const QString &text)
    {
        if (!startTyping(text))
            return false;
        key(Qt::Key_Return);
        return QTest::qWaitFor([this] { return QApplication::focusWidget() == tree; });
    }
    // The in-place editor, while one is shown; a closed one is hidden at once and deleted later.
    QLineEdit *openEditor() const
    {
        for (QLineEdit *editor : tree->viewport()->findChildren<QLineEdit *>()) {
            if (editor->isVisible())
                return editor;
        }
        return nullptr;
    }

    MainWindow window;
    QTreeView *tree;
    TreeModel *model;
};
