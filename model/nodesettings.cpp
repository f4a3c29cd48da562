// A node's own settings, kept as the last tab-separated piece of the rest of its line, and the
// settings in force for a node: its own or those of its nearest ancestor that has some.
#include "model/nodesettings.h"

#include "model/stringsfile.h"
#include "model/treenode.h"

#include <utility>
#include <vector>

namespace {

// Where the field starts, or -1 without one.
qsizetype fieldStart(const QString &restOfLine)
{
    const qsizetype start = restOfLine.lastIndexOf(QChar(StringsFile::valueSeparator)) + 1;
    return SiteSettings::isField(QStringView(restOfLine).sliced(start)) ? start : -1;
}

} // namespace

QStringView NodeSettings::fieldOf(const QString &restOfLine)
{
    const qsizetype start = fieldStart(restOfLine);
    return start < 0 ? QStringView() : QStringView(restOfLine).sliced(start);
}

QString NodeSettings::noteOf(const QString &restOfLine)
{
    const qsizetype start = fieldStart(restOfLine);
    if (start < 0)
        return restOfLine;
    return restOfLine.left(std::max<qsizetype>(start - 1, 0));
}

QString NodeSettings::restWith(
    const QString &restOfLine, const std::optional<SiteSettings> &settings)
{
    QString rest = noteOf(restOfLine);
    if (settings) {
        if (!rest.isEmpty())
            rest += QChar(StringsFile::valueSeparator);
        rest += settings->toField();
    }
    return rest;
}

std::optional<SiteSettings> NodeSettings::ownSettings(const TreeNode &node)
{
    const QString rest = node.restOfLine();
    const QStringView field = fieldOf(rest);
    if (field.isEmpty())
        return std::nullopt;
    std::optional<SiteSettings> settings = SiteSettings::fromField(field);
    if (settings && !settings->boundsProblem().isEmpty())
        return std::nullopt;
    return settings;
}

bool NodeSettings::hasUnreadableField(const TreeNode &node)
{
    const QString rest = node.restOfLine();
    return !fieldOf(rest).isEmpty() && !ownSettings(node);
}

NodeSettings::InForce NodeSettings::inForce(const TreeNode *node)
{
    // The root holds the column headers, never settings.
    for (; node && node->parentNode(); node = node->parentNode()) {
        if (std::optional<SiteSettings> own = ownSettings(*node))
            return {std::move(own), node};
    }
    return {};
}

QList<const TreeNode *> NodeSettings::unreadable(const TreeNode &root)
{
    QList<const TreeNode *> nodes;
    std::vector<std::pair<const TreeNode *, int>> path {{&root, 0}};
    while (!path.empty()) {
        auto &[node, nextChild] = path.back();
        if (nextChild == node->countChildren()) {
            path.pop_back();
            continue;
        }
        const TreeNode *child = node->childAt(nextChild++);
        if (hasUnreadableField(*child))
            nodes.append(child);
        path.emplace_back(child, 0);
    }
    return nodes;
}
