// Test helper: a main window on a directory, with its tree, its actions and the tree's saved
// bytes at hand, shown and active so that the keyboard reaches it.
#pragma once

#include "gui/mainwindow.h"
#include "model/treemodel.h"

#include <QAction>
#include <QBuffer>
#include <QTest>
#include <QTreeView>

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

struct WindowFixture
{
    explicit WindowFixture(const QString &directory)
        : window(directory, nullptr)
        , tree(window.findChild<QTreeView *>(QStringLiteral("qtwStrings")))
        , model(static_cast<TreeModel *>(tree->model()))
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

    QModelIndex current() const { return tree->selectionModel()->currentIndex(); }
    void setCurrent(const QModelIndex &index)
    {
        tree->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    }
    // The node at the rows from the top level down.
    QModelIndex at(const QList<int> &path) const
    {
        QModelIndex index;
        for (const int row : path)
            index = model->index(row, 0, index);
        return index;
    }

    // The bytes a save would write now.
    QByteArray saved() const
    {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        return model->writeTo(&buffer) ? buffer.data() : QByteArray("<write failed>");
    }

    // The widget that takes the keys; after a message box the window may need to become active
    // again first.
    QWidget *keyTarget()
    {
        if (!QApplication::focusWidget()) {
            window.activateWindow();
            if (!QTest::qWaitForWindowActive(&window))
                return &window;
        }
        return QApplication::focusWidget() ? QApplication::focusWidget() : &window;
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
    // F2 on the current node, the text typed over the old one, and Return; true once the
    // editor has stored the text and closed, which the view does from its event loop.
    bool typeText(const QString &text)
    {
        tree->setFocus();
        key(Qt::Key_F2);
        if (!tree->isAncestorOf(QApplication::focusWidget()) || QApplication::focusWidget() == tree)
            return false;
        key(Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(keyTarget(), text);
        key(Qt::Key_Return);
        return QTest::qWaitFor([this] { return QApplication::focusWidget() == tree; });
    }

    MainWindow window;
    QTreeView *tree;
    TreeModel *model;
};
