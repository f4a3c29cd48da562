// What moving a string or a group under another parent does to the passwords made below it.
#include "model/moveeffect.h"

#include "model/nodesettings.h"
#include "model/treenode.h"

#include <vector>

namespace {

SiteSettings inForceBelow(const TreeNode *parent, const SiteSettings &global)
{
    const NodeSettings::InForce inForce = NodeSettings::inForce(parent);
    return inForce.settings ? *inForce.settings : global;
}

} // namespace

MoveEffect MoveEffect::of(
    const TreeNode &node, const TreeNode &newParent, const SiteSettings &global)
{
    MoveEffect effect;
    effect.settingsBefore = inForceBelow(node.parentNode(), global);
    if (inForceBelow(&newParent, global) == effect.settingsBefore)
        return effect;
    // A node with settings of its own goes by them wherever it is, and so does all below it.
    std::vector<const TreeNode *> pending {&node};
    while (!pending.empty()) {
        const TreeNode *next = pending.back();
        pending.pop_back();
        if (next->settings().own)
            continue;
        ++effect.changedPasswords;
        for (int row = 0; row < next->countChildren(); ++row)
            pending.push_back(next->childAt(row));
    }
    return effect;
}
