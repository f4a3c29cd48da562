// What moving a string or a group under another parent does to the passwords made below it: the
// settings in force there may change.
#pragma once

#include "core/sitesettings.h"

class TreeNode;

struct MoveEffect
{
    // The strings, the moved node among them, whose settings in force, and so whose passwords,
    // would change.
    int changedPasswords = 0;
    // The settings in force for the moved node before the move: given to it as its own, they keep
    // every password as it was.
    SiteSettings settingsBefore;

    // global is what a string goes by with no own settings above it.
    static MoveEffect of(
        const TreeNode &node, const TreeNode &newParent, const SiteSettings &global);
};
