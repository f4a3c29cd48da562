// A node's own settings, and the settings in force for a node.
#include "model/nodesettings.h"

#include "model/treenode.h"

bool NodeSettings::operator==(const NodeSettings &other) const
{
    return own == other.own && unreadableField == other.unreadableField;
}

NodeSettings::InForce NodeSettings::inForce(const TreeNode *node)
{
    // The root holds the column headers, never settings.
    for (; node && node->parentNode(); node = node->parentNode()) {
        if (const std::optional<SiteSettings> &own = node->settings().own)
            return {own, node};
    }
    return {};
}
