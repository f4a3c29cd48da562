// Helpers shared by the tree tests: a compact dump of a tree, a thread with a small stack and a
// device that counts what it is given.
#pragma once

#include "model/settingsfield.h"
#include "model/treenode.h"

#include <QIODevice>
#include <QString>
#include <QStringList>
#include <QThread>

#include <functional>
#include <memory>

// Root "h" with A{a}, B, C.
inline std::unique_ptr<TreeNode> makeFixture()
{
    auto root = std::make_unique<TreeNode>(QList<QVariant> {QStringLiteral("h")});
    root->insertChildNodes(0, 3, 1);
    root->childAt(0)->setValue(0, QStringLiteral("A"));
    root->childAt(1)->setValue(0, QStringLiteral("B"));
    root->childAt(2)->setValue(0, QStringLiteral("C"));
    root->childAt(0)->insertChildNodes(0, 1, 1);
    root->childAt(0)->childAt(0)->setValue(0, QStringLiteral("a"));
    return root;
}

// The children of node as "A{B{G}},D"; several values of a node are joined by "|".
inline QString dumpChildren(const TreeNode *node)
{
    QStringList parts;
    for (int row = 0; row < node->countChildren(); ++row) {
        const TreeNode *child = node->childAt(row);
        QStringList values;
        for (int column = 0; column < child->countValues(); ++column)
            values.append(child->value(column).toString());
        QString part = values.join(u'|');
        if (child->countChildren() > 0)
            part += u'{' + dumpChildren(child) + u'}';
        parts.append(part);
    }
    return parts.join(u',');
}

// What follows the node's values on its line as the writer puts it: the note, then the settings
// field after a tab.
inline QString restOfLine(const TreeNode &node)
{
    const NodeSettings &settings = node.settings();
    const QString field
        = settings.own ? SettingsField::write(*settings.own) : settings.unreadableField;
    if (field.isEmpty() || node.note().isEmpty())
        return node.note() + field;
    return node.note() + u'\t' + field;
}

// Number of levels below node, following the last child, without recursion.
inline int chainDepth(const TreeNode *node)
{
    int depth = 0;
    while (node->countChildren() > 0) {
        node = node->childAt(node->countChildren() - 1);
        ++depth;
    }
    return depth;
}

// Runs work on a thread whose stack is far too small for one call per tree level, so
// recursion over a deep tree crashes the test instead of passing by luck.
inline void runOnSmallStack(const std::function<void()> &work)
{
    std::unique_ptr<QThread> thread(QThread::create(work));
    thread->setStackSize(256 * 1024);
    thread->start();
    thread->wait();
}

// A device that takes and counts every byte, for output too large to keep.
class CountingDevice : public QIODevice
{
public:
    qint64 count = 0;
    qint64 writeCalls = 0;

protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *, qint64 size) override
    {
        count += size;
        ++writeCalls;
        return size;
    }
};
