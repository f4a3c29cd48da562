// A node's own settings, kept as the last tab-separated piece of the rest of its line, and the
// settings in force for a node: its own or those of its nearest ancestor that has some.
#pragma once

#include "core/sitesettings.h"

#include <QList>
#include <QString>
#include <QStringView>

#include <optional>

class TreeNode;

class NodeSettings
{
public:
    NodeSettings() = delete;

    // The settings field at the end of a rest of line, well formed or not; empty without one.
    static QStringView fieldOf(const QString &restOfLine);
    // The user's note: the rest of the line without the settings field and its tab.
    static QString noteOf(const QString &restOfLine);
    // The rest of line with the note kept and the field replaced by settings, or dropped.
    static QString restWith(const QString &restOfLine, const std::optional<SiteSettings> &settings);

    // Settings from a well-formed field within bounds only.
    static std::optional<SiteSettings> ownSettings(const TreeNode &node);
    // A field the program wrote, or a later version, that cannot be used, malformed or out of
    // bounds; the node then goes by the settings above it.
    static bool hasUnreadableField(const TreeNode &node);

    struct InForce
    {
        // Empty when the global settings make the password.
        std::optional<SiteSettings> settings;
        // The node the settings come from; null with the global settings.
        const TreeNode *source = nullptr;
    };
    static InForce inForce(const TreeNode *node);

    // The nodes, in the order of the file, whose settings field cannot be read.
    static QList<const TreeNode *> unreadable(const TreeNode &root);
};
