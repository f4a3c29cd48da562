// A node's own settings as its line in the strings file holds them, and the settings in force for
// a node: its own or those of its nearest ancestor that has some.
#pragma once

#include "core/sitesettings.h"

#include <QMetaType>
#include <QString>

#include <optional>

class TreeNode;

struct NodeSettings
{
    // Settings the node's password is made with, or none.
    std::optional<SiteSettings> own;
    // A field that the program wrote, or a later version, and that cannot be used, kept as it
    // was written; the node then goes by the settings above it.
    QString unreadableField;

    bool isEmpty() const { return !own && unreadableField.isEmpty(); }
    bool operator==(const NodeSettings &other) const;
    bool operator!=(const NodeSettings &other) const { return !(*this == other); }

    struct InForce
    {
        // Empty when the global settings make the password.
        std::optional<SiteSettings> settings;
        // The node the settings come from; null with the global settings.
        const TreeNode *source = nullptr;
    };
    static InForce inForce(const TreeNode *node);
};

// Kept in undo steps beside the texts of the tree.
Q_DECLARE_METATYPE(NodeSettings)
